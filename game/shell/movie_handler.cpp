/*
 * Plays numbered movies in a single window and runs what follows each one. PlayMovie notes the
 * number, pauses the sound and opens the file; CheckMovieEnd leaves a playing movie alone, and
 * otherwise closes the window, resumes the sound and passes the number to AfterMovie. A hidden
 * window means that no movie is running, so a late check does nothing. The window and the sound
 * system are borrowed, and either may be null.
 */
#include "game/shell/movie_handler.h"

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/windows/bink_window.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

struct MovieEntry {
    uint32_t number;
    const char* file;
};

// A number added here also needs a case in AfterMovie, or nothing follows its movie. Numbers 3 and
// 50 share one file.
constexpr MovieEntry kMovies[] = {
    {1, "movies//Intro.bik"},
    {2, "movies//Colony_Leaving.bik"},
    {3, "movies//You_Lose_End.bik"},
    {6, "movies//PX_Intro.bik"},
    {7, "setup//Credits.bik"},
    {20, "movies//Conquest_Win_End.bik"},
    {21, "movies//Research_Win_End.bik"},
    {22, "movies//Trade_Win_End.bik"},
    {23, "movies//Alliance_Win_End.bik"},
    {50, "movies//You_Lose_End.bik"},
};

constexpr uint32_t kFrameRate = 30;

} // namespace

// The window starts hidden, so CheckMovieEnd returns at once until PlayMovie shows it.
MovieHandler::MovieHandler(BinkWindow* window, SoundSystem* sound) : window_(window), sound_(sound) {
    if (window_)
        window_->Hide(0);
}

const char* MovieHandler::QueryMovieFile(uint32_t number) {
    for (const MovieEntry& entry : kMovies)
        if (entry.number == number)
            return entry.file;
    return nullptr;
}

void MovieHandler::PlayMovie(uint32_t number) {
    const char* file = QueryMovieFile(number);
    // An unknown number leaves the sound, the window and the current number untouched.
    if (!file) {
        DebugMessageF("No movie number %lu.", static_cast<unsigned long>(number));
        return;
    }
    number_ = number;
    if (sound_) {
        sound_->PauseSound(SoundSystem::kBothPlayers);
        if (number == 2)
            sound_->StopSound(SoundSystem::kEventMusic);
    }
    if (!window_)
        return;
    if (number == 1) {
        window_->Show();
        window_->Close();
    }
    window_->Show();
    // A movie that cannot be opened leaves the window without a movie: the next check ends it, so
    // the game goes on as after the movie.
    window_->Open(file, kFrameRate, 0, 1);
}

void MovieHandler::CheckMovieEnd(uint32_t reason) {
    if (!window_ || window_->QueryHidden())
        return;
    // These two reasons end a movie that is still open; with kFrameCheck it must have closed by
    // itself or never opened.
    const bool skipped = reason == 2 || reason == kEndMessage;
    if (window_->IsOpen() && !skipped)
        return;
    window_->Close();
    if (sound_)
        sound_->SetMusicSuspended(0);
    // Copied and cleared before AfterMovie runs, so a follow-up that starts another movie keeps
    // the number it sets.
    const uint32_t number = number_;
    window_->CloseAndRestore();
    number_ = 0;
    if (sound_)
        sound_->ResumeSound(SoundSystem::kBothPlayers);
    AfterMovie(number);
}

void MovieHandler::AfterMovie(uint32_t number) {
    switch (number) {
    case 1:
    case 6:
    case 7:
        if (OpeningMenu* menu = ShellState().openingMenu)
            menu->Show();
        break;
    case 2:
        if (sound_)
            sound_->CancelSound(SoundSystem::kEventMusic);
        if (QuerySetupScreens().startNewGame)
            QuerySetupScreens().startNewGame();
        else
            LogUnavailableOnce("Starting a new galaxy");
        break;
    case 3:
    case 20:
    case 21:
    case 22:
    case 23:
    case 50:
        if (QueryEventScreenHooks().showEndGameScreen)
            QueryEventScreenHooks().showEndGameScreen();
        else
            LogUnavailableOnce("The end-of-game screen");
        break;
    default:
        break;
    }
}
