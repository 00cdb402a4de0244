// The turn summary's treasury figures: each line gives the month's income, spending and the
// colonies' upkeep inside that spending, and the player's treasury (whose choices the tool never
// spends on anything else) moves by exactly income minus spending.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

class GalaxyTurns : public galaxy_tool_test::GameFolderTest {};

TEST_F(GalaxyTurns, TheTreasuryLineCarriesIncomeSpendingAndColonyUpkeep) {
    std::string out;
    ASSERT_EQ(RunCommand(galaxy_tool::Main, {"new", "--size", "5", "--seed", "1", "--turns", "60"}, &out, nullptr), 0);
    const std::regex line(R"(^  (\d+) [^:]+: treasury (-?\d+) \(income (-?\d+), expenses (-?\d+), colony upkeep (\d+)\))");
    std::map<int, long> treasury;
    int lines = 0, playerTurns = 0, upkeepSeen = 0;
    std::istringstream text(out);
    for (std::string row; std::getline(text, row);) {
        std::smatch m;
        if (!std::regex_search(row, m, line))
            continue;
        ++lines;
        const int civilization = std::stoi(m[1]);
        const long now = std::stol(m[2]), income = std::stol(m[3]), expenses = std::stol(m[4]),
                   upkeep = std::stol(m[5]);
        EXPECT_LE(upkeep, expenses) << row;
        upkeepSeen += upkeep > 0 ? 1 : 0;
        if (civilization == 0 && treasury.count(0)) {
            EXPECT_EQ(now - treasury[0], income - expenses) << row;
            ++playerTurns;
        }
        treasury[civilization] = now;
    }
    EXPECT_GT(lines, 300);
    EXPECT_EQ(playerTurns, 59);
    EXPECT_GT(upkeepSeen, 0) << "improvements cost upkeep within sixty turns";
}

} // namespace
