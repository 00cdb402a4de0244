#include "game/shell/soundtrack.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/media/sound_system.h"
#include "engine/windows/bink_window.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/game_options.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"

namespace {

bool Visible(const MWin* window) {
    return window && !window->QueryHidden();
}

MWin* InvasionScreen() {
    const EventScreenHooks& hooks = QueryEventScreenHooks();
    return hooks.invasionScreen ? hooks.invasionScreen() : nullptr;
}

MWin* SenateScreen() {
    const EventScreenHooks& hooks = QueryEventScreenHooks();
    return hooks.senateScreen ? hooks.senateScreen() : nullptr;
}

MWin* CouncilWindow() {
    const EventScreenHooks& hooks = QueryEventScreenHooks();
    return hooks.councilWindow ? hooks.councilWindow() : nullptr;
}

bool MessageHoldsMusic() {
    const EventScreenHooks& hooks = QueryEventScreenHooks();
    return hooks.messageHoldsMusic && hooks.messageHoldsMusic();
}

} // namespace

OVSoundtrack::OVSoundtrack(SoundSystem* sound) : sound_(sound) {}

void OVSoundtrack::UpdateMusic() {
    if (!sound_)
        return;
    const GameOptions& options = QueryGameOptions();
    const GameShellState& state = ShellState();
    situationMusic_ = 1;
    if (options.disableMusic) {
        sound_->StopSound(SoundSystem::kMusic);
        sound_->StopSound(SoundSystem::kEventMusic);
        sound_->FadeOutMusic(0);
        sound_->FadeOutEventMusic(0);
        sound_->SetMusicVolume(SoundSystem::VolumeToPercent(GameMusicVolume()));
        return;
    }
    const bool movieVisible = Visible(state.movieWindow);
    const OpeningMenu* menu = state.openingMenu;
    if (MessageHoldsMusic()) {
        // A message put up from the queue, or one that brought its own event music, keeps what plays.
    } else if (menu && Visible(menu) && !movieVisible) {
        // The front-end theme plays as event music; the normal music makes way for it.
        sound_->PlaySound("MainTheme", 0);
        sound_->StopSound(SoundSystem::kMusic);
    } else if (MWin* invasion = InvasionScreen(); Visible(invasion)) {
        const EventScreenHooks& hooks = QueryEventScreenHooks();
        sound_->PlaySound(hooks.invasionFighting && hooks.invasionFighting() ? "WAR" : "INVASION", 0);
    } else if (Visible(CouncilWindow())) {
        sound_->PlaySound("UnitedPlanets", 0);
    } else if (movieVisible) {
        // The movie handler paused the players; what plays stays.
    } else {
        sound_->FadeOutEventMusic(1);
        situationMusic_ = 0;
        if (sound_->resume_ == 0)
            sound_->ResumeSound(SoundSystem::kBothPlayers);
    }
    if (!options.userDefinedPlayList) {
        // The map themes have no game screen or options menu to follow yet.
        if (Visible(SenateScreen()))
            sound_->PlaySound("Election", 0);
        else
            sound_->FadeOutMusic(1);
    }
    sound_->FadeMusic();
    // The play list's track title is shown by the game screen, which follows it when it exists.
}

void OVSoundtrack::PlayExplosionSound() {
    if (!sound_)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "Explosion%d", static_cast<int>(Random() % 4 + 1));
    sound_->PlaySound(name, 0);
}

void OVSoundtrack::PlayShotSound() {
    if (!sound_)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "A%dSHOOT", static_cast<int>(Random() % 2 + 1));
    sound_->PlaySound(name, 0);
}
