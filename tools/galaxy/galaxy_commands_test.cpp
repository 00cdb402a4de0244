// The tool over the default data set's rules: golden dumps of a small and a large galaxy, the
// summary, months, and refused arguments. A change to the generator or to the default rules
// changes the dumps on purpose: run the test with ORVANE_UPDATE_GOLDEN=1 to write them anew and
// review the difference.
#include "tools/galaxy/galaxy_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/ai/computer_players.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "platform/files.h"
#include "tools/galaxy/galaxy_tool_fixture.h"
#include "tools/galaxy/galaxy_turns.h"

namespace {

// A load case: the game of the seed and size saved after `savedAfter` turns and played on.
struct LoadCase {
    const char* seed;
    const char* size;
    int savedAfter = 20;
    int playedOn = 20;
};

class GalaxyTool : public galaxy_tool_test::GameFolderTest {
protected:
    // Plays each case saved, loaded and on, and the same game never saved, and compares them.
    void ExpectLoadedGamesPlayAsNeverSaved(const std::vector<LoadCase>& cases);

    int Run(std::vector<std::string> words, std::string* out, std::string* errors = nullptr) {
        return RunCommand(galaxy_tool::Main, std::move(words), out, errors);
    }

    void CompareWithGolden(const std::string& dump, const std::string& name) {
        const std::filesystem::path golden =
            std::filesystem::path(ORVANE_SOURCE_DIR) / "tools" / "galaxy" / "testdata" / name;
        if (std::getenv("ORVANE_UPDATE_GOLDEN")) {
            std::ofstream(golden, std::ios::binary) << dump;
            return;
        }
        std::ifstream file(golden, std::ios::binary);
        ASSERT_TRUE(file) << golden;
        std::stringstream expected;
        expected << file.rdbuf();
        EXPECT_TRUE(dump == expected.str()) << "the dump differs from " << golden;
    }
};

TEST_F(GalaxyTool, SmallGalaxyDumpIsTheGoldenOne) {
    std::string first;
    ASSERT_EQ(Run({"new", "--size", "5", "--seed", "1", "--dump"}, &first), 0);
    std::string second;
    ASSERT_EQ(Run({"new", "--size", "5", "--seed", "1", "--dump"}, &second), 0);
    EXPECT_EQ(first, second);
    CompareWithGolden(first, "size5_seed1.txt");
    std::string other;
    ASSERT_EQ(Run({"new", "--size", "5", "--seed", "2", "--dump"}, &other), 0);
    EXPECT_NE(first, other);
}

TEST_F(GalaxyTool, LargeGalaxyDumpIsTheGoldenOne) {
    std::string dump;
    ASSERT_EQ(Run({"new", "--size", "24", "--seed", "7", "--dump"}, &dump), 0);
    CompareWithGolden(dump, "size24_seed7.txt");
}

TEST_F(GalaxyTool, SummaryNamesTheCivilizationsAndMonthsMoveTheCalendar) {
    std::string out;
    ASSERT_EQ(Run({"new", "--size", "8", "--seed", "3"}, &out), 0);
    EXPECT_NE(out.find("galaxy 8 x 8 sectors, Jan 2178"), std::string::npos) << out;
    EXPECT_NE(out.find("civilization 0 Terran Alliance: home Sol"), std::string::npos) << out;
    EXPECT_NE(out.find("civilization 17 Space Sharks"), std::string::npos) << out;
    ASSERT_EQ(Run({"new", "--size", "8", "--seed", "3", "--months", "14"}, &out), 0);
    EXPECT_NE(out.find("Mar 2179"), std::string::npos) << out;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "3", "--months", "2", "--dump"}, &out), 0);
    EXPECT_NE(out.find("date 2178 3 first-month 0"), std::string::npos);
    // Sol's sector is the player's after a month of influence.
    EXPECT_NE(out.find(" 0/1"), std::string::npos);
}

// A civilization an event brings into the game takes its name from the game's strings.
TEST_F(GalaxyTool, TheModelReadsTheGamesStringTable) {
    std::filesystem::copy_file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str",
                               folder_ / "Data" / "English.str");
    std::string name;
    const int result = galaxy_tool::RunOnGameModel(folder_.Path().string(), "strings",
                                                   [&](classGalaxy*, const std::filesystem::path&) {
                                                       name = QueryGameText("EventScreen", "NewCiv_1");
                                                       return 0;
                                                   });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(name, "Varnii Compact");
    EXPECT_EQ(classGalaxy::QueryStringTable(), nullptr);
}

TEST_F(GalaxyTool, BadArgumentsAreRefused) {
    std::string out;
    std::string errors;
    EXPECT_EQ(Run({"new", "--size", "6"}, &out, &errors), 2);
    EXPECT_NE(errors.find("4, 5, 8, 12, 16 or 24"), std::string::npos);
    EXPECT_EQ(Run({"new", "--size", "-1"}, &out, &errors), 2);
    EXPECT_NE(errors.find("4, 5, 8, 12, 16 or 24"), std::string::npos);
    EXPECT_EQ(Run({"old"}, &out, &errors), 2);
    EXPECT_EQ(Run({"new", "--seed"}, &out, &errors), 2);
    EXPECT_EQ(Run({"new", "--months", "-1"}, &out, &errors), 2);
    // A law names its kind 1..109 and its value, both whole numbers.
    for (const char* law : {"0:5", "110:1", "3", "3:", "3:5x", "x:5"})
        EXPECT_EQ(Run({"new", "--law", law}, &out, &errors), 2) << law;
    EXPECT_EQ(Run({"new", "--law"}, &out, &errors), 2);
    // An ally is one of the five empires.
    for (const char* ally : {"0", "6", "x", "1x", "-1"})
        EXPECT_EQ(Run({"new", "--ally", ally}, &out, &errors), 2) << ally;
    EXPECT_EQ(Run({"new", "--ally"}, &out, &errors), 2);
}

// Whole turns run with the worker threads; the results merge in a fixed order, so every run
// of a seed prints the same, ships and all.
TEST_F(GalaxyTool, WholeTurnsPrintTheSameOnEveryRun) {
    std::string first;
    ASSERT_EQ(Run({"new", "--size", "2", "--seed", "3", "--turns", "120"}, &first), 0);
    std::string second;
    ASSERT_EQ(Run({"new", "--size", "2", "--seed", "3", "--turns", "120"}, &second), 0);
    EXPECT_TRUE(first == second) << first.substr(0, 2000);
    EXPECT_EQ(first.rfind("turn 1 Feb 2178\n  0 Terran Alliance: treasury ", 0), 0u) << first.substr(0, 400);
    const bool over = first.find("game over in turn ") != std::string::npos;
    EXPECT_TRUE(over || first.find("turn 120 Jan 2188\n") != std::string::npos) << first.substr(first.size() - 600);
    std::string dumped, again;
    ASSERT_EQ(Run({"new", "--size", "5", "--seed", "1", "--turns", "3", "--dump"}, &dumped), 0);
    ASSERT_EQ(Run({"new", "--size", "5", "--seed", "1", "--turns", "3", "--dump"}, &again), 0);
    EXPECT_TRUE(dumped == again);
    EXPECT_NE(dumped.find("turn 3 Apr 2178\n"), std::string::npos);
    std::string out, errors;
    EXPECT_EQ(Run({"new", "--size", "5", "--seed", "1", "--turns", "-1"}, &out, &errors), 2);
}

// The diplomacy trace only adds its lines: without them the turns are the very turns played
// untraced, and two traced runs are the same.
TEST_F(GalaxyTool, TheDiplomacyTraceAddsItsLinesAndChangesNothing) {
    std::string traced, again, plain;
    ASSERT_EQ(Run({"new", "--size", "2", "--seed", "2", "--turns", "30", "--trace-diplomacy"}, &traced), 0);
    ASSERT_EQ(Run({"new", "--size", "2", "--seed", "2", "--turns", "30", "--trace-diplomacy"}, &again), 0);
    ASSERT_EQ(Run({"new", "--size", "2", "--seed", "2", "--turns", "30"}, &plain), 0);
    EXPECT_TRUE(traced == again);
    std::istringstream lines(traced);
    std::string line, stripped;
    while (std::getline(lines, line)) {
        if (line.rfind("  diplomacy: ", 0) != 0)
            stripped += line + "\n";
    }
    EXPECT_TRUE(stripped == plain) << stripped.substr(0, 400);
}

// A game saved after 50 turns loads and saves again into the same files, and goes on from the
// date it was saved at.
TEST_F(GalaxyTool, AGameSavedAfterFiftyTurnsLoadsSavesTheSameAndGoesOn) {
    const auto read = [this](const std::string& name) {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Data" / "SaveGames" / name)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().filename().string()] = bytes.str();
        }
        return files;
    };
    std::string out, errors;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "2", "--turns", "50", "--save", "Fifty"}, &out, &errors), 0)
        << errors;
    EXPECT_NE(out.find("saved Fifty\n"), std::string::npos);
    const bool over = out.find("game over") != std::string::npos;
    ASSERT_EQ(Run({"load", "Fifty", "--save", "Again"}, &out, &errors), 0) << errors;
    const auto first = read("Fifty"), second = read("Again");
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_EQ(second.count(name), 1u) << name;
        EXPECT_TRUE(second.at(name) == bytes) << name << " differs after a load and a save";
    }
    if (!over) {
        ASSERT_EQ(Run({"load", "Fifty", "--turns", "1"}, &out, &errors), 0) << errors;
        EXPECT_EQ(out.rfind("turn 1 Apr 2182\n", 0), 0u) << out.substr(0, 200);
    }
    EXPECT_EQ(Run({"load", "Nothing"}, &out, &errors), 1);
    EXPECT_NE(errors.find("could not be loaded"), std::string::npos);
    EXPECT_EQ(Run({"new", "--size", "4", "--save", "a\\b"}, &out, &errors), 1);
    EXPECT_EQ(Run({"load"}, &out, &errors), 2);
}

// Each game saved and loaded plays its next turns as the game that was never saved: every turn's
// report and the final dump are the same. The tool's tallies (the build mix, the counts of wars
// and contacts above the standings) count what it saw, which a loaded game begins anew; the
// standings themselves are the game's.
void GalaxyTool::ExpectLoadedGamesPlayAsNeverSaved(const std::vector<LoadCase>& cases) {
    const auto withoutTallies = [](const std::string& text) {
        std::istringstream lines(text);
        std::string line, out;
        bool mix = false;
        while (std::getline(lines, line)) {
            mix = line.rfind("build mix", 0) == 0 || (mix && line.rfind("  ", 0) == 0);
            if (!mix && line.rfind("standings", 0) != 0)
                out += line + "\n";
        }
        return out;
    };
    // The reports from turn `from` on, each turn numbered from 1 again, as a loaded game numbers them.
    const auto renumbered = [](const std::string& text, int from) {
        std::istringstream lines(text);
        std::string line, out;
        bool keep = false;
        while (std::getline(lines, line)) {
            if (line.rfind("turn ", 0) == 0) {
                const size_t space = line.find(' ', 5);
                const int turn = std::atoi(line.substr(5, space - 5).c_str());
                keep = keep || turn >= from;
                line = "turn " + std::to_string(turn - from + 1) + line.substr(space);
            } else if (line.rfind("game over in turn ", 0) == 0) {
                // A game that ends within the turns played on names its last turn from the load.
                const size_t at = std::string("game over in turn ").size(), colon = line.find(':', at);
                const int turn = std::atoi(line.substr(at, colon - at).c_str());
                line = "game over in turn " + std::to_string(turn - from + 1) + line.substr(colon);
            }
            if (keep)
                out += line + "\n";
        }
        return out;
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string("seed ") + c.seed + ", size " + c.size + ", saved after " +
                     std::to_string(c.savedAfter));
        const std::string savedAfter = std::to_string(c.savedAfter), playedOn = std::to_string(c.playedOn);
        const std::string all = std::to_string(c.savedAfter + c.playedOn);
        // One game played through, saved on the way without a word in its text (the tool fails
        // when the game ends before the save): the game never saved, and the save to load.
        std::string loaded, whole, errors;
        ASSERT_EQ(Run({"new", "--seed", c.seed, "--size", c.size, "--turns", all, "--dump", "--save", "A", "--save-at",
                       savedAfter},
                      &whole, &errors),
                  0)
            << errors;
        ASSERT_EQ(Run({"load", "A", "--turns", playedOn, "--dump"}, &loaded, &errors), 0) << errors;
        EXPECT_NE(loaded.find("build mix since the load"), std::string::npos);
        EXPECT_NE(loaded.find("standings since the load"), std::string::npos);
        loaded = withoutTallies(loaded);
        const std::string expected = withoutTallies(renumbered(whole, c.savedAfter + 1));
        ASSERT_NE(expected.find("galaxy sectors"), std::string::npos);
        size_t at = 0;
        while (at < expected.size() && at < loaded.size() && expected[at] == loaded[at])
            ++at;
        const size_t line = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
        EXPECT_TRUE(loaded == expected) << "first difference:\n"
                                        << loaded.substr(line, 300) << "\n---- the game never saved:\n"
                                        << expected.substr(line, 300);
    }
}

// Galaxies of several seeds and sizes, most saved after 20 turns and played 20 more. Seed 2 of
// size 8, saved after 70 turns, has a route whose freighter was lost: the computer player plans
// its freighters by the route count it made last, which the route records alone do not give back.
// Seed 5 of size 8, saved after 85 turns, has a freighter that a battle knocks off the map and
// that must resume its run towards the end it was heading for. Seed 1 of size 12, saved after 125
// turns, has a corvette that meets two enemies in one sector: it must fight the one the saved game
// would have, whatever order the load indexes them in; saved after 135 turns, it has a freighter
// off the map whose route is cancelled the next turn, which the save holds twice (in the ships
// file and in the route) and the load must make one ship again.
TEST_F(GalaxyTool, ALoadedGamePlaysOnAsTheSavedOneWouldHave) {
    ExpectLoadedGamesPlayAsNeverSaved({{"1", "5"},
                                       {"7", "5"},
                                       {"1", "8"},
                                       {"5", "8"},
                                       {"3", "4"},
                                       {"4", "5"},
                                       {"6", "8"},
                                       {"2", "8", 70, 5},
                                       {"5", "8", 85, 5},
                                       {"1", "12", 125, 5},
                                       {"1", "12", 135, 5}});
}

// A ship destroyed in a turn waits on the map as a wreck for two months, but a save keeps none, so
// a wreck must not move the game: seed 21 of size 8 had a constructor that reached a starbase
// destroyed the turn before (seed 2, where this was first seen, stays a case though its game now
// goes another way); seed 4 of size 8, saved after 170, an empire whose
// wrecked starbase still gave it range; seed 10 of size 12 a warship still hunting a ship that
// died. Seed 12 of size 12, saved after 235, had a star whose orbit last counted its strength
// before its ships' grew: the computer players read the count, which the load must give back as it
// was. The games of seeds 2 and 21 of size 8 and seed 10 of size 12 were found with an earlier,
// slower rule set and now end sooner (in turns 146, 174 and 155), so they are saved after 130, 160
// and 140 turns, which their games still reach; seed 12 of size 12 ends in turn 171 since the
// automatic player settles and explores, so it is saved after 160.
TEST_F(GalaxyTool, ALoadedGameMeetsNoWreckAndReadsTheOrbitsAsTheyWereCounted) {
    ExpectLoadedGamesPlayAsNeverSaved(
        {{"2", "8", 130, 5}, {"21", "8", 160, 3}, {"4", "8", 170, 14}, {"10", "12", 140, 4}, {"12", "12", 160, 5}});
}

// A save made on the way leaves the game and its text as they were: the load cases above take
// such a game for the one never saved. A save after a turn the game does not play is refused.
TEST_F(GalaxyTool, AGameSavedOnTheWayPlaysOnAsIfNeverSaved) {
    std::string straight, saved, errors;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "3", "--turns", "30", "--dump"}, &straight, &errors), 0) << errors;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "3", "--turns", "30", "--dump", "--save", "Mid", "--save-at", "12"},
                  &saved, &errors),
              0)
        << errors;
    EXPECT_TRUE(saved == straight);
    std::string loaded;
    ASSERT_EQ(Run({"load", "Mid", "--turns", "0"}, &loaded, &errors), 0) << errors;
    EXPECT_NE(loaded.find("galaxy 4 x 4 sectors"), std::string::npos) << loaded;
    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"new", "--size", "4", "--turns", "5", "--save-at", "3"},
          {"new", "--size", "4", "--turns", "5", "--save", "Mid", "--save-at", "6"},
          {"new", "--size", "4", "--turns", "5", "--save", "Mid", "--save-at", "-1"}})
        EXPECT_EQ(Run(refused, &saved, &errors), 2) << refused.back();
}

// The soak in small: a long game saved and loaded again every 50 turns prints what the game
// played straight through prints, turn by turn, under the sanitizers.
TEST_F(GalaxyTool, AGameSavedAndLoadedEveryFiftyTurnsPlaysAsOnePlayedStraight) {
    std::string straight, saved, errors;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "3", "--turns", "200", "--dump"}, &straight, &errors), 0) << errors;
    ASSERT_EQ(Run({"new", "--size", "4", "--seed", "3", "--turns", "200", "--save-every", "50", "--dump"}, &saved,
                  &errors),
              0)
        << errors;
    EXPECT_NE(straight.find("turn 51 "), std::string::npos) << "the game should outlast the first save";
    size_t at = 0;
    while (at < straight.size() && at < saved.size() && straight[at] == saved[at])
        ++at;
    const size_t line = straight.rfind('\n', at) == std::string::npos ? 0 : straight.rfind('\n', at) + 1;
    EXPECT_TRUE(saved == straight) << "first difference:\n"
                                   << saved.substr(line, 300) << "\n---- played straight:\n"
                                   << straight.substr(line, 300);
    EXPECT_EQ(Run({"new", "--size", "4", "--save-every", "-1"}, &saved, &errors), 2);
}

TEST_F(GalaxyTool, AShipGivenADestinationMovesToItInATurn) {
    SetDebugLogPath((folder_.Path() / "debug.err").c_str());
    platform::GameFiles().SetRoot(folder_.Path().string());
    galaxy_tool::RegisterToolGameModel();
    GalaxyInitialize();
    galaxy_tool::NewGameOptions options;
    options.sectors = 5;
    ASSERT_EQ(galaxy_tool::StartNewGame(*QueryGalaxy(), options), 0);
    OVTileMap* map = QueryGalaxyMap().QueryGameMap();
    classStarship* ship = map->QueryFirstShip();
    while (ship && (ship->IsStarbase() || !ship->IsActive() || ship->QuerySpeed() < 3))
        ship = ship->QueryNext();
    ASSERT_NE(ship, nullptr);
    const int32_t x = ship->QueryTileX(), y = ship->QueryTileY();
    const int32_t gx = x + 3 < map->QueryWidth() ? x + 3 : x - 3;
    ship->PlotPathTo(gx, y);
    EXPECT_GE(galaxy_tool::RunShipTurn(*QueryGalaxy()), 3);
    EXPECT_EQ(ship->QueryTileX(), gx);
    EXPECT_EQ(ship->QueryTileY(), y);
    EXPECT_FALSE(ship->HasDestination());
    GalaxyUninitialize();
}

} // namespace
