// What a battle leaves behind: the attacker's spent move, the survivors' standing orders, the
// losses destroyed and counted in both owners' tallies, and the entries of the battle log.
#include <vector>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_random.h"
#include "game/map/ov_tile_map.h"
#include "game/map/ship_battle_links.h"
#include "game/map/star.h"
#include "game/map/starship.h"

namespace {

constexpr int32_t kPlayer = 0;
constexpr int32_t kBattleLogKind = 4;

// A ship lost in battle: one more lost for its owner, one more destroyed for the winner's.
void TallyLoss(const classStarship* lost, int32_t winner) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    galaxy->AddToTally(lost->QueryOwner(), classStarship::kTallyOwnShipsLost, 1);
    galaxy->AddToTally(winner, classStarship::kTallyEnemyShipsDestroyed, 1);
    const classCivilization* loser = galaxy->FindCivilization(lost->QueryOwner());
    const classCivilization* victor = galaxy->FindCivilization(winner);
    TellBattle("lost %s#%d (owner %d): ships lost %d, enemy ships destroyed by %d: %d", lost->QueryName(),
               int(lost->QuerySerial()), int(lost->QueryOwner()), loser ? int(loser->QueryRecords().ownShipsLost) : 0,
               int(winner), victor ? int(victor->QueryRecords().alienShipsDestroyed) : 0);
}

// A survivor goes on with its standing orders; a ship without hit points is counted and destroyed.
void SettleShip(classStarship* ship, int32_t enemyOwner, int inBattle) {
    if (ship->QueryHitPoints() > 0) {
        ship->RunStandingOrders();
        ship->UpdateDamageSprite();
        return;
    }
    TallyLoss(ship, enemyOwner);
    ship->Destroy(inBattle);
}

// One side of a fleet battle: every active ship of the owner on the ship's square. Only the
// first loss is reported as fallen in battle.
void SettleSquare(classStarship* ship, classStarship* enemy) {
    OVTileMap* map = ship->QueryOwnerMap();
    std::vector<classStarship*> side;
    if (map)
        map->FindShipsAt(ship->QueryPosition(), &side, ship->QueryOwner(), 1);
    else
        side.push_back(ship);
    int reported = 0;
    for (classStarship* member : side) {
        if (member->QueryHitPoints() > 0) {
            member->RunStandingOrders();
            member->UpdateDamageSprite();
            continue;
        }
        SettleShip(member, enemy->QueryOwner(), reported ? 0 : 1);
        reported = 1;
        if (member->QueryOwner() == kPlayer)
            member->LogBattleLosses(enemy);
    }
}

// The battle-log text of a lost ship: its star's defences when it fell in orbit of `star`, else
// the ship itself.
std::string LossText(const classStarship* ship, classStar* star) {
    if (star) {
        // The defence held in store does not know of this battle's losses yet.
        star->CalcDefenseStrength();
        const char* key = star->HasDefenders() ? "DefensesHolding" : "DefensesDown";
        return FormatText(QueryGameText("Dialog", key), {star->QueryName()});
    }
    return FormatText(QueryGameText("Dialog", "ShipDestroyed"), {ship->QueryName()});
}

void LogLoss(const classStarship* ship, classStar* star) {
    classCivilization* owner = ship->QueryOwnerCivilization();
    if (!owner)
        return;
    CivEventEntry entry;
    entry.kind = kBattleLogKind;
    SafeStrNCpy(entry.text, LossText(ship, star).c_str(), sizeof entry.text);
    entry.positionX = ship->QueryX();
    entry.positionY = ship->QueryY();
    owner->CopyEventLogEntry(entry);
}

} // namespace

void classStarship::ApplyBattleAftermath(classStarship* target) {
    if (movesLeft_ > 0)
        --movesLeft_;
    if (fleet_ == -1 && target->fleet_ == -1) {
        if (owner_ == kPlayer || target->owner_ == kPlayer)
            LogBattleLosses(target);
        if (hitPoints_ > 0) {
            if (autoAttack_)
                RunStandingOrders();
            UpdateDamageSprite();
        } else {
            SettleShip(this, target->owner_, 1);
        }
        SettleShip(target, owner_, 1);
    } else {
        ApplyFleetBattleResults(target);
    }
    ShipBattleLinks& links = QueryShipBattleLinks();
    if (links.IsShipInPanel(this) || links.IsSelected(target))
        links.RefreshShipPanel();
}

void classStarship::ApplyFleetBattleResults(classStarship* target) {
    const int32_t fleet = fleet_;
    if (fleet == -1) {
        SettleShip(this, target->owner_, 1);
    } else {
        SettleSquare(this, target);
        if (OVTileMap* map = QueryOwnerMap())
            map->CancelFleetDestination(fleet);
    }
    // The defending fleet keeps its destinations.
    if (target->fleet_ == -1)
        SettleShip(target, owner_, 1);
    else
        SettleSquare(target, this);
}

void classStarship::LogBattleLosses(classStarship* other) {
    if (hitPoints_ <= 0) {
        // Only a star of its own owner speaks for the attacker's loss.
        classStar* star = orbitStar_ && orbitStar_->QueryOwner() == owner_ ? orbitStar_ : nullptr;
        LogLoss(this, star);
    }
    if (other && other->hitPoints_ <= 0)
        LogLoss(other, other->orbitStar_);
}
