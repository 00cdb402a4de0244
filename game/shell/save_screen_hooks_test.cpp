#include "game/shell/save_screen_hooks.h"

#include <gtest/gtest.h>

#include "game/ai/turn_sequence.h"

namespace {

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

} // namespace
