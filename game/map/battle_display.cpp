/*
 * Plays ship battles one at a time as a state machine moved on by the frame step. Begin starts a
 * request or queues it, Step runs Tick for the animated phases or counts down the hold, and Finish
 * runs the aftermath before EndHold takes the next request. A battle that is not animated goes
 * from Start straight to Finish, so its aftermath still runs. The showing flag stays set until the
 * queue is empty or Abandon is called, which makes a battle begun inside an aftermath wait its
 * turn.
 */
#include "game/map/battle_display.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/render/model2d_instance.h"
#include "game/map/battle_options.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_path.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kHumanPlayer = 0;
constexpr uint32_t kHoldPlay = Model2DInstance::kHold;

std::optional<BattleDisplayHost> g_host;
std::atomic<int> g_playerBattle{0};

// A null name becomes an empty string, and a name longer than 63 characters is cut.
void CopyName(char (&out)[64], const char* name) {
    std::snprintf(out, sizeof out, "%s", name ? name : "");
}

// A turn on the spot toward the other ship's square, when the ship does not face it already (the
// heading of the same square, 8, needs no turn).
void TurnToward(classStarship* ship, int32_t heading) {
    // The facing is in degrees and a heading is an eighth of a circle: a facing of 90 is heading
    // 2, and so is 100, since the division drops the rest.
    if (heading < 0 || heading > 7 || heading == ship->QuerySpriteFacing(0) / 45)
        return;
    ship->AppendPathStep(heading);
    // Marks the last step of the path, the one just appended, as a turn, so that the ship stays on
    // its square.
    for (ShipPathStep* step = ship->QueryPath(); step; step = step->next)
        if (!step->next)
            step->kind = ShipPathStep::kTurn;
}

void Repaint() {
    if (g_host && g_host->repaint)
        g_host->repaint();
}

void PlaySound(const char* name) {
    if (g_host && g_host->playSound && name && *name)
        g_host->playSound(name);
}

// A weapon fires with its own sound, or the soundtrack's shot when it has none.
void PlayShot(const char* weaponSound) {
    if (weaponSound && *weaponSound)
        PlaySound(weaponSound);
    else if (g_host && g_host->playShot)
        g_host->playShot();
}

} // namespace

void SetBattleDisplayHost(const BattleDisplayHost& host) {
    g_host = host;
}

void ClearBattleDisplayHost() {
    g_host.reset();
}

const BattleDisplayHost* QueryBattleDisplayHost() {
    return g_host ? &*g_host : nullptr;
}

void SetPlayerBattleFlag(int on) {
    g_playerBattle = on ? 1 : 0;
}

int QueryPlayerBattleFlag() {
    return g_playerBattle.load();
}

BattleDisplay& QueryBattleDisplay() {
    static BattleDisplay display;
    return display;
}

int BattleDisplay::Begin(Request request) {
    if (!request.attacker || !request.target) {
        if (request.aftermath)
            request.aftermath();
        return 0;
    }
    // Taken now because the battle being shown clears the game's flag when it finishes; Start sets
    // it again from this copy.
    request.playerBattle = QueryPlayerBattleFlag();
    if (IsShowing()) {
        queue_.push_back(std::move(request));
        return 1;
    }
    Start(std::move(request));
    return IsShowing() && phase_ != kHolding ? 1 : 0;
}

void BattleDisplay::Start(Request request) {
    current_ = std::move(request);
    classStarship* a = current_.attacker;
    classStarship* t = current_.target;
    const BattleDisplayHost* host = QueryBattleDisplayHost();
    // Set before anything else runs, so that a Begin called from this battle's aftermath queues
    // its request instead of replacing current_.
    showing_ = 1;
    SetPlayerBattleFlag(current_.playerBattle);

    if (QueryBattleOptions().viewAttacks && QueryPlayerBattleFlag() && host && host->bringIntoView)
        host->bringIntoView(a->QueryPosition());

    // Ships destroyed by an earlier battle's aftermath while this one waited are not animated.
    const bool animate = !current_.star && current_.show && host && !a->IsDestroyed() && !t->IsDestroyed();
    // A fight at a star gets at most a repaint here; its aftermath and hold follow as for other
    // battles.
    if (!animate) {
        if (current_.show && host)
            Repaint();
        Finish();
        return;
    }

    DebugTrace("Show ship battle.\n");
    CopyName(attackerModel_, a->QueryWeaponModel());
    CopyName(attackerSound_, a->QueryWeaponSound());
    CopyName(targetModel_, t->QueryWeaponModel());
    CopyName(targetSound_, t->QueryWeaponSound());
    // Both ships are centred before the headings between them are worked out.
    a->SnapToSquareCentre();
    t->SnapToSquareCentre();

    t->ClearPath(1);
    if (t->HasAbility(kShipAttack))
        TurnToward(t, t->QueryDirectionToPoint(a->QueryPosition()));
    const int32_t heading = a->QueryDirectionToPoint(t->QueryPosition());
    a->ClearPath(1);
    TurnToward(a, heading);

    // -1 means no weapon sprite is held, and Finish skips the release for it.
    attackerSlot_ = targetSlot_ = -1;
    phase_ = kTurning;
    phaseTicks_ = 0;
    ticks_.Init();
    ticks_.SetTickRate(kTicksPerSecond);
    ticks_.Restart();
}

void BattleDisplay::Step(float frameTime) {
    if (!IsShowing())
        return;
    ticks_.UpdateAll();
    if (ticks_.QueryTickCount() <= 0)
        return;
    // Restarting drops surplus ticks, so a late frame makes one step and not several. The frame
    // time is then limited to 0 to 0.08 seconds: a frame of 0.5 counts as 0.08.
    ticks_.Restart();
    const float frame = frameTime < kLongestStep ? (frameTime > 0 ? frameTime : 0.0f) : kLongestStep;
    if (phase_ == kHolding) {
        // When the host can tell whether its pause is running, that alone decides the end of the
        // hold and holdLeft_ is not counted down.
        if (g_host && g_host->isPausing) {
            if (!g_host->isPausing())
                EndHold();
            return;
        }
        // At least a tick's worth, so that a frame time of 0 cannot hold the map for ever.
        holdLeft_ -= std::max(frame, 1.0f / float(kTicksPerSecond));
        if (holdLeft_ <= 0)
            EndHold();
        return;
    }
    // The speed option applies after the limit, so at speed 2 a step can reach 0.16.
    Tick(frame * QueryBattleOptions().shipBattleSpeed);
}

void BattleDisplay::Tick(float dt) {
    classStarship* a = current_.attacker;
    classStarship* t = current_.target;
    // Read before any path is cleared or finished below, so the first shot comes on the pass after
    // the turn ends, unless the tick limit forces it.
    const bool turning = a->QueryPath() || t->QueryPath();
    if (++phaseTicks_ > kPhaseTickLimit) {
        // Whatever holds the phase up, the display goes on without it.
        a->ClearPath(1);
        t->ClearPath(1);
    }
    // Past the limit this branch is skipped even if a ship was turning, and the phase's own check
    // runs and moves the battle on.
    if (turning && phaseTicks_ <= kPhaseTickLimit) {
        if (a->QueryPath())
            a->AnimateStep(dt);
        if (t->QueryPath())
            t->AnimateStep(dt);
    } else if (phase_ == kTurning) {
        TakeFirstShot();
    } else if (phase_ == kAttackerFiring) {
        CheckAttackerShot();
    } else if (phase_ == kTargetFiring) {
        CheckTargetShot();
    }
    if (phase_ == kFinished || phase_ == kNoReturnFire) {
        // Finish empties current_ and may already have started a queued battle, so this pass must
        // end here.
        Finish();
        return;
    }
    // Nothing else in this class advances the weapon animations that WeaponFinished waits for.
    if (OVTileMap* map = a->QueryOwnerMap())
        map->UpdateVisibleObjects(dt);
    Repaint();
}

void BattleDisplay::TakeFirstShot() {
    classStarship* a = current_.attacker;
    classStarship* t = current_.target;
    phase_ = kAttackerFiring;
    phaseTicks_ = 0;
    attackerSlot_ = a->QueryFreeSpriteSlot();
    if (attackerSlot_ < OVObject::kSpriteSlots && a->SetSprite(attackerModel_, attackerSlot_))
        a->SetFacing(a->QuerySpriteFacing(0), attackerSlot_);
    // The target's weapon is loaded now but played only if it returns fire. Each weapon sprite
    // takes the facing of its ship's sprite 0.
    targetSlot_ = t->QueryFreeSpriteSlot();
    if (targetSlot_ < OVObject::kSpriteSlots && t->SetSprite(targetModel_, targetSlot_))
        t->SetFacing(t->QuerySpriteFacing(0), targetSlot_);
    a->PlayAnimation("Default", kHoldPlay, attackerSlot_);
    PlayShot(attackerSound_);
}

void BattleDisplay::CheckAttackerShot() {
    classStarship* a = current_.attacker;
    classStarship* t = current_.target;
    if (!WeaponFinished(a, attackerSlot_) && phaseTicks_ <= kPhaseTickLimit)
        return;
    // A target without weapons, or one boarded by troops, does not fire back.
    if (t->QueryAttack() > 0 && t->HasAbility(kShipAttack) && !a->HasAbility(kShipTroops)) {
        phase_ = kTargetFiring;
        // The return shot gets a tick count of its own. Without the reset, a slow first shot would
        // use up part of its limit.
        phaseTicks_ = 0;
        t->PlayAnimation("Default", kHoldPlay, targetSlot_);
        PlayShot(targetSound_);
    } else {
        phase_ = kNoReturnFire;
    }
}

void BattleDisplay::CheckTargetShot() {
    // Tick looks at the phase right after this check, so the battle finishes in the same pass.
    if (WeaponFinished(current_.target, targetSlot_) || phaseTicks_ > kPhaseTickLimit)
        phase_ = kFinished;
}

// A missing weapon model or animation has nothing to play, and the map does not animate a ship
// it does not show: both count as finished.
int BattleDisplay::WeaponFinished(classStarship* ship, int32_t slot) const {
    const Model2DInstance* sprite = ship->QuerySprite(slot);
    return !sprite || !sprite->QueryFrame() || !ship->IsVisible() ? 1 : 0;
}

void BattleDisplay::Finish() {
    classStarship* a = current_.attacker;
    classStarship* t = current_.target;
    if (attackerSlot_ >= 0 && attackerSlot_ < OVObject::kSpriteSlots)
        a->ReleaseSprite(attackerSlot_);
    if (targetSlot_ >= 0 && targetSlot_ < OVObject::kSpriteSlots)
        t->ReleaseSprite(targetSlot_);
    attackerSlot_ = targetSlot_ = -1;

    // The aftermath may start another battle, which then waits in the queue behind this one.
    phase_ = kHolding;
    // Moved into a local first, so the function being run no longer lives in current_ and cannot
    // run twice.
    std::function<void()> aftermath = std::move(current_.aftermath);
    current_.aftermath = nullptr;
    if (aftermath)
        aftermath();
    // Hit points are read after the aftermath, so that losses it applies count.
    if ((a->QueryHitPoints() <= 0 || t->QueryHitPoints() <= 0) && g_host && g_host->playExplosion)
        g_host->playExplosion();
    // Must come before current_ is emptied, because the length depends on the attacker, the star
    // and the saved flag.
    holdLeft_ = HoldAfter(current_);
    if (holdLeft_ > 0 && g_host && g_host->startPause)
        g_host->startPause(holdLeft_);
    SetPlayerBattleFlag(0);
    current_ = Request{};
    // With no hold the next battle starts from inside this call, so a row of queued battles
    // without animation or hold is worked off at once.
    if (holdLeft_ <= 0)
        EndHold();
}

float BattleDisplay::HoldAfter(const Request& battle) const {
    const BattleDisplayHost* host = QueryBattleDisplayHost();
    if (!host)
        return 0;
    const classStarship* a = battle.attacker;
    // The flag of this battle: an attack in the aftermath may have set the game's flag anew.
    if (battle.playerBattle) {
        if (!host->isMainMapShown || !host->isMainMapShown()) {
            DebugTrace("Error! ship battle cut off!\n");
            return 0;
        }
        DebugTrace("Hesitate at end of ship battle.\n");
        // The player's ship holds for 2 seconds when destroyed or out of moves and for 1 when it
        // can still move. A computer ship attacking a star holds for 1 second with moves left and
        // 1.5 without; against a ship it holds for 2.
        const bool human = a->QueryOwner() == kHumanPlayer;
        if (human && (a->QueryHitPoints() <= 0 || a->QueryMovesLeft() <= 0))
            return 2.0f;
        if (a->QueryMovesLeft() > 0 && (human || battle.star))
            return 1.0f;
        if (battle.star)
            return 1.5f;
        return 2.0f;
    }
    return a->IsVisible() ? 1.0f : 0.0f;
}

void BattleDisplay::EndHold() {
    holdLeft_ = 0;
    phase_ = kIdle;
    // The showing flag is cleared only when no battle waits, so ships get no chance to move
    // between two queued battles.
    if (queue_.empty()) {
        showing_ = 0;
        return;
    }
    Request next = std::move(queue_.front());
    queue_.pop_front();
    Start(std::move(next));
}

void BattleDisplay::Abandon() {
    queue_.clear();
    current_ = Request{};
    // The sprite slots are only forgotten, not released, as nothing here touches the ships.
    attackerSlot_ = targetSlot_ = -1;
    phase_ = kIdle;
    holdLeft_ = 0;
    showing_ = 0;
    SetPlayerBattleFlag(0);
}
