// The turn summary's treasury figures: each line gives the month's income, spending and the
// colonies' upkeep inside that spending, and the player's treasury (whose choices the tool never
// spends on anything else) moves by exactly income minus spending. The council meets in January
// 2182 and its verdict is the law the dump shows.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

class GalaxyTurns : public galaxy_tool_test::GameFolderTest {};

TEST_F(GalaxyTurns, TheTreasuryLineCarriesIncomeSpendingAndColonyUpkeep) {
    std::string out;
    ASSERT_EQ(RunCommand(galaxy_tool::Main, {"new", "--size", "5", "--seed", "1", "--turns", "60"}, &out, nullptr), 0);
    const std::regex line(R"(^  (\d+) [^:]+: treasury (-?\d+) \(income (-?\d+), expenses (-?\d+), colony upkeep (\d+)\))");
    // The automatic player's purchase of the turn, paid on top of the month's balance.
    const std::regex bought(R"(, bought for (\d+) bc$)");
    std::map<int, long> treasury;
    int lines = 0, playerTurns = 0, upkeepSeen = 0, councilMonths = 0;
    long purchases = 0;
    // The council's verdict may levy a contribution from every member in the month it meets (its
    // line follows the treasuries'): that month's change is the verdict's, not the balance's.
    std::vector<std::string> rows;
    std::istringstream text(out);
    for (std::string row; std::getline(text, row);)
        rows.push_back(row);
    const auto councilMet = [&rows](size_t from) {
        for (size_t i = from + 1; i < rows.size() && rows[i].rfind("turn ", 0) != 0; ++i)
            if (rows[i].rfind("  council: ", 0) == 0)
                return true;
        return false;
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        std::smatch m;
        if (!std::regex_search(row, m, line))
            continue;
        ++lines;
        const int civilization = std::stoi(m[1]);
        const long now = std::stol(m[2]), income = std::stol(m[3]), expenses = std::stol(m[4]),
                   upkeep = std::stol(m[5]);
        EXPECT_LE(upkeep, expenses) << row;
        upkeepSeen += upkeep > 0 ? 1 : 0;
        std::smatch paid;
        const long purchase = std::regex_search(row, paid, bought) ? std::stol(paid[1]) : 0;
        purchases += purchase;
        if (civilization == 0 && treasury.count(0)) {
            if (councilMet(r))
                ++councilMonths;
            else
                EXPECT_EQ(now - treasury[0], income - expenses - purchase) << row;
            ++playerTurns;
        }
        treasury[civilization] = now;
    }
    EXPECT_GT(lines, 300);
    EXPECT_EQ(playerTurns, 59);
    EXPECT_LE(councilMonths, 1);
    EXPECT_GT(upkeepSeen, 0) << "improvements cost upkeep within sixty turns";
    EXPECT_GT(purchases, 0) << "the automatic player spends his treasury";
}

TEST_F(GalaxyTurns, TheCouncilMeetsInJanuary2182AndItsVerdictIsTheLawInForce) {
    std::string out;
    // 49 turns end with the month of January 2182, the council's first.
    ASSERT_EQ(RunCommand(galaxy_tool::Main, {"new", "--size", "5", "--seed", "1", "--turns", "49", "--dump"}, &out,
                         nullptr),
              0);
    const std::regex meeting(R"(^  council: Jan 2182: issue \d+ \(kind (\d+)\) "[^"]*"; members 0 [^;]+ with (\d+) for [A-F].*; )"
                             R"(verdict [A-F] - .* with (\d+), law (\d+) (not in force|in force value (-?\d+)( until (\d+))?))");
    const std::regex law(R"(^law (\d+) value (-?\d+) until (\d+) names)");
    int meetings = 0;
    std::string kind, value, until;
    bool inForce = false;
    std::map<std::string, std::pair<std::string, std::string>> laws;
    std::istringstream text(out);
    for (std::string row; std::getline(text, row);) {
        std::smatch m;
        if (std::regex_search(row, m, meeting)) {
            ++meetings;
            EXPECT_EQ(m[1], m[4]) << row;
            kind = m[4];
            inForce = m[6].matched;
            value = m[6];
            until = m[8].matched ? std::string(m[8]) : "0";
        } else if (row.find("council:") != std::string::npos) {
            ADD_FAILURE() << "a council line not of a held meeting: " << row;
        }
        if (std::regex_search(row, m, law))
            laws[m[1]] = {m[2], m[3]};
    }
    ASSERT_EQ(meetings, 1) << out.substr(0, 2000);
    ASSERT_EQ(laws.count(kind), inForce ? 1u : 0u) << "law " << kind;
    if (!inForce)
        return;
    EXPECT_EQ(laws[kind].first, value);
    EXPECT_EQ(laws[kind].second, until);
}

} // namespace
