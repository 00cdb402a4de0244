#pragma once
// The tool's saves: the game after its last turn saved under a name in the game folder's
// "Data\SaveGames", and a saved game loaded to go on from.
//   galaxy new ... --save NAME
//   galaxy load NAME [--game FOLDER] [--turns T] [--dump] [--save NAME]
#include <iosfwd>
#include <string>

class classGalaxy;

namespace galaxy_tool {

// 0 when the game stands saved as NAME (said on `out`), 1 when it could not be saved.
int SaveTo(classGalaxy& galaxy, const std::string& name, std::ostream& out, std::ostream& errors);
// 0 when the save NAME was loaded into the galaxy, 1 when there is none or it was refused (the
// reason is in the log).
int LoadFrom(classGalaxy& galaxy, const std::string& name, std::ostream& errors);

} // namespace galaxy_tool
