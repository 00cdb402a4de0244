/*
 * Turns the game's own save and load into the tool's 0 or 1 results, with failures worded on the
 * error stream.
 */
#include "tools/galaxy/galaxy_saves.h"

#include <ostream>

#include "game/empire/galaxy.h"
#include "game/world/galaxy_save.h"

namespace galaxy_tool {

int SaveTo(classGalaxy& galaxy, const std::string& name, std::ostream& out, std::ostream& errors) {
    if (!SaveGame(galaxy, name)) {
        errors << "galaxy: the game could not be saved as \"" << name << "\"\n";
        return 1;
    }
    out << "saved " << name << "\n";
    return 0;
}

int LoadFrom(classGalaxy& galaxy, const std::string& name, std::ostream& errors) {
    if (!LoadGame(galaxy, name)) {
        errors << "galaxy: the save \"" << name << "\" could not be loaded\n";
        return 1;
    }
    // A load succeeds silently, unlike a save, so the text of a game played on opens with its
    // first turn line.
    return 0;
}

} // namespace galaxy_tool
