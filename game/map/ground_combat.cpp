// The arithmetic of a ground fight and its consequences for the star and the ships.
#include "game/map/ground_combat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/inv_tactic_type.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kSoldiering = 16;

// The function-local static is built on first use, so an observer can be set at any point of
// program start.
std::function<void(const InvasionReport&)>& Observer() {
    static std::function<void(const InvasionReport&)> observer;
    return observer;
}

// Lets callers work in 64 bits and end at the nearest int32 limit instead of wrapping.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The sum a civilization's technology counts for: the cost of each known tech, the points put
// into the others.
int32_t TechSum(const classCivilization* civ, const classGalaxy& galaxy) {
    if (!civ)
        return 0;
    int64_t sum = 0;
    for (int32_t id = 1; id <= galaxy.QueryHighestTechID(); ++id) {
        const uint32_t state = civ->QueryTechState(id);
        // The all-ones state marks a known tech, which counts with its full cost. Other states are
        // the points spent so far, so 40 points add 40.
        if (state == 0xFFFFFFFFu && galaxy.QueryTech(id))
            sum += civ->QueryTechCost(id);
        else
            sum += static_cast<int32_t>(state);
    }
    return Clamp32(sum);
}

bool RaisesAttack(const classInvTacticType* tactic) {
    return tactic && (tactic->bonusKind == kTacticAttackerStrength1 || tactic->bonusKind == kTacticAttackerStrength2);
}

bool LowersDefence(const classInvTacticType* tactic) {
    return tactic && (tactic->bonusKind == kTacticDefenderWeakness1 || tactic->bonusKind == kTacticDefenderWeakness2);
}

// What the computer attacker weighs its tactics against.
InvasionTarget DescribeTarget(const classStar& star) {
    InvasionTarget target;
    for (int32_t i = 0; i < classStar::kPlanetSlots; ++i) {
        const classColony* colony = star.QueryColony(i);
        const classPlanet* planet = star.QueryPlanet(i);
        // Only a slot with both a planet and a colony counts towards the totals.
        if (!colony || !planet)
            continue;
        target.planetQuality += static_cast<int32_t>(planet->QueryQuality());
        for (int32_t type = 0; type < kColonyImprovementSlots; ++type)
            target.freeImprovementSlots += colony->HasImprovement(type) ? 1 : 0;
    }
    target.defenceValue = star.QueryOrbitDefense();
    target.averageApproval = star.QueryApproval();
    return target;
}

} // namespace

void GroundCombat::SetObserver(std::function<void(const InvasionReport&)> observer) {
    Observer() = std::move(observer);
}

// Clears the state of any earlier fight before the checks, so a refused invasion leaves no tactic,
// troops or civilizations behind. ApplyResult relies on that: without an attacking civilization it
// does nothing.
int GroundCombat::Begin(classStarship* ship, classStar* star) {
    ship_ = ship;
    star_ = star;
    attackingCiv_ = defendingCiv_ = nullptr;
    tactic_ = nullptr;
    bonusPercent_ = 0;
    attacker_ = Side{};
    defender_ = Side{};
    state_ = State::Idle;
    rolling_ = settled_ = conqueredByPlayer_ = 0;
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || !ship || !star) {
        DebugMessage("Invasion refused: no ship or no star.");
        return 0;
    }
    attackingCiv_ = galaxy->FindCivilization(ship->QueryOwner());
    defendingCiv_ = galaxy->FindCivilization(star->QueryOwner());
    if (!attackingCiv_ || !defendingCiv_ || !star->QueryFirstColonizedPlanet()) {
        DebugMessageF("Invasion of %s refused: it has no owner or no colony, or the invader has no empire.",
                      star->QueryName());
        // One of the two may have been found, so both are cleared to keep a refused fight from
        // looking half set up.
        attackingCiv_ = defendingCiv_ = nullptr;
        return 0;
    }
    ComputeTechFactors();
    attacker_.initialTroops = attacker_.troops = QueryAttackerTroops();
    // The same bonus goes into both fields and the attack roll adds both, so soldiering counts
    // twice: an ability of 30 gives 3 in each and 6 in the roll.
    attacker_.offenceBonus = attacker_.defenceBonus = AttackerBonus();
    defender_.initialTroops = defender_.troops = QueryDefenderTroops();
    defender_.defenceBonus = DefenderColonyBonus();
    defender_.offenceBonus = DefenderBonus();
    return 1;
}

// Runs the whole fight in one call: set up, choose a tactic, draw its bonus, roll once, exchange,
// settle, apply. Strengths are rolled a single time and hold for every exchange.
void GroundCombat::AutoResolve(classStarship* ship, classStar* star) {
    if (!Begin(ship, star))
        return;
    ChooseComputerTactic();
    StartFight();
    // Attack is rolled before defence here, the reverse of RollStrengths; swapping them would
    // change the outcome for a given sequence of draws.
    attacker_.strength = Keep(RollAttackStrength());
    defender_.strength = Keep(RollDefenseStrength());
    rolling_ = 0;
    ExchangeUntilFallen();
    attacker_.troops = std::max(attacker_.troops, 0);
    // One more exchange follows the one that felled a side, and it settles the fight. With 100
    // troops each and strengths 5 against 3, the loop goes 70/50, 40/0; this round makes it
    // 10/-50, and the settlement leaves 60 attackers.
    FightRound();
    ApplyResult();
}

// Only the side ahead gets a factor above 1: sums of 300 and 200 give 1.5 and 1. If either sum is
// zero or below, both stay at 1, which also avoids a division by zero.
void GroundCombat::ComputeTechFactors() {
    const classGalaxy* galaxy = QueryGalaxy();
    attacker_.techSum = galaxy ? TechSum(attackingCiv_, *galaxy) : 0;
    defender_.techSum = galaxy ? TechSum(defendingCiv_, *galaxy) : 0;
    const int32_t a = attacker_.techSum, d = defender_.techSum;
    attacker_.techFactor = defender_.techFactor = 1.0f;
    if (d > a && a > 0)
        defender_.techFactor = static_cast<float>(d) / static_cast<float>(a);
    else if (a > d && d > 0)
        attacker_.techFactor = static_cast<float>(a) / static_cast<float>(d);
}

int32_t GroundCombat::QueryAttackerTroops() const {
    if (!ship_)
        return 0;
    // A fleet number of -1 means the ship travels alone and only its own troops count.
    return ship_->QueryFleet() != -1 ? ship_->QueryFleetTransports() : ship_->QueryTroops();
}

int32_t GroundCombat::QueryDefenderTroops() const {
    return star_ ? Clamp32(star_->QueryPopulation()) : 0;
}

int32_t GroundCombat::AttackerBonus() const {
    // Integer division, so an ability of 39 gives 3 and one below 10 gives nothing.
    return attackingCiv_ ? attackingCiv_->QueryAbility(kSoldiering) / 10 : 0;
}

int32_t GroundCombat::DefenderBonus() const {
    return defendingCiv_ ? defendingCiv_->QueryAbility(kSoldiering) / 10 : 0;
}

int32_t GroundCombat::DefenderColonyBonus() const {
    if (!star_ || !defendingCiv_)
        return 0;
    const int64_t sum = star_->SumColonyDefenseBonus();
    // Colony bonuses act as a percentage on top of 100. A sum of 50 with an ability of 30 gives
    // 150 * 3 / 100 = 4, truncated. Without at least 10 soldiering the colonies add nothing.
    return Clamp32((sum + 100) * (defendingCiv_->QueryAbility(kSoldiering) / 10) / 100);
}

// Takes the root of a number from 10 to 109, given non-negative draws, adds both bonuses, then
// scales by technology. With 25 drawn, bonuses of 3 and 3 and equal technology, (5 + 6) * 1.1 is
// 12.1; a 20 percent attack tactic raises it to 14.52.
float GroundCombat::RollAttackStrength() {
    const int32_t r = draw_() % 100 + 10;
    float x = std::sqrt(static_cast<float>(r));
    x = x + static_cast<float>(attacker_.offenceBonus) + static_cast<float>(attacker_.defenceBonus);
    x = x * std::sqrt(attacker_.techFactor) * 1.1f;
    if (RaisesAttack(tactic_))
        x = x + static_cast<float>(bonusPercent_) * x / 100.0f;
    return x;
}

// Technology is added here, not multiplied as in the attack. With 4 drawn, a soldiering bonus of
// 3, a colony bonus of 4 and a factor of 1, the strength is 2 + 3 + 4 + 1 = 10; a 20 percent
// weakening tactic brings it to 8.
float GroundCombat::RollDefenseStrength() {
    const int32_t r = draw_() % 4 + 1;
    float y = std::sqrt(static_cast<float>(r));
    y = y + static_cast<float>(DefenderBonus()) + static_cast<float>(DefenderColonyBonus()) +
        std::sqrt(defender_.techFactor);
    if (LowersDefence(tactic_))
        y = y - static_cast<float>(bonusPercent_) * y / 100.0f;
    return y < 0.0f ? 0.0f : y;
}

// A strength below 1 would let a side lose nothing (two of them would fight forever) or, when
// negative, gain troops from the exchange.
int32_t GroundCombat::Keep(float roll) const {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 1.
    if (!(roll >= 1.0f))
        return 1;
    // Converting a float beyond the int32 range is undefined, so large rolls are capped at
    // 107374182, whose tenfold still fits in int32.
    return roll >= 2.0e9f ? INT32_MAX / 20 : static_cast<int32_t>(roll);
}

void GroundCombat::RollStrengths() {
    defender_.strength = Keep(RollDefenseStrength());
    attacker_.strength = Keep(RollAttackStrength());
}

// These two rolls are estimates for the choice only and are not stored. Right after Begin no
// tactic is set, so they carry no tactic bonus.
void GroundCombat::ChooseComputerTactic() {
    if (!attackingCiv_ || !star_)
        return;
    const int32_t defence = Keep(RollDefenseStrength());
    const int32_t attack = Keep(RollAttackStrength());
    SetTactic(attackingCiv_->ChooseInvasionTactic(attacker_.initialTroops, defender_.initialTroops, attack, defence,
                                                  DescribeTarget(*star_)));
}

void GroundCombat::SetTactic(int32_t tactic) {
    const classGalaxy* galaxy = QueryGalaxy();
    tactic_ = galaxy && tactic >= 0 ? galaxy->QueryTypes().QueryInvTacticType(tactic) : nullptr;
}

// A percentage from minimum to maximum - 1; a range whose maximum is 0 gives 0, one whose maximum
// is not above its minimum gives the minimum, neither drawing.
uint32_t GroundCombat::DrawPercent(uint32_t minimum, uint32_t maximum) {
    if (maximum == 0)
        return 0;
    if (maximum <= minimum)
        return minimum;
    return minimum + static_cast<uint32_t>(draw_()) % (maximum - minimum);
}

void GroundCombat::StartFight() {
    // An empty bonus range gives no bonus; only the penalty draws fall back on their minimum.
    bonusPercent_ =
        tactic_ && tactic_->bonusMax > tactic_->bonusMin ? DrawPercent(tactic_->bonusMin, tactic_->bonusMax) : 0;
    // Must follow the draw above, because the share of citizens who change sides is taken from
    // that percentage.
    if (tactic_ && tactic_->bonusKind == kTacticTurnUnhappy)
        TransferUnhappyCitizens();
    state_ = State::Fighting;
    rolling_ = 1;
    settled_ = 0;
}

void GroundCombat::TransferUnhappyCitizens() {
    if (!star_)
        return;
    // Never turns more citizens than there are defenders; the inner max keeps the upper limit from
    // dropping below the lower one, which std::clamp requires.
    const int32_t n =
        std::clamp(star_->CalcUnhappyCitizens(static_cast<int32_t>(bonusPercent_)), 0, std::max(defender_.troops, 0));
    // The initial counts move along with the current ones, so deserters are not reported as
    // losses. With 100 against 200 and 30 turned, the fight starts as 130 against 170.
    defender_.initialTroops -= n;
    defender_.troops -= n;
    attacker_.initialTroops = Clamp32(int64_t(attacker_.initialTroops) + n);
    attacker_.troops = Clamp32(int64_t(attacker_.troops) + n);
}

void GroundCombat::Exchange() {
    // A strength never rolled (a key pressed before the first roll) still costs the other side.
    const int64_t attack = std::max(attacker_.strength, 1), defence = std::max(defender_.strength, 1);
    // Each point of strength costs the enemy 10 troops, so strength 3 takes 30. Counts may go
    // below zero here, and Settle makes use of that.
    attacker_.troops = Clamp32(attacker_.troops - 10 * defence);
    defender_.troops = Clamp32(defender_.troops - 10 * attack);
}

// Once this has returned 1 it must not be called again for the same fight, since every settlement
// charges the tactic's cost.
int GroundCombat::FightRound() {
    Exchange();
    if (attacker_.troops < 1 || defender_.troops < 1) {
        Settle();
        return 1;
    }
    return 0;
}

// Stops without settling; both callers follow it with FightRound.
void GroundCombat::ExchangeUntilFallen() {
    for (int64_t n = 0; n < kMostExchanges && attacker_.troops > 0 && defender_.troops > 0; ++n)
        Exchange();
}

void GroundCombat::FightToEnd() {
    if (state_ != State::Fighting)
        return;
    if (rolling_) {
        rolling_ = 0;
        return;
    }
    // A key press after the settlement has to do nothing, or the tactic would be charged twice.
    if (settled_)
        return;
    ExchangeUntilFallen();
    FightRound();
}

// Subtracts the smaller count from the larger and sets the smaller to zero. As the loser is
// usually negative, this adds its overshoot to the winner: 10 against -50 becomes 60 against 0.
// Equal counts leave nobody.
void GroundCombat::Settle() {
    settled_ = 1;
    int64_t a = attacker_.troops, d = defender_.troops;
    if (a < d) {
        d -= a;
        a = 0;
    } else if (d < a) {
        a -= d;
        d = 0;
    } else {
        a = d = 0;
    }
    // The overshoot could otherwise leave a side with more troops than it brought.
    attacker_.troops = Clamp32(std::min<int64_t>(a, attacker_.initialTroops));
    defender_.troops = Clamp32(std::min<int64_t>(d, defender_.initialTroops));
    // The tactic is paid for whatever the outcome.
    if (attackingCiv_ && tactic_)
        attackingCiv_->SetTreasury(Clamp32(int64_t(attackingCiv_->QueryTreasury()) - tactic_->cost));
}

int32_t GroundCombat::QueryAttackerLosses() const {
    return std::max(0, Clamp32(int64_t(attacker_.initialTroops) - attacker_.troops));
}

int32_t GroundCombat::QueryDefenderLosses() const {
    return Clamp32(int64_t(defender_.initialTroops) - defender_.troops);
}

int GroundCombat::IsPlayerAttacking() const {
    return ship_ && ship_->QueryOwner() == kPlayer ? 1 : 0;
}

// Meaningful only after Settle, when attackers above zero mean that the star has fallen.
const char* GroundCombat::QueryOutcomeKey() const {
    if (IsPlayerAttacking())
        return attacker_.troops > 0 ? "Successful" : "Thwarted";
    return attacker_.troops > 0 ? "Taken" : "Repulsed";
}

// Expects settled counts, where no more than one side is above zero. More defenders means
// repulsed, more attackers means conquered, and a tie costs a lone ship without changing the
// star's owner.
void GroundCombat::ApplyResult() {
    conqueredByPlayer_ = 0;
    if (!ship_ || !star_ || !attackingCiv_)
        return;
    const int32_t a = attacker_.troops, d = defender_.troops;
    const bool alone = ship_->QueryFleet() == -1;
    // Penalties come before Conquer, while the star still has its old owner. They also strike in a
    // tie, where the defenders are gone but the star is not taken.
    if (d <= 0)
        ApplyTacticPenalties();
    bool conquered = false;
    if (a < d) {
        if (QueryDefenderLosses() > 0)
            star_->RemovePopulation(static_cast<uint32_t>(QueryDefenderLosses()));
        if (alone)
            ship_->Destroy(1);
    } else if (d < a) {
        conquered = true;
        conqueredByPlayer_ = IsPlayerAttacking();
        star_->Conquer(ship_->QueryOwner());
        if (alone) {
            // The surviving troops of a lone ship become part of the population, after the change
            // of owner, and the ship is used up.
            star_->AddPopulation(static_cast<uint32_t>(a), 1);
            ship_->Destroy(0);
        }
    } else if (alone) {
        ship_->Destroy(1);
    }
    // Ships in a fleet are not destroyed here; the fleet is told its losses, and a null star tells
    // it that there is nowhere to land.
    if (!alone)
        ship_->LandTransports(QueryAttackerLosses(), conquered ? star_ : nullptr);
    Report(conquered);
}

// The defender's index comes from the civilization found in Begin, so it names the former owner
// even after a conquest.
void GroundCombat::Report(bool conquered) const {
    InvasionReport report;
    report.attacker = ship_ ? ship_->QueryOwner() : -1;
    report.defender = defendingCiv_ ? defendingCiv_->QueryIndex() : -1;
    report.star = star_ ? star_->QueryName() : "";
    report.tactic = tactic_ ? tactic_->displayName : "";
    report.attackers = attacker_.initialTroops;
    report.defenders = defender_.initialTroops;
    report.attackersLeft = attacker_.troops;
    report.defendersLeft = defender_.troops;
    report.conquered = conquered ? 1 : 0;
    DebugMessageF("Invasion of %s by %d: %d against %d, %d and %d left%s", report.star.c_str(), report.attacker,
                  report.attackers, report.defenders, report.attackersLeft, report.defendersLeft,
                  report.conquered ? ", conquered" : "");
    // Calling an empty std::function throws, so the observer is tested first.
    if (Observer())
        Observer()(report);
}

// A fresh object for each invasion, so nothing carries over from one fight to the next.
void AutoResolveInvasion(classStarship* ship, classStar* star) {
    GroundCombat combat;
    combat.AutoResolve(ship, star);
}
