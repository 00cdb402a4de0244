/*
 * Keeps one shared copy of the hooks; before registration all its pointers are null.
 */
#include "game/shell/setup_screen_hooks.h"

namespace {

SetupScreenHooks& Hooks() {
    static SetupScreenHooks hooks;
    return hooks;
}

} // namespace

void RegisterSetupScreens(const SetupScreenHooks& hooks) {
    Hooks() = hooks;
}

const SetupScreenHooks& QuerySetupScreens() {
    return Hooks();
}
