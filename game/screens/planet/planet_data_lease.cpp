// The planet screen's lease view: the four lenders' offers for the production points the current
// project still lacks, the choice of one, and the purchase that completes the project and records
// the lease with the colony's owner.
#include <cstdio>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/shell/ui_layer.h"

namespace {

// The points still missing on the project of that kind, never below 0.
int32_t MissingPoints(const classGalaxy& galaxy, const classColony& colony, int32_t kind) {
    int32_t remaining = 0;
    if (kind == CPlanetDataWin::kMilitary) {
        remaining = colony.QueryMilitaryProjectCost() - colony.QueryMilitaryProgress();
    } else if (kind == CPlanetDataWin::kSocial) {
        const classImprovementType* type = galaxy.QueryImprovement(colony.QuerySocialProject());
        const int32_t progress = type ? colony.QueryImprovementProgress(type->QueryID()) : 0;
        remaining = type && progress >= 0 ? type->QueryCost() - progress : 0;
    }
    return remaining < 1 ? 0 : remaining;
}

} // namespace

void CPlanetDataWin::FillLeaseOffers(int32_t kind, const char* name) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    classCivilization* owner = galaxy && colony ? galaxy->FindCivilization(colony->QueryOwner()) : nullptr;
    if (!owner)
        return;
    const int32_t remaining = MissingPoints(*galaxy, *colony, kind);
    for (int i = 0; i < kLenders; ++i) {
        offers_[i].firstAmount = offers_[i].amount = offers_[i].months = 0;
        owner->CalcLeaseOffer(remaining, i, &offers_[i]);
    }
    leaseBase_ = remaining;
    FormatText(leaseTitle_, sizeof leaseTitle_, "%s", {name ? name : ""});
    FormatText(leaseTreasury_, sizeof leaseTreasury_, QueryUIString(kBook, "LeaseTreasury"),
               {long(owner->QueryTreasury())});
    for (int i = 0; i < kLenders; ++i)
        FormatText(lenderPrices_[i], sizeof lenderPrices_[i], "%ld bc + %ld bc for %ld months",
                   {long(offers_[i].firstAmount), long(offers_[i].amount), long(offers_[i].months)});
}

void CPlanetDataWin::SelectLeaseOption(uint16_t key) {
    const bool known = key >= kKeyLeaseOption && key < kKeyLeaseOption + kLenders;
    for (int i = 0; i < kLenders; ++i)
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kKeyLeaseOption + i))))
            button->SetSelected(known && key == kKeyLeaseOption + i ? 1 : 0);
    leaseOption_ = known ? key - kKeyLeaseOption + 1 : 0;
    UpdateFields();
}

int CPlanetDataWin::PurchaseProject() {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony)
        return 0;
    GalaxyLock hold(*galaxy);
    classCivilization* owner = galaxy->FindCivilization(colony->QueryOwner());
    const bool military = projectKind_ == kMilitary && colony->HasMilitaryProject();
    const bool social = projectKind_ == kSocial && galaxy->QueryImprovement(colony->QuerySocialProject());
    if (!owner || colony->QueryOwner() != 0 || (!military && !social) || leaseOption_ < 1 || leaseOption_ > kLenders)
        return 0;
    // The price is taken again for what is missing now (the month may have moved on), and the
    // first payment must be in the treasury: a lease is never taken on credit.
    leaseBase_ = MissingPoints(*galaxy, *colony, projectKind_);
    LeaseRecord offer;
    if (owner->CalcLeaseOffer(leaseBase_, leaseOption_ - 1, &offer) != 0)
        return 0;
    if (offer.firstAmount > owner->QueryTreasury()) {
        FormatText(leaseTreasury_, sizeof leaseTreasury_, QueryUIString(kBook, "LeaseRefused"),
                   {long(offer.firstAmount), long(owner->QueryTreasury())});
        UpdateFields();
        return 0;
    }
    if (military)
        colony->BuyMilitaryProject();
    else
        colony->BuySocialProject();
    owner->TakeLease(leaseOption_, leaseBase_);
    SetViewMode(kProjectView);
    UpdateMilitaryProject(0);
    UpdateSocialProject(0);
    UpdateProjectInfo();
    Refresh();
    return 1;
}
