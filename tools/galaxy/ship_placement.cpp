/*
 * Turns the words of --ship and --population into entries, and later applies those entries to a
 * galaxy. AddPlacement checks only the form of a value and the fixed limits, since it has no
 * galaxy to ask. ApplyPlacements then looks up the stars, owners, squares and designs, and stops
 * at the first entry that does not fit. Parse errors go back as a string, while errors found in
 * the galaxy are written to a stream.
 */
#include "tools/galaxy/ship_placement.h"

#include <charconv>
#include <ostream>

#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace galaxy_tool {

namespace {

// The whole text as a number from 0 to `most`.
bool ReadNumber(const std::string& text, int32_t most, int32_t* number) {
    // from_chars skips no blanks and takes no plus sign, and a number too large for int32_t is a
    // failure. Comparing stop with end refuses trailing text such as "2x". A number that parses
    // but is out of range has already been written to *number.
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, *number);
    return !text.empty() && failure == std::errc() && stop == end && *number >= 0 && *number <= most;
}

// The largest population a star can be given, in millions.
constexpr int32_t kMostPopulation = 100000;

bool ParseShip(const std::string& value, ShipPlacement* ship, std::string* error) {
    // The first colon and the last @ are the separators, so a design may contain either sign:
    // "0:A:B@C@1,2" gives owner 0, design "A:B@C" and square 1,2. In "0:@1,2" the colon is at 1
    // and the @ at 2, so the design is empty and the value is refused.
    const size_t colon = value.find(':');
    const size_t at = value.rfind('@');
    const size_t comma = at == std::string::npos ? std::string::npos : value.find(',', at);
    if (colon == std::string::npos || at == std::string::npos || comma == std::string::npos || at <= colon + 1) {
        *error = "--ship takes OWNER:DESIGN@X,Y, not \"" + value + "\"";
        return false;
    }
    ship->design = value.substr(colon + 1, at - colon - 1);
    if (!ReadNumber(value.substr(0, colon), kMaxCivilizations - 1, &ship->owner)) {
        *error = "--ship: the owner must be a civilization from 0 to " + std::to_string(kMaxCivilizations - 1);
        return false;
    }
    if (!ReadNumber(value.substr(at + 1, comma - at - 1), INT32_MAX, &ship->x) ||
        !ReadNumber(value.substr(comma + 1), INT32_MAX, &ship->y)) {
        *error = "--ship: the square must be two numbers X,Y, not \"" + value.substr(at + 1) + "\"";
        return false;
    }
    return true;
}

bool ParsePopulation(const std::string& value, PopulationSetting* setting, std::string* error) {
    // The last colon separates, so the star's name may itself contain one.
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        *error = "--population takes STAR:N, not \"" + value + "\"";
        return false;
    }
    setting->star = value.substr(0, colon);
    // ReadNumber accepts 0, which has to be refused separately here.
    if (!ReadNumber(value.substr(colon + 1), kMostPopulation, &setting->population) || setting->population == 0) {
        *error = "--population: N must be from 1 to " + std::to_string(kMostPopulation) + " millions";
        return false;
    }
    return true;
}

// The star of that name, or of that index.
classStar* FindStar(classGalaxy& galaxy, const std::string& name) {
    // Names come before indexes, so a star whose name is a number is found by that name first. The
    // match is exact, including case.
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i)
        if (classStar* star = galaxy.QueryStar(i); star && name == star->QueryName())
            return star;
    int32_t index = 0;
    // In a galaxy without stars the upper limit is -1, which refuses every number.
    return ReadNumber(name, galaxy.QueryStarCount() - 1, &index) ? galaxy.QueryStar(index) : nullptr;
}

classStar* StarOnSquare(classGalaxy& galaxy, int32_t x, int32_t y) {
    for (int32_t i = 0; i < galaxy.QueryStarCount(); ++i)
        if (classStar* star = galaxy.QueryStar(i); star && star->QueryTileX() == x && star->QueryTileY() == y)
            return star;
    return nullptr;
}

int SetPopulation(classGalaxy& galaxy, const PopulationSetting& setting, std::ostream& out, std::ostream& errors) {
    classStar* star = FindStar(galaxy, setting.star);
    if (!star || star->QueryNumColonies() <= 0) {
        errors << "galaxy: --population: " << (star ? "the star has no colony" : "no star") << " \"" << setting.star
               << "\"\n";
        return 1;
    }
    // Shared as evenly as whole millions allow, the first colonies taking what does not divide.
    const uint32_t colonies = uint32_t(star->QueryNumColonies());
    // With 8 millions on 3 colonies the quotient is 2 and 2 are left over, which gives 3, 3 and 2.
    // The remainder only goes down at a slot that holds a colony, so empty slots use up nothing.
    uint32_t left = uint32_t(setting.population) % colonies;
    for (int32_t slot = 0; slot < classStar::kPlanetSlots; ++slot)
        if (classColony* colony = star->QueryColony(slot)) {
            colony->SetPopulation(uint32_t(setting.population) / colonies + (left > 0 ? 1 : 0));
            left -= left > 0 ? 1 : 0;
        }
    out << "set star " << star->QueryName() << " population " << star->QueryPopulation() << "\n";
    return 0;
}

int PlaceShip(classGalaxy& galaxy, const ShipPlacement& placement, std::ostream& out, std::ostream& errors) {
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    if (!galaxy.FindCivilization(placement.owner)) {
        errors << "galaxy: --ship: no civilization " << placement.owner << " in this game\n";
        return 1;
    }
    // A missing map is reported in the same way as a square outside it.
    if (!map || !map->IsInside(placement.x, placement.y)) {
        errors << "galaxy: --ship: the square " << placement.x << "," << placement.y << " is off the map\n";
        return 1;
    }
    classStar* star = StarOnSquare(galaxy, placement.x, placement.y);
    // The owner, square and star are checked before the ship is created, so these refusals leave
    // nothing to undo.
    if (star && star->QueryOwner() != placement.owner) {
        errors << "galaxy: --ship: the square " << placement.x << "," << placement.y << " holds the star "
               << star->QueryName() << " of another owner\n";
        return 1;
    }
    classStarship* ship = CreateShipOfType(galaxy, placement.design.c_str(), placement.owner);
    if (!ship) {
        errors << "galaxy: --ship: no ship design \"" << placement.design << "\"\n";
        return 1;
    }
    ship->PlaceAtSquare(placement.x, placement.y);
    map->AddShip(ship);
    // Only the orbit can still refuse at this point. The ship is on the map by then, so it is
    // destroyed before the error is returned.
    if (star && star->EnterOrbit(ship) != 0) {
        errors << "galaxy: --ship: no room in the orbit of " << star->QueryName() << "\n";
        ship->Destroy(0);
        return 1;
    }
    out << "placed ship " << ship->QuerySerial() << " \"" << ship->QueryName() << "\" owner " << placement.owner
        << " placed at " << placement.x << "," << placement.y << (star ? " in orbit" : "") << "\n";
    return 0;
}

} // namespace

bool IsPlacementOption(const std::string& option) {
    return option == "--ship" || option == "--population";
}

// Any option other than --ship is read as a population, so the caller has to ask IsPlacementOption
// first. A value is parsed into a local entry and added only when complete, so a refusal leaves
// the placements as they were.
bool AddPlacement(const std::string& option, const std::string& value, Placements* placements, std::string* error) {
    if (option == "--ship") {
        ShipPlacement ship;
        if (!ParseShip(value, &ship, error))
            return false;
        placements->ships.push_back(ship);
        return true;
    }
    PopulationSetting setting;
    if (!ParsePopulation(value, &setting, error))
        return false;
    placements->populations.push_back(setting);
    return true;
}

int ApplyPlacements(classGalaxy& galaxy, const Placements& placements, std::ostream& out, std::ostream& errors) {
    // Populations go first whatever the order of the options. When a star is named twice, the
    // later setting replaces the earlier one.
    for (const PopulationSetting& setting : placements.populations)
        if (SetPopulation(galaxy, setting, out, errors) != 0)
            return 1;
    for (const ShipPlacement& ship : placements.ships)
        if (PlaceShip(galaxy, ship, out, errors) != 0)
            return 1;
    return 0;
}

} // namespace galaxy_tool
