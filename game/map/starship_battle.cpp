// Fights between ships: the attack with its choice of duel or fleet battle, the duel's rounds, the
// battle odds that order a fleet, the fleet battle, the detonation and the fight against a star's
// strongest defender. Every random number comes from the battle source in a fixed order, so a
// seed gives one battle.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/empire/civilization.h"
#include "game/map/battle_display.h"
#include "game/map/battle_options.h"
#include "game/map/battle_random.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_battle_links.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kPlayer = 0;

// The strength a fleet is ordered by: attack x sqrt(hit points + defence + 1), truncated.
int32_t BattleStrength(const classStarship* ship) {
    const double root = std::max(0.0, double(ship->QueryHitPoints()) + double(ship->QueryDefense()) + 1.0);
    return int32_t(double(ship->QueryAttack()) * std::sqrt(root));
}

// Puts a list of more than one ship roughly in ascending strength: each position's ship in turn
// is compared with every other and swapped with any that beats it.
void OrderByOdds(std::vector<classStarship*>* ships) {
    std::vector<classStarship*>& list = *ships;
    for (size_t i = 0; i < list.size(); ++i) {
        const classStarship* reference = list[i];
        for (size_t j = 0; j < list.size(); ++j)
            if (list[j] != reference && reference->QueryBattleOdds(list[j]) < 0)
                std::swap(list[i], list[j]);
    }
}

// The last ship of a list, taken out of it.
classStarship* TakeLast(std::vector<classStarship*>* list) {
    classStarship* ship = list->back();
    list->pop_back();
    return ship;
}

} // namespace

int IsShipAtWarWith(const classStarship* ship, const classStarship* other) {
    const classCivilization* owner = ship ? ship->QueryOwnerCivilization() : nullptr;
    return owner && other && owner->IsAtWarWith(other->QueryOwner()) ? 1 : 0;
}

classStarship* classStarship::Attack(classStarship* target, classStar* star) {
    if (!target || QueryAttack() == 0)
        return this;
    ShipBattleLinks& links = QueryShipBattleLinks();
    if (links.IsShipInPanel(this))
        links.RefreshShipPanel();
    // A target already lost (to a detonation, say) is not fought or counted again, but the
    // attack still means war.
    if (target->hitPoints_ <= 0 || target->destroyed_) {
        if (classCivilization* owner = QueryOwnerCivilization())
            owner->DeclareWar(target->owner_);
        return target;
    }
    const int playerInvolved = owner_ == kPlayer || target->owner_ == kPlayer ? 1 : 0;
    SetPlayerBattleFlag(playerInvolved);
    const BattleOptions& options = QueryBattleOptions();
    int show = (playerInvolved && options.showShipBattles) || (options.showAIShipBattles && IsVisible()) ? 1 : 0;
    const BattleDisplayHost* host = QueryBattleDisplayHost();
    if (show && !(host && host->isMainMapShown && host->isMainMapShown())) {
        show = 0;
        SetPlayerBattleFlag(0);
    }
    if (classCivilization* owner = QueryOwnerCivilization())
        owner->DeclareWar(target->owner_);
    const bool fleetBattle = fleet_ != -1 || target->fleet_ != -1;
    TellBattle("attack %s#%d (owner %d) on %s#%d (owner %d)%s: %s", QueryName(), int(serial_), int(owner_),
               target->QueryName(), int(target->serial_), int(target->owner_), star ? " in orbit" : "",
               fleetBattle ? "fleet battle" : "duel");
    const int32_t result = fleetBattle ? ResolveFleetBattle(target) : ResolveBattle(target);
    TellBattle("battle result %d%s", int(result), show ? ", shown" : "");
    // What Attack gives depends only on the hit points the fight left; the aftermath may run
    // later, when a shown battle's animation ends.
    classStarship* outcome = hitPoints_ <= 0 ? this : target->hitPoints_ <= 0 ? target : nullptr;
    // The player's battles are logged with their outcome, as his ships' arrivals are: the turn
    // fights them where no screen code runs.
    if (playerInvolved)
        DebugMessageF("Battle: %s of civilization %d attacks %s of civilization %d: %s.", QueryName(), int(owner_),
                      target->QueryName(), int(target->owner_),
                      outcome == this ? "the attacker is lost"
                      : outcome       ? "the defender is lost"
                                      : "both hold");
    ShowBattle(target, star, show, result, [this, target] { ApplyBattleAftermath(target); });
    return outcome;
}

int32_t classStarship::ResolveBattle(classStarship* other) {
    classStarship* a = this;
    classStarship* d = other;
    int32_t hpA = a->hitPoints_, hpD = d->hitPoints_;
    const int aIsStarbase = a->IsStarbase(), dIsStarbase = d->IsStarbase();
    const int32_t starbaseA = aIsStarbase ? a->QueryStarbaseAbilitySum("StarbaseDefense") : 0;
    const int32_t starbaseD = dIsStarbase ? d->QueryStarbaseAbilitySum("StarbaseDefense") : 0;
    // Strengths below 0 (negative bonuses or assists) would make a remainder's divisor 0 or less.
    int32_t atkA = std::max(0, a->QueryAttack() + a->QueryAttackAssist() + starbaseA / 2);
    if (a->HasAbility(kShipDetonate)) {
        const int32_t distance = a->QueryTileDistance(d, OVObject::kChebyshev);
        if (distance >= 2)
            atkA = int32_t(uint32_t(atkA) / uint32_t(distance));
        atkA = std::max(atkA, 1);
    }
    int32_t atkD = std::max(0, d->QueryAttack() + d->QueryAttackAssist() + starbaseD / 2);
    const int32_t defA = std::max(0, a->QueryDefense() + (aIsStarbase ? starbaseA : a->QueryDefenseAssist()));
    const int32_t defD = std::max(0, d->QueryDefense() + (dIsStarbase ? starbaseD : d->QueryDefenseAssist()));
    // A defender whose defence exceeds its attack hits back harder.
    if (defD > atkD)
        atkD += defD / 2;
    TellBattle("duel %s#%d vs %s#%d: hp %d/%d attack %d/%d defence %d/%d", a->QueryName(), int(a->serial_),
               d->QueryName(), int(d->serial_), int(hpA), int(hpD), int(atkA), int(atkD), int(defA), int(defD));

    // Experience only grows: an opponent of negative strength teaches nothing.
    d->AddExperience(std::max(0, a->QueryAttack() + a->QueryDefense()));
    a->AddExperience(std::max(0, d->QueryAttack() + d->QueryDefense()));

    const int detonating = a->HasAbility(kShipDetonate);
    int32_t round = 0;
    while (hpA > 0 && hpD > 0) {
        if (round++ == kMaxDuelRounds) {
            TellBattle("  no end after %d rounds", int(kMaxDuelRounds));
            break;
        }
        const int32_t hitA = DrawForBattle() % (atkA + 3);
        const int32_t blockD = DrawForBattle() % (defD + 1);
        const int32_t loss = hitA - blockD;
        if (loss > 0)
            hpD -= loss;
        if (hpD > 0) {
            const int32_t hitD = DrawForBattle() % (atkD + 1);
            const int32_t blockA = DrawForBattle() % (defA + 1);
            const int32_t back = hitD - blockA;
            if (back > 0)
                hpA -= back;
            TellBattle("  round %d: %d-%d -> %d | %d-%d -> %d", int(round), int(hitA), int(blockD), int(hpD), int(hitD),
                       int(blockA), int(hpA));
        } else {
            TellBattle("  round %d: %d-%d -> %d", int(round), int(hitA), int(blockD), int(hpD));
        }
        d->hitPoints_ = hpD;
        // A detonating ship's own hit points are never lowered by the duel.
        if (!detonating)
            a->hitPoints_ = hpA;
    }
    // A missile is spent even when it wins.
    if (a->HasAbility(kShipMissile) && hpA > 0)
        a->hitPoints_ = hpA = 0;
    if (d->HasAbility(kShipMissile) && hpD > 0)
        d->hitPoints_ = hpD = 0;
    const int32_t result = hpA <= 0 && hpD <= 0 ? kBattleNoneLeft
                           : hpA <= 0           ? kBattleDefendersLeft
                                                : kBattleAttackersLeft;
    TellBattle("  result %d: hp %d/%d, experience %d (level %d)/%d (level %d)", int(result), int(a->hitPoints_),
               int(d->hitPoints_), int(a->experiencePoints_), int(a->experienceLevel_), int(d->experiencePoints_),
               int(d->experienceLevel_));
    return result;
}

int32_t classStarship::QueryBattleOdds(const classStarship* other) const {
    return BattleStrength(this) - BattleStrength(other);
}

int32_t classStarship::ResolveFleetBattle(classStarship* target) {
    OVTileMap* map = QueryOwnerMap();
    std::vector<classStarship*> attackers, defenders;
    if (map && fleet_ != -1)
        map->QueryFleetMembers(fleet_, &attackers, kShipAttack);
    if (map && target->fleet_ != -1)
        map->QueryFleetMembers(target->fleet_, &defenders, 0);
    if (attackers.empty())
        attackers.push_back(this);
    if (defenders.empty())
        defenders.push_back(target);
    int32_t attackersLeft = int32_t(attackers.size()), defendersLeft = int32_t(defenders.size());
    TellBattle("fleet battle: %d attackers, %d defenders", int(attackersLeft), int(defendersLeft));
    if (attackers.size() == 1 && defenders.size() == 1)
        return ResolveBattle(target);
    if (attackers.size() > 1)
        OrderByOdds(&attackers);
    if (defenders.size() > 1)
        OrderByOdds(&defenders);

    classStarship* a = nullptr;
    classStarship* d = nullptr;
    while (attackersLeft > 0 && defendersLeft > 0) {
        if (!a || a->hitPoints_ <= 0 || a->movesLeft_ <= 0) {
            if (attackers.empty())
                break;
            a = TakeLast(&attackers);
        }
        if (!d || d->hitPoints_ <= 0) {
            if (defenders.empty())
                break;
            d = TakeLast(&defenders);
        }
        const int32_t r = a->ResolveBattle(d);
        if (a->movesLeft_ > 0)
            --a->movesLeft_;
        if (r != kBattleAttackersLeft)
            --attackersLeft;
        if (r != kBattleDefendersLeft)
            --defendersLeft;
    }
    // Attackers that ran out of moves still count as left.
    const int32_t result = attackersLeft != 0   ? kBattleAttackersLeft
                           : defendersLeft != 0 ? kBattleDefendersLeft
                                                : kBattleNoneLeft;
    TellBattle("fleet battle result %d: %d attackers, %d defenders left", int(result), int(attackersLeft),
               int(defendersLeft));
    return result;
}

classStarship* classStarship::FindEnemyWithin(int32_t radius) {
    OVTileMap* map = QueryOwnerMap();
    if (!map)
        return nullptr;
    // The search marks every ship it looks at; a detonation searches again after each fight.
    map->ClearShipSearchMarks(nullptr);
    return map->FindEnemyShipInRange(this, radius, [](const classStarship* from, const classStarship* candidate) {
        return IsShipAtWarWith(from, candidate) != 0;
    });
}

void classStarship::Detonate() {
    OVTileMap* map = QueryOwnerMap();
    const int32_t radius = shipType_ ? int32_t(std::min<uint32_t>(shipType_->QueryDetonateRadius(), 1000)) : 0;
    if (!map)
        return;
    TellBattle("%s#%d detonates, radius %d", QueryName(), int(serial_), int(radius));
    for (int32_t r = 0; r <= radius; ++r) {
        // The detonating ship keeps its hit points, so a survivor is fought again; one that
        // survives every one of its fights is spared rather than fought without end.
        std::map<const classStarship*, int32_t> fights;
        std::set<const classStarship*> spared;
        for (;;) {
            map->ClearShipSearchMarks(nullptr);
            classStarship* enemy = map->FindEnemyShipInRange(
                this, r, [&spared](const classStarship* from, const classStarship* candidate) {
                    return IsShipAtWarWith(from, candidate) && !spared.count(candidate);
                });
            if (!enemy)
                break;
            ResolveBattle(enemy);
            if (enemy->hitPoints_ <= 0)
                enemy->Destroy(1);
            else if (++fights[enemy] >= kMaxDetonationFights)
                spared.insert(enemy);
        }
    }
    map->ClearShipSearchMarks(nullptr);
}

classStarship* classStarship::AttackStarDefender(classStar* star) {
    classStarship* defender = star ? star->QueryStrongestDefender() : nullptr;
    if (!defender || defender->hitPoints_ <= 0)
        return nullptr;
    classStarship* result = Attack(defender, star);
    if (defender->hitPoints_ <= 0) {
        // The defender's orbit slot is free again: waiting ships may take it.
        star->LeaveOrbit(defender);
        star->ReleaseWaitingShips();
        star->ShowShieldIcon(star->HasDefenders());
        result = defender;
    }
    return hitPoints_ <= 0 ? this : result;
}
