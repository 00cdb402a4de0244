#pragma once
// The sequence of a turn: the human player's part (his ships moved by hand or on auto pilot while
// the worker threads compute the next month), the computer players' ship moves, their military
// step, the random events and the return to the player. Two state variables of the galaxy drive
// it, the turn mode and the ship-update mode; switching either runs the new mode's entry actions.
//
// It stands above the map and the computer players, so it lives here and not with the galaxy:
// the galaxy keeps the two words, this class moves them. The game screen and the frame step call
// it with the galaxy lock held (the frame step with a try-lock); it never waits: the end of a
// turn that finds the workers still busy leaves a state that the next frames poll.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

class OVTileMap;
class classGalaxy;
class classStarship;

enum class TurnMode : int32_t {
    ModePlayer = 0,
    ModePlayerDone = 1,
    ModeAI = 2,
    ModeAIDone = 3,
};

enum class ShipUpdateMode : int32_t {
    Manual = 0,
    AutoPilot = 1,
    Done = 2,
    Wait = 3,
    AIShips = 4,
};

// What a turn asks of the game screen. Unset entries do nothing (or answer 0), which is the
// headless game.
struct TurnScreenHooks {
    void (*showTurnButton)(int shown) = nullptr;
    void (*showSkipButton)(int shown) = nullptr;
    // 1 while a window that holds the game up is open.
    int (*isBlockingWindowOpen)() = nullptr;
    // 1 while the extended ship data window is shown.
    int (*isShipDataWindowShown)() = nullptr;
    // The selection changed (null: nothing selected); the screen centres the ship in view.
    void (*shipSelected)(classStarship* ship) = nullptr;
    // The mover takes up a ship whose move shows on the map: the screen selects it and brings it
    // into view when the player's options watch such ships. Unset: the ship is selected.
    void (*watchMovingShip)(classStarship* ship) = nullptr;
    // The selected ship made a step of its move: the map follows it.
    void (*followSelectedShip)() = nullptr;
    // The game screen, its treasury text and the star windows are redrawn.
    void (*refresh)() = nullptr;
    // The player's turn begins: the screen chooses what is selected and shown (unset: the first
    // own ship that awaits orders is selected).
    void (*beginPlayerTurn)() = nullptr;
    // The player's ships are done moving: 1 when the screen ended the turn by itself (unset: the
    // sequence's own check).
    int (*checkAutoTurnEnd)() = nullptr;
    void (*autosave)() = nullptr;
    // The game is over: its outcome and the ending movie to play (-1: the end-of-game screen).
    void (*gameEnded)(int32_t outcome, int32_t movie) = nullptr;
};

struct TurnOptions {
    // The turn ends by itself once the player's ordered ships have moved and none can move.
    int autoTurn = 1;
    // Ships that still have moves when the player ends the turn lose them instead of stopping it.
    int loseRemainingMoves = 1;
};

class TurnSequence {
public:
    // A turn waits this long for the worker threads before it says so in the log (and waits on).
    static constexpr uint32_t kWorkerWaitWarningMs = 30000;
    // Ships the mover takes up in one call before it lets the frame be drawn.
    static constexpr int32_t kMaxShipSwitches = 20;
    // The highest owner index a ship may have.
    static constexpr int32_t kLastOwner = 35;

    // Null galaxy or map: the program's galaxy and its game map, looked up on each use.
    explicit TurnSequence(classGalaxy* galaxy = nullptr, OVTileMap* map = nullptr);

    void SetScreenHooks(const TurnScreenHooks& hooks) { hooks_ = hooks; }
    const TurnScreenHooks& QueryScreenHooks() const { return hooks_; }
    void SetOptions(const TurnOptions& options) { options_ = options; }
    const TurnOptions& QueryOptions() const { return options_; }

    // The turn button's press (and the auto-turn check's).
    void RequestNextTurn();
    void SetTurnMode(TurnMode mode);
    // Takes up the galaxy's turn where it stands: a new game, or a loaded one whose turn still
    // waits for its month, enters the player's turn; a loaded game whose month was computed before
    // its save goes on in its saved modes. With `waitForPlayer` a loaded game saved as its
    // player's turn began (the autosave) is shown as it was saved instead, the workers asleep: the
    // month it owes is computed when the player ends that turn, and nothing is written before.
    // No turn request of an earlier game is kept either way.
    void ResumeTurn(bool waitForPlayer = false);
    // A value outside the modes becomes Manual, logged, without Manual's entry actions.
    void SetShipUpdateMode(int32_t mode);
    void SetShipUpdateMode(ShipUpdateMode mode) { SetShipUpdateMode(static_cast<int32_t>(mode)); }
    TurnMode QueryTurnMode() const;
    ShipUpdateMode QueryShipUpdateMode() const;
    void StartTurnEnding();
    // The end of the computer players' part: their military step, then, once both workers have
    // reported, the random events and the alliance wars, and the player's next turn.
    void EndTurn();
    // 1 while the turn has ended and waits for the worker threads.
    int IsWaitingForWorkers() const { return waitingForWorkers_; }
    // One step of the ship mover (the frame step's, or the mover thread's with 0.08 seconds).
    void MoveShipsOneByOne(float frameSeconds);
    // The step as the ship-mover thread takes it: what it asks of the screens is posted.
    void MoveShipsOnShipMoverThread(float frameSeconds);

    // The computer ships that come for civilization `civ` this turn, queued to move first.
    void QueueApproachingComputerShips(int32_t civ);
    // Computer ships in orbit leave it for their destinations (or drop an order to stay).
    void ReleaseComputerShipsFromOrbit();
    // The next ship the mover works on in the current ship-update mode, or null.
    classStarship* PickNextShipToMove();
    // 1 for a ship the mover may take up: an owner 0..35 and hit points above 0. Any other is
    // logged as corrupt.
    static int IsShipSound(const classStarship* ship);

    // The game screen's turn state.
    void SetAutoPilotRequest(int requested) { autoPilotRequest_ = requested; }
    int QueryAutoPilotRequest() const { return autoPilotRequest_; }
    int QueryTurnRequested() const { return turnRequested_; }
    // A ship whose standing order was cancelled with moves left: the turn starts over for it.
    void MarkStartOfTurn() { startOfTurn_ = 1; }
    classStarship* QuerySelectedShip() const;
    void SelectShip(classStarship* ship);
    // The ship the mover works on, or null. Another ship becomes current only while none is in the
    // middle of a step; null lets go of it (a ship that left play). A ship made current from here
    // (the player's selected ship) is only named current: the mover walks it only once it has
    // taken it up itself with its own checks.
    classStarship* QueryCurrentShip() const;
    void SetCurrentShip(classStarship* ship);
    // The current ship leaves play: the mover chooses the ship it works on next, which becomes the
    // current ship (the mover takes it up on its next step). Returns it, or null.
    classStarship* ReplaceCurrentShip();
    int QueryStartOfTurn() const { return startOfTurn_; }
    // The Skip button: the selected ship gives up the rest of its moves.
    void SkipSelectedShip();
    int QuerySkipShown() const { return skipShown_; }
    // Turns ended since the sequence was made.
    int32_t QueryTurnsEnded() const { return turnsEnded_; }
    // The screen calls the ship-mover thread asks for (the hooks above but the two questions, and
    // the autosave with the workers' wake-up that follows it) wait here for the user-interface
    // thread, which carries them out in order on its next frame.
    void RunPostedScreenCalls();
    int QueryPostedScreenCalls();
    // The game the calls were posted for is gone.
    void DropPostedScreenCalls();
        // Told of every mode change (`turn` 1 for the turn mode, 0 for the ship-update mode).
    using ModeObserver = std::function<void(int turn, int32_t mode)>;
    void SetModeObserver(ModeObserver observer) { observer_ = std::move(observer); }

private:
    classGalaxy* Galaxy() const;
    OVTileMap* Map() const;
    void ShowTurnButton(int shown);
    void ShowSkipButton(int shown);
    int IsBlockingWindowOpen() const;
    // The player's next ship that waits for orders (moves left, active, not Sentry or Guard, not on
    // auto pilot), or null.
    classStarship* FindPlayerShipAwaitingOrders() const;
    // Ships of the player on auto pilot, or the computer players', that can still move.
    classStarship* FindNextMover(bool computer);
    // Frames of the ship being moved; 1 while it still moves in this call's view.
    int MoveCurrentShip(float frameSeconds);
    // The player's part has ended: his ships without orders lose their moves or stop the turn.
    // 1 when the turn may go on.
    int SettleRemainingMoves();
    void FinishTurn();
    void EnterPlayerTurn();
    void EnterPlayerDone();
    // Runs a screen call at once, or posts it when the ship-mover thread asks.
    void CallScreen(std::function<void()> call);
    // The autosave of a new turn and the workers' wake-up after it.
    void AutoSaveAndWakeWorkers();

    classGalaxy* galaxy_;
    OVTileMap* map_;
    TurnScreenHooks hooks_;
    TurnOptions options_;
    ModeObserver observer_;
    // Ships by serial, so a purged wreck is never touched: the one being moved and the selection.
    int32_t currentShip_ = -1;
    // 1 when the mover took the current ship up itself and walks its steps.
    int currentTakenUp_ = 0;
    int32_t selectedShip_ = -1;
    std::vector<int32_t> computerQueue_;
    // Ships taken up in the current mode with the moves they had then: one comes up again only
    // after it moved, so every mode's moves come to an end.
    std::map<int32_t, int32_t> handled_;
    int autoPilotRequest_ = 0;
    int turnRequested_ = 0;
    int startOfTurn_ = 0;
    int skipShown_ = 0;
    int waitingForWorkers_ = 0;
    int waitWarned_ = 0;
    // Set while this sequence's mover runs (its caller holds the galaxy's busy flag).
    int insideMover_ = 0;
    uint32_t waitStart_ = 0;
    int32_t shipSwitches_ = 0;
    int32_t turnsEnded_ = 0;
    std::mutex postedLock_;
    std::vector<std::function<void()>> posted_;
    // Set from a new turn begun on the ship-mover thread until the user-interface thread has taken
    // its autosave and woken the workers: until then the turn cannot go on.
    std::atomic<int> wakePending_{0};
};

// The program's turn sequence.
TurnSequence& QueryTurnSequence();
// The movie that ends a game of the outcome, -1 for the end-of-game screen.
int32_t EndingMovieFor(int32_t outcome);
// The frame step's moves on the user-interface thread: first the screen calls the ship-mover
// thread posted; then nothing while a worker holds the galaxy lock, and no ship moves while the
// ship-mover thread runs or is moving ships. A battle being shown is advanced instead, and the
// ships wait for it.
void MoveTurnShipsInFrame(classGalaxy& galaxy, float frameSeconds);
// Installs the ship-mover thread's pass: the program's turn sequence with 0.08 seconds.
void InstallTurnSequenceMover();
// What the ship-mover thread asks of the program before each pass: `enter` gives 1 when the ships
// may move now (the windows are the mover's until `leave`), 0 to skip the pass.
struct ShipMoverGate {
    int (*enter)() = nullptr;
    void (*leave)() = nullptr;
};
void SetShipMoverGate(const ShipMoverGate& gate);
// 1 on the ship-mover thread while it moves ships.
int IsOnShipMoverThread();
