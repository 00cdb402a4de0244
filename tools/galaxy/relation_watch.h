#pragma once
// The politics of a played game as the tool sees them after every turn: the wars that begin and
// end, the alliances made and broken, and (with the diplomacy trace) every first contact, one line each,
// whichever rule or battle caused them; at the end the strength and relations of everyone.
#include <array>
#include <cstdint>
#include <iosfwd>

#include "game/empire/galaxy.h"

namespace galaxy_tool {

class RelationWatch {
public:
    // A loaded game's watch says that its counts start at the load.
    explicit RelationWatch(bool sinceLoad = false) : sinceLoad_(sinceLoad) {}
    // Lines for what changed since the last look; the first look only takes note.
    void Observe(const classGalaxy& galaxy, std::ostream& out, bool contacts);
    // The totals, then one line per living civilization: military strength, military and
    // economic share, and its relation code toward every civilization it has met.
    void WriteStandings(const classGalaxy& galaxy, std::ostream& out) const;

private:
    using Table = std::array<std::array<int32_t, kMaxCivilizations>, kMaxCivilizations>;
    Table relations_{};
    bool seen_ = false;
    int32_t wars_ = 0;
    int32_t peace_ = 0;
    int32_t alliances_ = 0;
    int32_t contacts_ = 0;
    bool sinceLoad_ = false;
};

} // namespace galaxy_tool
