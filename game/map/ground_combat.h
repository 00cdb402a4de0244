#pragma once
// The fight on the ground when troop ships invade a star: the star's whole population defends
// against the ship's troops (or its fleet's), each side's strength rolled from its soldiering
// ability, its technology and the attacker's tactic, and casualties exchanged until one side is
// gone. The outcome changes the star's owner and population, the tactic's penalties hit the star,
// and the ships are used up or lost.
//
// One object holds the state of one fight. Computer players' invasions of each other are settled
// at once by AutoResolve; the invasion screen drives the same steps one by one for the player's
// invasions and defences. All of it runs on the user-interface thread (ship arrivals and window
// callbacks), with the galaxy lock held.
#include <cstdint>
#include <functional>
#include <string>

#include "game/empire/random_draw.h"

class classCivilization;
class classInvTacticType;
class classStar;
class classStarship;

// What an invasion came to, for the log and the tools.
struct InvasionReport {
    int32_t attacker = -1;
    int32_t defender = -1;
    std::string star;
    std::string tactic;
    int32_t attackers = 0;
    int32_t defenders = 0;
    // Survivors of each side after the settlement.
    int32_t attackersLeft = 0;
    int32_t defendersLeft = 0;
    int conquered = 0;
};

class GroundCombat {
public:
    enum class State { Idle = 0, ChoosingTactic = 1, Fighting = 2 };
    // Exchanges of one fight at most: with strengths of at least 1 every exchange costs both
    // sides 10, so only absurd troop counts could reach it; the fight is then settled as it stands.
    static constexpr int64_t kMostExchanges = 1000000;

    struct Side {
        int32_t offenceBonus = 0;
        int32_t defenceBonus = 0;
        // The last roll, truncated; at least 1 once rolled.
        int32_t strength = 0;
        int32_t initialTroops = 0;
        int32_t troops = 0;
        int32_t techSum = 0;
        float techFactor = 1.0f;
    };

    explicit GroundCombat(RandomDraw draw = GameRandom()) : draw_(std::move(draw)) {}

    // Takes up a new invasion: the ship, the star and both civilizations, no tactic, both sides'
    // technology factors, bonuses and troops. 0 (logged) when it cannot be fought: no ship, no star,
    // a star without an owner or without a colonised planet, or an attacker without a record.
    int Begin(classStarship* ship, classStar* star);
    // Settles an invasion between two computer players at once, and applies the result.
    void AutoResolve(classStarship* ship, classStar* star);

    void ComputeTechFactors();
    int32_t QueryAttackerTroops() const;
    int32_t QueryDefenderTroops() const;
    int32_t AttackerBonus() const;
    int32_t DefenderBonus() const;
    int32_t DefenderColonyBonus() const;
    float RollAttackStrength();
    float RollDefenseStrength();
    // Rolls both strengths (defence first) and keeps them truncated, at least 1.
    void RollStrengths();
    // The computer attacker's tactic, chosen from a defence roll and an attack roll of its own.
    void ChooseComputerTactic();
    // Makes `tactic` (an index of the galaxy's tactic table; -1 or a missing one for none) the
    // tactic in effect.
    void SetTactic(int32_t tactic);
    // Draws the bonus percentage, turns unhappy defenders for a tactic of that kind, and starts
    // the rolling of the strengths.
    void StartFight();
    void TransferUnhappyCitizens();
    // One exchange of casualties, from the strengths before either side loses.
    void Exchange();
    // One exchange, and the settlement when a side has fallen below 1; 1 when it settled.
    int FightRound();
    // A key press in the fight: the first stops the rolling, the next fights to the end.
    void FightToEnd();
    // Exchanges until a side is at or below 0 (bounded).
    void ExchangeUntilFallen();
    // Settles the survivors and charges the tactic's cost.
    void Settle();
    int32_t QueryAttackerLosses() const;
    int32_t QueryDefenderLosses() const;
    // Applies the settled outcome to the star, the ships and the civilizations.
    void ApplyResult();
    void ApplyTacticPenalties();

    State QueryState() const { return state_; }
    void SetState(State state) { state_ = state; }
    int IsRolling() const { return rolling_; }
    int IsSettled() const { return settled_; }
    int IsConqueredByPlayer() const { return conqueredByPlayer_; }
    const Side& QueryAttacker() const { return attacker_; }
    const Side& QueryDefender() const { return defender_; }
    Side& Attacker() { return attacker_; }
    Side& Defender() { return defender_; }
    const classInvTacticType* QueryTactic() const { return tactic_; }
    uint32_t QueryBonusPercent() const { return bonusPercent_; }
    classStarship* QueryShip() const { return ship_; }
    classStar* QueryStar() const { return star_; }
    classCivilization* QueryAttackingCiv() const { return attackingCiv_; }
    classCivilization* QueryDefendingCiv() const { return defendingCiv_; }
    // 1 when the human player (civilization 0) attacks.
    int IsPlayerAttacking() const;
    // The outcome key of book "InvasionScreen": Successful, Thwarted, Taken or Repulsed.
    const char* QueryOutcomeKey() const;
    void SetRandomDraw(RandomDraw draw) { draw_ = std::move(draw); }

    // Told of every invasion once its result is applied (the galaxy tool prints them).
    static void SetObserver(std::function<void(const InvasionReport&)> observer);

private:
    uint32_t DrawPercent(uint32_t minimum, uint32_t maximum);
    int32_t Keep(float roll) const;
    void Report(bool conquered) const;

    RandomDraw draw_;
    classStarship* ship_ = nullptr;
    classStar* star_ = nullptr;
    classCivilization* attackingCiv_ = nullptr;
    classCivilization* defendingCiv_ = nullptr;
    const classInvTacticType* tactic_ = nullptr;
    uint32_t bonusPercent_ = 0;
    Side attacker_;
    Side defender_;
    State state_ = State::Idle;
    int rolling_ = 0;
    int settled_ = 0;
    int conqueredByPlayer_ = 0;
};

// The arrivals' entry for computer players' invasions of each other.
void AutoResolveInvasion(classStarship* ship, classStar* star);
