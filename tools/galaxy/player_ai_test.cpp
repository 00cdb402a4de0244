// The player's empire played by a computer player: it plays (settles, researches, builds), plays
// the same on every run and the same through saves, and a save keeps who plays it.
#include "tools/galaxy/player_ai.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

class PlayerAI : public galaxy_tool_test::GameFolderTest {
protected:
    int Run(std::vector<std::string> words, std::string* out, std::string* errors = nullptr) {
        return RunCommand(galaxy_tool::Main, std::move(words), out, errors);
    }
};

// The player's line of the last turn report.
std::string LastPlayerLine(const std::string& text) {
    std::istringstream lines(text);
    std::string line, last;
    while (std::getline(lines, line))
        if (line.rfind("  0 ", 0) == 0 && line.find("colonies ") != std::string::npos)
            last = line;
    return last;
}

int ColoniesOf(const std::string& line) {
    const size_t at = line.find("colonies ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 9));
}

TEST_F(PlayerAI, AComputerPlayerPlaysThePlayersEmpireAlikeOnEveryRunAndThroughSaves) {
    const std::vector<std::string> game = {"new", "--size", "8", "--seed", "2", "--turns", "60", "--player-ai", "AIP1"};
    std::string straight, again, saved, governed, errors;
    ASSERT_EQ(Run(game, &straight, &errors), 0) << errors;
    ASSERT_EQ(Run(game, &again), 0);
    std::vector<std::string> everyTwenty = game;
    everyTwenty.insert(everyTwenty.end(), {"--save-every", "20"});
    ASSERT_EQ(Run(everyTwenty, &saved, &errors), 0) << errors;
    EXPECT_EQ(straight, again);
    EXPECT_EQ(straight, saved);
    // Both settle beyond the home world, the computer player and the automatic governor, each in
    // its own way: the text differs.
    ASSERT_EQ(Run({"new", "--size", "8", "--seed", "2", "--turns", "60"}, &governed), 0);
    EXPECT_GT(ColoniesOf(LastPlayerLine(governed)), 1) << LastPlayerLine(governed);
    EXPECT_GT(ColoniesOf(LastPlayerLine(straight)), 1) << LastPlayerLine(straight);
    EXPECT_NE(LastPlayerLine(governed), LastPlayerLine(straight));
}

TEST_F(PlayerAI, AnUnknownComputerPlayerIsRefused) {
    std::string out, errors;
    EXPECT_EQ(Run({"new", "--size", "4", "--player-ai", "Nobody"}, &out, &errors), 2);
    EXPECT_NE(errors.find("--player-ai"), std::string::npos) << errors;
    EXPECT_EQ(galaxy_tool::PlayerAIRaceCode("AIP1"), 1);
    EXPECT_EQ(galaxy_tool::PlayerAIRaceCode("aip1"), 0);
}

} // namespace
