#pragma once
// Positions a new game does not give early, set up after the turns and before the save, for tests
// that start from them:
//   --ship OWNER:DESIGN@X,Y   a ship of that design (record name or name) for civilization OWNER
//                             on square (X, Y); on a star of its owner it enters the star's orbit
//   --population STAR:N       the star (its name or index) holds N millions, shared by its colonies
// A computer player's ship placed so has no mission: its empire sends it to its nearest colony.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class classGalaxy;

namespace galaxy_tool {

struct ShipPlacement {
    int32_t owner = 0;
    std::string design;
    int32_t x = 0, y = 0;
};

struct PopulationSetting {
    std::string star;
    int32_t population = 0;
};

struct Placements {
    std::vector<ShipPlacement> ships;
    std::vector<PopulationSetting> populations;
};

bool IsPlacementOption(const std::string& option);
// Adds the option's value; false with the reason in `error` when the value is malformed.
bool AddPlacement(const std::string& option, const std::string& value, Placements* placements, std::string* error);
// Sets the populations, then places the ships, each reported on `out`. 0, or 1 when the galaxy
// refuses a value (no such civilization, design or star, a square off the map or on another
// owner's star, a star without a colony), said on `errors`; what came before it stays applied.
int ApplyPlacements(classGalaxy& galaxy, const Placements& placements, std::ostream& out, std::ostream& errors);

} // namespace galaxy_tool
