// A colony's two projects: the ship design its military output pays for and the improvement its
// social output pays for; choosing them, buying them outright and completing them. Ships are
// finished in the month advance on the user-interface thread, improvements in the colony's month
// on the planning thread; both hold the galaxy lock.
#include <cstring>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/rules/ability_code.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/rules/type_database.h"

namespace {

constexpr int32_t kFirstBattleshipFlag = 5;
// Stored in place of a point count once an improvement is finished. Read as unsigned it is the
// largest value, which FindNextSocialProject relies on.
constexpr int32_t kCompletedImprovement = -1;
constexpr int32_t kEventImprovementBuilt = 1;
constexpr int32_t kEventShipBuilt = 2;

// The arguments must come in the order the text expects. The same picture goes with each message
// posted here.
void PostNews(const char* key, std::initializer_list<FormatArg> args) {
    EventMessage message;
    message.text = FormatText(QueryGameText("SocialNews", key), args);
    message.picture = "gfx/Message_RobotNeutral.pcx";
    PostEventMessage(std::move(message));
}

} // namespace

// Returns 1 only when the project was taken, and the two refusals differ. An unknown design clears
// the current project and its role, while a full star returns before anything is changed, so the
// earlier project stays.
int classColony::SetMilitaryProject(const char* design, int32_t role) {
    classGalaxy* galaxy = QueryGalaxy();
    const classShipType* type = galaxy ? galaxy->FindShipTypeByName(design) : nullptr;
    if (!type) {
        militaryProject_[0] = '\0';
        militaryRole_ = 0;
        return 0;
    }
    if (classGalaxy::QueryMapLinks().QueryNumFreeOrbitSlots(QueryStar()) < 1)
        return 0;
    SetMilitaryProject(design, type->QueryCost(), role);
    return 1;
}

// Points that arrive while no project is set are lost. Progress may run past the cost.
void classColony::AddMilitaryProduction(int32_t points) {
    if (HasMilitaryProject())
        militaryProgress_ += points;
}

// Only marks the project as paid; no money is taken here and the ship is made later by
// CompleteMilitaryProject.
void classColony::BuyMilitaryProject() {
    militaryProgress_ = militaryCost_;
    boughtThisMonth_ = 1;
}

// Called once the ship is in orbit, so the free slots are counted without the one it took. If it
// filled the last slot, the project is cleared even with auto-build on. Computer empires always
// end with no project here.
void classColony::RepeatOrClearMilitaryProject(classStarship* ship) {
    classGalaxy* galaxy = QueryGalaxy();
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    if (owner_ == 0 && galaxy && galaxy->QueryAutoBuild() && links.QueryNumFreeOrbitSlots(QueryStar()) > 0) {
        // The name is copied first: the design being repeated may be read from the project itself.
        char design[kColonyProjectNameSize];
        SafeStrNCpy(design, links.QueryShipClassName(ship), sizeof design);
        // A refusal for lack of a slot leaves the old name standing, so it is cleared here as
        // well.
        if (!SetMilitaryProject(design, 0))
            militaryProject_[0] = '\0';
    } else {
        militaryProject_[0] = '\0';
    }
}

// Returns a ship only when it was built and still waits for an orbit slot. Null covers the rest:
// nothing paid yet, no slot, a failed build, or a ship that went straight into orbit.
classStarship* classColony::CompleteMilitaryProject() {
    classGalaxy* galaxy = QueryGalaxy();
    // Zero progress never completes, not even a design that costs nothing. At a cost of 120, 119
    // points are still too few.
    if (!galaxy || !HasMilitaryProject() || militaryProgress_ == 0 || militaryProgress_ < militaryCost_)
        return nullptr;
    const classShipType* type = galaxy->FindShipTypeByName(militaryProject_);
    if (!type)
        return nullptr;
    boughtThisMonth_ = 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    classStar* star = QueryStar();
    if (links.QueryNumFreeOrbitSlots(star) < 1) {
        // The progress stays for the next design.
        militaryProject_[0] = '\0';
        return nullptr;
    }
    // If the build fails, the name and the points are kept, so a later call can try again.
    pendingShip_ = links.BuildColonyShip(militaryProject_, owner_, this, star);
    classStarship* ship = pendingShip_;
    if (!ship)
        return nullptr;
    // PlacePendingShip refuses to act unless the cost is 0, so this reset has to come before it is
    // called.
    militaryProgress_ = 0;
    militaryCost_ = 0;
    classCivilization* owner = QueryOwnerCivilization();
    if (owner)
        owner->AddEventLogEntry(kEventShipBuilt, planetIndex_, type->QueryID(), links.QueryShipName(ship));
    // Told once per galaxy and only to the human player; the flag is set right after the picture
    // is shown.
    if (owner_ == 0 && !galaxy->QueryFirstTimeFlag(kFirstBattleshipFlag) &&
        std::strcmp(links.QueryShipTypeName(ship), "Battleship") == 0) {
        links.ShowEventPicture("mini_BattleshipBuilt", QueryGameText("EventScreen", "FirstBattleship"));
        galaxy->SetFirstTimeFlag(kFirstBattleshipFlag, 1);
    }
    // The role is the finished project's: placing the ship may already set up the next one.
    const int32_t role = militaryRole_;
    PlacePendingShip();
    // The local pointer is needed from here on, as PlacePendingShip sets pendingShip_ to null when
    // it succeeds.
    links.SetShipAIRole(ship, role);
    if (links.IsShipPlaced(ship)) {
        RepeatOrClearMilitaryProject(ship);
        pendingShip_ = nullptr;
    }
    hasDesignName_ = true;
    return pendingShip_;
}

// Returns 1 only while the ship still has to wait; 0 means either that it was placed or that there
// was nothing to do. EnterOrbit answers 0 for success, and on any other answer the ship stays
// pending for the next call.
int classColony::PlacePendingShip() {
    if (!pendingShip_ || militaryCost_ != 0)
        return 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    if (links.EnterOrbit(QueryStar(), pendingShip_) != 0)
        return 1;
    classStarship* ship = pendingShip_;
    pendingShip_ = nullptr;
    RepeatOrClearMilitaryProject(ship);
    return 0;
}

// A null or unknown name gives -1 and so drops the project that was running.
int classColony::SetSocialProject(const char* improvement) {
    classGalaxy* galaxy = QueryGalaxy();
    socialProject_ = galaxy && improvement ? galaxy->QueryTypes().FindImprovementID(improvement) : -1;
    return socialProject_ >= 0 ? 1 : 0;
}

// Walks the colony's build list in order and returns the first improvement not yet paid for, or -1
// when none is left. Entries beyond the progress table and unknown types are skipped.
int32_t classColony::FindNextSocialProject() const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return -1;
    for (int32_t entry = 0; entry < kImprovementListLength; ++entry) {
        const int32_t type = galaxy->QueryImprovementListEntry(buildList_, entry);
        if (type >= kColonyImprovementSlots)
            continue;
        const classImprovementType* improvement = galaxy->QueryImprovement(type);
        if (!improvement)
            continue;
        // The unsigned compare turns the completed mark of -1 into 4294967295, so finished
        // improvements fail the test. Bought ones, whose progress equals the cost, fail it too.
        if (static_cast<uint32_t>(improvementProgress_[type]) < static_cast<uint32_t>(improvement->QueryCost()))
            return type;
    }
    return -1;
}

// Clears the choice at other colonies but leaves the points they have gathered. The calling colony
// is passed over, because it settles its own next project.
void classColony::DropProjectElsewhere(int32_t type, int sameOwnerOnly) const {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* other = galaxy->QueryColony(slot);
        if (!other || other == this || other->socialProject_ != type)
            continue;
        if (sameOwnerOnly && other->owner_ != owner_)
            continue;
        other->socialProject_ = -1;
    }
}

// Returns 1 only when this call finishes the improvement. Points are kept per improvement, so
// changing projects does not lose them; points beyond the cost are not carried over to the next
// project.
int classColony::AddSocialProduction(int32_t points) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || socialProject_ < 0 || socialProject_ >= kColonyImprovementSlots)
        return 0;
    int32_t& progress = improvementProgress_[socialProject_];
    if (progress == kCompletedImprovement) {
        socialProject_ = -1;
        return 0;
    }
    const classImprovementType* type = galaxy->QueryImprovement(socialProject_);
    if (!type)
        return 0;
    progress += points;
    // A purchase leaves progress equal to the cost, so even 0 points are enough to pass here.
    if (progress < type->QueryCost())
        return 0;

    classCivilization* owner = QueryOwnerCivilization();
    const int32_t built = socialProject_;
    if (owner)
        owner->AddEventLogEntry(kEventImprovementBuilt, planetIndex_, built, "");
    progress = kCompletedImprovement;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    links.UpdateStarIcons(QueryStar());

    const int computer = owner_ != 0;
    const char* empire = owner ? owner->QueryName() : "";
    // Achievements are unique within an empire, so they are flagged on the civilization and
    // dropped only at its own colonies. Wonders and trade goods are unique in the galaxy and are
    // dropped everywhere. Other kinds need no more than the completed mark.
    switch (type->kind) {
    case kImprovementAchievement:
        if (owner) {
            owner->SetAchievement(type->wonderIndex, 1);
            owner->AddBaseAbility(type->abilityType, type->abilityAmount);
        }
        if (computer)
            PostNews("AchievementBuilt", {empire, type->QueryName()});
        else if (type->abilityType == kAbilitySensors)
            links.RebuildPlayerSight();
        DropProjectElsewhere(built, 1);
        break;
    case kImprovementWonder:
        galaxy->SetWonderFlag(type->wonderIndex, 1);
        if (owner)
            owner->AddBaseAbility(type->abilityType, type->abilityAmount);
        if (!computer && type->abilityType == kAbilitySensors)
            links.RebuildPlayerSight();
        if (computer)
            PostNews("WonderBuilt", {empire, type->QueryName(), type->QueryName()});
        DropProjectElsewhere(built, 0);
        break;
    case kImprovementTradeGood:
        galaxy->SetTradeGoodFlag(type->wonderIndex, 1);
        // The bonus of a trade good goes into the owner's record and is not added to the base
        // abilities, unlike that of the other two unique kinds.
        if (TradeGoodRecord* good = owner ? owner->QueryTradeGood(type->wonderIndex) : nullptr) {
            good->kind = TradeGoodRecord::kHeld;
            good->origin = owner_;
            good->abilityIndex = type->abilityType;
            good->abilityBonus = type->abilityAmount;
            good->spare = 0;
            SafeStrNCpy(good->name, type->QueryName(), sizeof good->name);
        }
        if (computer)
            PostNews("TradeGoodBuilt", {empire, type->QueryName()});
        DropProjectElsewhere(built, 0);
        break;
    default:
        break;
    }
    socialProject_ = FindNextSocialProject();
    return 1;
}

// Sets progress to the cost and not to the completed mark, so the project stays current and the
// next AddSocialProduction finishes it. The abilities, the log entry and the news wait until then;
// only the claim on a unique improvement is made now. An improvement the colony already has is
// left alone.
void classColony::BuySocialProject() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy || socialProject_ < 0 || socialProject_ >= kColonyImprovementSlots)
        return;
    const classImprovementType* type = galaxy->QueryImprovement(socialProject_);
    if (!type || HasImprovement(socialProject_))
        return;
    improvementProgress_[socialProject_] = type->QueryCost();
    // A unique improvement is taken at once, so no other colony can finish it first.
    switch (type->kind) {
    case kImprovementAchievement:
        if (classCivilization* owner = QueryOwnerCivilization())
            owner->SetAchievement(type->wonderIndex, 1);
        DropProjectElsewhere(socialProject_, 1);
        break;
    case kImprovementWonder:
        galaxy->SetWonderFlag(type->wonderIndex, 1);
        DropProjectElsewhere(socialProject_, 0);
        break;
    case kImprovementTradeGood:
        galaxy->SetTradeGoodFlag(type->wonderIndex, 1);
        DropProjectElsewhere(socialProject_, 0);
        break;
    default:
        break;
    }
}
