/*
 * Keeps one shared hook table for the whole program.
 */
#include "game/shell/event_screen_hooks.h"

namespace {

EventScreenHooks g_hooks;

} // namespace

void SetEventScreenHooks(const EventScreenHooks& hooks) {
    // Replaces the whole table: entries left null clear earlier ones.
    g_hooks = hooks;
}

const EventScreenHooks& QueryEventScreenHooks() {
    return g_hooks;
}
