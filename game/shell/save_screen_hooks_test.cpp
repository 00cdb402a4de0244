/*
 * Checks that registering the autosave leaves the other turn hooks in place, and that a report is
 * shown at once or held for the turn, depending on its queue. Both tests change state shared by
 * the process: the first puts the hooks back itself, the second relies on its dialog's destructor.
 */
#include "game/shell/save_screen_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"

namespace {

// Global so that the refresh lambda can count without capturing anything.
int g_refreshed = 0;

TEST(SaveScreenHooks, TheAutosaveJoinsTheTurnsScreenHooksAndKeepsTheOthers) {
    const TurnScreenHooks before = QueryTurnSequence().QueryScreenHooks();
    TurnScreenHooks screen;
    screen.refresh = [] { ++g_refreshed; };
    QueryTurnSequence().SetScreenHooks(screen);
    RegisterAutoSaveHook();
    const TurnScreenHooks& hooks = QueryTurnSequence().QueryScreenHooks();
    EXPECT_EQ(hooks.autosave, &AutoSaveForTurn);
    ASSERT_NE(hooks.refresh, nullptr);
    hooks.refresh();
    EXPECT_EQ(g_refreshed, 1);
    QueryTurnSequence().SetScreenHooks(before);
}

// Takes the messages the reports post.
class NotingDialog : public EventMessageDialog {
public:
    NotingDialog() {
        SetInterfaceThread();
        // Messages left by earlier tests are drained before the dialog is installed, so that shown
        // holds only what this test posts.
        QueryEventMessages().Drain();
        SetEventMessageDialog(this);
    }
    ~NotingDialog() override {
        SetEventMessageDialog(nullptr);
        QueryEventMessages().Drain();
    }
    int IsModalWindowOpen() override { return 0; }
    void ShowMessage(const EventMessage& message) override { shown.push_back(message.text); }
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}

    std::vector<std::string> shown;
};

TEST(SaveScreenHooks, AQuickSaveWithoutAGameIsToldAtOnceAndAFailedAutosaveWaitsForTheTurn) {
    NotingDialog dialog;
    QuickSave();
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_FALSE(dialog.shown[0].empty());
    // Posted in queue 1, so shown stays at one message while the second is counted as waiting.
    AutoSaveForTurn();
    EXPECT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(QueryEventMessages().QueryCount(), 1u);
}

} // namespace
