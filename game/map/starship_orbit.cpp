// Entering and leaving a star's orbit: a ship in orbit is off the map and counts among the star's
// defenders; a computer player's transport or colony ship leaving its own star takes people along;
// a ship with no free square beside the star stays in orbit.
#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_move_hooks.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kPlayer = 0;
// One square in pixels: from a star centred at 416, a step of 1 along x reaches 480, the centre of
// the next square.
constexpr float kBesideStar = 64.0f;

} // namespace

// A star puts the ship into its orbit; null takes it out of the one it is in, and does nothing if
// there is none.
void classStarship::SetOrbit(classStar* star) {
    if (star) {
        // The circle is taken out of the fog while the ship is still active and on its old square.
        if (owner_ == kPlayer && IsActive())
            UpdateSensorFog(1);
        MoveTo(star->QueryPosition());
        SetActive(0);
        star->CalcDefenseStrength();
        star->ShowShieldIcon(star->HasDefenders());
        orbitStar_ = star;
        return;
    }
    classStar* from = orbitStar_;
    if (!from)
        return;
    if (!homeStar_)
        homeStar_ = from;
    int32_t direction = 0;
    // Searched from the ship's own position, which entering orbit set to the star's.
    const int found = FindFreeAdjacentSquare(&direction) == 0;
    if (found) {
        SetActive(1);
        // A ship that has just left can move at least one square.
        if (movesLeft_ < 1)
            movesLeft_ = 1;
        const Vector3& step = QueryDirectionVector(direction);
        const Vector3 at = from->QueryPosition();
        SetPosition(at.x + kBesideStar * step.x, at.y + kBesideStar * step.y, at.z);
        for (int32_t slot = 0; slot < kSpriteSlots; ++slot)
            SetFacing(direction * 45, slot);
        facing_ = float(direction * 45);
        UpdateSectorIndex();
    }
    from->ShowShieldIcon(from->HasDefenders());
    // A ship that stays in orbit takes nobody along and keeps what it carries.
    if (found && from->QueryOwner() != kPlayer) {
        const uint32_t population = from->QueryPopulation();
        // -1 means the ship takes nobody. A result of 0 still counts and replaces what was aboard.
        int32_t taken = -1;
        if (HasAbility(kShipTroops)) {
            // Half the people, up to the capacity, where -1 is no limit: of 101, 50 are taken, or
            // 40 with a capacity of 40.
            taken = int32_t(population / 2);
            const int32_t capacity = shipType_ ? shipType_->QueryMaxCapacity() : -1;
            if (capacity != -1 && taken > capacity)
                taken = capacity;
        } else if (HasAbility(kShipColonize)) {
            // A fifth, rounded down: 101 people give 20.
            taken = int32_t(float(population) * 0.2f);
        }
        if (taken >= 0) {
            troops_ = taken;
            from->RemovePopulation(uint32_t(taken));
        }
    }
    if (found && owner_ == kPlayer) {
        // Marks that no circle is in the fog, so the update only adds one at the new square.
        sensorX_ = sensorY_ = -1;
        UpdateSensorFog(0);
    }
    if (!found) {
        DebugTrace("Can't find a place to leave orbit.\n");
        // The old slot is preferred if it is empty, otherwise the first empty one is used.
        int32_t slot = from->QueryOrbitingShip(orbitSlot_) ? -1 : orbitSlot_;
        for (int32_t i = 0; slot < 0 && i < classStar::kOrbitSlots; ++i)
            if (!from->QueryOrbitingShip(i))
                slot = i;
        if (slot < 0 || !from->RestoreOrbit(this, slot))
            DebugTrace("Can't leave orbit, can't re-enter orbit.\n");
        orbitStar_ = from;
    } else {
        orbitStar_ = nullptr;
    }
    if (owner_ == kPlayer)
        QueryStarViewLinks().RefreshShipRow(this);
}

// Returns 0 when a square is found, with its direction, and 1 otherwise, leaving the direction
// untouched.
int classStarship::FindFreeAdjacentSquare(int32_t* direction) {
    OVTileMap* map = QueryOwnerMap();
    const int32_t mode = probeMode_;
    const uint32_t flags = encounterFlags_;
    int result = 1;
    // The probes run as planning, and the ship's own mode and flags are put back at the end, so
    // the search leaves no trace in them.
    probeMode_ = kProbePlanning;
    for (int32_t d = 0; map && d < 8 && result; ++d) {
        const Vector3& step = QueryDirectionVector(d);
        const Vector3 point{QueryX() + kBesideStar * step.x, QueryY() + kBesideStar * step.y, QueryZ()};
        if (!map->IsPixelInside(int32_t(point.x), int32_t(point.y)))
            continue;
        encounterFlags_ &= ~kEncounterBlocked;
        // A square counts as free only if the probes neither stop the ship nor set the blocked
        // flag, and the ship still has hit points.
        if (RunShipProbes(this, point) == 0 && !(encounterFlags_ & kEncounterBlocked) && hitPoints_ > 0) {
            if (direction)
                *direction = d;
            result = 0;
        }
    }
    probeMode_ = mode;
    encounterFlags_ = flags;
    return result;
}
