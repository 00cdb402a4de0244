#pragma once
// The shell layer's module state: what the game's start-up makes once, the flags of the start and
// of the loader, and the timers of the frame loop. Everything here belongs to the user-interface
// thread except the loader's progress counters and its event, which the loader thread sets.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/core/event_sem.h"
#include "engine/core/thread.h"
#include "engine/core/tick_counter.h"

class BinkWindow;
class Canvas;
class Font;
class MovieHandler;
class MWinLink;
class OpeningMenu;
class SubmitScreen;
class OVSoundtrack;
class SoundSystem;
class TextOverlay;

// The marks of the between-turns sequence: what is still to be shown before the player moves on.
struct BetweenTurnsFlags {
    uint32_t newResearch = 0;
    uint32_t researchChoicePending = 0;
    uint32_t newsPending = 0;
    uint32_t electionDue = 0;
    uint32_t yearlyStatusDue = 0;
    uint32_t tradeTalkPending = 0;
    uint32_t councilMeetingPending = 0;
    // The sequence has offered the due council meeting (the sequence goes on past it when run again).
    uint32_t councilOffered = 0;
    uint32_t planetScreenPending = 0;
    // The research screen was put up for the research choice (the sequence waits until it closes).
    uint32_t researchScreenOpened = 0;
    uint32_t running = 0;

    void Clear() { *this = BetweenTurnsFlags{}; }
};

struct GameShellState {
    bool firstPassDone = false;
    bool screensCreated = false;
    bool loaderJoined = false;
    std::unique_ptr<Thread> loaderThread;
    std::unique_ptr<EventSem> loaderEvent;
    std::atomic<uint32_t> loadProgress{0};
    std::atomic<uint32_t> loadProgressTotal{0};

    uint64_t performanceFrequency = 0;
    uint64_t lastCounter = 0;
    uint64_t frameRateInterval = 0;
    TickCounter gameStepTimer;

    // Guards the queue of event messages that worker threads post for the player.
    std::unique_ptr<std::mutex> eventQueueLock;
    // Held by the loader while it adds to the UI layer's registries, and by the frame's draw, so the
    // two never touch the sprite and palette directories at once.
    std::mutex uiRegistryLock;

    SoundSystem* sound = nullptr;
    BinkWindow* movieWindow = nullptr;
    MovieHandler* movieHandler = nullptr;
    OVSoundtrack* soundtrack = nullptr;
    OpeningMenu* openingMenu = nullptr;
    SubmitScreen* submitScreen = nullptr;

    // Windows that get the game timer every frame.
    MWinLink* timerBroadcastList = nullptr;

    // The frame loop.
    float frameTime = 0.0f;
    uint32_t mapAnimationCounter = 0;
    uint32_t drawSkipCounter = 0;
    // Set by a worker's end-of-turn report; the sequence's own marks are below.
    bool betweenTurnsPending = false;
    BetweenTurnsFlags betweenTurns;
    bool frameRateDisplay = false;
    // The frame-rate figure and the corner of the display canvas it is drawn on.
    std::unique_ptr<TextOverlay> frameRateOverlay;
    std::unique_ptr<Canvas> frameRateCanvas;
    uint32_t frameCount = 0;
    uint64_t lastRateTime = 0;
    // Frames stepped and frames drawn since the start, for tests and measurements.
    uint32_t framesStepped = 0;
    uint32_t framesDrawn = 0;
};

GameShellState& ShellState();
// Forgets all of it (for tests that start the game more than once in one process).
void ResetGameShellState();
