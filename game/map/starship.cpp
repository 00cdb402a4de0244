/*
 * Creates and destroys ships and works out their numbers on request: hit points, speed, moves,
 * ranges and distances. CreateFromType copies some values from the type into the ship, while cost,
 * speed and range are read from the type at each call, so a later change to the type reaches only
 * those. Speed and range also draw on a table of race traits shared by all ships and indexed by
 * owner. A fleet record, when there is one, overrides the ship's own moves and ranges.
 */
#include "game/map/starship.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_words.h"
#include "game/empire/galaxy.h"
#include "game/map/fleet_record.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starbase.h"
#include "game/rules/ship_type.h"

namespace {

// Both tables accept civilizations 0 to 35 and start at zero, so an owner that was never set up
// adds nothing.
RaceShipTraits raceTraits[classStarship::kPursuerSlots];
StarbaseWeights starbaseWeights[classStarship::kPursuerSlots];

} // namespace

void SetRaceShipTraits(int32_t civilization, const RaceShipTraits& traits) {
    if (civilization >= 0 && civilization < classStarship::kPursuerSlots)
        raceTraits[civilization] = traits;
}

void SetStarbaseWeights(int32_t civilization, const StarbaseWeights& weights) {
    if (civilization >= 0 && civilization < classStarship::kPursuerSlots)
        starbaseWeights[civilization] = weights;
}

int32_t QueryStarbaseWeight(int32_t civilization, int32_t role) {
    if (civilization < 0 || civilization >= classStarship::kPursuerSlots || role < 1 || role > 3)
        return 0;
    // Roles count from 1 and the array from 0, so role 3 reads weight[2].
    return starbaseWeights[civilization].weight[role - 1];
}

const RaceShipTraits& QueryRaceShipTraits(int32_t civilization) {
    // Static because the function returns a reference; an owner of -1 gets these zero traits
    // instead of an index outside the table.
    static const RaceShipTraits none;
    return civilization >= 0 && civilization < classStarship::kPursuerSlots ? raceTraits[civilization] : none;
}

classStarship::classStarship() {
    SetKind(map_kind::kShip);
    SetRadius(31.0f);
}

classStarship::~classStarship() {
    DebugTrace("%s destroyed.\n", QueryName());
    ship_path::FreeSteps(path_);
    path_ = nullptr;
    delete starbase_;
    starbase_ = nullptr;
    if (destinationMarker_) {
        // The marker belongs to the ship. It leaves its map before it is deleted, or the map would
        // keep a pointer to freed memory.
        destinationMarker_->SetActive(0);
        if (OVTileMap* map = destinationMarker_->QueryOwnerMap())
            map->RemovePlainObject(destinationMarker_);
        delete destinationMarker_;
        destinationMarker_ = nullptr;
    }
}

void classStarship::CreateFromType(classShipType* type, int32_t owner) {
    owner_ = owner;
    shipType_ = type;
    // Without a type only the owner and the null type are stored; the other fields keep what they
    // had.
    if (!type)
        return;
    typeId_ = type->QueryID();
    hitPoints_ = baseMaxHitPoints_ = type->QueryHitPoints();
    // This is the type's plain speed. Race, ability and bonus effects enter only through
    // QuerySpeed and QueryTurnMoves.
    movesLeft_ = type->QuerySpeed();
    experiencePoints_ = 0;
    aiControlled_ = 0;
    // The qualified call runs the base version, not this class's own SetActive.
    OVObject::SetActive(0);
    abilities_ = type->abilities;
}

void classStarship::SetName(const char* name) {
    if (!name || !*name)
        return;
    OVObject::SetName(name);
    // Runs after the base call because QueryName must already give the new name.
    if (destinationMarker_) {
        char markerName[kNameSize];
        FormatText(markerName, sizeof markerName, "%s Destination", {QueryName()});
        destinationMarker_->SetName(markerName);
    }
}

const char* classStarship::QueryModelName() {
    if (QuerySprite(0)) {
        // With a highlight pair the plain model sits in slot 1. If the chosen sprite has no name,
        // the other slot is not tried and the fallback is built.
        const int32_t slot = QueryPairedSprite(0) ? 1 : 0;
        if (const Model2DInstance* instance = QuerySprite(slot))
            if (const char* name = instance->QueryModelName())
                return name;
    }
    // Owner 2 with type model "Scout" gives "2Scout". The text lives in the ship, so the next
    // fallback overwrites it.
    std::snprintf(fallbackModel_, sizeof(fallbackModel_), "%ld%s", long(owner_),
                  shipType_ ? shipType_->QueryModel() : "");
    DebugMessageF("Ship model %s", fallbackModel_);
    return fallbackModel_;
}

const FleetRecord* classStarship::QueryFleetRecord() const {
    const OVTileMap* map = QueryOwnerMap();
    return map && fleet_ != -1 ? map->QueryFleetRecord(fleet_) : nullptr;
}

const char* classStarship::QueryClassName() const {
    return shipType_ ? shipType_->QueryName() : "";
}

const char* classStarship::QueryTypeName() const {
    return shipType_ ? shipType_->QueryRecordName() : "";
}

int32_t classStarship::QueryCost() const {
    return shipType_ ? shipType_->QueryCost() : 0;
}

int classStarship::IsStarbase() const {
    // The test against -1 keeps a ship without a type from matching a starbase id that is itself
    // -1.
    return typeId_ != -1 && typeId_ == classShipType::QueryStarbaseID() ? 1 : 0;
}

int classStarship::IsTradeShip() const {
    return typeId_ != -1 && typeId_ == classShipType::QueryDecorationID() ? 1 : 0;
}

classCivilization* classStarship::QueryOwnerCivilization() const {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->FindCivilization(owner_) : nullptr;
}

int32_t classStarship::QueryPursuers(int32_t civilization) const {
    return civilization >= 0 && civilization < kPursuerSlots ? pursuers_[civilization] : 0;
}

void classStarship::AddPursuer(int32_t civilization) {
    if (civilization >= 0 && civilization < kPursuerSlots)
        ++pursuers_[civilization];
}

// ---- derived values

int32_t classStarship::QueryMaxHitPoints() {
    // Base 60, bonus 10 and an ability of 25 give 70 + 17 = 87, as the division drops the
    // fraction. The call also lowers the current hit points when they exceed the result, so it
    // changes the ship.
    int32_t m = baseMaxHitPoints_ + bonusHitPoints_;
    if (const classCivilization* owner = QueryOwnerCivilization())
        m += m * owner->QueryAbility(kAbilityHitPoints) / 100;
    if (m < 1)
        m = 1;
    if (hitPoints_ > m)
        hitPoints_ = m;
    return m;
}

int32_t classStarship::QuerySpeed() const {
    classGalaxy* galaxy = QueryGalaxy();
    int32_t s = 0;
    if (IsStarbase()) {
        // Only a terror star moves, and only while no law forbids it.
        s = QueryStarbaseAbilitySum("TerrorStar") == 100 && !LawInForce(kLawNoTerrorStars) ? 1 : 0;
    } else {
        s = shipType_ ? shipType_->QuerySpeed() : 0;
        // The law replaces only the type's speed for constructors; the bonuses below still apply
        // on top.
        if (const UPResolution* law = LawInForce(kLawConstructorSpeed); law && HasAbility(kShipStarbase))
            s = law->parameter;
        // Trade ships skip the race, ability and bonus terms, and also the minimum of 1.
        if (!IsTradeShip()) {
            const classCivilization* owner = QueryOwnerCivilization();
            const int32_t raced = s + bonusSpeed_;
            // Type speed 3, bonus 1, race 50 percent and ability 10 give 4 + 2 + 1 = 7. The
            // percentage covers the bonus too, the ability does not.
            s = raced + raced * QueryRaceShipTraits(owner_).speedPercent / 100 +
                (owner ? owner->QueryAbility(kAbilitySpeed) : 0) / 10;
            if (s == 0)
                s = 1;
        }
    }
    // Applied last and cut to a whole number: 3 becomes 4, while 1 stays 1, so a terror star gains
    // nothing.
    if (galaxy && galaxy->QueryGameSetting(kEventUltraDrive))
        s = int32_t(double(s) * 1.5);
    return s;
}

int32_t classStarship::QueryTurnMoves() {
    if (const FleetRecord* record = QueryFleetRecord()) {
        // A ship of speed 5 in a fleet of speed 3 stores 2 here and gets 3 moves. The stored
        // surplus is reset to 0 for a ship sailing alone.
        const int32_t above = QuerySpeed() - record->speed;
        speedAboveFleet_ = above > 0 ? above : 0;
        return record->speed;
    }
    speedAboveFleet_ = 0;
    const int32_t penalty = QuerySlowEnemiesPenalty();
    int32_t m = QuerySpeed() + QuerySpeedAssist() - penalty;
    if (m < 0 && -penalty < 0)
        m = 1;
    return m > 0 ? m : 0;
}

int32_t classStarship::QuerySensorRange() const {
    const classCivilization* owner = QueryOwnerCivilization();
    int32_t range =
        (shipType_ ? shipType_->QuerySensorRange() : 0) + (owner ? owner->QueryAbility(kAbilitySensors) : 0);
    const classGalaxy* galaxy = QueryGalaxy();
    // The tripling covers the owner's ability as well: type 2 plus ability 1 gives 9.
    if (galaxy && galaxy->QueryGameSetting(kEventHyperSensors))
        range *= 3;
    return range;
}

classColony* classStarship::QueryBuildingColony() const {
    const classGalaxy* galaxy = QueryGalaxy();
    // Looked up by slot at each call, so the ship holds no colony pointer that could outlive the
    // colony.
    return galaxy && buildingColony_ >= 0 ? galaxy->QueryColony(buildingColony_) : nullptr;
}

void classStarship::SetBuildingColony(const classColony* colony) {
    buildingColony_ = colony ? colony->QueryIndex() : -1;
}

void classStarship::ForgetBuildingColony(int32_t slot) {
    if (slot == buildingColony_)
        buildingColony_ = -1;
}

int32_t classStarship::QueryRange() const {
    const classGalaxy* galaxy = QueryGalaxy();
    int32_t range = shipType_ ? int32_t(shipType_->QueryRange(galaxy ? galaxy->QuerySectorsPerSide() : 0)) : 0;
    // Whole tenths only: a bonus of 25 adds 2 sectors and one of 9 adds none.
    range += QueryRaceShipTraits(owner_).rangeBonus / 10;
    return range > 0 ? range : 0;
}

int32_t classStarship::QueryFleetRange() const {
    const FleetRecord* record = QueryFleetRecord();
    return record ? record->range : QueryRange();
}

int32_t classStarship::QueryFleetSensorRange() const {
    const FleetRecord* record = QueryFleetRecord();
    return record ? record->sensorRange : QuerySensorRange();
}

int classStarship::IsNonCombatant() const {
    // Either ability bit is enough, so a troop ship with attack strength still counts as a
    // non-combatant.
    return QueryAttack() == 0 || HasAbility(kShipTroops | kShipTrade) ? 1 : 0;
}

// ---- geometry

int32_t classStarship::QueryPixelDistance(const OVObject* object) const {
    // Callers must test for -1 before comparing with a radius, because it is smaller than any real
    // distance.
    if (!object)
        return -1;
    const int32_t dx = std::abs(int32_t(QueryX()) - int32_t(object->QueryX()));
    const int32_t dy = std::abs(int32_t(QueryY()) - int32_t(object->QueryY()));
    // The larger of the two offsets, not the straight line: 100 across and 40 down gives 100.
    return dx > dy ? dx : dy;
}

void classStarship::PlaceAtSquare(int32_t x, int32_t y) {
    // Squares are 64 pixels wide and 32 reaches the centre, so square 2 lies at 160.
    SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0.0f);
}

int classStarship::IsWithinMoves(int32_t x, int32_t y) const {
    return IsWithinSquares(movesLeft_, x, y);
}

void classStarship::UnloadTroops(classStar* star) {
    if (!star || !HasAbility(kShipTroops))
        return;
    // Without a colony there is nowhere to land: the troops stay aboard rather than divide by 0.
    const int32_t colonies = star->QueryNumColonies();
    if (colonies <= 0)
        return;
    // Every one lands: the first colonies take what does not divide evenly.
    const int32_t landing = troops_ > 0 ? troops_ : 0;
    // Ten troops for three colonies leave 1 over, so the first colony gets 4 and the other two get
    // 3 each.
    int32_t left = landing % colonies;
    // Colonies may sit in any slot, so every slot is tried and empty ones are skipped without
    // using up the remainder.
    for (int32_t slot = 0; slot < classStar::kPlanetSlots; ++slot)
        if (classColony* colony = star->QueryColony(slot)) {
            colony->AddPopulation(landing / colonies + (left > 0 ? 1 : 0));
            left -= left > 0 ? 1 : 0;
        }
    // Reached only after a landing; the early returns above leave the troops aboard.
    troops_ = 0;
    if (owner_ == 0 && landing > 0)
        DebugMessageF("Ship %s lands %d troops at %s.", QueryName(), int(landing), star->QueryName());
}
