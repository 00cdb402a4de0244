// Surveying an anomaly: what each anomaly type gives the surveying empire or ship, the picture the
// player sees, and the anomaly's retirement from the map.
#include "game/map/anomaly.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/map/arrival_hooks.h"
#include "game/map/galaxy_colonies.h"
#include "game/map/galaxy_spawn.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starship.h"
#include "game/rules/ability_code.h"
#include "game/rules/anomaly_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kPlayer = 0;
// The user value of a survey's message.
constexpr int32_t kSurveyMessageValue = 4;
constexpr uint32_t kBonusColonyPopulation = 1000;
constexpr int32_t kFreeShipTroops = 5;

bool AnySectorExplored(const classGalaxy& galaxy) {
    const int32_t sectors = galaxy.QuerySectorsPerSide();
    for (int32_t y = 0; y < sectors; ++y)
        for (int32_t x = 0; x < sectors; ++x)
            if (galaxy.QuerySectorExploration(x, y) == 1)
                return true;
    return false;
}

} // namespace

// Stores the type first, so a null type unbinds the anomaly and a missing galaxy still leaves it
// bound; sprite and name change only when the type's graphic class has pictures. ApplyEffect calls
// this again to swap a barred type, which also draws a new picture.
void classAnomaly::BindType(classAnomalyType* type) {
    type_ = type;
    classGalaxy* galaxy = QueryGalaxy();
    if (!type || !galaxy)
        return;
    const int32_t graphicClass = type->QueryGraphicClass();
    const uint16_t pictures = galaxy->QueryAnomalyPictureCount(graphicClass);
    if (pictures == 0) {
        DebugMessageF("Anomaly type %s has no pictures of class %d; the anomaly keeps its sprite.", type->QueryName(),
                      int(graphicClass));
        return;
    }
    char model[32];
    // Class 2 with 3 pictures and a draw of 7 gives "Anomaly21", as 7 % 3 is 1; at index 14 the
    // name becomes "Anomaly21 14".
    std::snprintf(model, sizeof model, "Anomaly%u%u", unsigned(graphicClass), unsigned(Random() % pictures));
    SetSprite(model, 0);
    char name[kNameSize];
    std::snprintf(name, sizeof name, "%s %lu", model, static_cast<unsigned long>(uint32_t(QueryIndex())));
    SetName(name);
}

int32_t classAnomaly::QueryQuantity() const {
    return type_ ? type_->quantity : 0;
}

float classAnomaly::QueryPower() const {
    return type_ ? type_->power : 0.0f;
}

uint32_t classAnomaly::QueryEffectType() const {
    return type_ ? type_->type : kAnomalyNothing;
}

// Relocation is barred to the player while no sector is explored, since Relocate accepts for the
// player only explored sectors or squares in the ship's range. Rivals, an unbound type and a null
// civilization give 0.
int classAnomaly::IsTypeBarred(const classCivilization* civilization) const {
    classGalaxy* galaxy = QueryGalaxy();
    return type_ && type_->type == kAnomalyRelocation && civilization && civilization->QueryIndex() == kPlayer &&
                   galaxy && !AnySectorExplored(*galaxy)
               ? 1
               : 0;
}

// Applies the effect, tells the player, takes the anomaly off the map and last settles the ship's
// orders. Nothing happens for a null ship or one without an owner civilization; a ship without
// kShipSurvey leaves the anomaly in place.
void classAnomaly::Survey(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* owner = ship ? ship->QueryOwnerCivilization() : nullptr;
    if (!owner || !galaxy)
        return;
    if (!ship->HasAbility(kShipSurvey)) {
        if (ship->QueryOwner() == kPlayer)
            ShowMessageAt(this, "gfx/Conquered.pcx", QueryGameText("Dialog", "Flagship"));
        return;
    }
    ApplyEffect(ship, *galaxy);
    // Read after the effect, as ApplyEffect may have swapped a barred type; the message then
    // describes the type that was applied.
    const classAnomalyType* type = type_;
    const ArrivalHooks& hooks = QueryArrivalHooks();
    // Without a hook the message is shown; a hook answering anything but 1 suppresses it, though
    // the effect has already been applied.
    const int popup = hooks.showAnomalyPopup ? hooks.showAnomalyPopup() : 1;
    if (ship->QueryOwner() == kPlayer && popup == 1 && type)
        PostEventMessage(type->QueryImage(), type->QueryDescription(), nullptr, QueryTileX(), QueryTileY(), 0,
                         kSurveyMessageValue);
    // Retiring keeps the object alive in the map's retired list for the message dialog.
    if (galaxy->QueryAnomaly(QueryIndex()) == this)
        galaxy->SetAnomaly(QueryIndex(), nullptr);
    if (OVTileMap* map = QueryOwnerMap())
        map->RetireAnomaly(this);
    if (ship->QueryOwner() != kPlayer)
        return;
    if (ship->QueryAutoSurvey())
        ship->RunAIOrder(8);
    else
        ship->CancelDestination();
    if (ship->QueryMovesLeft() > 0 && ship->IsSelected())
        QueryStarViewLinks().ShipSelectionChanged(ship);
}

void classAnomaly::ApplyEffect(classStarship* ship, classGalaxy& galaxy) {
    classCivilization* owner = ship ? ship->QueryOwnerCivilization() : nullptr;
    if (!owner)
        return;
    const TypeDatabase& types = galaxy.QueryTypes();
    const int32_t typeCount = types.QueryAnomalyTypeCount();
    // A barred type is swapped for another at random; when the draws find none, for the first
    // allowed type of the table, and with none allowed the survey gives nothing.
    for (int32_t tries = 0; IsTypeBarred(owner) && typeCount > 0 && tries < kDrawTries; ++tries)
        BindType(types.QueryAnomalyType(Random() % typeCount));
    for (int32_t slot = 0; IsTypeBarred(owner) && slot < typeCount; ++slot) {
        classAnomalyType* candidate = types.QueryAnomalyType(slot);
        if (candidate && candidate->type != kAnomalyRelocation)
            BindType(candidate);
    }
    // A null table entry bound by a draw also ends the loops, because IsTypeBarred gives 0 for it,
    // so type_ is tested again here.
    if (!type_ || IsTypeBarred(owner))
        return;
    const int32_t q = type_->quantity;
    const float p = type_->power;
    switch (type_->type) {
    case kAnomalyMoney:
        owner->SetTreasury(owner->QueryTreasury() + q);
        break;
    case kAnomalyPopulation:
        // The quantity is the direction, 0 for a loss and 1 for a gain, and the power a
        // percentage: 2000 people at power 25 become 1500 or 2500. Other quantities do nothing.
        if (classPlanet* planet = owner->PickRandomPlanet(); planet && (q == 0 || q == 1)) {
            if (classColony* colony = planet->QueryColony()) {
                const double population = colony->QueryPopulation();
                const double change = population * (p / 100.0);
                const double result = q == 0 ? population - change : population + change;
                // A loss above 100 percent would be negative, and converting that to unsigned is
                // undefined, so it stops at 0.
                colony->SetPopulation(result > 0 ? uint32_t(result) : 0u);
            }
        }
        break;
    case kAnomalyResearch:
        // A negative index means there is no current research to price; otherwise the quantity is
        // a percentage of its cost, so cost 400 and quantity 25 add 100.
        if (owner->QueryCurrentResearch() >= 0)
            owner->AddResearch(int32_t(owner->QueryTechCost(owner->QueryCurrentResearch()) * uint32_t(q) / 100u));
        break;
    case kAnomalyColony:
        FoundBonusColony(*owner, galaxy);
        break;
    case kAnomalyFreeShip:
        GiveFreeShip(ship, galaxy);
        break;
    case kAnomalyShipBonus: {
        const int32_t amount = int32_t(p);
        switch (type_->anomalyClass) {
        case 0:
            ship->SetBonusSpeed(ship->QueryBonusSpeed() + amount);
            if (OVTileMap* map = ship->QueryOwnerMap())
                map->UpdateFleetRecords();
            break;
        case 1:
            ship->SetBonusHitPoints(ship->QueryBonusHitPoints() + amount);
            // The current points rise along with the bonus, so a ship at 12 with amount 5 stands
            // at 17 at once.
            ship->SetHitPoints(ship->QueryHitPoints() + amount);
            break;
        case 2:
            ship->SetAttackBonus(ship->QueryAttackBonus() + amount);
            break;
        case 3:
            ship->SetDefenseBonus(ship->QueryDefenseBonus() + amount);
            break;
        case 4:
            ship->SetExperiencePoints(ship->QueryExperiencePoints() + amount);
            break;
        default:
            break;
        }
        break;
    }
    case kAnomalyRelocation:
        Relocate(ship, galaxy);
        break;
    case kAnomalyPlanetQuality:
        if (classPlanet* planet = owner->PickRandomPlanet())
            planet->SetQuality(planet->QueryBaseQuality() + 1);
        break;
    case kAnomalyRelocatedFlag:
        ship->SetRelocated(1);
        break;
    case kAnomalyAbility:
        // Here the quantity is an ability index, hence the range check; the base value is set
        // before RecalcAbility so that the recalculation can see it.
        if (q >= 0 && q < kAbilityCount) {
            owner->SetBaseAbility(q, owner->QueryBaseAbility(q) + int32_t(p));
            owner->RecalcAbility(q);
            if (OVTileMap* map = ship->QueryOwnerMap())
                map->UpdateFleetRecords();
        }
        break;
    default:
        break;
    }
}

// Looks for an uncolonized planet around the star of a planet picked from the owner: random slots
// first, up to kDrawTries, then the slots in order, so a free planet is found whenever the star
// has one.
void classAnomaly::FoundBonusColony(const classCivilization& owner, classGalaxy& galaxy) {
    classStar* star = QueryPlanetStar(galaxy, owner.PickRandomPlanet());
    if (!star)
        return;
    auto free = [&](int32_t slot) -> classPlanet* {
        classPlanet* planet = star->QueryPlanet(slot);
        return planet && !star->QueryColony(slot) ? planet : nullptr;
    };
    classPlanet* chosen = nullptr;
    for (int32_t tries = 0; !chosen && tries < kDrawTries; ++tries)
        chosen = free(Random() % classStar::kPlanetSlots);
    // Fewer than every slot may hold a free planet: the first one found in order, else nothing.
    for (int32_t slot = 0; !chosen && slot < classStar::kPlanetSlots; ++slot)
        chosen = free(slot);
    if (chosen)
        FoundColony(galaxy, chosen, owner.QueryIndex(), kBonusColonyPopulation);
}

void classAnomaly::GiveFreeShip(classStarship* ship, classGalaxy& galaxy) {
    classStarship* gift = CreateRandomShip(galaxy, ship->QueryOwner());
    if (!gift)
        return;
    char name[kNameSize];
    std::snprintf(name, sizeof name, "USS %s Fortune", gift->QueryTypeName());
    gift->SetName(name);
    // One column to the left of the surveying ship, or column 1 when it stands at column 0, so the
    // result is not negative: 7 gives 6, 0 gives 1.
    const int32_t x = ship->QueryTileX() == 0 ? 1 : ship->QueryTileX() - 1;
    gift->PlaceAtSquare(x, ship->QueryTileY());
    gift->SetAIControlled(1);
    gift->SetTroops(kFreeShipTroops);
    gift->SetActive(1);
    gift->UpdateSectorIndex();
    if (gift->QueryOwner() == kPlayer) {
        QueryStarViewLinks().RefreshShipRow(gift);
        gift->UpdateSensorFog(0);
    }
}

void classAnomaly::Relocate(classStarship* ship, classGalaxy& galaxy) {
    const int32_t width = galaxy.QueryMapSquareWidth();
    int32_t x = ship->QueryTileX(), y = ship->QueryTileY();
    bool found = false;
    for (int32_t tries = 0; width > 0 && !found && tries < kDrawTries; ++tries) {
        const int32_t cx = Random() % width;
        const int32_t cy = Random() % width;
        // A rival accepts the first draw. The player's square has to lie in a sector with a
        // nonzero exploration state or in the ship's range; column 30 is sector 2, and its centre
        // is 30 * 64 + 32 = 1952.
        found = ship->QueryOwner() != kPlayer || galaxy.QuerySectorExploration(cx / 12, cy / 12) != 0 ||
                ship->IsWithinRange(float(cx * 64 + 32), float(cy * 64 + 32), 0);
        if (found) {
            x = cx;
            y = cy;
        }
    }
    // With no square found, or no free square near it, the ship stays where it is.
    OVTileMap* map = ship->QueryOwnerMap();
    if (!found || !map || !map->CheckSquareFree(&x, &y)) {
        // CheckSquareFree takes x and y by address and may have changed them, so both are read
        // from the ship again.
        x = ship->QueryTileX();
        y = ship->QueryTileY();
    }
    const bool player = ship->QueryOwner() == kPlayer;
    // Called with 1 while the ship is still at its old square and with 0 once it has been placed;
    // the move and RebuildFog have to stay between the two.
    if (player)
        ship->UpdateSensorFog(1);
    ship->PlaceAtSquare(x, y);
    ship->UpdateSectorIndex();
    // The anomaly goes with the ship and is then indexed at its new position; the message Survey
    // posts afterwards therefore points at the destination.
    MoveTo(ship->QueryPosition());
    if (map)
        map->IndexAnomaly(this);
    if (player) {
        classGalaxy::QueryMapLinks().RebuildFog();
        ship->UpdateSensorFog(0);
    }
    // Set even when the ship stayed where it was.
    ship->SetRelocated(1);
}
