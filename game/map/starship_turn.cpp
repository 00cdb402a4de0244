// A ship's start of turn, its change of owner, its troops and its sensor circle in the fog.
#include <cmath>
#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/string_utils.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/ov_fog_of_war.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

// The repair ability feeds a draw and a square root: below 0 it counts as 0.
int32_t RepairAbility(const classCivilization* owner) {
    const int32_t ability = owner ? owner->QueryAbility(classStarship::kAbilityRepair) : 0;
    return ability > 0 ? ability : 0;
}

} // namespace

// Repair goes in stages: a one-in-ten point, the repair assist, a draw on the owner's repair
// ability and a bonus in orbit. Each stage runs only while the ship is still below its maximum m,
// and the clamp after them takes back any overshoot. A destroyed ship returns before anything is
// changed. A null owner counts as a repair ability of 0.
void classStarship::StartTurn(classCivilization* owner) {
    const int32_t m = QueryMaxHitPoints();
    if (destroyed_)
        return;
    movesLeft_ = QueryTurnMoves();
    if (!moving_)
        PlaceAtSquare(QueryTileX(), QueryTileY());

    const int32_t ability = RepairAbility(owner);
    if (hitPoints_ < m && Random() % 10 == 9)
        hitPoints_ += 1;
    if (hitPoints_ < m)
        hitPoints_ += QueryRepairAssist();
    if (hitPoints_ < m) {
        // r is at most ability, so the full root needs an ability of at least 51 and the half root
        // at least 31. With ability 63 the root is 8: r from 51 adds 8 points, 31 to 50 adds 4, 11
        // to 30 adds 1, and 10 or less adds 1 only when the second draw hits.
        const int32_t r = Random() % (ability + 1);
        const double root = std::sqrt(double(ability + 1));
        if (r > 50)
            hitPoints_ = int32_t(hitPoints_ + root);
        else if (r > 30)
            hitPoints_ = int32_t(hitPoints_ + root / 2);
        else if (r > 10 || Random() % 5 == 2)
            hitPoints_ += 1;
    }
    // The orbit bonus depends on no draw: ability 0 gives 2 points and ability 63 gives 9. The
    // cast drops the fraction.
    if (hitPoints_ < m && IsInOrbit())
        hitPoints_ = int32_t(hitPoints_ + std::sqrt(double(ability + 1)) + 1);
    if (hitPoints_ > m)
        hitPoints_ = m;
    UpdateDamageSprite();

    playerOrder_ = 0;
    for (int32_t& pursuers : pursuers_)
        pursuers = 0;
    SetSelected(0);
    SetMarked(0);
    // A ship on watch wakes when its sensors show a ship (Sentry) or an enemy (Guard).
    WakeSentry();
    WakeGuard();

    // The counter is raised before the test, so the ship comes back on the turn that brings it to
    // a multiple of kResetPeriod. It is not zeroed here, and a later wait counts on from that
    // multiple.
    if (IsTradeShip() && !IsActive()) {
        ++resetCounter_;
        if (resetCounter_ % kResetPeriod != 0) {
            DebugTrace("%s is being reset: %ld / %ld.\n", QueryName(), long(resetCounter_), long(kResetPeriod));
        } else {
            DebugTrace("%s is back on the map.\n", QueryName());
            OVObject::SetActive(1);
        }
    }
    replanCount_ = 0;
}

// With civilization -1 every ship in the list is started, otherwise only those of that owner. The
// best-ship record is checked for all of them either way.
void classStarship::StartTurnForList(classStarship* first, int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    for (classStarship* ship = first; ship; ship = ship->QueryNext()) {
        if (civilization == -1 || ship->owner_ == civilization)
            ship->StartTurn(galaxy ? galaxy->FindCivilization(ship->owner_) : nullptr);
        ship->RecordBestShip();
    }
}

void classStarship::StartTurnForComputerList(classStarship* first) {
    classGalaxy* galaxy = QueryGalaxy();
    for (classStarship* ship = first; ship; ship = ship->QueryNext()) {
        // Ships of owner 0 and ships with hit points below 0 are not started, yet they still count
        // for the records.
        if (ship->owner_ != 0 && ship->hitPoints_ >= 0)
            ship->StartTurn(galaxy ? galaxy->FindCivilization(ship->owner_) : nullptr);
        ship->RecordBestShip();
    }
}

void classStarship::RecordBestShip() {
    classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return;
    // Defence counts half, with the odd point dropped: attack 6 and defence 5 give 8. A tie leaves
    // the earlier ship's name in place, because only a greater value replaces it.
    const int32_t value = QueryAttack() + QueryDefense() / 2;
    CivRecordsBlock& records = owner->QueryRecords();
    if (value > records.mostPowerfulShipValue) {
        records.mostPowerfulShipValue = value;
        SafeStrNCpy(records.mostPowerfulShipName, QueryName(), sizeof(records.mostPowerfulShipName));
    }
}

void classStarship::ChangeOwner(int32_t owner) {
    const int32_t old = owner_;
    owner_ = owner;
    if (const classCivilization* civilization = QueryOwnerCivilization())
        colour_ = civilization->QueryColour(1);
    // Through the star, so the slot is freed and the star's defence no longer counts the ship.
    LeaveOrbit();
    if (HasAbility(kShipTrade))
        tradeRoute_ = -1;
    if (IsStarbase()) {
        if (classResource* resource = starbase_ ? starbase_->QueryResource() : nullptr)
            resource->SetOwner(owner);
        RebuildStarbaseSprite();
    } else if (shipType_) {
        char model[kNameSize + 16];
        // The model carrying the owner's number as prefix is tried first; when it cannot be set,
        // the one with prefix 35 takes its place.
        std::snprintf(model, sizeof(model), "%ld%s", long(owner), shipType_->QueryModel());
        if (SetModel(model, 0) != 0) {
            std::snprintf(model, sizeof(model), "35%s", shipType_->QueryModel());
            SetModel(model, 0);
        }
    }
    PlayAnimation("Default", Model2DInstance::kLoop, 0);
    // Only owner 0 has ship circles in the fog, so a change between two other owners leaves the
    // fog alone.
    if (owner == 0)
        UpdateSensorFog(0);
    else if (old == 0)
        UpdateSensorFog(1);
    if (OVTileMap* map = QueryOwnerMap())
        map->LeaveFleet(this);
    if (classGalaxy* galaxy = QueryGalaxy())
        AssignHomeStar(*galaxy, this);
    CancelDestination();
    // A conquered ship may share its square with its old owner's ships.
    RecoverStuck();
    autoAttack_ = autoSurvey_ = autoRetreat_ = sectorSweep_ = 0;
}

void classStarship::UpdateSensorFog(int remove) {
    OVFogOfWar& fog = FogOfWar();
    if (!fog.QueryFogMap())
        return;
    // Removal comes before the owner test because ChangeOwner has already stored the new owner
    // when it asks for it.
    if (remove) {
        fog.RemoveShipSensor(this);
        return;
    }
    if (owner_ != 0)
        return;
    // The circle added last leaves with the radius it was added with, wherever the ship is now.
    const int32_t radius = QuerySensorRange();
    // A sensorX_ of -1 means no circle is recorded. With an unchanged radius one AddSensor call
    // gets both the new and the old square; otherwise the old circle is removed on its own and the
    // new one is added with no previous square.
    if (sensorX_ != -1 && radius == sensorRadius_) {
        fog.AddSensor(fog.QueryPlayer(), radius, QueryTileX(), QueryTileY(), sensorX_, sensorY_);
    } else {
        if (sensorX_ != -1)
            fog.RemoveSensor(fog.QueryPlayer(), sensorRadius_, sensorX_, sensorY_);
        fog.AddSensor(fog.QueryPlayer(), radius, QueryTileX(), QueryTileY(), -1, -1);
    }
    sensorX_ = QueryTileX();
    sensorY_ = QueryTileY();
    sensorRadius_ = radius;
}

void OVFogOfWar::RemoveShipSensor(classStarship* ship) {
    if (!ship || ship->QuerySensorSquareX() == -1)
        return;
    RemoveSensor(player_, ship->QuerySensorRadius(), ship->QuerySensorSquareX(), ship->QuerySensorSquareY());
    // Clearing the square makes a second removal return early, so the same circle is not taken out
    // twice.
    ship->SetSensorSquare(-1, -1);
}
