// Placing a new empire's home colony, and the lookups over its ships, stars and sectors.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"

namespace {

// Draws of each search for a home star before the next, looser one.
constexpr int32_t kPlacementDraws = 1000;
constexpr int32_t kFarPlacementDraws = 10000;
// People a home colony starts with, for a major empire and for all others.
constexpr uint32_t kMajorHomePeople = 1000, kOtherHomePeople = 100;
// A ship counts as a warship only above this value, so an attack of exactly 4 is not enough.
constexpr int32_t kWarshipAttack = 4;

// The larger of the two axis distances, so a diagonal step costs no more than a straight one: 30
// across and 50 down make 50.
int32_t ChebyshevPixels(const Vector3& a, const Vector3& b) {
    return static_cast<int32_t>(std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)));
}

// A star a new empire may settle: unowned, with planets and on the map. A star that stayed off
// the map is no home, whichever search finds it.
bool IsFreeStar(const classStar* star) {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    return star && links.QueryStarOwner(star) == -1 && links.QueryStarPlanetCount(star) > 0 && links.IsStarActive(star);
}

// The star of a random colony of a civilization, null without one.
classStar* RandomColonyStar(const classCivilization& civilization) {
    classGalaxy* galaxy = QueryGalaxy();
    const classPlanet* planet = civilization.PickRandomPlanet();
    return planet && galaxy ? galaxy->QueryStar(planet->QueryStarIndex()) : nullptr;
}

// Far enough (in sectors, integer steps) from a colony of every other living major empire.
bool KeepsItsDistance(const classCivilization& self, const classStar* star, int32_t minimum) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    const Vector3 at = links.QueryStarPosition(star);
    // A minimum of 0 skips the loop, so an empire that is not major accepts any free star here.
    for (int32_t c = 0; minimum > 0 && galaxy && c < 6; ++c) {
        const classCivilization* other = galaxy->FindCivilization(c);
        if (!other || other == &self || other->QueryEliminated() || other->QueryColonyCount() == 0)
            continue;
        // One colony is drawn at random for each rival, not the nearest one. The same star can
        // therefore pass on one draw and fail on another.
        const classStar* theirs = RandomColonyStar(*other);
        if (theirs &&
            ChebyshevPixels(at, links.QueryStarPosition(theirs)) / kPixelsPerSquare / kSquaresPerSector < minimum)
            return false;
    }
    return true;
}

} // namespace

// Finds a free star in three searches, each looser than the last, then founds the colony and
// claims the star. Returns null, with nothing changed, when there is no free star.
classStar* classCivilization::PlaceHomeColony(int32_t quality) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    const int32_t count = galaxy ? std::min(galaxy->QueryStarCount(), kMaxStars) : 0;
    // Also covers a missing galaxy, and keeps the random draws below from dividing by zero.
    if (count <= 0)
        return nullptr;
    // Grows slowly with the map: 10 sectors per side give 2 and 20 give 3.
    const int32_t minimum =
        civClass_ == kCivMajorEmpire
            ? static_cast<int32_t>(std::pow(static_cast<float>(galaxy->QuerySectorsPerSide()), 0.4f))
            : 0;
    classStar* chosen = nullptr;
    for (int32_t draw = 0; draw < kPlacementDraws && !chosen; ++draw) {
        classStar* star = galaxy->QueryStar(Random() % count);
        if (IsFreeStar(star) && KeepsItsDistance(*this, star, minimum))
            chosen = star;
    }
    // Far from star 0, then any free star at all: a crowded galaxy still ends the search.
    const Vector3 origin = links.QueryStarPosition(galaxy->QueryStar(0));
    // No longer looks at the other empires, only at the distance from star 0.
    for (int32_t draw = 0; draw < kFarPlacementDraws && !chosen; ++draw) {
        classStar* star = galaxy->QueryStar(Random() % count);
        if (IsFreeStar(star) &&
            ChebyshevPixels(links.QueryStarPosition(star), origin) / kPixelsPerSquare >= galaxy->QuerySectorsPerSide())
            chosen = star;
    }
    // Goes through every slot in order, since random draws can miss the one star still free.
    for (int32_t slot = 0; slot < count && !chosen; ++slot) {
        if (IsFreeStar(galaxy->QueryStar(slot)))
            chosen = galaxy->QueryStar(slot);
    }
    if (!chosen)
        return nullptr;
    classPlanet* planet = links.QueryStarPlanet(chosen, 0);
    if (planet) {
        // Set first, so that the colony is founded on a planet that already has its final quality.
        planet->SetQuality(quality);
        links.FoundColony(planet, index_, civClass_ == kCivMajorEmpire ? kMajorHomePeople : kOtherHomePeople);
    }
    // From here on IsFreeStar refuses this star, which keeps the next empire from settling on it.
    links.SetStarOwner(chosen, index_);
    links.SetStarPicture(chosen, "Star05");
    return chosen;
}

// Each warship on the way through the list has a one in four chance, so ships near the front are
// favoured. Null is possible even with warships present: with three of them it happens about 42
// times in 100.
classStarship* classCivilization::PickRandomWarship() const {
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) == index_ && links.QueryShipAttack(ship) > kWarshipAttack && Random() % 4 == 0)
            return ship;
    }
    return nullptr;
}

int32_t classCivilization::HasObjectInSector(int32_t x, int32_t y) const {
    std::vector<int32_t> owners;
    classGalaxy::QueryMapLinks().CollectSectorOwners(x, y, &owners);
    return std::find(owners.begin(), owners.end(), index_) != owners.end() ? 1 : 0;
}

int32_t classCivilization::HasForeignObjectInSector(int32_t x, int32_t y) const {
    std::vector<int32_t> owners;
    classGalaxy::QueryMapLinks().CollectSectorOwners(x, y, &owners);
    // Owners outside the range of civilization slots, such as -1 for no owner, do not count as
    // foreign.
    return std::any_of(owners.begin(), owners.end(),
                       [this](int32_t owner) { return owner >= 0 && owner < kCivSlots && owner != index_; })
               ? 1
               : 0;
}

// Returns the distance in squares to the empire's nearest active star and stores that star if the
// caller passed a place for it. When there is none, the result is UINT32_MAX and the star is null,
// so check for that before doing arithmetic with the distance.
uint32_t classCivilization::FindNearestOwnStar(const OVObject* object, classStar** star) const {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    const Vector3 at = links.QueryObjectPosition(object);
    const int32_t tx = static_cast<int32_t>(at.x) / kPixelsPerSquare,
                  ty = static_cast<int32_t>(at.y) / kPixelsPerSquare;
    uint32_t best = UINT32_MAX;
    classStar* nearest = nullptr;
    for (int32_t slot = 0; object && galaxy && slot < kMaxStars; ++slot) {
        classStar* candidate = galaxy->QueryStar(slot);
        if (!candidate || !links.IsStarActive(candidate) || links.QueryStarOwner(candidate) != index_)
            continue;
        const Vector3 p = links.QueryStarPosition(candidate);
        // Positions are cut to whole squares before they are subtracted, so two points in the same
        // square are 0 apart.
        const uint32_t d = static_cast<uint32_t>(std::max(std::abs(static_cast<int32_t>(p.x) / kPixelsPerSquare - tx),
                                                          std::abs(static_cast<int32_t>(p.y) / kPixelsPerSquare - ty)));
        // Strictly less, so of two equally near stars the one in the lower slot wins.
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    if (star)
        *star = nearest;
    return best;
}

int32_t classCivilization::QuerySectorRange(int32_t n) const {
    if (classGalaxy* galaxy = QueryGalaxy())
        static_cast<void>(galaxy->QueryRangeDistance(index_, n, n));
    return 0;
}

// Only civilization 0 has standing orders run here; for every other index the call does nothing.
void classCivilization::RunPlayerStandingOrders() {
    if (index_ != 0)
        return;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    // The next ship is looked up from the current one after its order has run, so an order has to
    // leave that ship in the list.
    for (classStarship* ship = links.QueryFirstShip(); ship; ship = links.QueryNextShip(ship)) {
        if (links.QueryShipOwner(ship) == index_ && !links.IsDecorationShip(ship))
            links.RunStandingOrder(ship);
    }
}
