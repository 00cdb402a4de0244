#include "game/map/battle_random.h"

#include <cstdarg>
#include <cstdio>

namespace {

RandomDraw g_draw;
BattleWatcher g_watcher;

} // namespace

void SetBattleDraw(RandomDraw draw) {
    g_draw = std::move(draw);
}

int32_t DrawForBattle() {
    // A scripted source may give anything; a remainder of a negative draw would be negative.
    return (g_draw ? g_draw() : Random()) & kRandomMax;
}

void SetBattleWatcher(BattleWatcher watcher) {
    g_watcher = std::move(watcher);
}

int IsBattleWatched() {
    return g_watcher ? 1 : 0;
}

void TellBattle(const char* format, ...) {
    if (!g_watcher)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    g_watcher(line);
}
