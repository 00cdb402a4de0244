// Contact, surrender and break-away: the relations operations that walk the map's ships and stars.
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

// The order code of a ship that goes with its empire's surrender.
constexpr int32_t kSurrenderOrder = 4;

// The fraction is dropped before the integer division, so two positions inside one square give the
// same tile.
int32_t TileOf(float pixels) {
    return static_cast<int32_t>(pixels) / kPixelsPerSquare;
}

} // namespace

// Index 0 is the player, who meets others through the fog flags of the map. Other indexes leave
// for the sensor route before the fog is looked at.
void classCivilization::UpdateContacts() {
    if (index_ != 0) {
        MeetSightedCivilizations();
        return;
    }
    // The player meets what his fog of war shows.
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // The range test comes before the array read, so an owner of -1 or one past the table never
    // indexes relation_. Owner 0 is the player himself. The relation is read afresh at each call,
    // so once a meeting has changed it, later ships and stars of that owner are passed over.
    auto unmet = [this](int32_t owner) { return owner > 0 && owner < kCivSlots && relation_[owner] == 0; };
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        const int32_t owner = links.QueryShipOwner(ship);
        if (!links.QueryShipHiddenByFog(ship) && unmet(owner)) {
            const Vector3 at = links.QueryShipPosition(ship);
            MeetCivilization(owner, TileOf(at.x), TileOf(at.y));
        }
    }
    classGalaxy* galaxy = QueryGalaxy();
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        const classStar* star = galaxy->QueryStar(slot);
        const int32_t owner = star ? links.QueryStarOwner(star) : -1;
        if (star && !links.QueryStarHiddenByFog(star) && unmet(owner)) {
            const Vector3 at = links.QueryStarPosition(star);
            MeetCivilization(owner, TileOf(at.x), TileOf(at.y));
        }
    }
}

// The player's fog of war is the player's sight only: a computer player meets the civilizations
// whose ships and stars its own ships and stars have in sensor range, the player's included.
void classCivilization::MeetSightedCivilizations() {
    // The mask below shifts a 64-bit one by the civilization index, which is defined for shifts of
    // 0 to 63 only.
    static_assert(kCivSlots <= 64, "one bit per civilization");
    const classGalaxy* galaxy = QueryGalaxy();
    uint64_t unmet = 0;
    for (int32_t i = 0; galaxy && i < kCivSlots; ++i) {
        // The civilization's own index and those already met are dropped before the galaxy is
        // asked. For index 2 with 0 and 1 both unmet and alive, the mask becomes binary 011.
        const classCivilization* other = i != index_ && relation_[i] == 0 ? galaxy->FindCivilization(i) : nullptr;
        if (other && !other->eliminated_)
            unmet |= uint64_t{1} << i;
    }
    if (unmet == 0)
        return;
    std::vector<SensorSighting> sightings;
    classGalaxy::QueryMapLinks().CollectSightings(index_, unmet, &sightings);
    for (const SensorSighting& sighting : sightings) {
        // One owner can be sighted several times in the list. The first sighting makes the contact
        // and supplies its tile; the relation is then no longer 0 and the rest are skipped.
        if (relation_[sighting.owner] == 0)
            MeetCivilization(sighting.owner, sighting.x, sighting.y);
    }
}

// This works one way: it looks at this civilization's own ships, so calling off the pursuit on
// both sides takes a call on each.
void classCivilization::CancelShipsAimedAt(int32_t civilization) {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) != index_ || links.IsDecorationShip(ship))
            continue;
        const classStarship* target = links.QueryShipTargetShip(ship);
        if (target && links.QueryShipOwner(target) == civilization)
            links.CancelShipDestination(ship);
    }
}

// Stars change hands first, then the ships are destroyed, then Eliminate runs. Eliminate destroys
// remaining ships under another order code, so the fleet has to go before it to carry
// kSurrenderOrder.
void classCivilization::SurrenderTo(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        if (star && links.QueryStarOwner(star) == index_)
            links.ChangeStarOwner(star, civilization);
    }
    eliminated_ = 1;
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) == index_)
            links.DestroyShip(ship, kSurrenderOrder);
    }
    Eliminate();
    // The fog is rebuilt once, after the stars and ships have settled, rather than for each
    // change.
    links.RebuildFog();
}

// Returns 1 when at least one star was gained and 0 when the other civilization had none to give.
int32_t classCivilization::BreakAwayStarsOf(int32_t civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    classStar* first = nullptr;
    int32_t passed = 0;
    for (int32_t slot = 0; galaxy && slot < kMaxStars; ++slot) {
        classStar* star = galaxy->QueryStar(slot);
        if (!star || links.QueryStarOwner(star) != civilization)
            continue;
        // The star in the lowest slot is kept as the fallback for a run in which no roll succeeds.
        if (!first)
            first = star;
        // One remainder of three passes the star, about a third of them. With four stars and even
        // rolls, all four miss in 16 of 81 cases, roughly one in five, and the fallback below
        // decides.
        if (Random() % 3 == 1) {
            links.ChangeStarOwner(star, index_);
            ++passed;
        }
    }
    // A missing galaxy ends here too, since the loop then never runs.
    if (!first) {
        DebugMessageF("%s tried to break off from player %lu, but couldn't get any stars.", name_,
                      static_cast<unsigned long>(civilization));
        return 0;
    }
    if (passed == 0)
        links.ChangeStarOwner(first, index_);
    return 1;
}
