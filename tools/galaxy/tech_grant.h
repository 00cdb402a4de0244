#pragma once
// The galaxy tool's --grant CIV:TECH: a civilization is given a technology once the turns are
// played, before the save, as if its research had just completed it (its abilities, and for the
// player the improvements it unlocks). A prepared position for tests that need a technology
// further in research than a short game reaches, the Universal Translator for talks say.
// TECH is a technology's record name or name (as the rule files spell it) or its id.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class classGalaxy;

namespace galaxy_tool {

struct TechGrant {
    int32_t civilization = -1;
    std::string tech;
};

// "CIV:TECH" with CIV a civilization slot (0..35) and TECH not empty; false for anything else.
bool ParseTechGrant(const std::string& text, TechGrant* grant);

// Gives each grant's technology to its civilization. 0 when all were given; 2, with the reason on
// `errors`, for a civilization not in the game or a technology the rules do not have (nothing
// more is given then). A technology already known is given again without harm.
int ApplyTechGrants(classGalaxy& galaxy, const std::vector<TechGrant>& grants, std::ostream& errors);

} // namespace galaxy_tool
