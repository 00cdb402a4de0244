#pragma once
// What each computer empire built over a played game, by the role its ships were built for, and
// the stars that changed hands on the way. The tool looks at the galaxy after every turn: every
// ship serial seen once counts once, so the mix is the same on every run. A loaded game's mix
// counts from the load: what was built before it is the tool's memory, not the save's.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <vector>

class classGalaxy;

namespace galaxy_tool {

class BuildMix {
public:
    explicit BuildMix(bool sinceLoad = false) : sinceLoad_(sinceLoad) {}
    // The ships of the galaxy's map that were not seen before; the stars whose owner changed
    // since the last look, one line each ("  star <name> <old owner> -> <new owner>").
    void Observe(const classGalaxy& galaxy, std::ostream& out);
    // "build mix (stars taken: N)", "build mix since the load (...)" for a loaded game, then one
    // line per computer empire: its class name and the count of ships by role.
    void Write(const classGalaxy& galaxy, std::ostream& out) const;
    int32_t QueryConquests() const { return conquests_; }

private:
    std::set<int32_t> seen_;
    // Ships by owner and role code.
    std::map<int32_t, std::map<int32_t, int32_t>> built_;
    std::vector<int32_t> starOwners_;
    int32_t conquests_ = 0;
    bool sinceLoad_ = false;
};

} // namespace galaxy_tool
