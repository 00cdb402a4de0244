#pragma once
// A whole game in its save folder: the galaxy's files ("game.galaxy", "FOW.galaxy",
// "Stars.galaxy", "Planets.galaxy", "Colonies.galaxy", "Anomolies.galaxy", "Resources.galaxy",
// "Ships.galaxy" with the starbase files, "ResearchedTechList.sav", "Influence.galaxy"), then every
// civilization's own. A save goes into a working folder that replaces the old save only when
// every file is written. A load reads and checks every file before the current game is touched.
#include <cstdint>
#include <string>
#include <string_view>

class classGalaxy;

// Writes the galaxy's files into the folder (a game name); 1 when every one was written whole.
int SaveGalaxy(classGalaxy& galaxy, const std::string& folder);
// Rebuilds the galaxy from the folder; 0 (logged) when "game.galaxy" is missing or any file is
// damaged (a wrong length, counts that disagree with the records), the galaxy then as it was.
// Values inside whole records that name nothing are logged and read as none.
int LoadGalaxy(classGalaxy& galaxy, const std::string& folder, int32_t saveVersion);

// The game saved as "Data\SaveGames\<name>" at the current format version; 1 when the save is
// in place, 0 (logged) with the previous save of that name untouched. The settings file holds
// the version line, then `settingsTail` (the shell's options block) as given.
int SaveGame(classGalaxy& galaxy, std::string_view name, std::string_view settingsTail = {});
// Loads the save of that name; 0 (logged) when there is none or it is refused.
int LoadGame(classGalaxy& galaxy, std::string_view name);
