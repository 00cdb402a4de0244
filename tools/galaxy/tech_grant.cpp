/*
 * Reads CIV:TECH words and later completes those technologies for their civilizations.
 * ParseTechGrant checks only the form and the slot range; whether the civilization and technology
 * exist is settled in ApplyTechGrants, which works in order and keeps the grants made before a
 * failure.
 */
#include "tools/galaxy/tech_grant.h"

#include <cstdlib>
#include <ostream>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/tech_type.h"

namespace galaxy_tool {

namespace {

// The technology by name, or by id when the text is a whole number.
const classTechType* FindTech(const classGalaxy& galaxy, const std::string& text) {
    char* end = nullptr;
    // A text that is a number to its end is never tried as a name: "8" is an id, "8x" a name.
    const long id = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0')
        return id >= 0 && id <= galaxy.QueryHighestTechID() ? galaxy.QueryTech(int32_t(id)) : nullptr;
    return galaxy.FindTechByName(text.c_str());
}

} // namespace

bool ParseTechGrant(const std::string& text, TechGrant* grant) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
        return false;
    char* end = nullptr;
    const long civilization = std::strtol(text.c_str(), &end, 10);
    // The number must end exactly at the colon: in "1x:8" strtol stops at 1 but the colon is at 2.
    // The grant is written only after this check.
    if (end != text.c_str() + colon || civilization < 0 || civilization >= kCivSlots)
        return false;
    grant->civilization = int32_t(civilization);
    grant->tech = text.substr(colon + 1);
    return true;
}

int ApplyTechGrants(classGalaxy& galaxy, const std::vector<TechGrant>& grants, std::ostream& errors) {
    for (const TechGrant& grant : grants) {
        classCivilization* civilization = galaxy.FindCivilization(grant.civilization);
        if (!civilization) {
            errors << "galaxy: --grant: civilization " << grant.civilization << " is not in the game\n";
            return 2;
        }
        const classTechType* tech = FindTech(galaxy, grant.tech);
        if (!tech) {
            errors << "galaxy: --grant: the rules have no technology \"" << grant.tech << "\"\n";
            return 2;
        }
        civilization->CompleteTech(tech->QueryID());
    }
    return 0;
}

} // namespace galaxy_tool
