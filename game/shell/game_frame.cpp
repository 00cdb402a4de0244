// One step of the game's frame loop, paced at 100 steps a second: sound, soundtrack and movie,
// the game timer for the windows that asked for it, and the drawing of what changed.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>

#include "engine/core/debug_log.h"
#include "engine/core/thread.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_link.h"
#include "engine/windows/text_overlay.h"
#include "engine/windows/tool_tip_window.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/galaxy.h"
#include "game/map/parked_colony_ships.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/ship_mover_handoff.h"
#include "game/shell/soundtrack.h"
#include "game/shell/title_model.h"
#include "game/shell/ui_layer.h"
#include "platform/clock.h"

namespace {

constexpr float kLongestFrame = 0.08f;
constexpr int32_t kFrameRateTextX = 10; // where the text overlay starts its line
constexpr uint32_t kDrawPass = 0x40;

// Draws the tree into the locked display canvas and shows it. False when the canvas would not lock.
bool DrawAndPresent(Canvas* canvas) {
    int restored = 0;
    if (canvas->Lock(&restored) != ERRORSTATUS_OK)
        return false;
    uint32_t flags = restored ? 1u : 0u;
    if (SpriteManager* sprites = QueryUISpriteManager())
        sprites->AssociateCanvas(canvas);
    flags |= kDrawPass;
    RestoreCursorBackground();
    ShellRootWindow.Draw(flags);
    DrawSpriteCursor();
    DrawFrameRate();
    canvas->Unlock();
    canvas->Flip(nullptr);
    ++ShellState().framesDrawn;
    return true;
}

} // namespace

float QueryFrameTime() {
    GameShellState& s = ShellState();
    const uint64_t now = platform::CurrentClock().QueryPerformanceCounter();
    const uint64_t delta = now - s.lastCounter;
    s.lastCounter = now;
    const float t = s.performanceFrequency
                        ? static_cast<float>(static_cast<double>(delta) / static_cast<double>(s.performanceFrequency))
                        : kLongestFrame;
    return t < kLongestFrame ? t : kLongestFrame;
}

void GameFrameStep() {
    GameShellState& s = ShellState();
    const bool active = QueryShellActive() != 0;
    if (s.sound) {
        if (!active && s.sound->QueryPlaying() > 0)
            s.sound->PauseAll();
        else if (active && s.sound->QueryPlaying() == 0)
            s.sound->ResumeAll();
    }
    if (ShellFrameCounter.QueryTickCount() <= 0) {
        GiveupThreadTime();
        return;
    }
    ShellFrameCounter.Reset();
    ShellFrameEvent.Post();
    s.frameTime = QueryFrameTime();
    ++s.framesStepped;
    UpdateTitleModel();
    if (active) {
        if (s.sound)
            s.sound->Update();
        if (s.soundtrack)
            s.soundtrack->UpdateMusic();
    }
    if (s.movieHandler)
        s.movieHandler->CheckMovieEnd(MovieHandler::kFrameCheck);
    // The map, the ships, the tool tips and the between-turns sequence run while the game screen
    // shows a game and the loader is done.
    if (IsGameScreenVisible() && !s.loaderThread && QueryGalaxy()) {
        if (s.betweenTurnsPending || s.betweenTurns.running) {
            // The event windows read the month's results.
            GalaxyLock hold(*QueryGalaxy());
            RunBetweenTurnsSequence();
        } else {
            LetShipMoverRun();
            // A message queued for the player in his turn (behind a window that blocked) comes up
            // once nothing blocks any more.
            ShowQueuedMessageInPlayerTurn();
            // A colony ship that arrived while a window blocked the map chooses its planet now.
            ResumeParkedColonyShip(*QueryGalaxy());
            MoveTurnShipsInFrame(*QueryGalaxy(), s.frameTime);
            PollToolTip();
        }
    }
    if (s.timerBroadcastList) {
        // The windows' timers animate what they show of the game.
        std::optional<GalaxyLock> game;
        if (classGalaxy* galaxy = QueryGalaxy())
            game.emplace(*galaxy);
        MWinBroadcast(s.timerBroadcastList, MakeMessage(kEventGameTimer, 0),
                      static_cast<MWinValue>(static_cast<uint32_t>(s.frameTime * 1000.0f)), 0);
    }

    // A cursor drawn from sprites is part of the picture, so it is drawn every step.
    if (!MWinQueryScreenChanged() && QuerySpriteCursorMode() != 1)
        return;
    Canvas* canvas = QueryMainCanvas();
    if (!canvas)
        return;
    // The windows paint game state: they are drawn between two steps of the workers.
    std::optional<GalaxyLock> game;
    if (classGalaxy* galaxy = QueryGalaxy())
        game.emplace(*galaxy);
    // While the loader adds to the sprite directories the picture of the last step stays.
    std::unique_lock<std::mutex> hold(s.uiRegistryLock, std::try_to_lock);
    if (!hold.owns_lock())
        return;
    MWinSetScreenChanged(0);
    // Without a game screen showing the map the whole tree is drawn on every change.
    s.drawSkipCounter = 0;
    DrawAndPresent(canvas);
}

void RedrawScreenNow() {
    Canvas* canvas = QueryMainCanvas();
    if (!canvas)
        return;
    if (canvas->QueryLocked()) {
        DebugTrace("Main canvas is locked.\n");
        return;
    }
    std::optional<GalaxyLock> game;
    if (classGalaxy* galaxy = QueryGalaxy())
        game.emplace(*galaxy);
    std::lock_guard<std::mutex> hold(ShellState().uiRegistryLock);
    DrawAndPresent(canvas);
}

// The frame rate in the display's top-left corner: a white box with the frames per second of the
// last two seconds or more.
void DrawFrameRate() {
    GameShellState& s = ShellState();
    if (!s.frameRateDisplay)
        return;
    if (Canvas* corner = s.frameRateCanvas.get(); corner && corner->Lock(nullptr) == ERRORSTATUS_OK) {
        // The box grows to the figure ("100.0" runs past the first 30 columns), at most the corner.
        int32_t right = 30;
        if (s.frameRateOverlay) {
            FTText* text = s.frameRateOverlay->QueryFTText();
            text->EnsureColourAndFont();
            text->SetPosition(0);
            right = std::clamp<int32_t>(kFrameRateTextX + text->QueryLineWidth(static_cast<size_t>(-1)) + 3, 30,
                                        corner->QueryWidth() - 1);
        }
        corner->SetPaletteColor(0);
        corner->SetRGBColor(0xFFFFFF);
        corner->FillRect(0, 0, right, 12);
        corner->DrawRect(0, 0, right, 12);
        if (s.frameRateOverlay)
            s.frameRateOverlay->Draw(corner);
        corner->Unlock();
    }
    ++s.frameCount;
    if (s.lastCounter != 0 && s.lastCounter - s.lastRateTime > s.frameRateInterval && s.performanceFrequency) {
        const double seconds =
            static_cast<double>(s.lastCounter - s.lastRateTime) / static_cast<double>(s.performanceFrequency);
        s.lastRateTime = s.lastCounter;
        char rate[32];
        std::snprintf(rate, sizeof rate, "%3.1f", static_cast<double>(s.frameCount) / seconds);
        if (s.frameRateOverlay)
            s.frameRateOverlay->SetText(rate);
        s.frameCount = 0;
    }
}

int ToggleFrameRateDisplay() {
    ShellState().frameRateDisplay = !ShellState().frameRateDisplay;
    return ShellState().frameRateDisplay ? 1 : 0;
}
