// The quiet answers of an empty map for the links the colonies and the computer players use.
#include "game/empire/galaxy_links.h"

void GalaxyMapLinks::CollectSectorStarbases(int32_t, int32_t, std::vector<StarbaseAssist>&) {}

int32_t GalaxyMapLinks::QueryNumFreeOrbitSlots(const classStar*) {
    return 0;
}

classStarship* GalaxyMapLinks::BuildColonyShip(const char*, int32_t, classColony*, classStar*) {
    return nullptr;
}

int32_t GalaxyMapLinks::EnterOrbit(classStar*, classStarship*) {
    return 1;
}

int32_t GalaxyMapLinks::IsShipPlaced(const classStarship*) {
    return 0;
}

const char* GalaxyMapLinks::QueryShipClassName(const classStarship*) {
    return "";
}

const char* GalaxyMapLinks::QueryShipTypeName(const classStarship*) {
    return "";
}

const char* GalaxyMapLinks::QueryShipName(const classStarship*) {
    return "";
}

int32_t GalaxyMapLinks::QueryShipTypeId(const classStarship*) {
    return -1;
}

void GalaxyMapLinks::SetShipAIRole(classStarship*, int32_t) {}

void GalaxyMapLinks::UpdateStarIcons(classStar*) {}

void GalaxyMapLinks::RebuildPlayerSight() {}

void GalaxyMapLinks::ShowEventPicture(const char*, const char*) {}

int32_t GalaxyMapLinks::CountTroopShips(int32_t) {
    return 0;
}

void GalaxyMapLinks::DestroyOrbitingShips(classStar*, int32_t) {}
