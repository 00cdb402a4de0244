#include "game/shell/between_turns_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/yearly_status.h"
#include "game/map/galaxy_map.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "tests/support/scoped_log.h"

namespace {

// Every window of the turn as the sequence sees it: up from its showing until the player closes
// it. What was shown, in order, and the turn button's returns are recorded.
struct Windows {
    static inline std::vector<std::string> shown;
    static inline std::string up;
    static inline int turnButton = 0, turnButtonReturns = 0;
    static inline int randomQueued = 0, researchQueued = 0, newsItems = 0;

    static void Show(const std::string& name) {
        shown.push_back(name);
        up = name;
    }
    static int RandomEvent() {
        if (randomQueued == 0)
            return 0;
        --randomQueued;
        Show("random event");
        return 1;
    }
    static int ResearchNews() {
        if (researchQueued == 0)
            return 0;
        researchQueued = 0;
        Show("research news");
        return 1;
    }
    static int IsResearchScreen() { return up == "research screen" ? 1 : 0; }
    static void OpenResearchScreen() { Show("research screen"); }
    static int News() {
        if (newsItems == 0)
            return 0;
        Show("news");
        return 1;
    }
    static void Election() { Show("election"); }
    static void Yearly(const YearlyStatusReport&) { Show("yearly report"); }
    static void ShowTurnButton(int shown) {
        turnButtonReturns += shown && !turnButton ? 1 : 0;
        turnButton = shown;
    }
    static int IsTurnButtonShown() { return turnButton; }
};

// The message dialog: a queued message comes up in it, and any window that is up blocks.
class Dialog : public EventMessageDialog {
public:
    int IsModalWindowOpen() override { return Windows::up.empty() ? 0 : 1; }
    void ShowMessage(const EventMessage& message) override { Windows::Show("message: " + message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}
};

class Sequence : public testing::Test {
protected:
    Sequence() {
        InstallGalaxyMap();
        ResetGameShellState();
        Windows::shown.clear();
        Windows::up.clear();
        Windows::turnButton = Windows::turnButtonReturns = 0;
        Windows::randomQueued = Windows::researchQueued = Windows::newsItems = 0;
        EXPECT_EQ(GalaxyInitialize(), 0);
        player_ = QueryGalaxy()->CreateCivilization("Terran", 0, 0, "");
        SetInterfaceThread();
        SetEventMessageDialog(&dialog_);
        ClearEventMessages();
        BetweenTurnsWindows windows;
        windows.showNextRandomEvent = Windows::RandomEvent;
        windows.showResearchNews = Windows::ResearchNews;
        windows.isResearchScreenShown = Windows::IsResearchScreen;
        windows.openResearchScreen = Windows::OpenResearchScreen;
        windows.showNews = Windows::News;
        SetBetweenTurnsWindows(windows);
        SetElectionWindow(Windows::Election);
        SetYearlyStatusWindow(Windows::Yearly);
        GameScreenHooks screen;
        screen.showTurnButton = Windows::ShowTurnButton;
        screen.isTurnButtonShown = Windows::IsTurnButtonShown;
        RegisterGameScreen(screen);
    }
    ~Sequence() override {
        RegisterGameScreen(GameScreenHooks{});
        SetYearlyStatusWindow(nullptr);
        SetElectionWindow(nullptr);
        SetBetweenTurnsWindows(BetweenTurnsWindows{});
        SetEventMessageDialog(nullptr);
        ClearEventMessages();
        GalaxyUninitialize();
        classGalaxy::SetMapLinks(nullptr);
        ResetGameShellState();
    }

    static void QueueMessage(const char* text) {
        EventMessage message;
        message.text = text;
        ASSERT_EQ(QueueEventMessage(message), 1);
    }
    // A month that brings every window: two queued messages, a random event, the election, the
    // yearly report, the research news and the news.
    void MonthWithEverything() {
        QueueMessage("first");
        QueueMessage("second");
        Windows::randomQueued = 1;
        Windows::researchQueued = 1;
        Windows::newsItems = 1;
        ASSERT_EQ(QueryGalaxy()->SetDate(kFirstYear + 1, 7), 0); // the eighteenth month
        player_->SetNextElection(QueryGalaxy()->QueryElapsedMonths());
        player_->AddEventLogEntry(1, 0, 0, nullptr);
        PrepareBetweenTurnsSequence();
    }
    // Frames of the sequence; the window up is closed after `framesUp` of them.
    void Play(int framesUp, int most = 200) {
        int upFor = 0;
        for (int frame = 0; frame < most && ShellState().betweenTurns.running; ++frame) {
            RunBetweenTurnsSequence();
            if (!Windows::up.empty() && ++upFor >= framesUp) {
                Windows::up.clear();
                upFor = 0;
            }
            EXPECT_TRUE(Windows::turnButton == 0 || !ShellState().betweenTurns.running)
                << "the turn button came back while the sequence ran";
        }
    }

    testing_support::ScopedLog log_;
    Dialog dialog_;
    classCivilization* player_ = nullptr;
};

const std::vector<std::string> kEveryWindow = {
    "message: first", "message: second", "random event",    "election",
    "yearly report",  "research news",   "research screen", "news",
};

// However long each window stays up, and whether it closes at once or many frames later, each
// comes once, in its order, and the turn button only after the last.
TEST_F(Sequence, EveryWindowOfTheMonthComesOnceInOrderEachAfterTheOneBeforeClosed) {
    for (int framesUp : {1, 2, 7}) {
        SCOPED_TRACE(framesUp);
        Windows::shown.clear();
        // Shown as the player's turn began, before the month's windows.
        Windows::turnButton = 1;
        Windows::turnButtonReturns = 0;
        ResetYearlyStatusMemory();
        MonthWithEverything();
        Play(framesUp);
        EXPECT_EQ(Windows::shown, kEveryWindow);
        EXPECT_EQ(ShellState().betweenTurns.running, 0u);
        EXPECT_EQ(Windows::turnButtonReturns, 1);
    }
}

// The fault of old: while the last queued message was still up the sequence went on and dropped
// the rest of the month.
TEST_F(Sequence, TheLastQueuedMessageStillUpHoldsTheRestOfTheMonth) {
    MonthWithEverything();
    RunBetweenTurnsSequence();
    RunBetweenTurnsSequence();
    Windows::up.clear();
    RunBetweenTurnsSequence();
    ASSERT_EQ(Windows::shown.back(), "message: second");
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
    for (int frame = 0; frame < 10; ++frame)
        RunBetweenTurnsSequence();
    EXPECT_EQ(Windows::shown.size(), 2u) << "nothing else while the message is up";
    EXPECT_EQ(ShellState().betweenTurns.running, 1u);
    Play(1);
    EXPECT_EQ(Windows::shown, kEveryWindow);
}

// A message the workers queue while the sequence runs (behind the election, say) comes next.
TEST_F(Sequence, AMessageQueuedWhileAWindowIsUpComesWhenItCloses) {
    MonthWithEverything();
    while (Windows::shown.empty() || Windows::shown.back() != "election") {
        RunBetweenTurnsSequence();
        Windows::up.clear();
        RunBetweenTurnsSequence();
    }
    QueueMessage("late");
    Windows::up.clear();
    RunBetweenTurnsSequence();
    EXPECT_EQ(Windows::shown.back(), "message: late");
}

// The research screen holds the sequence until the player leaves it; the news comes after.
TEST_F(Sequence, TheNewsWaitsForThePlayerToLeaveTheResearchScreen) {
    Windows::researchQueued = 1;
    Windows::newsItems = 1;
    player_->AddEventLogEntry(1, 0, 0, nullptr);
    PrepareBetweenTurnsSequence();
    RunBetweenTurnsSequence();
    Windows::up.clear();
    RunBetweenTurnsSequence();
    ASSERT_EQ(Windows::shown.back(), "research screen");
    // A window over it (the government question) and the screen itself: the news waits.
    for (int frame = 0; frame < 5; ++frame)
        RunBetweenTurnsSequence();
    EXPECT_EQ(Windows::shown.back(), "research screen");
    Windows::up.clear();
    RunBetweenTurnsSequence();
    EXPECT_EQ(Windows::shown.back(), "news");
}

// Without news entries, with the option off, or with nothing at all, the sequence ends at once.
TEST_F(Sequence, TheNewsIsDueOnlyWithTheOptionOnAndEntriesOfTheMonth) {
    const struct {
        int gnn;
        bool entry;
        uint32_t due;
    } cases[] = {{1, true, 1}, {0, true, 0}, {1, false, 0}};
    for (const auto& c : cases) {
        ResetGameShellState();
        player_->AgeEventLog();
        QueryGameOptions().gnn = c.gnn;
        if (c.entry)
            player_->AddEventLogEntry(1, 0, 0, nullptr);
        PrepareBetweenTurnsSequence();
        EXPECT_EQ(ShellState().betweenTurns.newsPending, c.due) << c.gnn << c.entry;
    }
    QueryGameOptions().gnn = 1;
    ResetGameShellState();
    player_->AgeEventLog();
    PrepareBetweenTurnsSequence();
    Play(1);
    EXPECT_TRUE(Windows::shown.empty());
    EXPECT_EQ(Windows::turnButtonReturns, 1);
}

// Each month's news comes in its own month: the next month's is not lost behind the last.
TEST_F(Sequence, TheNextMonthsNewsComesAfterThisMonths) {
    QueryGameOptions().gnn = 1;
    Windows::newsItems = 1;
    for (int month = 0; month < 2; ++month) {
        player_->AgeEventLog();
        player_->AddEventLogEntry(1, 0, 0, nullptr);
        PrepareBetweenTurnsSequence();
        Play(3);
        EXPECT_EQ(ShellState().betweenTurns.running, 0u) << month;
    }
    EXPECT_EQ(Windows::shown, (std::vector<std::string>{"news", "news"}));
    EXPECT_EQ(Windows::turnButtonReturns, 2);
}

// In the player's own turn a message that waited behind a blocking window comes up when it closes.
TEST_F(Sequence, InThePlayersTurnAQueuedMessageComesUpOnceNothingBlocks) {
    Windows::up = "senate";
    QueueMessage("during the turn");
    EXPECT_EQ(ShowQueuedMessageInPlayerTurn(), 0);
    Windows::up.clear();
    EXPECT_EQ(ShowQueuedMessageInPlayerTurn(), 1);
    EXPECT_EQ(Windows::shown.back(), "message: during the turn");
    Windows::up.clear();
    EXPECT_EQ(ShowQueuedMessageInPlayerTurn(), 0);
}

} // namespace
