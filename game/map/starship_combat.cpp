// What combat reads from a ship: attack, defence and experience, the help of nearby starbases,
// and the ship's destruction with everything it undoes (trade routes, fleet, orbit, fog).
#include <algorithm>
#include <cmath>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/trade_route.h"
#include "game/map/battle_options.h"
#include "game/map/living_starbases.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"

namespace {

constexpr int32_t kPlayer = 0;
// A trade ship knocked off the map this often is destroyed the next time.
constexpr int32_t kResetLimit = 9;
constexpr const char* kRouteLostPicture = "Gfx\\conquered.pcx";

// The share of the owner's ability, race, experience and the building colony that raises a
// strength: below -100 it would turn the strength negative, so it stops at -99.
int32_t StrengthPercent(int32_t ability, const classStarship& ship) {
    const classColony* colony = ship.QueryBuildingColony();
    const int32_t p = ability + 10 * QueryRaceShipTraits(ship.QueryOwner()).combatBonus +
                      (colony ? colony->QueryShipQualityBonus() : 0) + ship.QueryExperienceLevel() + 1;
    return p < -100 ? -99 : p;
}

int32_t StarOwner(const classStar* star) {
    return star ? star->QueryOwner() : -1;
}

} // namespace

int32_t classStarship::QueryAttack() const {
    if (hitPoints_ < 0)
        return 0;
    int32_t base = shipType_ ? shipType_->QueryAttack() : 0;
    const classCivilization* owner = QueryOwnerCivilization();
    if (const UPResolution* law = LawInForce(kLawArmedTroops);
        law && HasAbility(kShipTroops) && owner && owner->QueryUPMember())
        base += law->parameter;
    // A ship built without weapons still fights with what it was fitted with (a weapon cache).
    if (!HasAbility(kShipAttack))
        return base + attackBonus_;
    const int32_t p = StrengthPercent(owner ? owner->QueryAbility(kAbilityAttack) : 0, *this);
    int32_t v = base + attackBonus_;
    if (IsInOrbit())
        v = int32_t(double(v) + double(v) * 0.5 + 1.0);
    return (p + 100) * v / 100 + experienceLevel_ / 2;
}

int32_t classStarship::QueryDefense() const {
    const classCivilization* owner = QueryOwnerCivilization();
    const int32_t p = StrengthPercent(owner ? owner->QueryAbility(kAbilityDefense) : 0, *this);
    return ((shipType_ ? shipType_->QueryDefense() : 0) + defenseBonus_) * (p + 100) / 100 + experienceLevel_ / 2;
}

int32_t classStarship::QueryExperienceThreshold(int32_t level) const {
    const double exponent = std::pow(double(level > 1 ? level : 1), 0.3);
    // A negative base has no real power: a ship of negative strength needs no experience.
    return int32_t(std::pow(double(std::max(0, QueryAttack() + QueryDefense())), exponent));
}

void classStarship::AddExperience(int32_t points) {
    const int32_t threshold = QueryExperienceThreshold(experienceLevel_ + 1);
    experiencePoints_ += points;
    if (experiencePoints_ > threshold)
        ++experienceLevel_;
}

// ---- starbase assists

int32_t classStarship::SumStarbaseAssist(const char* ability) const {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return 0;
    const bool alliesHelp = LawInForce(kLawAlliedStarbases) != nullptr;
    int32_t sum = 0;
    ForEachLivingStarbaseInSector(
        QueryOwnerMap(), QuerySectorX(), QuerySectorY(), [&](const classStarship& base, const classStarbase&) {
            if (base.owner_ == owner_ || (alliesHelp && owner->QueryRelation(base.owner_) == kRelationAlliance))
                sum += base.QueryStarbaseAbilitySum(ability);
        });
    return sum;
}

int32_t classStarship::QueryRepairAssist() const {
    return SumStarbaseAssist("RepairAssist");
}

int32_t classStarship::QueryAttackAssist() const {
    return SumStarbaseAssist("AttackAssist");
}

int32_t classStarship::QueryDefenseAssist() const {
    return SumStarbaseAssist("DefenseAssist");
}

int32_t classStarship::QuerySpeedAssist() const {
    return IsStarbase() ? 0 : SumStarbaseAssist("SpeedAssist");
}

int32_t classStarship::QuerySlowEnemiesPenalty() const {
    const classCivilization* owner = QueryOwnerCivilization();
    if (!owner)
        return 0;
    int32_t sum = 0;
    ForEachLivingStarbaseInSector(QueryOwnerMap(), QuerySectorX(), QuerySectorY(),
                                  [&](const classStarship& base, const classStarbase&) {
                                      if (owner->QueryRelation(base.owner_) == kRelationWar)
                                          sum += base.QueryStarbaseAbilitySum("SlowEnemies");
                                  });
    return -sum;
}

int32_t classStarship::QueryTradeAssist(int32_t amount) const {
    const int32_t share = amount * SumStarbaseAssist("Trade") / 100;
    return share == 0 && amount != 0 ? 1 : share;
}

int32_t classStarship::QueryStarbaseAbilityAround(const char* ability) const {
    int32_t sum = 0;
    ForEachLivingStarbaseInSector(
        QueryOwnerMap(), QuerySectorX(), QuerySectorY(),
        [&](const classStarship& base, const classStarbase&) { sum += base.QueryStarbaseAbilitySum(ability); });
    return sum;
}

int classStarship::IsDead() const {
    // Owner indexes run 0..35; anything else is no civilization at all.
    return hitPoints_ <= 0 || owner_ < 0 || owner_ >= kPursuerSlots ? 1 : 0;
}

// ---- destruction

int classStarship::KnockOffMap(int inBattle) {
    classGalaxy* galaxy = QueryGalaxy();
    if (inBattle && owner_ == kPlayer && galaxy && !galaxy->QueryFirstTimeFlag(kFirstFreighterKilledFlag)) {
        QueryStarViewLinks().ShowEventPicture("mini_freighterblown",
                                              QueryGameText("EventScreen", "FirstFreighterKilled"));
        galaxy->SetFirstTimeFlag(kFirstFreighterKilledFlag, 1);
    }
    if (resetCounter_ + kResetPeriod > kResetLimit)
        return 0;
    ++resetCounter_;
    SetActive(0);
    DebugTrace("%s is off the map.\n", QueryName());
    if (OVTileMap* map = QueryOwnerMap(); map && IsVisible())
        map->CreateExplosion(this);
    // The route runs on towards its other end while the ship is away.
    classCivilization* owner = QueryOwnerCivilization();
    if (classTradeRoute* route = owner ? owner->QueryTradeRoute(tradeRoute_) : nullptr) {
        classStar* end = route->QueryCurrentEnd();
        route->SetCurrentEnd(end == route->QueryHomeStar() ? route->QueryPartnerStar() : route->QueryHomeStar());
    }
    return 1;
}

void classStarship::ReportRouteDestroyed() {
    classCivilization* owner = QueryOwnerCivilization();
    classTradeRoute* route = owner ? owner->QueryTradeRoute(tradeRoute_) : nullptr;
    if (!route || !route->QueryHomeStar() || !route->QueryPartnerStar())
        return;
    if ((StarOwner(route->QueryHomeStar()) == kPlayer || StarOwner(route->QueryPartnerStar()) == kPlayer) &&
        !owner->QueryEliminated()) {
        EventMessage message;
        message.text = FormatText(
            QueryGameText("Trade", "RouteDestroyed"),
            {long(tradeRoute_), route->QueryHomeStar()->QueryName(), route->QueryPartnerStar()->QueryName()});
        message.picture = kRouteLostPicture;
        message.x = QueryTileX();
        message.y = QueryTileY();
        PostEventMessage(std::move(message));
    }
    // The ship is going already: the route must not destroy it again.
    route->SetFreighter(nullptr);
    route->Cancel();
}

// The resource goes back on the map where the starbase stood, free for anyone to harvest.
void classStarship::ReleaseMinedResource() {
    classResource* resource = starbase_ ? starbase_->QueryResource() : nullptr;
    if (!resource)
        return;
    starbase_->SetResource(nullptr);
    resource->SetOwner(-1);
    resource->SetStarbaseSerial(-1);
    resource->MoveTo(QueryPosition());
    if (OVTileMap* map = resource->QueryOwnerMap())
        map->ReturnResourceFromSpare(resource);
}

void classStarship::Destroy(int inBattle) {
    if (destroyed_)
        return;
    classCivilization* owner = QueryOwnerCivilization();
    if (HasAbility(kShipTrade) && owner) {
        if (classTradeRoute* route = owner->FindRouteOfFreighter(this)) {
            route->SetFreighter(nullptr);
            if (!route->QueryPartnerStar())
                route->Cancel();
        }
    }
    if (IsTradeShip()) {
        if (KnockOffMap(inBattle))
            return;
        ReportRouteDestroyed();
    }
    classGalaxy* galaxy = QueryGalaxy();
    SetDestroyed(1, int16_t(galaxy ? galaxy->QueryElapsedMonths() : 0));
    ReleaseMinedResource();
    OVTileMap* map = QueryOwnerMap();
    // The ships that hunted it forget it now and go on to where they were heading, as they do in
    // a loaded game, which keeps no wreck.
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext())
        if (ship->targetShip_ == this)
            ship->targetShip_ = nullptr;
    if (map && fleet_ != -1)
        map->LeaveFleet(this);
    if (inBattle && map && QueryBattleOptions().showExplosions)
        map->CreateExplosion(this);
    DebugMessageF("Destroying ship %s. Orbiting: %d", QueryName(), IsInOrbit());
    hitPoints_ = -1;
    movesLeft_ = 0;
    CancelDestination();
    if (owner_ == kPlayer && !IsTradeShip())
        QueryStarViewLinks().RefreshShipRow(this);
    if (owner_ == kPlayer && IsActive())
        UpdateSensorFog(1);
    if (classStar* star = orbitStar_) {
        DebugMessageF("Was Orbiting: %s", star->QueryName());
        star->LeaveOrbit(this);
        orbitStar_ = nullptr;
    }
    SetActive(0);
}
