#include "game/screens/events/event_window_links.h"

#include "engine/media/sound_system.h"
#include "game/shell/game_shell_state.h"

namespace {

EventWindowLinks g_quiet;
EventWindowLinks* g_links = &g_quiet;

} // namespace

void SetEventWindowLinks(EventWindowLinks* links) {
    g_links = links ? links : &g_quiet;
}

EventWindowLinks& QueryEventWindowLinks() {
    return *g_links;
}

void SuspendMusicForEventWindow(int suspended) {
    if (SoundSystem* sound = ShellState().sound)
        sound->SetMusicSuspended(suspended);
}
