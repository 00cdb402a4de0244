#include "tools/galaxy/automatic_player.h"

#include <algorithm>

#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/tech_type.h"
#include "tools/galaxy/automatic_fleet.h"

namespace {

constexpr int32_t kNewImprovements = 0;
constexpr int32_t kFirstGovernor = 1;
constexpr int32_t kPlayer = 0;
// The lenders' first offer: the whole price at once.
constexpr int32_t kCashOffer = 0;
// What the player keeps in the treasury whatever he buys.
constexpr int32_t kTreasuryReserve = 500;
constexpr int32_t kLeastSpending = 10, kMostSpending = 100, kSpendingStep = 5;

int32_t g_purchase = 0;

int IsListed(const classGalaxy& galaxy, int32_t list, uint16_t type) {
    for (int32_t entry = 0; entry < kImprovementListLength; ++entry)
        if (galaxy.QueryImprovementListEntry(list, entry) == type)
            return 1;
    return 0;
}

// A technology the player can research now on the road to `target` (the target itself when its
// prerequisites are known), -1 for none; the road is walked no deeper than the rules can be.
int32_t NextOnRoadTo(const classGalaxy& galaxy, const classCivilization& player, int32_t target, int32_t depth) {
    const classTechType* tech = galaxy.QueryTech(target);
    if (!tech || player.HasTech(target) || depth > 32)
        return -1;
    if (player.CanResearchTech(target))
        return target;
    for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot) {
        const int32_t need = tech->QueryPrerequisite(slot);
        const int32_t next = need >= 0 ? NextOnRoadTo(galaxy, player, need, depth + 1) : -1;
        if (next >= 0)
            return next;
    }
    return -1;
}

void ChooseResearch(classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player || player->QueryCurrentResearch() >= 0)
        return;
    const classTechType* translator = galaxy.FindTechByName("UniversalTranslator");
    int32_t choice = translator ? NextOnRoadTo(galaxy, *player, translator->QueryID(), 0) : -1;
    const bool onRoad = choice >= 0;
    int32_t cheapest = 0;
    for (int32_t id = 1; !onRoad && id <= galaxy.QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy.QueryTech(id);
        if (!tech || player->HasTech(id) || !player->CanResearchTech(id))
            continue;
        const int32_t cost = tech->QueryResearchCost(galaxy.QuerySectorsPerSide(), 0);
        if (choice < 0 || cost < cheapest)
            cheapest = cost, choice = id;
    }
    if (choice >= 0)
        player->SetResearch(choice);
}

// What is still missing of a colony's project, 0 for none.
int32_t MissingSocialPoints(const classGalaxy& galaxy, const classColony& colony) {
    const classImprovementType* type = galaxy.QueryImprovement(colony.QuerySocialProject());
    return type ? std::max(0, type->QueryCost() - colony.QueryImprovementProgress(colony.QuerySocialProject())) : 0;
}

int32_t MissingMilitaryPoints(const classColony& colony) {
    return colony.HasMilitaryProject() ? std::max(0, colony.QueryMilitaryProjectCost() - colony.QueryMilitaryProgress())
                                       : 0;
}

// With money to spare the player buys, once a month, the project that costs least to finish, at
// the lenders' cash price (paid at once, nothing owed), as he would on the planet screen.
void BuyCheapestProject(classGalaxy& galaxy) {
    classCivilization* player = galaxy.FindCivilization(kPlayer);
    if (!player)
        return;
    classColony* best = nullptr;
    bool military = false;
    int32_t bestMissing = 0, bestPrice = 0;
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy.QueryColony(slot);
        if (!colony || colony->QueryOwner() != kPlayer || colony->QueryBoughtThisMonth())
            continue;
        for (const bool ship : {true, false}) {
            const int32_t missing = ship ? MissingMilitaryPoints(*colony) : MissingSocialPoints(galaxy, *colony);
            LeaseRecord offer;
            if (missing <= 0 || player->CalcLeaseOffer(missing, kCashOffer, &offer) != 0)
                continue;
            if (!best || offer.firstAmount < bestPrice)
                best = colony, military = ship, bestMissing = missing, bestPrice = offer.firstAmount;
        }
    }
    if (!best || player->QueryTreasury() - bestPrice < kTreasuryReserve)
        return;
    if (military)
        best->BuyMilitaryProject();
    else
        best->BuySocialProject();
    player->TakeLease(kCashOffer + 1, bestMissing);
    g_purchase = bestPrice;
}

// The spending rate follows the treasury, as a player watching his economy page would set it:
// up while the month ends in surplus above the reserve, down while it ends in deficit with the
// reserve half gone (below -500 the colonies would produce nothing at all).
void BalanceSpending(classCivilization& player) {
    const int32_t net = player.QueryIncome() - player.QuerySpending();
    const int32_t rate = player.QuerySpendingRate();
    if (net > 0 && player.QueryTreasury() > kTreasuryReserve && rate < kMostSpending)
        player.SetSpendingRate(std::min(kMostSpending, rate + kSpendingStep));
    else if (net < 0 && player.QueryTreasury() < kTreasuryReserve / 2 && rate > kLeastSpending)
        player.SetSpendingRate(std::max(kLeastSpending, rate - kSpendingStep));
}

} // namespace

int32_t QueryAutomaticPurchase() {
    return g_purchase;
}

void RunAutomaticGovernor(classGalaxy& galaxy) {
    g_purchase = 0;
    ChooseResearch(galaxy);
    int32_t free = 0;
    while (free < kImprovementListLength &&
           galaxy.QueryImprovementListEntry(kFirstGovernor, free) != kFreeImprovementEntry)
        ++free;
    for (int32_t entry = 0; entry < kImprovementListLength && free < kImprovementListLength; ++entry) {
        const uint16_t type = galaxy.QueryImprovementListEntry(kNewImprovements, entry);
        if (type != kFreeImprovementEntry && !IsListed(galaxy, kFirstGovernor, type))
            galaxy.SetImprovementListEntry(kFirstGovernor, free++, type);
    }
    for (int32_t slot = 0; slot < kMaxColonies; ++slot) {
        classColony* colony = galaxy.QueryColony(slot);
        if (colony && colony->QueryOwner() == kPlayer && colony->QueryBuildList() == kFirstGovernor &&
            colony->QuerySocialProject() < 0)
            colony->SetSocialProject(colony->FindNextSocialProject());
    }
    if (classCivilization* player = galaxy.FindCivilization(kPlayer))
        BalanceSpending(*player);
    galaxy_tool::DirectAutomaticFleet(galaxy);
    BuyCheapestProject(galaxy);
}
