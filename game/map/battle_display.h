#pragma once
// The animation of a ship battle on the sector map, run as a state machine on the user-interface
// thread: both ships turn to face each other, the attacker fires, the target answers, then the
// battle's aftermath runs and the map holds still for a moment. The frame step advances it on the
// ticks of its own 100-a-second counter; nothing waits inside it, and a weapon model or animation
// that is missing simply counts as finished. While it runs (the hold included) the ships do not
// move: the movers and the turn sequence ask `IsShowing`. Callers hold the galaxy lock.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>

#include "engine/core/tick_counter.h"
#include "engine/graphics/vector3.h"

class classStar;
class classStarship;

// What the game screen does for a battle display; it registers one when it shows the galaxy
// map. Without one (headless tests, the tools) no battle is animated and no hold is made.
struct BattleDisplayHost {
    // 1 while the game screen shows its main map.
    int (*isMainMapShown)() = nullptr;
    // Scrolls the sector map to the point when it lies within 128 pixels of the view's edge or
    // outside the view, and redraws one frame.
    void (*bringIntoView)(const Vector3& point) = nullptr;
    // The hold after a battle is the map's pause: started for so many seconds, and asked whether
    // it still runs. A host without them leaves the hold to the display's own count.
    void (*startPause)(float seconds) = nullptr;
    int (*isPausing)() = nullptr;
    // The sector map and the ship panel are repainted and the screen redrawn.
    void (*repaint)() = nullptr;
    // Plays a sound effect once.
    void (*playSound)(const char* name) = nullptr;
    // The soundtrack's shot, for a weapon without a sound of its own, and its explosion, for a
    // ship the battle destroyed.
    void (*playShot)() = nullptr;
    void (*playExplosion)() = nullptr;
};

void SetBattleDisplayHost(const BattleDisplayHost& host);
void ClearBattleDisplayHost();
// Null when none is registered.
const BattleDisplayHost* QueryBattleDisplayHost();

// The game screen's flag for a battle of the human player shown on the main map: set by the
// attack, cleared at the end of every display.
void SetPlayerBattleFlag(int on);
int QueryPlayerBattleFlag();

class BattleDisplay {
public:
    // Phases: 0 turning, then the first shot; 1 attacker firing; 2 target firing; 3 done after
    // return fire, 4 done without it; then the hold after the aftermath.
    static constexpr int32_t kIdle = -1, kTurning = 0, kAttackerFiring = 1, kTargetFiring = 2, kFinished = 3,
                             kNoReturnFire = 4, kHolding = 5;
    // A phase that has not ended after this many ticks (a ship that cannot turn, a weapon
    // sprite that is never animated) is ended by force.
    static constexpr int32_t kPhaseTickLimit = 1000;
    static constexpr uint32_t kTicksPerSecond = 100;
    static constexpr float kLongestStep = 0.08f;

    // A battle to show: the attacker, the target, the star whose defender is fought (or null), the
    // show flag and what runs when the animation stage ends.
    struct Request {
        classStarship* attacker = nullptr;
        classStarship* target = nullptr;
        classStar* star = nullptr;
        int show = 0;
        std::function<void()> aftermath;
        // The player's battle flag when the battle was fought (taken by Begin).
        int playerBattle = 0;
    };

    // Starts the battle, or queues it behind the one being shown (with the player's battle flag
    // of the moment, which is set again when it starts). 1 while its aftermath is still to run,
    // 0 when the aftermath has run (a hold may still follow: see IsShowing).
    int Begin(Request request);
    // One pass of the frame step with the measured frame time in seconds; does something only
    // when the display's counter has a tick pending.
    void Step(float frameTime);
    int IsShowing() const { return showing_.load(); }
    int32_t QueryPhase() const { return phase_; }
    float QueryHoldLeft() const { return holdLeft_; }
    // The map is being cleared: the battles are dropped without their aftermath.
    void Abandon();

private:
    void Start(Request request);
    void Tick(float dt);
    void TakeFirstShot();
    void CheckAttackerShot();
    void CheckTargetShot();
    // Releases the weapon sprites, runs the aftermath and sets up the hold.
    void Finish();
    // The post-battle hold in seconds, 0 for none.
    float HoldAfter(const Request& battle) const;
    void EndHold();
    int WeaponFinished(classStarship* ship, int32_t slot) const;

    Request current_;
    std::deque<Request> queue_;
    std::atomic<int> showing_{0};
    int32_t phase_ = kIdle;
    int32_t phaseTicks_ = 0;
    int32_t attackerSlot_ = -1, targetSlot_ = -1;
    char attackerModel_[64] = {}, targetModel_[64] = {};
    char attackerSound_[64] = {}, targetSound_[64] = {};
    float holdLeft_ = 0;
    TickCounter ticks_;
};

// The program's battle display.
BattleDisplay& QueryBattleDisplay();
