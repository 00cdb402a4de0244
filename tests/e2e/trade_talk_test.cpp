// Talks between turns on the headless backend: two computer empires' queued talks (a tribute
// demand, then a gift; queued through the program's test switch ORVANE_QUEUE_TALKS as the
// diplomacy turn queues them) open the trade screen over the game screen in the between-turns
// sequence that starts the player's turn, one after another; Send accepts each deal, which moves
// the treasuries by its amount, and Leave goes on to the next talk and then back to the game,
// whose turn then ends and goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "orvane_run.h"

namespace {

namespace fs = std::filesystem;

using e2e::HaveData;

using e2e::Click;

// The trade screen's Send and Leave, and the game screen's Turn (centres in the layouts).
// Send is pressed near its right end and Leave near its left: on the game screen both points fall
// on the lower panel's empty part.
constexpr int kSendX = 354 + 130, kLeaveX = 520 + 20, kTradeButtonY = 710 + 17;
constexpr int kTurnX = 760 + 136 + 58, kTurnY = 700 + 16 + 18;

struct Deal {
    std::string partner;
    long playerBefore = 0, partnerBefore = 0, playerAfter = 0, partnerAfter = 0;
};

// The deals that moved money, from the lines "Trade: a deal with the <partner> is carried
// out; the treasuries go from <a> and <b> to <c> and <d>."
std::vector<Deal> Deals(const e2e::RunResult& run) {
    std::vector<Deal> deals;
    const std::string mark = "Trade: a deal with the ";
    for (const std::string& line : run.log) {
        const auto at = line.find(mark);
        if (at == std::string::npos)
            continue;
        const auto end = line.find(" is carried out", at);
        const auto from = line.find("go from ", at);
        if (end == std::string::npos || from == std::string::npos)
            continue;
        Deal deal;
        deal.partner = line.substr(at + mark.size(), end - at - mark.size());
        if (std::sscanf(line.c_str() + from, "go from %ld and %ld to %ld and %ld", &deal.playerBefore,
                        &deal.partnerBefore, &deal.playerAfter, &deal.partnerAfter) == 4)
            if (deal.playerAfter != deal.playerBefore)
                deals.push_back(deal);
    }
    return deals;
}

TEST(TradeTalks, QueuedTalksOpenBetweenTurnsAndTheirDealsMoveTheTreasuries) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);  // the menu's new game
    script += Click(700, 894, 727);  // the player setup: on to the race setup
    script += Click(1300, 894, 727); // the race setup: start (not so soon as to make a double click)
    // The talks open once the computer players' first month is done, which takes a while: until
    // then Send is pressed again and again (where it lies nothing of the game screen takes a
    // click, and a second Send on a talk already answered offers nothing). The tribute demand is
    // accepted by the first of them; Leave takes the gift's talk up, Send accepts it, Leave ends.
    for (int at = 2500; at <= 10000; at += 300) {
        script += Click(at, kSendX, kTradeButtonY);
        // Away again, so the next press comes into the button as a pointer does.
        script += std::to_string(at + 100) + " move 480 650\n";
    }
    script += Click(10300, kLeaveX, kTradeButtonY);
    script += Click(10600, kSendX, kTradeButtonY);
    script += Click(10900, kLeaveX, kTradeButtonY);
    script += Click(11500, kTurnX, kTurnY);
    script += "13000 key enter\n";
    const auto run = e2e::RunOrvane(script, 1450, {},
                                    e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}),
                                    {"ORVANE_QUEUE_TALKS=1:9,2:13"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    std::string missing;
    EXPECT_TRUE(run.LoggedInOrder({"The game screen shows the game.", "Trade: a deal with the ",
                                   "Trade: a deal with the ", "Turn button: the next turn is requested.",
                                   "Game screen: the date is "},
                                  &missing))
        << missing;
    const std::vector<Deal> deals = Deals(run);
    ASSERT_EQ(deals.size(), 2u);
    // The tribute: the player pays what the partner receives.
    EXPECT_LT(deals[0].playerAfter, deals[0].playerBefore);
    EXPECT_EQ(deals[0].playerBefore - deals[0].playerAfter, deals[0].partnerAfter - deals[0].partnerBefore);
    // The gift of the second empire: the player receives what it gives.
    EXPECT_NE(deals[1].partner, deals[0].partner);
    EXPECT_GT(deals[1].playerAfter, deals[1].playerBefore);
    EXPECT_EQ(deals[1].playerAfter - deals[1].playerBefore, deals[1].partnerBefore - deals[1].partnerAfter);
    // The second deal starts from the treasury the first one left.
    EXPECT_EQ(deals[1].playerBefore, deals[0].playerAfter);
}

// While the first talk is up (the run stops in it) the trade screen covers the whole game screen:
// the game screen's map and ship panel, which repaint on every frame, do not paint over it.
// Checked by eye once: the trade table with the tribute demand, nothing of the map on it.
TEST(TradeTalks, TheTradeScreenCoversTheGameScreen) {
    if (!HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    std::string script;
    script += Click(300, 512, 350);
    script += Click(700, 894, 727);
    script += Click(1300, 894, 727);
    const auto run = e2e::RunOrvane(script, 1000, {},
                                    e2e::GameFolderFiles({"Setup", "Fonts", "Data", "Gfx"}),
                                    {"ORVANE_QUEUE_TALKS=1:9,2:13"});
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_TRUE(run.Logged("The game screen shows the game."));
    // The first empire's talk has opened (its movie is asked for) and is still open.
    ASSERT_TRUE(run.Logged("1_trade01.bik"));
    ASSERT_FALSE(run.Logged("Trade: a deal with the "));
    ASSERT_EQ(run.shotWidth, 1024u);
    // Under the player's category lists the map would show its stars, and under the offer list
    // the ship panel its yellow figures; the trade screen has neither there. The kind icons before
    // the lower lists' titles (22 squares at 18 and 182, from 433) have white highlights of their
    // own and are left out.
    auto onIcon = [](uint32_t x, uint32_t y) {
        return y >= 433 && y < 455 && ((x >= 18 && x < 40) || (x >= 182 && x < 204));
    };
    int bright = 0, yellow = 0;
    for (uint32_t y = 330; y < 580; ++y)
        for (uint32_t x = 0; x < 345; ++x) {
            if (onIcon(x, y))
                continue;
            const uint32_t p = run.Pixel(x, y);
            bright += ((p >> 16) & 0xFF) > 180 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) > 180;
        }
    for (uint32_t y = 610; y < 760; ++y)
        for (uint32_t x = 0; x < 345; ++x) {
            const uint32_t p = run.Pixel(x, y);
            yellow += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 100;
        }
    EXPECT_EQ(bright, 0) << "the map paints over the trade screen";
    EXPECT_EQ(yellow, 0) << "the ship panel paints over the trade screen";
}

} // namespace
