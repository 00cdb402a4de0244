#include "game/shell/ui_layer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/trade_talk_hooks.h"
#include "tests/support/scoped_log.h"

namespace {

// The program's galaxy with the real map installed, deleted again after the test.
class ProgramGalaxy : public testing::Test {
protected:
    ProgramGalaxy() {
        InstallGalaxyMap();
        ResetGameShellState();
    }
    ~ProgramGalaxy() override {
        GalaxyUninitialize();
        classGalaxy::SetMapLinks(nullptr);
        ResetGameShellState();
    }
    testing_support::ScopedLog log_;
};

TEST_F(ProgramGalaxy, ResetReplacesOnlyAGalaxyThatHoldsAMap) {
    // Without a galaxy there is nothing to reset, and none is made.
    ResetGalaxy();
    EXPECT_EQ(QueryGalaxy(), nullptr);

    // A galaxy without a map is left as it is.
    ASSERT_EQ(GalaxyInitialize(), 0);
    ASSERT_EQ(QueryGalaxy()->SetDate(kFirstYear + 3, 5), 0);
    ResetGalaxy();
    ASSERT_NE(QueryGalaxy(), nullptr);
    EXPECT_EQ(QueryGalaxy()->QueryElapsedMonths(), 3 * 12 + 4);

    // A galaxy with its map goes, map and all; a fresh one of the first month takes its place.
    ASSERT_EQ(QueryGalaxy()->SetGalaxySize(8), 0);
    ASSERT_NE(QueryGalaxyMap().QueryGameMap(), nullptr);
    ASSERT_TRUE(HasGalaxyMap());
    ASSERT_NE(QueryGalaxy()->CreateCivilization("Terran", 0, 0, ""), nullptr);
    ResetGalaxy();
    ASSERT_NE(QueryGalaxy(), nullptr);
    EXPECT_EQ(QueryGalaxy()->QueryElapsedMonths(), 0);
    EXPECT_EQ(QueryGalaxy()->QueryCivilizationSlot(0), nullptr);
    EXPECT_EQ(QueryGalaxyMap().QueryGameMap(), nullptr);
    EXPECT_FALSE(HasGalaxyMap());
}

TEST_F(ProgramGalaxy, TheMonthEndMarksTheElectionAndTheYearlyStatusFromTheDate) {
    ASSERT_EQ(GalaxyInitialize(), 0);
    classCivilization* player = QueryGalaxy()->CreateCivilization("Terran", 0, 0, "");
    ASSERT_NE(player, nullptr);
    const struct {
        int32_t elapsed;  // months since the first one
        int32_t election; // the player's next election
        uint32_t electionDue, yearlyStatusDue;
    } cases[] = {
        {18, 30, 0, 1}, // the seventh month of the second year: the yearly status
        {30, 30, 1, 1}, // both on one month
        {29, 30, 0, 0}, // the month before
        {6, 6, 1, 0},   // the seventh month of the first year: too early for a status
        {12, 40, 0, 0}, // a new year is not the status month
        {0, 0, 1, 0},   // an election on the very first month
    };
    for (const auto& c : cases) {
        ASSERT_EQ(QueryGalaxy()->SetDate(kFirstYear + c.elapsed / 12, c.elapsed % 12 + 1), 0);
        ASSERT_EQ(QueryGalaxy()->QueryElapsedMonths(), c.elapsed);
        player->SetNextElection(c.election);
        BetweenTurnsFlags& flags = ShellState().betweenTurns;
        flags.Clear();
        PrepareBetweenTurnsSequence();
        EXPECT_EQ(flags.running, 1u) << c.elapsed;
        EXPECT_EQ(flags.electionDue, c.electionDue) << c.elapsed;
        EXPECT_EQ(flags.yearlyStatusDue, c.yearlyStatusDue) << c.elapsed;
    }
}

TEST_F(ProgramGalaxy, TheMonthEndKeepsAPendingResearchChoiceAndClearsStaleDates) {
    ASSERT_EQ(GalaxyInitialize(), 0);
    ASSERT_NE(QueryGalaxy()->CreateCivilization("Terran", 0, 0, ""), nullptr);
    QueryGalaxy()->QueryCivilizationSlot(0)->SetNextElection(30);
    ASSERT_EQ(QueryGalaxy()->SetDate(kFirstYear + 1, 8), 0); // 19 months: neither date
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    flags.Clear();
    flags.researchChoicePending = 1;
    flags.electionDue = flags.yearlyStatusDue = 1; // left from a month that had them
    flags.councilMeetingPending = 1;               // raised by the month advance itself
    PrepareBetweenTurnsSequence();
    EXPECT_EQ(flags.researchChoicePending, 1u);
    EXPECT_EQ(flags.electionDue, 0u);
    EXPECT_EQ(flags.yearlyStatusDue, 0u);
    EXPECT_EQ(flags.councilMeetingPending, 1u);
    EXPECT_EQ(flags.running, 1u);
    // The sequence ends with every mark cleared together.
    RunBetweenTurnsSequence();
    EXPECT_EQ(flags.researchChoicePending, 0u);
    EXPECT_EQ(flags.councilMeetingPending, 0u);
    EXPECT_EQ(flags.running, 0u);
}

} // namespace

namespace {

// A trade screen that holds `talks` pending talks and shows them one at a time.
struct FakeTrade {
    static inline int pending = 0, open = 0, shown = 0;
    static int Show() {
        if (pending == 0)
            return 0;
        --pending;
        open = 1;
        ++shown;
        return 1;
    }
    static int IsOpen() { return open; }
};

// The data set's map models as the game loads them: the ships of every owner and every owner's
// starbase play the icon that the ship lists, the orbits and the stacked-ship slots show.
TEST(MapModels, ShipsAndStarbasesPlayTheirListIcon) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(ORVANE_GAME_DIR);
    if (!std::filesystem::exists("Gfx/Ships0.mdl")) {
        std::filesystem::current_path(previous);
        GTEST_SKIP() << "the data set has no ship models";
    }
    CreateUILayer();
    LoadMapModels();
    Model2DManager* models = QueryMapModels();
    ASSERT_NE(models, nullptr);
    for (const char* name : {"0colony", "0survey", "1constructor", "35colony", "0ecobase", "5ecobase", "35ecobase"}) {
        const Model2D* model = models->FindModel(name);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_NE(model->FindAnimation("Icon24Trans"), nullptr) << name;
    }
    EXPECT_NE(models->FindModel("0colony")->FindAnimation("Default"), nullptr) << "the map's facings stay";
    DestroyUILayer();
    std::filesystem::current_path(previous);
}

TEST(BetweenTurns, TheTalksOpenFirstAndTheSequenceWaitsForThem) {
    TradeTalkHooks hooks;
    hooks.showPendingTalks = FakeTrade::Show;
    hooks.isTalkOpen = FakeTrade::IsOpen;
    RegisterTradeTalks(hooks);
    FakeTrade::pending = 1;
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    flags.Clear();
    flags.running = 1;
    RunBetweenTurnsSequence();
    EXPECT_EQ(FakeTrade::shown, 1);
    EXPECT_EQ(flags.running, 1u);
    // While the talk is open the sequence waits.
    RunBetweenTurnsSequence();
    EXPECT_EQ(flags.running, 1u);
    FakeTrade::open = 0;
    RunBetweenTurnsSequence();
    EXPECT_EQ(flags.running, 0u);
    EXPECT_EQ(FakeTrade::shown, 1);
    // No talk asked for: the sequence ends at once.
    flags.running = 1;
    RunBetweenTurnsSequence();
    EXPECT_EQ(flags.running, 0u);
    RegisterTradeTalks(TradeTalkHooks{});
}

// The message dialog as the queue sees it: up (and so modal) from a message until closed.
class FakeDialog : public EventMessageDialog {
public:
    int IsModalWindowOpen() override { return up ? 1 : 0; }
    void ShowMessage(const EventMessage& message) override {
        shown.push_back(message.text);
        up = true;
    }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}

    bool up = false;
    std::vector<std::string> shown;
};

// What the worker threads post for the player (a first contact's greeting, say) waits in the queue:
// the sequence shows it, one message at a time, and waits while each is up.
TEST(BetweenTurns, TheMessagesTheWorkersQueuedComeOneAtATimeEachWaitedFor) {
    SetInterfaceThread();
    FakeDialog dialog;
    SetEventMessageDialog(&dialog);
    ClearEventMessages();
    for (const char* text : {"Greetings from the first empire.", "Greetings from the second."}) {
        EventMessage message;
        message.text = text;
        ASSERT_EQ(QueueEventMessage(message), 1);
    }
    BetweenTurnsFlags& flags = ShellState().betweenTurns;
    flags.Clear();
    flags.running = 1;
    RunBetweenTurnsSequence();
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Greetings from the first empire."});
    EXPECT_EQ(flags.running, 1u);
    RunBetweenTurnsSequence();
    EXPECT_EQ(dialog.shown.size(), 1u) << "the second came while the first was up";
    EXPECT_EQ(flags.running, 1u);
    dialog.up = false;
    RunBetweenTurnsSequence();
    ASSERT_EQ(dialog.shown.size(), 2u);
    EXPECT_EQ(dialog.shown[1], "Greetings from the second.");
    dialog.up = false;
    RunBetweenTurnsSequence();
    EXPECT_EQ(flags.running, 0u);
    EXPECT_EQ(dialog.shown.size(), 2u);
    SetEventMessageDialog(nullptr);
}

} // namespace
