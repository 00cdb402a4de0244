// The trade screen as a player meets it between turns: a computer empire's proposal (a tribute
// demand, queued through the program's test switch ORVANE_QUEUE_TALKS as the diplomacy turn queues
// it) opens over the game screen with both of its buttons labelled; the player accepts it by the
// button that reads "Accept"; then, in the talk that goes on, he chooses his money row, and the
// amount pop-up opens at his side's place, where he drags its scroll bar to a share of his
// treasury; with Shift held he chooses two of the partner's ships and asks for both with one Add.
// The shots are kept as PNG files in "trade_screen_shots"; checked by eye once: the
// demand with "Accept" and "Reject" on the two buttons, the pop-up over the player's lower lists
// with its two scroll bars, the amount half of the treasury after the drag, the money entry with
// its coin in the offer, the two ships chosen with Shift asked for by Add, each behind its hull.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "new_game_steps.h"
#include "orvane_run.h"
#include "player_script.h"

namespace {

namespace fs = std::filesystem;

struct Box {
    uint32_t x0, y0, x1, y1;
};

// The coin's gold.
long GoldPixels(const e2e::Picture& picture, Box box) {
    long count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) > 140 && (p & 0xFF) < 90 ? 1 : 0;
        }
    return count;
}

// The hull's blue.
long BluePixels(const e2e::Picture& picture, Box box) {
    long count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += (p & 0xFF) > 170 && ((p >> 16) & 0xFF) < 150 ? 1 : 0;
        }
    return count;
}

// The label's pixels: brighter than the button's dark face.
long LabelPixels(const e2e::Picture& picture, Box box) {
    long count = 0;
    for (uint32_t y = box.y0; y < box.y1; ++y)
        for (uint32_t x = box.x0; x < box.x1; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 300 ? 1 : 0;
        }
    return count;
}

// Send and Leave (their layout places), inside their frames.
constexpr Box kSend{364, 716, 494, 740}, kLeave{530, 716, 660, 740};
constexpr int kSendX = 429, kButtonsY = 727;
// The player's "Money & Influence" list: its first row, money.
constexpr int kMoneyRowX = 80, kMoneyRowY = 335;
// The pop-up's money bar where the player's anchor puts it: the track from x 286 to 378 at y 544,
// its thumb 23 wide.
constexpr int kTrackLeft = 287, kThumbAtZero = 298, kBarY = 544;
// The pop-up's Done there, and the player's offer list's first row with its icon column.
constexpr int kPopupDoneX = 58 + 70, kPopupDoneY = 630 + 16;
constexpr Box kFirstOfferIcon{18, 590, 38, 608};
// The partner's ships list (its first row), his Add, and his offer list's first two icons.
constexpr int kPartnerShipsX = 848 + 60, kPartnerShipsY = 456 + 9, kRow = 18, kTheyAddX = 520 + 75,
              kTheyAddY = 590 + 14;
constexpr Box kPartnerOfferIcons[2] = {{676, 590, 696, 608}, {676, 608, 696, 626}};

TEST(TradeScreen, AProposalBetweenTurnsShowsLabelledButtonsAndTheAmountFollowsTheScrollBar) {
    if (!e2e::HaveData())
        GTEST_SKIP() << "the data set was built without the forge";
    e2e::PlayerScript s = e2e::StartNewGame();
    s.Wait("Trade: the buttons read \"Accept\" and \"Reject\".");
    s.Shot("01_demand", 600);
    s.Click(kSendX, kButtonsY, 400);
    s.Wait("Trade: a deal with the ");
    s.Wait("Trade: the buttons read \"Send\" and \"Leave\".");
    s.Click(kMoneyRowX, kMoneyRowY, 600);
    s.Wait("Trade: the amount pop-up opens for the ");
    s.Shot("02_popup", 400);
    // Clicks on the track left of the thumb take the bar back to 0 a page at a time; then the
    // thumb is dragged half its way.
    for (int i = 0; i < 11; ++i)
        s.Click(kTrackLeft, kBarY, 150);
    s.Press(kThumbAtZero, kBarY, 300);
    s.Move(kThumbAtZero + 12, kBarY, 100);
    s.Move(kThumbAtZero + 24, kBarY, 100);
    s.Move(kThumbAtZero + 34, kBarY, 100);
    s.Release(kThumbAtZero + 34, kBarY, 100);
    s.Shot("03_dragged", 600);
    s.Click(kPopupDoneX, kPopupDoneY, 300);
    s.Shot("04_offer", 600);
    // With Shift held two of the partner's ships are only chosen; his Add asks for both.
    s.Hold("shift", 200);
    s.Click(kPartnerShipsX, kPartnerShipsY, 300);
    s.Click(kPartnerShipsX, kPartnerShipsY + kRow, 300);
    s.LetGo("shift", 200);
    s.Shot("05_chosen", 400);
    s.Click(kTheyAddX, kTheyAddY, 300);
    s.Shot("06_asked", 600);
    const auto run =
        e2e::RunOrvane(s.HeadlessScript(), 2400, {}, e2e::GameFolderFiles({"Setup", "Fonts", "Data", "gfx", "Gfx"}),
                       {"ORVANE_QUEUE_TALKS=1:9"});
    fs::create_directories("trade_screen_shots");
    for (const e2e::Picture& picture : run.pictures)
        e2e::WritePng(picture, "trade_screen_shots/" + picture.name + ".png");
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    ASSERT_EQ(e2e::FirstWaitMissed(s, run), "") << run.errorOutput;

    // Both buttons show their words; the one clicked is the one that read "Accept", and the deal
    // it accepted is carried out.
    const e2e::Picture* demand = run.FindPicture("01_demand");
    ASSERT_NE(demand, nullptr);
    EXPECT_GT(LabelPixels(*demand, kSend), 40) << "Send shows no words";
    EXPECT_GT(LabelPixels(*demand, kLeave), 40) << "Leave shows no words";
    std::string missing;
    EXPECT_TRUE(
        run.LoggedInOrder({"Trade: the buttons read \"Accept\" and \"Reject\".", "Trade: a deal with the "}, &missing))
        << missing;

    // The last figure the money bar gave: its share of the treasury, as the amount.
    int percent = -1;
    long long treasury = -1, amount = -1;
    for (const std::string& line : run.log) {
        const auto at = line.find("'s money bar stands at ");
        if (at != std::string::npos)
            std::sscanf(line.c_str() + at, "'s money bar stands at %d %% of %lld: %lld.", &percent, &treasury, &amount);
    }
    ASSERT_GE(percent, 0) << "the money bar never moved";
    EXPECT_GE(percent, 30);
    EXPECT_LE(percent, 70);
    EXPECT_GT(treasury, 0);
    EXPECT_EQ(amount, percent * treasury / 100);

    // Done: the money entry stands in the player's offer behind its kind's icon, the coin.
    const e2e::Picture* offer = run.FindPicture("04_offer");
    ASSERT_NE(offer, nullptr);
    EXPECT_GT(GoldPixels(*offer, kFirstOfferIcon), 30) << "the money entry shows no coin";

    // The rows chosen with Shift wait; Add puts both ships into the partner's offer.
    const e2e::Picture* chosen = run.FindPicture("05_chosen");
    const e2e::Picture* asked = run.FindPicture("06_asked");
    ASSERT_TRUE(chosen && asked);
    for (const Box& icon : kPartnerOfferIcons) {
        EXPECT_EQ(BluePixels(*chosen, icon), 0) << "a ship was taken while Shift was held";
        EXPECT_GT(BluePixels(*asked, icon), 15) << "Add did not take both chosen ships";
    }
}

} // namespace
