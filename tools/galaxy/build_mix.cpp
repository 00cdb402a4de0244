/*
 * Counts the ships of the computer empires by role and the stars passing from one owner to
 * another, then prints the totals. Observe compares the galaxy with what it remembered from
 * earlier calls, and Write only reads the sums. What comes and goes between two calls is missed,
 * so Observe has to run after every turn.
 */
#include "tools/galaxy/build_mix.h"

#include <algorithm>
#include <ostream>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace galaxy_tool {

namespace {

// Codes without a case print as "plain"; Write skips code 0 before it asks.
const char* PersonalityName(int32_t raceCode) {
    switch (raceCode) {
    case 1:
        return "AIP1";
    case 5:
        return "AIMinorraces";
    case 7:
        return "AIVorlash";
    case 8:
        return "AIQuorin";
    case 9:
        return "AISelvarin";
    case 10:
        return "AIBrelith";
    default:
        return "plain";
    }
}

struct RoleName {
    int32_t role;
    const char* name;
};
// The role codes the ship projects give, with the roles the missions turn unmarked ships into.
constexpr RoleName kRoles[] = {{1, "defenders"},    {2, "attackers"},  {3, "troop ships"},
                               {7, "colony ships"}, {8, "freighters"}, {10, "constructors"},
                               {11, "fortifiers"},  {12, "patrols"},   {13, "escorts"}};

} // namespace

void BuildMix::Observe(const classGalaxy& galaxy, std::ostream& out) {
    const OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    for (const classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        // The owner is tested first, so the player's ships are not remembered as seen. Starbases
        // are remembered but not counted.
        if (ship->QueryOwner() < 1 || !seen_.insert(ship->QuerySerial()).second || ship->IsStarbase())
            continue;
        // The role is the one held at the first look; a later change does not move the ship to
        // another count.
        ++built_[ship->QueryOwner()][ship->QueryAIRole()];
    }
    // New slots get -2, never looked at, apart from -1, no owner. The first call therefore records
    // owners without reporting a change.
    starOwners_.resize(size_t(std::max(0, galaxy.QueryStarCount())), -2);
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        const int32_t owner = star ? star->QueryOwner() : -1;
        int32_t& before = starOwners_[size_t(slot)];
        // Only a change between two owners counts: 2 to 3 does, -1 to 2 or 2 to -1 does not. A
        // null star reads as -1, so the name below is never asked of one.
        if (before != -2 && before != owner && before >= 0 && owner >= 0) {
            out << "  star " << star->QueryName() << " " << before << " -> " << owner << "\n";
            ++conquests_;
        }
        before = owner;
    }
}

void BuildMix::Write(const classGalaxy& galaxy, std::ostream& out) const {
    out << (sinceLoad_ ? "build mix since the load" : "build mix") << " (stars taken: " << conquests_ << ")\n";
    for (int32_t slot = 0; slot < kMaxCivilizations; ++slot) {
        const classCivilization* c = galaxy.QueryCivilizationSlot(slot);
        if (!c || c->QueryIndex() == 0 || c->QueryRaceCode() == 0)
            continue;
        const auto found = built_.find(c->QueryIndex());
        out << "  " << c->QueryIndex() << " " << c->QueryName() << " (" << PersonalityName(c->QueryRaceCode()) << "):";
        int32_t other = 0;
        for (const RoleName& role : kRoles) {
            int32_t count = 0;
            // An empire that built nothing has no entry and still gets its line, with zeros.
            if (found != built_.end()) {
                const auto it = found->second.find(role.role);
                count = it == found->second.end() ? 0 : it->second;
            }
            out << " " << role.name << " " << count << ",";
        }
        // Roles missing from kRoles are summed here: with role 2 at 4 and role 5 at 1, the line
        // shows attackers 4 and other 1.
        if (found != built_.end())
            for (const auto& [role, count] : found->second) {
                bool named = false;
                for (const RoleName& r : kRoles)
                    named = named || r.role == role;
                other += named ? 0 : count;
            }
        out << " other " << other << "\n";
    }
}

} // namespace galaxy_tool
