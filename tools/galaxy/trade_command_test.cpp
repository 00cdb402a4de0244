// The trade mode over the default data set: a deal is priced and answered with its line's key,
// the treasuries move by the deal's amounts, and bad items are refused.
#include "tools/galaxy/trade_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/galaxy/galaxy_tool_fixture.h"

namespace {

// Runs the trade command inside a game folder that also holds the English strings, and reads the
// printed report back.
class GalaxyTrade : public galaxy_tool_test::GameFolderTest {
protected:
    void SetUp() override {
        // The base set-up goes first because folder_ is used as the copy's target.
        // filesystem::copy does not create the Data folder itself and throws when it is absent or
        // the file already exists.
        GameFolderTest::SetUp();
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str",
                              folder_ / "Data" / "English.str");
    }
    int Run(std::vector<std::string> words, std::string* out, std::string* errors = nullptr) {
        // TradeMain starts reading options at index 2, so the mode word has to take its place
        // before them.
        words.insert(words.begin(), "trade");
        return RunCommand(galaxy_tool::TradeMain, std::move(words), out, errors);
    }
    // The two treasuries of the line that starts with `what`.
    static void Treasuries(const std::string& out, const char* what, int* player, int* partner) {
        const size_t at = out.find(what);
        // An ASSERT leaves only this helper, not the calling test, which is why the helper returns
        // void and hands its numbers back through pointers.
        ASSERT_NE(at, std::string::npos) << out;
        ASSERT_EQ(
            std::sscanf(out.c_str() + at + std::string(what).size(), ": player %d bc, partner %d bc", player, partner),
            2)
            << out;
    }
};

TEST_F(GalaxyTrade, AGiftIsAcceptedAndPaid) {
    std::string out;
    ASSERT_EQ(Run({"--partner", "2", "--give", "money:100x3"}, &out), 0) << out;
    EXPECT_NE(out.find("talk mode: 6\n"), std::string::npos) << out;
    EXPECT_NE(out.find("result: accept (6)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("line: GenericThanks\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cost: 0\n"), std::string::npos) << out;
    int player = 0, partner = 0, playerAfter = 0, partnerAfter = 0;
    Treasuries(out, "treasury before", &player, &partner);
    Treasuries(out, "treasury after", &playerAfter, &partnerAfter);
    // An offer is kept within what the giver holds, so a player with 60 bc would pay 60, not 100.
    // Both sides must move by that same amount.
    const int paid = player < 100 ? player : 100;
    EXPECT_EQ(playerAfter, player - paid);
    EXPECT_EQ(partnerAfter, partner + paid);
    // The same deal prints the same text on every run.
    std::string again;
    // No --seed is given, so both runs use the default one, and each starts its own new game. Any
    // difference in the text would mean state leaking between runs.
    ASSERT_EQ(Run({"--partner", "2", "--give", "money:100x3"}, &again), 0);
    EXPECT_EQ(out, again);
}

TEST_F(GalaxyTrade, AnExchangeIsPricedAndAnswered) {
    std::string out;
    // The partner is asked for far more than the 10 bc offered, so it should refuse, and the
    // unchanged treasuries below show that a rejected deal moves nothing.
    ASSERT_EQ(Run({"--partner", "1", "--give", "money:10", "--ask", "money:100x5,influence:1"}, &out), 0) << out;
    EXPECT_NE(out.find("talk mode: 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("result: reject (5)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("line: Alien_Reject_"), std::string::npos) << out;
    int player = 0, partner = 0, playerAfter = 0, partnerAfter = 0;
    Treasuries(out, "treasury before", &player, &partner);
    Treasuries(out, "treasury after", &playerAfter, &partnerAfter);
    EXPECT_EQ(player, playerAfter);
    EXPECT_EQ(partner, partnerAfter);
}

TEST_F(GalaxyTrade, HostileAmountsAreKeptInRange) {
    std::string out;
    // Ten digits still parse and 2000000000 fits in 32 bits, so the cut to the treasury and to 50
    // months is the table's doing, not the parser's.
    ASSERT_EQ(Run({"--partner", "1", "--give", "money:2000000000x999"}, &out), 0) << out;
    int player = 0, partner = 0;
    Treasuries(out, "treasury before", &player, &partner);
    EXPECT_NE(out.find("[" + std::to_string(player).append(" bc for 50 months]")), std::string::npos) << out;
    std::string errors;
    // The first three fail in parsing: a minus sign, eleven digits and an unknown word. Partner 0
    // fails as the player's own index, and tech:4000 parses but is refused at the table, which is
    // the case that writes "cannot offer".
    EXPECT_EQ(Run({"--partner", "1", "--give", "money:-5"}, &out, &errors), 2);
    EXPECT_EQ(Run({"--partner", "1", "--give", "money:99999999999"}, &out, &errors), 2);
    EXPECT_EQ(Run({"--partner", "1", "--give", "gold:5"}, &out, &errors), 2);
    EXPECT_EQ(Run({"--partner", "0", "--give", "money:5"}, &out, &errors), 2);
    EXPECT_EQ(Run({"--partner", "1", "--ask", "tech:4000"}, &out, &errors), 2);
    EXPECT_NE(errors.find("cannot offer tech"), std::string::npos) << errors;
}

TEST_F(GalaxyTrade, TurnsPlayedFirstGiveThePartnerATechnologyToSell) {
    std::string out;
    ASSERT_EQ(Run({"--partner", "2", "--turns", "18", "--list"}, &out), 0) << out;
    // The trailing space matters: the heading ends at the colon and each row starts with a space,
    // so this matches only when the partner has at least one technology to list.
    const size_t list = out.find("partner techs: ");
    ASSERT_NE(list, std::string::npos) << out;
    int tech = -1;
    ASSERT_EQ(std::sscanf(out.c_str() + list, "partner techs: %d=", &tech), 1) << out;
    std::string deal, asked = "tech:";
    asked += std::to_string(tech);
    // The same partner, turns and default seed rebuild the same galaxy, so the key read from the
    // first run is still on offer in the second.
    ASSERT_EQ(Run({"--partner", "2", "--turns", "18", "--give", "money:100x3", "--ask", asked}, &deal), 0) << deal;
    EXPECT_NE(deal.find("talk mode: 2\n"), std::string::npos) << deal;
    EXPECT_NE(deal.find("result: "), std::string::npos) << deal;
    EXPECT_EQ(deal.find("gain: 0\n"), std::string::npos) << deal;
    std::string errors;
    // atoi accepts the sign, so the negative count is turned down by the check after the option
    // loop.
    EXPECT_EQ(Run({"--partner", "2", "--turns", "-1"}, &out, &errors), 2);
}

} // namespace
