// The quiet answers of an empty map for the links the colonies, the computer players, the trade
// routes and the empires' lookups use.
#include "game/empire/galaxy_links.h"

// The vector is appended to by contract, so leaving it untouched means no starbases were found;
// entries the caller had stay in it.
void GalaxyMapLinks::CollectSectorStarbases(int32_t, int32_t, std::vector<StarbaseAssist>&) {}

int32_t GalaxyMapLinks::QueryNumFreeOrbitSlots(const classStar*) {
    return 0;
}

// Null is the agreed answer for a ship that could not be made, so callers have to check for it.
classStarship* GalaxyMapLinks::BuildColonyShip(const char*, int32_t, classColony*, classStar*) {
    return nullptr;
}

// Here 1 is the refusal and 0 would mean that the ship took a slot, the reverse of the yes-or-no
// queries around it.
int32_t GalaxyMapLinks::EnterOrbit(classStar*, classStarship*) {
    return 1;
}

int32_t GalaxyMapLinks::IsShipPlaced(const classStarship*) {
    return 0;
}

// The name queries give an empty text instead of null, so the result can be read as a string
// without a check.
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

// The origin is also a real position, so it cannot serve as a sign that there is no star.
Vector3 GalaxyMapLinks::QueryStarPosition(const classStar*) {
    return Vector3{0, 0, 0};
}

const char* GalaxyMapLinks::QueryStarName(const classStar*) {
    return "";
}

// -1 and not 0, because 0 is the player's index and would make him the owner.
int32_t GalaxyMapLinks::QueryShipOwner(const classStarship*) {
    return -1;
}

Vector3 GalaxyMapLinks::QueryShipPosition(const classStarship*) {
    return Vector3{0, 0, 0};
}

int32_t GalaxyMapLinks::QueryShipHitPoints(const classStarship*) {
    return 0;
}

int32_t GalaxyMapLinks::QueryShipSerial(const classStarship*) {
    return -1;
}

classStar* GalaxyMapLinks::QueryShipHomeStar(const classStarship*) {
    return nullptr;
}

// Agrees with ShipHasDestination below: no target star and no destination.
classStar* GalaxyMapLinks::QueryShipTargetStar(const classStarship*) {
    return nullptr;
}

int32_t GalaxyMapLinks::ShipHasDestination(const classStarship*) {
    return 0;
}

int32_t GalaxyMapLinks::QueryShipTradeAssist(const classStarship*, int32_t) {
    return 0;
}

void GalaxyMapLinks::SetFreighterRoute(classStarship*, int32_t) {}

// The freighter orders from here to TurnFreighterTowards do nothing, so the ship passed in keeps
// its position, owner and goal.
void GalaxyMapLinks::CancelShipDestination(classStarship*) {}

void GalaxyMapLinks::MoveShip(classStarship*, const Vector3&) {}

void GalaxyMapLinks::DestroyFreighter(classStarship*) {}

void GalaxyMapLinks::ChangeFreighterOwner(classStarship*, int32_t) {}

void GalaxyMapLinks::ReturnShipToMap(classStarship*) {}

void GalaxyMapLinks::ParkFreighter(classStarship*, classStar*) {}

void GalaxyMapLinks::StartFreighterTowards(classStarship*, classStar*) {}

void GalaxyMapLinks::ResumeFreighter(classStarship*, classStar*) {}

void GalaxyMapLinks::TurnFreighterTowards(classStarship*, classStar*) {}

// Null means that no freighter took the trade ship's place.
classStarship* GalaxyMapLinks::ReplaceFreighter(classStarship*, int32_t, classStar*, int32_t) {
    return nullptr;
}

// 0 reports that nothing was written; the record buffer keeps what it held.
int GalaxyMapLinks::WriteShipRecord(const classStarship*, uint8_t*, uint32_t) {
    return 0;
}

classStarship* GalaxyMapLinks::RestoreFreighter(const uint8_t*, uint32_t, int32_t) {
    return nullptr;
}

// 0 treats a record of any save version as having the full current size.
uint32_t GalaxyMapLinks::QueryShipRecordSizeDelta(int32_t) {
    return 0;
}

int32_t GalaxyMapLinks::IsStarActive(const classStar*) {
    return 0;
}

// The count of 0 fits the null that QueryStarPlanet gives for each slot, so a loop over the
// planets does not start.
int32_t GalaxyMapLinks::QueryStarPlanetCount(const classStar*) {
    return 0;
}

classPlanet* GalaxyMapLinks::QueryStarPlanet(const classStar*, int32_t) {
    return nullptr;
}

int32_t GalaxyMapLinks::QueryStarInfluence(const classStar*) {
    return 0;
}

int32_t GalaxyMapLinks::QueryStarDefence(const classStar*) {
    return 0;
}

// Hidden is the default for stars, as it is for ships in QueryShipHiddenByFog, so nothing counts
// as visible to the player.
int32_t GalaxyMapLinks::QueryStarHiddenByFog(const classStar*) {
    return 1;
}

void GalaxyMapLinks::SetStarOwner(classStar*, int32_t) {}

void GalaxyMapLinks::ChangeStarOwner(classStar*, int32_t) {}

void GalaxyMapLinks::SetStarPicture(classStar*, const char*) {}

// Null tells the caller that no colony was founded.
classColony* GalaxyMapLinks::FoundColony(classPlanet*, int32_t, uint32_t) {
    return nullptr;
}

// With null here and in QueryNextShip, a walk through the ship list ends before its first step.
classStarship* GalaxyMapLinks::QueryFirstShip() {
    return nullptr;
}

classStarship* GalaxyMapLinks::QueryNextShip(const classStarship*) {
    return nullptr;
}

int32_t GalaxyMapLinks::QueryShipAttack(const classStarship*) {
    return 0;
}

int32_t GalaxyMapLinks::QueryShipHiddenByFog(const classStarship*) {
    return 1;
}

// 0 means not destroyed, which does not say that the ship is on the map; IsShipPlaced answers
// that, also with 0.
int32_t GalaxyMapLinks::IsShipDestroyed(const classStarship*) {
    return 0;
}

int32_t GalaxyMapLinks::IsDecorationShip(const classStarship*) {
    return 0;
}

classStarship* GalaxyMapLinks::QueryShipTargetShip(const classStarship*) {
    return nullptr;
}

void GalaxyMapLinks::DestroyShip(classStarship*, int32_t) {}

void GalaxyMapLinks::RunStandingOrder(classStarship*) {}

Vector3 GalaxyMapLinks::QueryObjectPosition(const OVObject*) {
    return Vector3{0, 0, 0};
}

// Leaves the vector alone, so it gains neither owners nor the -1 entries of unowned objects.
void GalaxyMapLinks::CollectSectorOwners(int32_t, int32_t, std::vector<int32_t>*) {}

namespace {

// Both start as null, meaning that no screen has registered, so callers test the pointer before
// calling through it.
RandomEventWindow randomEventWindow = nullptr;
RandomEventPopup randomEventPopup = nullptr;

} // namespace

// Replaces the earlier window, so one is registered at a time; null takes it away again.
void SetRandomEventWindow(RandomEventWindow window) {
    randomEventWindow = window;
}

RandomEventWindow QueryRandomEventWindow() {
    return randomEventWindow;
}

// While this is null, ShowRandomEventMessage posts its story to the player's message queue
// instead. Setting null again brings that path back.
void SetRandomEventPopup(RandomEventPopup popup) {
    randomEventPopup = popup;
}

RandomEventPopup QueryRandomEventPopup() {
    return randomEventPopup;
}
