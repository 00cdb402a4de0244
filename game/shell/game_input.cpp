// The root window's message callback: every event goes first to the window the player sees in front
// (the top of the stack of windows in front, front_windows.h), and to nothing under it; only with no
// window in front does the game screen see it, and what it leaves is the game's own keys. The worker
// threads' messages act whatever stands in front.
#include <cctype>

#include "engine/core/debug_log.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/key_map.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/month_refresh.h"
#include "game/shell/movie_handler.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

constexpr uint16_t kWorkerMonth = 0x0400, kWorkerDone = 0x0401, kMovieEnded = 0x0402;
constexpr uint32_t kKeypadPlus = 107, kKeypadMinus = 109;
constexpr int32_t kVolumeStep = 50;

bool Visible(const MWin* window) {
    return window && !window->QueryHidden();
}

uint32_t Offer(MWin* screen, uint32_t message, MWinValue value, uint32_t value2) {
    return screen->QueryMessageCallback() ? screen->QueryMessageCallback()(screen, message, value, value2) : 0;
}

bool IsVolumeKey(uint32_t key) {
    return key == kKeypadPlus || key == kKeypadMinus;
}

void ShowOptionsMenu() {
    // Only a game has options to show, and only over the game, not over the opening menu.
    if (HasGalaxyMap() && !Visible(ShellState().openingMenu))
        OpenOptionsMenu();
}

} // namespace

uint32_t GameInputCallback(void*, uint32_t message, MWinValue value, uint32_t value2) {
    GameShellState& s = ShellState();
    const uint16_t code = MessageCode(message);
    uint32_t result = 0;
    if (Visible(s.movieWindow)) {
        // While a movie plays no screen sees the input. The movie window holds the focus, so its
        // keys go to it: any key skips the movie.
        if (code == kEventKeyPress || code == kEventKeyDown)
            s.movieWindow->SendMessage(message, value, value2);
        result = (code == kEventLeftClick || code == kEventKeyPress || code == kEventKeyDown) ? 1 : 0;
    } else if (MWin* front = FrontWindows::QueryTop()) {
        // A window stands in front: it alone is offered the keys. A raw key down it leaves goes back
        // to the shell unconsumed, so that the window also gets the key press; what it leaves of the
        // key presses goes to the hot keys that do not act on the game screen (music, quick start,
        // quick save). Key ups still reach the key maps, which only let go of held keys.
        result = Offer(front, message, value, value2);
        if (result == 1)
            return 1;
        const uint32_t key = static_cast<uint32_t>(value) & 0xFFFF;
        if (code == kEventKeyPress) {
            if (key < kKeyF1 || key > kKeyF1 + 8)
                GameHotkeys(static_cast<uint16_t>(key));
            return 1;
        }
        if (code == kEventKeyDown) {
            if (!s.screensCreated)
                return 1; // as with no window in front: the game takes every key down until then
            if (s.sound && IsVolumeKey(key)) {
                GameMusicVolume() += key == kKeypadPlus ? kVolumeStep : -kVolumeStep;
                return 1;
            }
            return 0;
        }
    } else if (MWin* screen = QueryVisibleGameScreen()) {
        result = Offer(screen, message, value, value2);
    }
    if (result == 1)
        return 1;
    const uint32_t key = static_cast<uint32_t>(value) & 0xFFFF;
    const uint32_t modifiers = (static_cast<uint32_t>(value) >> 16) & 0xFFFF;
    switch (code) {
    case kWorkerMonth:
        if (classGalaxy* galaxy = QueryGalaxy()) {
            GalaxyLock hold(*galaxy);
            galaxy->AdvanceMonth();
            RefreshScreensForMonth();
            PrepareBetweenTurnsSequence();
        } else {
            PrepareBetweenTurnsSequence();
        }
        return 1;
    case kWorkerDone:
        // While the month's windows are still to come the sequence shows the button at its end.
        if (QueryTurnSequence().QueryShipUpdateMode() == ShipUpdateMode::Manual && !s.betweenTurns.running &&
            QueryGameScreenHooks().showTurnButton)
            QueryGameScreenHooks().showTurnButton(1);
        s.betweenTurnsPending = true;
        return result;
    case kMovieEnded:
        if (s.movieHandler)
            s.movieHandler->CheckMovieEnd(MovieHandler::kEndMessage);
        return 1;
    case kEventLeftClick:
        return 1;
    case kEventKeyPress:
        if (key == kKeyEscape)
            ShowOptionsMenu();
        else
            GameHotkeys(static_cast<uint16_t>(key));
        return 1;
    case kEventKeyDown:
        if (!s.screensCreated)
            return 1;
        if (IsVolumeKey(key)) {
            if (s.sound)
                GameMusicVolume() += key == kKeypadPlus ? kVolumeStep : -kVolumeStep;
            return 1;
        }
        if (key == kKeyEscape) {
            ShowOptionsMenu();
            return 1;
        }
        return KeyMapDispatch(QueryKeyMapList(), key, modifiers, 1, 1) == 0 ? 1 : 0;
    case kEventKeyUp:
        return KeyMapDispatch(QueryKeyMapList(), key, modifiers, 1, 0) == 0 ? 1 : 0;
    default:
        return result;
    }
}

int GameHotkeys(uint16_t key) {
    SoundSystem* sound = ShellState().sound;
    const uint16_t upper = key < 256 ? static_cast<uint16_t>(std::toupper(key)) : key;
    switch (upper) {
    case '+':
        if (sound)
            sound->MusicVolumeUp();
        return 0;
    case '-':
        if (sound)
            sound->MusicVolumeDown();
        return 0;
    case ',':
        if (sound) {
            sound->PlayPreviousTrack();
            sound->PlayPreviousTrack();
        }
        return 0;
    case '.':
        if (sound)
            sound->PlayNextTrack();
        return 0;
    case kKeyF1:
    case kKeyF1 + 1:
    case kKeyF1 + 2:
    case kKeyF1 + 3:
    case kKeyF1 + 4:
    case kKeyF1 + 5:
    case kKeyF1 + 6:
    case kKeyF1 + 7:
    case kKeyF1 + 8:
        // The screen keys act on the game screen (F9 even while it is hidden).
        if (QueryGameScreenHooks().hotkey)
            QueryGameScreenHooks().hotkey(upper);
        else
            LogUnavailableOnce("The game screen");
        return 0;
    case kKeyCtrlOffset + 'N' - '@':
        EnsureGameScreens();
        LogUnavailableOnce("Starting a quick game");
        return 0;
    case kKeyCtrlOffset + 'Q' - '@':
        QuickSave();
        return 1;
    default:
        // The map and screen keys (F1 to F8, Ctrl+F, Ctrl+R) act on the game screen only.
        return 0;
    }
}

MWin* FindWindowAt(MWin* window, int16_t x, int16_t y) {
    MWin* match = nullptr;
    for (MWin* list = window; list;) {
        // A child's hot spot lies in its parent's coordinates, edges included.
        int16_t lx = 0, ly = 0;
        list->QueryLocalPosition(x, y, &lx, &ly);
        MWin* found = nullptr;
        for (MWin* child = list->QueryFirstChild(); child; child = child->QueryNextSibling()) {
            const _HotSpot* spot = child->QueryHotSpot();
            if (spot && !child->QueryHidden() && spot->Contains(lx, ly))
                found = child;
        }
        if (!found)
            break;
        match = found;
        list = found;
    }
    return match;
}

MWin* FindRootWindowAt(int16_t x, int16_t y) {
    return FindWindowAt(&ShellRootWindow, x, y);
}
