#include "game/shell/game_screen_hooks.h"

#include "engine/windows/mwin.h"
#include "game/shell/ui_layer.h"

namespace {

GameScreenHooks& Hooks() {
    static GameScreenHooks hooks;
    return hooks;
}

} // namespace

void RegisterGameScreen(const GameScreenHooks& hooks) {
    Hooks() = hooks;
}

const GameScreenHooks& QueryGameScreenHooks() {
    return Hooks();
}

MWin* QueryVisibleGameScreen() {
    MWin* screen = Hooks().screen ? Hooks().screen() : nullptr;
    return screen && !screen->QueryHidden() ? screen : nullptr;
}

GameScreenOpeners& QueryGameScreenOpeners() {
    static GameScreenOpeners openers;
    return openers;
}

void OpenFromGameScreen(void (*opener)(), const char* name) {
    if (opener)
        opener();
    else
        LogUnavailableOnce(name);
}
