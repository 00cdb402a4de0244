// Starbases: a constructor turning into one where it stands, modules added by constructors, the
// computer players' choice of module, and the starbase's sprite with its mined resource.
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "engine/render/model2d_instance.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/star.h"
#include "game/map/star_links.h"
#include "game/map/starbase.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship.h"
#include "game/rules/resource_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"

namespace {

// Starts with no hook set. Each hook is tested before it is called, so starbases also work where
// no window is installed.
StarbaseHooks g_hooks;

constexpr int32_t kFirstStarbaseFlag = 2;
// Module ids a computer player considers.
constexpr int32_t kChoosableModuleIds = 100;

// Without the hook the window counts as not showing, so the notice is not held back.
int UpgradeWindowShowing() {
    return g_hooks.isUpgradeWindowShowing && g_hooks.isUpgradeWindowShowing() ? 1 : 0;
}

// The first-starbase picture, once a game, while the upgrade window is not showing.
void ShowFirstStarbaseNotice() {
    classGalaxy* galaxy = QueryGalaxy();
    // While the window shows, the flag stays unset, so the picture is only put off until the next
    // starbase is built or module added.
    if (!galaxy || UpgradeWindowShowing() || galaxy->QueryFirstTimeFlag(kFirstStarbaseFlag))
        return;
    QueryStarViewLinks().ShowEventPicture("mini_starbase", QueryGameText("EventScreen", "FirstStarbase"));
    galaxy->SetFirstTimeFlag(kFirstStarbaseFlag, 1);
}

} // namespace

void SetStarbaseHooks(const StarbaseHooks& hooks) {
    g_hooks = hooks;
}

const StarbaseHooks& QueryStarbaseHooks() {
    return g_hooks;
}

// A ship without a starbase sums to 0, so callers need not test for one.
int32_t classStarship::QueryStarbaseAbilitySum(const char* ability) const {
    return starbase_ ? starbase_->SumAbility(ability) : 0;
}

// The looked-up text is followed by the serial, which tells starbases apart: the text "Starbase"
// and serial 12 give "Starbase 12".
void classStarship::NameStarbase(const char* key) {
    char name[kNameSize];
    FormatText(name, sizeof name, "%s %lu", {QueryGameText("ShipStr", key), uint32_t(serial_)});
    SetName(name);
}

void classStarship::RebuildStarbaseSprite() {
    if (!starbase_)
        return;
    char model[kNameSize];
    starbase_->QuerySpriteName(owner_, model, sizeof model);
    SetSprite(model, 0);
    UpdateStarbaseGraphic();
    // An empty slot 0 means there is no model for this owner, so the generic owner's model is
    // taken.
    if (!QuerySprite(0)) {
        starbase_->QuerySpriteName(classStarbase::kGenericOwner, model, sizeof model);
        SetSprite(model, 0);
    }
    PlayAnimation("Default", Model2DInstance::kLoop, 0);
}

// Ties both sides together: the starbase holds the resource, and the resource records the owner
// and the starbase's serial. The resource then moves to its map's spare objects. Nothing happens
// before starbase_ exists.
void classStarship::AttachResource(classResource* resource) {
    if (!starbase_ || !resource)
        return;
    starbase_->SetResource(resource);
    resource->SetOwner(owner_);
    resource->SetStarbaseSerial(serial_);
    if (OVTileMap* map = resource->QueryOwnerMap())
        map->RemoveResourceToSpare(resource);
}

// Turns this very ship into a starbase, keeping its serial and owner. The rules' type is looked up
// before anything changes, so a missing type leaves the ship as it was. The starbase_ object has
// to be made before the resource and fleet steps, since AttachResource and UpgradeStarbase do
// nothing without it.
void classStarship::BuildStarbase(classResource* resource) {
    classGalaxy* galaxy = QueryGalaxy();
    classShipType* type = galaxy ? galaxy->FindShipTypeByName("Starbase") : nullptr;
    if (!type) {
        DebugMessageF("%s cannot become a starbase: the rules have no Starbase ship type.", QueryName());
        return;
    }
    shipType_ = type;
    typeId_ = type->QueryID();

    char model[kNameSize];
    // The owner's number leads the model name, so owner 4 asks for "4ecobase01"; if slot 0 stays
    // empty, the model with prefix 35 is taken.
    FormatText(model, sizeof model, "%luecobase01", {uint32_t(owner_)});
    SetSprite(model, 0);
    if (!QuerySprite(0))
        SetSprite("35ecobase01", 0);
    PlayAnimation("Default", Model2DInstance::kLoop, 0);

    movesLeft_ = 0;
    NameStarbase("Starbase");
    if (owner_ == 0)
        QueryStarViewLinks().RefreshShipRow(this);

    // Any earlier module set is dropped and the new one starts afresh, with its size taken from
    // the rules' module count.
    delete starbase_;
    starbase_ = new classStarbase(uint32_t(galaxy->QueryTypes().QueryStarbaseModuleCount()), serial_);
    OVTileMap* map = QueryOwnerMap();
    if (map)
        map->IndexShip(this);

    // With no resource handed in, the one at the ship's position is used, if there is one.
    if (!resource && map) {
        int32_t first = 1;
        resource = static_cast<classResource*>(map->FindResourceAt(QueryPosition(), &first, 0));
    }
    if (resource) {
        AttachResource(resource);
        UpdateStarbaseGraphic();
    }

    // This flag marks the ships able to build starbases, as the search among the mates below
    // shows; the finished starbase gives it up.
    abilities_ &= ~uint32_t(kShipStarbase);

    if (fleet_ != -1 && map) {
        // The mates must be gathered before the starbase leaves the fleet. Only the first
        // constructor found is offered for a module at once.
        std::vector<classStarship*> mates;
        map->QueryFleetMates(this, &mates, kShipStarbase);
        if (!mates.empty())
            UpgradeStarbase(mates.front());
        map->LeaveFleet(this);
    }

    if (owner_ == 0) {
        QueryStarViewLinks().RefreshShipRow(this);
        ShowFirstStarbaseNotice();
    }
    CancelDestination();
    if (g_hooks.releaseShip)
        g_hooks.releaseShip(this);
}

// For the player this only opens the window, and the choice is made there. A computer player
// chooses and builds at once; if no module is found or added, the constructor survives, with its
// destination and role cleared.
void classStarship::UpgradeStarbase(classStarship* constructor) {
    if (!constructor || !starbase_)
        return;
    if (owner_ == 0) {
        if (g_hooks.openUpgradeWindow)
            g_hooks.openUpgradeWindow(constructor, this);
        return;
    }
    // The constructor is asked, not the starbase, because its own role comes first in the choice.
    // An id of -1 skips the lookup and ends in the failure branch.
    const int32_t id = constructor->ChooseStarbaseModule(this);
    const classGalaxy* galaxy = QueryGalaxy();
    const classStarbaseModuleType* module = galaxy && id >= 0 ? galaxy->QueryTypes().FindStarbaseModule(id) : nullptr;
    if (!module || !AddStarbaseModule(module, constructor)) {
        constructor->CancelDestination();
        constructor->SetStarbaseRole(0);
    }
}

// Returns 1 when the module was added. A refused module returns 0 before the cost is taken, the
// sprite rebuilt or the constructor used up.
int classStarship::AddStarbaseModule(const classStarbaseModuleType* module, classStarship* constructor) {
    if (!starbase_ || !starbase_->AddModule(module))
        return 0;
    if (classCivilization* owner = QueryOwnerCivilization())
        owner->SetTreasury(owner->QueryTreasury() - module->QueryCost());
    // The name changes from a sum of 90 on; 89 still keeps the old one.
    if (starbase_->SumAbility("TerrorStar") > 89)
        NameStarbase("TerrorStar");
    RebuildStarbaseSprite();
    // The constructor is used up by the module. The comparison keeps a starbase from destroying
    // itself when it is passed as its own constructor.
    if (constructor && constructor != this)
        constructor->Destroy(0);
    if (owner_ == 0) {
        QueryStarViewLinks().RefreshShipRow(this);
        ShowFirstStarbaseNotice();
    }
    return 1;
}

void classStarship::UpdateStarbaseGraphic() {
    const classResource* resource = starbase_ ? starbase_->QueryResource() : nullptr;
    if (!resource || !resource->QueryType())
        return;
    // The icon's slot depends on whether the starbase's sprite is a pair. A resource of kind 4
    // uses the model "Res04".
    const int32_t slot = QueryPairedSprite(0) ? 3 : 2;
    char model[16];
    FormatText(model, sizeof model, "Res%02lu", {resource->QueryType()->QueryKind()});
    SetSprite(model, slot);
    PlayAnimation("IconTrans", Model2DInstance::kLoop, slot);
}

// ---- a computer player's choice of module

namespace {

struct SectorFacts {
    bool ownStar = false, foreignStar = false, ownRoute = false;
};

// Goes through all the galaxy's stars, so one sector can hold both an own and a foreign star. An
// unowned star, with owner -1, counts as neither.
SectorFacts FactsOfSector(const classGalaxy& galaxy, int32_t owner, int32_t x, int32_t y) {
    SectorFacts facts;
    for (int32_t slot = 0; slot < galaxy.QueryStarCount(); ++slot) {
        const classStar* star = galaxy.QueryStar(slot);
        if (!star || star->QuerySectorX() != x || star->QuerySectorY() != y)
            continue;
        const int32_t starOwner = star->QueryOwner();
        facts.ownStar = facts.ownStar || starOwner == owner;
        facts.foreignStar = facts.foreignStar || (starOwner >= 0 && starOwner < kMaxCivilizations && starOwner != owner);
    }
    if (const classCivilization* civilization = galaxy.FindCivilization(owner))
        facts.ownRoute = civilization->IsTradeRouteInSector(x, y) != 0;
    return facts;
}

// The weight of a module of that ability for a constructor of that role, from the draw m.
int32_t ModuleWeight(const char* ability, int32_t role, int32_t m, const SectorFacts& f) {
    const std::string_view a = ability;
    // Roles 1 to 4 have their own column; any other, 0 and -1 included, shares column 5. The
    // factor tables below are indexed by column - 1.
    const int32_t column = role >= 1 && role <= 4 ? role : 5;
    if (a == "AttackAssist")
        return column == 1 ? 10 * m : column == 2 || column == 3 ? m : 2 * m;
    if (a == "StarbaseDefense")
        return column == 4 ? 5 * m : 4 * m;
    if (a == "ProductionAssist")
        return f.ownStar ? (column <= 2 ? 10 * m : 12 * m) : 0;
    if (a == "Mining") {
        // With a draw of 50, role 4 gives 50 * 50 = 2500 and role 2 only 50.
        const int32_t factor[] = {5, 1, 1, 50, 20};
        return factor[column - 1] * m;
    }
    if (a == "Trade") {
        const int32_t factor[] = {4, 6, 10, 6, 10};
        return f.ownRoute ? factor[column - 1] * m : 0;
    }
    if (a == "Culture") {
        // With a draw of 10 and both kinds of star in the sector, role 2 gives 8 * 10 * 8 = 640,
        // the other roles 3 * 10 * 2 = 60.
        if (column == 2)
            return (f.ownStar ? 8 * m : m) * (f.foreignStar ? 8 : 1);
        return (f.ownStar ? 3 * m : m) * (f.foreignStar ? 2 : 1);
    }
    return m;
}

} // namespace

// Called on the constructor with the starbase it would extend. Returns the id of the heaviest
// module, or -1 when none can be chosen.
int32_t classStarship::ChooseStarbaseModule(classStarship* starbase) {
    classGalaxy* galaxy = QueryGalaxy();
    const classStarbase* set = starbase ? starbase->QueryStarbase() : nullptr;
    const classCivilization* owner = starbase ? starbase->QueryOwnerCivilization() : nullptr;
    if (!galaxy || !set || !owner)
        return -1;
    // The constructor's role wins; only at -1 does the starbase's role count.
    const int32_t role = starbaseRole_ != -1 ? starbaseRole_ : starbase->starbaseRole_;
    const SectorFacts facts = FactsOfSector(*galaxy, starbase->owner_, starbase->QuerySectorX(), starbase->QuerySectorY());
    const auto knows = [owner](int32_t tech) { return owner->HasTech(tech); };
    int32_t best = -1, bestWeight = 0;
    for (int32_t id = 0; id < kChoosableModuleIds; ++id) {
        const classStarbaseModuleType* module = galaxy->QueryTypes().FindStarbaseModule(id);
        if (!module || !module->IsAvailableTo(knows) || !set->IsModuleAllowed(module) || set->HasModule(id))
            continue;
        // Each allowed module gets its own draw, so a favoured ability wins often but not always:
        // for role 1, AttackAssist at 30 weighs 300 and loses to Mining at 70 with 350.
        const int32_t weight = ModuleWeight(module->QueryAbility(), role, Random() % 100, facts);
        // On a tie the lower id stays. A weight of 0 is never chosen, which rules out
        // ProductionAssist without an own star and Trade without an own route.
        if (weight > bestWeight) {
            best = id;
            bestWeight = weight;
        }
    }
    return best;
}
