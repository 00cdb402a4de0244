// The ship's save record: its own map-object record, its destination marker's, then every field
// a saved game needs, 752 bytes in the current version. Older records are shorter at the end; the
// fields they lack take their defaults.
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/save_record.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

namespace {

// Far above any ship of a game (the strongest event monsters gain 3 hit points a month), and small
// enough that the strength sums stay within 32 bits.
constexpr int32_t kMostCombatValue = 100000;
constexpr int32_t kMostExperienceLevel = 1000;

// A star is saved as its galaxy object index: its slot in the galaxy's star table plus one.
int32_t StarObjectIndex(const classStar* star) {
    const classGalaxy* galaxy = QueryGalaxy();
    if (!star || !galaxy)
        return -1;
    for (int32_t slot = 0; slot < kMaxStars; ++slot)
        if (galaxy->QueryStar(slot) == star)
            return slot + 1;
    return -1;
}

classStar* StarOfObjectIndex(int32_t index) {
    const classGalaxy* galaxy = QueryGalaxy();
    return galaxy && index > 0 ? galaxy->QueryStar(index - 1) : nullptr;
}

int32_t ModuleTypeCount() {
    classGalaxy* galaxy = QueryGalaxy();
    int32_t count = 0;
    if (galaxy)
        for (const classStarbaseModuleType* m = galaxy->QueryTypes().QueryFirstStarbaseModule(); m; m = m->QueryNext())
            ++count;
    return count;
}

} // namespace

int32_t classStarship::RecordSizeDelta(int32_t saveVersion) {
    if (saveVersion <= 2)
        return 40;
    if (saveVersion == 3)
        return 20;
    if (saveVersion == 11)
        return 12;
    if (saveVersion >= 12 && saveVersion <= 21)
        return 4;
    return 0;
}

int classStarship::SaveToRecord(uint8_t* record) const {
    if (!record)
        return 0;
    std::memset(record, 0, kRecordSize);
    if (!OVObject::SaveToRecord(record))
        return 0;
    if (destinationMarker_ && !destinationMarker_->SaveToRecord(record + OVObject::kRecordSize))
        return 0;
    RecordWriter w(record + 2 * OVObject::kRecordSize, kRecordSize - 2 * OVObject::kRecordSize);
    w.PutInt32(serial_);
    w.PutInt32(owner_);
    w.PutInt32(typeId_);
    w.PutInt32(hitPoints_);
    w.PutInt32(baseMaxHitPoints_);
    w.PutInt32(experiencePoints_);
    w.PutInt32(movesLeft_);
    w.PutInt32(0);
    w.PutInt32(troops_);
    w.PutInt32(StarObjectIndex(targetStar_));
    w.PutInt32(targetShip_ ? targetShip_->QuerySerial() : -1);
    w.PutInt32(targetPlanet_ ? targetPlanet_->QueryIndex() : -1);
    w.PutInt32(StarObjectIndex(orbitStar_));
    w.PutInt32(orbitSlot_);
    w.PutInt32(aiControlled_);
    w.PutInt32(aiMission_);
    w.PutInt32(aiRole_);
    for (int32_t pursuers : pursuers_)
        w.PutInt32(pursuers);
    w.PutUInt32(std::bit_cast<uint32_t>(turnRate_));
    w.PutUInt32(std::bit_cast<uint32_t>(moveSpeed_));
    for (int32_t value : {autoPilot_, playerOrder_, sentry_, attackBonus_, defenseBonus_, bonusHitPoints_, bonusSpeed_,
                          tradeRoute_, guard_, resetCounter_})
        w.PutInt32(value);
    w.PutInt32(StarObjectIndex(homeStar_));
    w.PutText(QueryTypeName(), classShipType::kNameSize);
    w.PutInt32(ModuleTypeCount());
    w.PutInt32(experienceLevel_);
    w.PutUInt32(abilities_);
    for (int32_t value : {autoAttack_, autoSurvey_, autoRetreat_, sectorSweep_, sweepSector_, sweepX_, sweepY_, fleet_,
                          speedAboveFleet_})
        w.PutInt32(value);
    w.PutInt32(QueryBuildingColony() ? buildingColony_ : -1);
    return w.IsGood();
}

// The type id at 404 is not read back (the type is found by its record name) and neither is
// the module count at 700.
int classStarship::LoadFromRecord(const uint8_t* stored, uint32_t size, int32_t saveVersion) {
    const int32_t delta = RecordSizeDelta(saveVersion);
    if (!stored || size < kRecordSize - uint32_t(delta)) {
        DebugError("Ship record too short");
        return 0;
    }
    uint8_t record[kRecordSize] = {};
    std::memcpy(record, stored, kRecordSize - delta);
    const uint32_t missing = kRecordSize - uint32_t(delta);
    // Fields an older record lacks: sweep sector, fleet and building colony none, the rest 0.
    auto defaultField = [&](uint32_t offset) {
        if (offset >= missing) {
            const int32_t none = -1;
            std::memcpy(record + offset, &none, 4);
        }
    };
    defaultField(728);
    defaultField(740);
    defaultField(748);

    if (!OVObject::LoadFromRecord(record, saveVersion))
        return 0;
    if (!QuerySprite(0) && shipType_)
        SetModel(shipType_->QueryModel(), 0);
    RecordReader r(record + 2 * OVObject::kRecordSize, kRecordSize - 2 * OVObject::kRecordSize);
    serial_ = r.GetInt32();
    owner_ = r.GetInt32();
    r.Skip(4);
    hitPoints_ = r.GetInt32();
    baseMaxHitPoints_ = r.GetInt32();
    experiencePoints_ = r.GetInt32();
    movesLeft_ = r.GetInt32();
    r.Skip(4);
    troops_ = r.GetInt32();
    targetStar_ = StarOfObjectIndex(r.GetInt32());
    targetShipSerial_ = r.GetInt32();
    const int32_t planet = r.GetInt32();
    const classGalaxy* galaxy = QueryGalaxy();
    targetPlanet_ = galaxy && planet >= 0 ? galaxy->QueryPlanet(planet) : nullptr;
    classStar* orbitStar = StarOfObjectIndex(r.GetInt32());
    const int32_t orbitSlot = r.GetInt32();
    aiControlled_ = r.GetInt32();
    aiMission_ = r.GetInt32();
    aiRole_ = r.GetInt32();
    for (int32_t& pursuers : pursuers_)
        pursuers = r.GetInt32();
    turnRate_ = std::bit_cast<float>(r.GetUInt32());
    moveSpeed_ = std::bit_cast<float>(r.GetUInt32());
    for (int32_t* value : {&autoPilot_, &playerOrder_, &sentry_, &attackBonus_, &defenseBonus_, &bonusHitPoints_,
                           &bonusSpeed_, &tradeRoute_, &guard_, &resetCounter_})
        *value = r.GetInt32();
    homeStar_ = StarOfObjectIndex(r.GetInt32());
    // Combat values far beyond any game's would overflow the strength sums: they are cut.
    bool cut = false;
    for (int32_t* value : {&hitPoints_, &baseMaxHitPoints_, &attackBonus_, &defenseBonus_, &bonusHitPoints_,
                           &bonusSpeed_, &movesLeft_, &troops_}) {
        const int32_t bounded = std::clamp(*value, -kMostCombatValue, kMostCombatValue);
        cut = cut || bounded != *value;
        *value = bounded;
    }
    r.Skip(classShipType::kNameSize + 4);
    experienceLevel_ = r.GetInt32();
    if (experienceLevel_ < 0 || experienceLevel_ > kMostExperienceLevel) {
        experienceLevel_ = std::clamp(experienceLevel_, 0, kMostExperienceLevel);
        cut = true;
    }
    if (cut)
        DebugMessageF("Ship record of %.50s holds combat values no game reaches; they are cut.", QueryName());
    abilities_ = r.GetUInt32();
    for (int32_t* value : {&autoAttack_, &autoSurvey_, &autoRetreat_, &sectorSweep_, &sweepSector_, &sweepX_, &sweepY_,
                           &fleet_, &speedAboveFleet_})
        *value = r.GetInt32();
    const int32_t colony = r.GetInt32();
    buildingColony_ = galaxy && colony >= 0 && galaxy->QueryColony(colony) ? colony : -1;
    if (!r.IsGood())
        return 0;
    if (tradeRoute_ < -1 || tradeRoute_ >= kCivTradeRoutes) {
        DebugMessageF("Ship record names trade route %d; the ship serves none.", int(tradeRoute_));
        tradeRoute_ = -1;
    }
    if (fleet_ < -1 || fleet_ >= OVTileMap::kMostFleets) {
        DebugMessageF("Ship record names fleet %d; the ship sails alone.", int(fleet_));
        fleet_ = -1;
    }
    // The ship takes back its own orbit slot; one out of range or taken leaves it out of orbit.
    // A ship out of orbit keeps the slot number it last held, as it was saved.
    orbitStar_ = nullptr;
    orbitSlot_ = !orbitStar && orbitSlot >= -1 && orbitSlot < classStar::kOrbitSlots ? orbitSlot : 0;
    if (orbitStar && !orbitStar->RestoreOrbit(this, orbitSlot))
        DebugMessageF("Ship record names orbit slot %d, out of range or taken; the ship is left out of orbit.",
                      int(orbitSlot));
    if (!homeStar_)
        if (classGalaxy* galaxy = QueryGalaxy())
            AssignHomeStar(*galaxy, this);
    if (destinationMarker_)
        destinationMarker_->LoadFromRecord(record + OVObject::kRecordSize, saveVersion);
    UpdateDamageSprite();
    // A starbase's modules come from its own file, read next.
    delete starbase_;
    starbase_ = IsStarbase() ? new classStarbase(uint32_t(ModuleTypeCount()), serial_) : nullptr;
    return 1;
}

const char* classStarship::QueryRecordTypeName(const uint8_t* record, uint32_t size, char name[40]) {
    constexpr size_t kTypeNameOffset = 660, kTypeNameSize = 40;
    name[0] = 0;
    if (!record || size < kTypeNameOffset + kTypeNameSize)
        return name;
    std::memcpy(name, record + kTypeNameOffset, kTypeNameSize);
    name[kTypeNameSize - 1] = 0;
    return name;
}

void classStarship::LinkTargetShip(const OVTileMap& map) {
    if (targetShipSerial_ >= 0 && !targetShip_)
        targetShip_ = map.FindShip(targetShipSerial_);
}
