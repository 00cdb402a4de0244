#include "game/screens/trade/trade_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/book_string_table.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/trade/trade_popup.h"
#include "game/screens/trade/trade_races_dialog.h"
#include "game/screens/trade/trade_screens.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

using testing_support::TestGalaxy;

namespace {

// The player and three empires, the default data set's texts, and the three windows without
// their layouts: the talks are driven through the windows' messages.
class TradeScreenTest : public ::testing::Test {
protected:
    TradeScreenTest() {
        std::ifstream file(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "strings" / "English.str");
        std::stringstream text;
        text << file.rdbuf();
        const std::string all = text.str();
        strings.ParseText(all.data(), uint32_t(all.size()));
        classGalaxy::SetStringTable(&strings);
        static_cast<classTechType*>(galaxy->QueryTypes().AddTechType("UniversalTranslator", 1))->researchCost = 1000;
        for (int32_t i = 0; i <= 3; ++i) {
            classCivilization* c = galaxy->CreatePlainCivilization(i == 0 ? "Humans" : "Empire", i, nullptr);
            c->SetClass(kCivMajorEmpire);
            c->SetTreasury(1000);
            c->SetMilitaryStrength(100);
            for (int32_t j = 0; j <= 3; ++j)
                if (j != i) {
                    c->SetRelation(j, 5);
                    c->SetGrudge(j, 1.0f);
                }
        }
        QueryTradeTable().ClearPendingTalks();
        QueryTradeTable().SetRandom([] { return 0; });
        screen = std::make_unique<TradeScreen>(&root, nullptr, nullptr, nullptr);
        popup = std::make_unique<TradePopup>(&root, nullptr, nullptr, nullptr);
        races = std::make_unique<TradeRacesDialog>(&root, nullptr, nullptr, nullptr);
    }
    ~TradeScreenTest() override {
        races.reset();
        popup.reset();
        screen.reset();
        QueryTradeTable().ClearPendingTalks();
        QueryTradeTable().SetRandom(GameRandom());
        QueryTradeTable().SetPartner(-1);
        classGalaxy::SetStringTable(nullptr);
        QueryEventMessages().Drain();
    }
    void Press(uint16_t button) { screen->HandleMessage((uint32_t(kEventActivated) << 16) | button, 0, 0); }
    void ChooseRow(uint16_t list, uint32_t key) {
        screen->HandleMessage((uint32_t(kEventRowChosen) << 16) | list, key, 0);
    }
    bool Shown() const { return !screen->QueryHidden(); }
    classCivilization* Civ(int32_t i) { return galaxy->FindCivilization(i); }
    TradeTable& Table() { return QueryTradeTable(); }

    TestGalaxy galaxy;
    BookStringTable strings;
    MWin root{nullptr};
    std::unique_ptr<TradeScreen> screen;
    std::unique_ptr<TradePopup> popup;
    std::unique_ptr<TradeRacesDialog> races;
};

TEST_F(TradeScreenTest, PendingTalksFollowOneAnotherInTheSameWindow) {
    QueryTradeTable().SetRandom([] { return 7; });
    Table().SetPendingTalk(2, kTalkTributeDemand);
    Table().SetPendingTalk(3, kTalkGift);
    screen->Show();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Table().QueryPartnerIndex(), 2);
    EXPECT_EQ(Table().IsProposalLocked(), 1);
    ASSERT_EQ(Table().QueryOffer(0).size(), 1u);
    const int32_t demand = Table().QueryOffer(0)[0].amount;
    EXPECT_EQ(demand, 107);
    EXPECT_EQ(screen->QueryPortrait(), std::string("gfx/TradeImage02.pcx"));
    // Reject: the partner answers the refusal and the talk goes on.
    Press(TradeScreen::kLeave);
    EXPECT_EQ(Table().QueryPartnerLine().key.rfind("Rejected_Response_", 0), 0u) << Table().QueryPartnerLine().key;
    EXPECT_EQ(Table().QueryTalkMode(), kTalkNegotiation);
    EXPECT_EQ(Table().IsProposalLocked(), 0);
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000);
    EXPECT_TRUE(Shown());
    // Leave: the next talk starts at once, a gift of the third empire.
    Press(TradeScreen::kLeave);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Table().QueryPartnerIndex(), 3);
    EXPECT_EQ(Table().QueryTalkMode(), kTalkGift);
    ASSERT_EQ(Table().QueryOffer(1).size(), 1u);
    const int32_t gift = Table().QueryOffer(1)[0].amount;
    EXPECT_EQ(gift, 14);
    // Accept: the gift moves and the partner greets.
    Press(TradeScreen::kSend);
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000 + gift);
    EXPECT_EQ(Civ(3)->QueryTreasury(), 1000 - gift);
    EXPECT_EQ(Table().QueryTalkMode(), kTalkNegotiation);
    Press(TradeScreen::kLeave);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Table().HasPendingTalk(), 0);
}

// The game screen's map and panels repaint on every frame: left shown under the trade screen
// they would paint over it, so a talk puts the game screen away, and the talks that follow keep
// it away.
TEST_F(TradeScreenTest, ATalkPutsTheGameScreenAway) {
    static MWin* game = nullptr;
    MWin gameScreen{&root};
    game = &gameScreen;
    GameScreenHooks hooks;
    hooks.screen = [] { return game; };
    RegisterGameScreen(hooks);
    Table().SetPendingTalk(2, kTalkTributeDemand);
    Table().SetPendingTalk(3, kTalkGift);
    screen->Show();
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(gameScreen.QueryHidden());
    EXPECT_EQ(QueryVisibleGameScreen(), nullptr);
    // Reject the demand, then Leave: the next talk opens in the same window.
    Press(TradeScreen::kLeave);
    Press(TradeScreen::kLeave);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Table().QueryPartnerIndex(), 3);
    EXPECT_TRUE(gameScreen.QueryHidden());
    // A talk the player opens (the foreign policy hub's Talk) puts it away too.
    screen->CloseTalk();
    ASSERT_FALSE(Shown());
    gameScreen.Show();
    screen->OpenTalk(1);
    EXPECT_TRUE(gameScreen.QueryHidden());
    screen->CloseTalk();
    RegisterGameScreen(GameScreenHooks{});
}

TEST_F(TradeScreenTest, AcceptingATributeDemandPaysIt) {
    Table().SetPendingTalk(1, kTalkTributeDemand);
    screen->Show();
    const int32_t demand = Table().QueryOffer(0)[0].amount;
    Press(TradeScreen::kSend);
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000 - demand);
    EXPECT_EQ(Civ(1)->QueryTreasury(), 1000 + demand);
    EXPECT_EQ(Table().QueryPartnerLine().key.rfind("Accepted_Response_", 0), 0u) << Table().QueryPartnerLine().key;
    EXPECT_EQ(Table().IsProposalLocked(), 0);
    // While a proposal is locked, clicks on its entries change nothing.
    Table().SetPendingTalk(2, kTalkTributeDemand);
    Press(TradeScreen::kLeave);
    ASSERT_EQ(Table().QueryPartnerIndex(), 2);
    ChooseRow(TradeScreen::kPlayerOffer, 0);
    EXPECT_EQ(Table().QueryOffer(0).size(), 1u);
}

TEST_F(TradeScreenTest, APlayersTalkClosesOnLeaveAndPricesItsOffers) {
    screen->OpenTalk(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(screen->QueryOpenTalkCount(), 1);
    EXPECT_EQ(Table().QueryTalkMode(), kTalkGreeting);
    EXPECT_EQ(Table().QueryPartnerLine().key, "1_Greeting_3");
    // An empty deal: nothing to exchange, and nothing changes.
    Table().SetTalkMode(kTalkNegotiation);
    Press(TradeScreen::kSend);
    EXPECT_EQ(Table().QueryPartnerLine().key, "Alien_NoExchange");
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000);
    // A gift chosen from the money row through the pop-up.
    popup->Open({0, 1, 100, 0});
    ASSERT_FALSE(popup->QueryHidden());
    popup->SetFieldText(TradePopup::kAmount, "250");
    ASSERT_NE(Table().FindOfferEntry(0, kTradeMoney, kTradeItemMoney), nullptr);
    EXPECT_EQ(Table().FindOfferEntry(0, kTradeMoney, kTradeItemMoney)->amount, 250);
    // More than the treasury is not applied; a hostile text is read as a checked number.
    popup->SetFieldText(TradePopup::kAmount, "99999999999999");
    EXPECT_EQ(Table().FindOfferEntry(0, kTradeMoney, kTradeItemMoney)->amount, 250);
    popup->SetFieldText(TradePopup::kMonths, "9999");
    EXPECT_EQ(popup->QueryMonths(), 50);
    popup->SetFieldText(TradePopup::kAmount, "-40");
    EXPECT_EQ(popup->QueryAmount(), 0);
    popup->SetFieldText(TradePopup::kMonths, "0");
    popup->SetFieldText(TradePopup::kAmount, "300");
    popup->HandleMessage((uint32_t(kEventActivated) << 16) | TradePopup::kDone, 0, 0);
    EXPECT_TRUE(popup->QueryHidden());
    EXPECT_EQ(Table().QueryTalkMode(), kTalkPlayerGift);
    Press(TradeScreen::kSend);
    EXPECT_EQ(Table().QueryPartnerLine().key, "GenericThanks");
    EXPECT_EQ(Civ(0)->QueryTreasury(), 700);
    EXPECT_EQ(Civ(1)->QueryTreasury(), 1300);
    Press(TradeScreen::kLeave);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(screen->QueryOpenTalkCount(), 0);
}

TEST_F(TradeScreenTest, TheRaceDialogNamesTheTargetOfAWar) {
    screen->OpenTalk(1);
    races->Open(TradeTable::kPartnerSide, kTreatyAttack);
    ASSERT_FALSE(races->QueryHidden());
    EXPECT_EQ(races->QueryRaces(), (std::vector<int32_t>{2, 3}));
    races->Choose(9);
    EXPECT_TRUE(Table().QueryOffer(1).empty());
    races->Choose(2);
    EXPECT_TRUE(races->QueryHidden());
    ASSERT_EQ(Table().QueryOffer(1).size(), 1u);
    EXPECT_EQ(Table().QueryOffer(1)[0].itemId, (kTreatyAttack << 16) | 2);
    Press(TradeScreen::kLeave);
}

// Where a window stands among its parent's children: the later, the higher (painted last, hit first).
int StackPlace(const MWin& parent, const MWin* window) {
    int place = 0;
    for (const MWin* child = parent.QueryFirstChild(); child; child = child->QueryNextSibling(), ++place)
        if (child == window)
            return place;
    return -1;
}

// The pop-up and the dialog are made after the screen, so they start under it: each opens over it.
TEST_F(TradeScreenTest, TheAmountPopUpAndTheRaceDialogOpenOverTheTradeScreen) {
    screen->OpenTalk(1);
    ASSERT_LT(StackPlace(root, popup.get()), StackPlace(root, screen.get()));
    popup->Open({0, 1, 100, 0});
    EXPECT_GT(StackPlace(root, popup.get()), StackPlace(root, screen.get()));
    popup->HandleMessage((uint32_t(kEventActivated) << 16) | TradePopup::kDone, 0, 0);
    ASSERT_LT(StackPlace(root, races.get()), StackPlace(root, screen.get()));
    races->Open(TradeTable::kPlayerSide, kTreatyAttack);
    EXPECT_GT(StackPlace(root, races.get()), StackPlace(root, screen.get()));
    Press(TradeScreen::kLeave);
}

// Through the real registration: the shell's talk opens the screen after the translator check.
TEST_F(TradeScreenTest, TheShellOpensTalksThroughTheRegisteredScreen) {
    screen.reset();
    popup.reset();
    races.reset();
    CreateTradeScreens();
    ASSERT_NE(QueryTradeScreen(), nullptr);
    ASSERT_NE(QueryTradeTalks().talkTo, nullptr);
    EXPECT_EQ(TalkToCivilization(0), 0);
    // Without the translator the player is told the talk cannot be held.
    EXPECT_EQ(TalkToCivilization(1), 0);
    EXPECT_EQ(QueryTradeTalks().isTalkOpen(), 0);
    Civ(0)->SetTechState(1, kTechKnown);
    EXPECT_EQ(TalkToCivilization(1), 1);
    EXPECT_EQ(QueryTradeTalks().isTalkOpen(), 1);
    EXPECT_EQ(FrontWindows::QueryTop(), QueryTradeScreen());
    QueryTradeScreen()->CloseTalk();
    EXPECT_EQ(QueryTradeTalks().isTalkOpen(), 0);
    Table().SetPendingTalk(2, kTalkWarning);
    EXPECT_EQ(QueryTradeTalks().showPendingTalks(), 1);
    DestroyTradeScreens();
    EXPECT_EQ(QueryTradeTalks().talkTo, nullptr);
}

// The whole path through the real screens: between turns the computer players' queued talks open
// the trade screen one after another, the sequence waits while a talk is open, and the deals the
// player accepts or sends move the treasuries by their amounts.
TEST_F(TradeScreenTest, BetweenTurnsTheQueuedTalksOpenAndTheirDealsAreCarriedOut) {
    screen.reset();
    popup.reset();
    races.reset();
    CreateTradeScreens();
    TradeScreen* trade = QueryTradeScreen();
    ASSERT_NE(trade, nullptr);
    auto press = [trade](uint16_t button) { trade->HandleMessage((uint32_t(kEventActivated) << 16) | button, 0, 0); };
    Table().SetPendingTalk(1, kTalkTributeDemand);
    Table().SetPendingTalk(3, kTalkGift);
    GameShellState& shell = ShellState();
    shell.betweenTurns.Clear();
    shell.betweenTurnsPending = true;
    RunBetweenTurnsSequence();
    ASSERT_FALSE(trade->QueryHidden());
    EXPECT_EQ(Table().QueryPartnerIndex(), 1);
    EXPECT_TRUE(shell.betweenTurnsPending);
    // The sequence waits while the talk is open.
    RunBetweenTurnsSequence();
    EXPECT_TRUE(shell.betweenTurnsPending);
    EXPECT_EQ(FrontWindows::QueryTop(), trade);
    // Accept the tribute demand: the player pays it.
    ASSERT_EQ(Table().QueryOffer(0).size(), 1u);
    const int32_t demand = Table().QueryOffer(0)[0].amount;
    press(TradeScreen::kSend);
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000 - demand);
    EXPECT_EQ(Civ(1)->QueryTreasury(), 1000 + demand);
    // Send a gift of money back on the same talk.
    Table().AddMoneyOffer(40, 0, TradeTable::kPlayerSide);
    ASSERT_EQ(Table().QueryOffer(0).size(), 1u);
    press(TradeScreen::kSend);
    EXPECT_EQ(Table().QueryPartnerLine().key.rfind("Alien_Accept_", 0), 0u) << Table().QueryPartnerLine().key;
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000 - demand - 40);
    EXPECT_EQ(Civ(1)->QueryTreasury(), 1000 + demand + 40);
    // Leave: the next empire's gift follows in the same window, and accepting it pays the player.
    press(TradeScreen::kLeave);
    ASSERT_FALSE(trade->QueryHidden());
    EXPECT_EQ(Table().QueryPartnerIndex(), 3);
    ASSERT_EQ(Table().QueryOffer(1).size(), 1u);
    const int32_t gift = Table().QueryOffer(1)[0].amount;
    press(TradeScreen::kSend);
    EXPECT_EQ(Civ(0)->QueryTreasury(), 1000 - demand - 40 + gift);
    EXPECT_EQ(Civ(3)->QueryTreasury(), 1000 - gift);
    press(TradeScreen::kLeave);
    EXPECT_TRUE(trade->QueryHidden());
    EXPECT_EQ(Table().HasPendingTalk(), 0);
    // With every talk held the sequence goes on and ends.
    RunBetweenTurnsSequence();
    EXPECT_FALSE(shell.betweenTurnsPending);
    DestroyTradeScreens();
}

} // namespace
