// The planet screen's build projects: the two project areas with their status and months, the
// two lists the projects are chosen from, the choice itself, and the information area.
#include <cstdio>

#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/media/sound_system.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_slider.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/planet/planet_data_win.h"
#include "game/screens/planet/planet_list.h"
#include "game/screens/planet/project_lists.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using W = CPlanetDataWin;

// The months text and status of a project with `remaining` points to go.
void MonthsTexts(int32_t months, char* status, char* text, size_t size) {
    // Both texts start empty because the negative case writes only the months text and leaves the
    // status blank.
    status[0] = text[0] = '\0';
    // With 3 months the text reads "3 Months"; 0 means nothing is left to pay for, and a negative
    // count is reported as a lack of resources.
    if (months >= 1) {
        std::snprintf(text, size, "%d %s", static_cast<int>(months), "Months");
        SafeStrNCpy(status, QueryUIString(W::kGameBook, "UnderConstruction"), size);
    } else if (months < 0) {
        SafeStrNCpy(text, QueryUIString(W::kGameBook, "NoResources"), size);
    } else {
        SafeStrNCpy(status, QueryUIString(W::kGameBook, "Completed"), size);
        SafeStrNCpy(text, QueryUIString(W::kGameBook, "NextTurn"), size);
    }
}

// Civilization 0 is the player. Without a galaxy or that civilization the answer is 0, which fails
// the callers' treasury tests and keeps the purchase switched off.
int32_t PlayerTreasury() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    return player ? player->QueryTreasury() : 0;
}

void SetSlider(MWin* control, int32_t percent) {
    // The cast gives null for a missing control as well as for one of another class, so both are
    // passed over.
    if (auto* bar = dynamic_cast<MWinSlider*>(control))
        bar->SetPosition(percent);
}

} // namespace

// Fills the texts and the bar from the colony, then settles projectKind_. Callers with several
// updates to make pass 0 and call Refresh once at the end. They run this before
// UpdateSocialProject and UpdateProjectInfo, because each step may correct the kind the one before
// it left.
void CPlanetDataWin::UpdateMilitaryProject(int updateFields) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony)
        return;
    int32_t months = 0;
    if (!colony->HasMilitaryProject()) {
        militaryStatus_[0] = militaryName_[0] = militaryMonths_[0] = caption_[0] = '\0';
    } else {
        // The colony knows its ship project by name; when no type answers to it, the stored name
        // itself is shown.
        const classShipType* type = galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName());
        SafeStrNCpy(militaryName_, type ? type->QueryName() : colony->QueryMilitaryProjectName());
        // A cost of 120 with 90 done leaves 30 points to turn into months; with 130 done the
        // result is -10, which counts as 0 months and so as completed.
        const int32_t remaining = colony->QueryMilitaryProjectCost() - colony->QueryMilitaryProgress();
        months = remaining < 1 ? 0 : colony->QueryTurnsToBuild(kMilitary, remaining);
        MonthsTexts(months, militaryStatus_, militaryMonths_, kLabelSize);
    }
    // This can pick military even when no ship is being built; UpdateSocialProject then moves the
    // kind on to social.
    if (projectKind_ == kNoProject || (projectKind_ == kSocial && colony->QuerySocialProject() == -1))
        projectKind_ = kMilitary;
    militaryPercent_ = ProgressPercent(colony->QueryMilitaryProgress(), colony->QueryMilitaryProjectCost());
    SetSlider(QueryControl(kKeyMilitaryProgress), militaryPercent_);
    // Each update method writes purchaseAllowed_ only while its own kind is current, so the two
    // don't overwrite each other. A negative month count passes the test, so a project that lacks
    // resources can still be bought.
    if (projectKind_ == kMilitary)
        purchaseAllowed_ = colony->HasMilitaryProject() && months != 0 && PlayerTreasury() >= 1 ? 1 : 0;
    if (updateFields)
        Refresh();
}

void CPlanetDataWin::UpdateSocialProject(int updateFields) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony)
        return;
    int32_t months = 0, remaining = 0;
    socialProject_ = galaxy->QueryImprovement(colony->QuerySocialProject());
    if (!socialProject_ || colony->QuerySocialProject() < 0) {
        socialProject_ = nullptr;
        socialStatus_[0] = socialName_[0] = socialMonths_[0] = '\0';
    } else {
        const int32_t progress = colony->QueryImprovementProgress(socialProject_->QueryID());
        // Negative progress marks an improvement already built, so nothing remains; otherwise a
        // cost of 200 with 50 done leaves 150.
        remaining = progress < 0 ? 0 : socialProject_->QueryCost() - progress;
        months = remaining < 1 ? 0 : colony->QueryTurnsToBuild(kSocial, remaining);
        FormatText(socialName_, sizeof socialName_, "%s", {socialProject_->QueryName()});
        MonthsTexts(months, socialStatus_, socialMonths_, kLabelSize);
    }
    // Without a ship project the social side takes over. If there is no social project either,
    // UpdateProjectInfo resets the kind to none.
    if (projectKind_ == kNoProject || (projectKind_ != kSocial && !colony->HasMilitaryProject()))
        projectKind_ = kSocial;
    // For a military project this hides the button; UpdateProjectInfo must follow, as it sets the
    // button again from purchaseAllowed_.
    ShowControl(kKeyPurchase, projectKind_ == kSocial && remaining > 0 && PlayerTreasury() > 0);
    if (viewMode_ == kLeaseView && projectKind_ == kSocial && socialProject_)
        FillLeaseOffers(kSocial, socialProject_->QueryName());
    if (!socialProject_) {
        socialId_ = 0;
        socialPercent_ = 0;
    } else {
        socialId_ = socialProject_->QueryID();
        socialPercent_ = ProgressPercent(colony->QueryImprovementProgress(socialId_), socialProject_->QueryCost());
    }
    SetSlider(QueryControl(kKeySocialProgress), socialPercent_);
    if (projectKind_ == kSocial)
        purchaseAllowed_ = socialProject_ && months != 0 && PlayerTreasury() > 0 ? 1 : 0;
    if (updateFields)
        Refresh();
}

void CPlanetDataWin::FillMilitaryList(int32_t index) {
    FillShipProjectList(QueryList(kKeyMilitaryList), QueryGalaxy(), index);
}

void CPlanetDataWin::FillSocialList(int32_t index) {
    FillImprovementProjectList(QueryList(kKeySocialList), QueryGalaxy(), index, QueryColony(),
                               BuildOrderMark::kAfterName);
}

// Gives the colony the project of the row selected in one of the two lists, then brings both
// project areas, the information area and the planet list into step. HandleMessage already holds a
// GalaxyLock when it calls this, so the lock is taken a second time on that path.
void CPlanetDataWin::OnProjectChosen(uint16_t listKey) {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony)
        return;
    GalaxyLock hold(*galaxy);
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound("SelectTech", 0);
    EFListBox* list = QueryList(listKey);
    classListBoxEntry* row = list ? list->QuerySelectedEntry() : nullptr;
    if (!row)
        return;
    if (listKey == kKeySocialList) {
        // The selected improvement and the kind are left alone here; UpdateMilitaryProject below
        // sees the -1 and moves a social kind to military.
        if (row->QueryKey() == kNoProjectKey) {
            colony->SetSocialProject(-1);
            socialProject_ = nullptr;
        } else if (const classImprovementType* type = galaxy->QueryImprovement(static_cast<int32_t>(row->QueryKey()))) {
            selectedImprovement_ = type;
            projectKind_ = kSocial;
            colony->SetSocialProject(type->QueryRecordName());
        }
    } else if (listKey == kKeyMilitaryList) {
        // Cleared first, so the nothing row leaves no ship behind for ShowMilitaryInfo to
        // describe.
        selectedShip_ = nullptr;
        if (const classShipType* ship = FindShipTypeOfKey(*galaxy, row->QueryKey())) {
            selectedShip_ = ship;
            projectKind_ = kMilitary;
            colony->SetMilitaryProject(ship->QueryName(), 0);
        } else {
            // The nothing row: the colony stops building ships.
            colony->SetMilitaryProject("", 0);
            projectKind_ = colony->QuerySocialProject() >= 0 || selectedImprovement_ ? kSocial : kNoProject;
        }
    } else {
        return;
    }
    UpdateMilitaryProject(0);
    UpdateSocialProject(0);
    UpdateProjectInfo();
    Refresh();
    // The planet list beside the screen shows the new project and its months at once.
    if (PlanetList* planets = QueryPlanetList())
        planets->UpdatePlanet(QueryPlanet());
}

void CPlanetDataWin::ShowNothing() {
    ShowControl(kKeyBuildingModel, 0);
    ShowControl(kKeyBuildingText, 0);
    ShowControl(kKeyBuildingInfo, 0);
    ShowControl(kKeyBuildingNumbers, 0);
    ShowControl(kKeyTextWindow, 0);
    if (auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyBuildingMovie))) {
        video->CloseAndRestore();
        video->Hide(0);
    }
    // UpdateProjectInfo reads this after its no-project branch and so hides the purchase button.
    purchaseAllowed_ = 0;
}

void CPlanetDataWin::ShowMilitaryInfo() {
    classColony* colony = QueryColony();
    ShowControl(kKeyTextWindow, 0);
    ShowControl(kKeyBuildingText, 1);
    ShowControl(kKeyBuildingInfo, 1);
    ShowControl(kKeyBuildingNumbers, 1);
    // The movie and the model are laid out on the same BuildingImage graphic, so the movie has to
    // go before a ship's model is shown.
    if (auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyBuildingMovie))) {
        video->CloseAndRestore();
        video->Hide(0);
    }
    const classShipType* ship = selectedShip_;
    if (!ship || !colony) {
        buildingText_[0] = buildingInfo_[0] = buildingNumbers_[0] = caption_[0] = '\0';
        ShowControl(kKeyBuildingModel, 0);
        return;
    }
    SafeStrNCpy(buildingText_, ship->QueryName());
    if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyBuildingModel))) {
        char name[64];
        // The owner's number goes in front of the model name: owner 2 with model "Scout" asks for
        // "2Scout". If that can't be set, "35Scout" is tried.
        std::snprintf(name, sizeof name, "%d%s", static_cast<int>(colony->QueryOwner()), ship->QueryModel());
        if (model->SetModel(name) != 0) {
            std::snprintf(name, sizeof name, "35%s", ship->QueryModel());
            model->SetModel(name);
        }
        if (model->PlayAnimation("Icon", 34) != 0)
            model->PlayAnimation("Default", 34);
        model->Show();
    }
    // Names and values are paired by index and go into two separate text windows, one line each,
    // so both arrays must keep the same order and length.
    const char* names[7] = {"string_cost",      "Maintenance",  "string_Attack", "string_Defense",
                            "string_Hitpoints", "string_Speed", "Range"};
    classGalaxy* galaxy = QueryGalaxy();
    const long values[7] = {long(ship->QueryCost()),
                            long(ship->QueryMaintenance()),
                            long(ship->QueryAttack()),
                            long(ship->QueryDefense()),
                            long(ship->QueryHitPoints()),
                            long(ship->QuerySpeed()),
                            long(ship->QueryRange(galaxy ? galaxy->QuerySectorsPerSide() : 0))};
    std::string info, numbers;
    for (int i = 0; i < 7; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%-12s\n", QueryUIString(kGameBook, names[i]));
        info += line;
        std::snprintf(line, sizeof line, "%ld\n", values[i]);
        numbers += line;
    }
    SafeStrNCpy(buildingInfo_, info.c_str());
    SafeStrNCpy(buildingNumbers_, numbers.c_str());
    uint32_t abilities[4] = {};
    ship->QueryAbilities(abilities);
    // Only the first of the four ability words is looked at, and the first matching bit decides:
    // 0x22 has bits 1 and 5 set and gives the trade message.
    const uint32_t bits = abilities[0];
    SafeStrNCpy(caption_, bits & (1u << 1)   ? QueryUIString(kGameBook, "AllowsTradeMsg")
                          : bits & (1u << 5) ? QueryUIString(kGameBook, "CanExploreAnomalys")
                          : bits & (1u << 6) ? QueryUIString(kGameBook, "BuildStarbases")
                                             : "");
}

void CPlanetDataWin::ShowSocialInfo() {
    // The improvement picked in the list goes before the colony's current project. With neither,
    // the texts are emptied and the model is hidden.
    const classImprovementType* type = selectedImprovement_ ? selectedImprovement_ : socialProject_;
    ShowControl(kKeyBuildingText, 1);
    if (!type) {
        buildingText_[0] = buildingInfo_[0] = buildingNumbers_[0] = caption_[0] = '\0';
        ShowControl(kKeyBuildingModel, 0);
        return;
    }
    auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyBuildingModel));
    auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyBuildingMovie));
    // The string has to outlive the calls below, since movie points into it.
    const std::string name = art::Name(art::kImprovementMovie, type->model);
    const char* movie = name.c_str();
    bool playing = false;
    if (video) {
        // A movie that is already running is left alone, so repeated updates don't restart it; it
        // is rewound only when it was hidden.
        if (video->IsPlaying(movie)) {
            if (video->QueryHidden()) {
                video->Rewind();
                video->Show();
            }
            playing = true;
        } else {
            video->Show();
            video->Close();
            // Open returns 0 on success. The second movie is tried only if the first fails, and if
            // both fail the model below takes the place.
            playing = video->Open(movie, 30, 1, 0) == 0 || video->Open("movies//imps//Terraforming.bik", 20, 1, 0) == 0;
            if (!playing) {
                video->CloseAndRestore();
                video->Hide(0);
            }
        }
    }
    if (model) {
        if (playing) {
            model->Hide(0);
        } else {
            if (model->SetModel(type->model) == 0)
                model->PlayAnimation("Default", 2);
            model->Show();
        }
    }
    // Trade goods, wonders and achievements, like any other kind that isn't normal, show their
    // description in place of the cost and bonus columns.
    const bool special = type->kind != kImprovementNormal;
    ShowControl(kKeyBuildingInfo, !special);
    ShowControl(kKeyBuildingNumbers, !special);
    ShowControl(kKeyTextWindow, special);
    if (special)
        SafeStrNCpy(description_, type->description);
    SafeStrNCpy(buildingText_, type->QueryName());
    std::string info = std::string(QueryUIString(kGameBook, "string_cost")) + "\n";
    std::string numbers = std::to_string(type->QueryCost()) + "\n";
    numbers += std::to_string(type->QueryMaintenance()) + "\n";
    info += std::string(QueryUIString(kGameBook, "Maintenance")) + "\n";
    // The position is part of the string key: economicBonus is entry 2 and is labelled by
    // "string_imp2", so reordering this array would mislabel the bonuses.
    const int32_t bonuses[9] = {type->manufacturingBonus, type->moraleBonus,           type->economicBonus,
                                type->prestigeBonus,      type->planetaryDefenseBonus, type->starshipQualityBonus,
                                type->researchBonus,      type->planetaryQualityBonus, type->influenceResistance};
    for (int i = 0; i < 9; ++i) {
        // A zero bonus is left out of both columns, which keeps each number beside its name.
        if (bonuses[i] == 0)
            continue;
        char key[24], value[24];
        std::snprintf(key, sizeof key, "string_imp%d", i);
        info += std::string(QueryUIString(kGameBook, key)) + "\n";
        std::snprintf(value, sizeof value, "+%d%%\n", static_cast<int>(bonuses[i]));
        numbers += value;
    }
    SafeStrNCpy(buildingInfo_, info.c_str());
    SafeStrNCpy(buildingNumbers_, numbers.c_str());
    SafeStrNCpy(caption_, type->kind == kImprovementTradeGood     ? QueryUIString(kGameBook, "TradeGood")
                          : type->kind == kImprovementWonder      ? QueryUIString(kGameBook, "Wonder")
                          : type->kind == kImprovementAchievement ? QueryUIString(kGameBook, "Achievement")
                                                                  : "");
}

void CPlanetDataWin::UpdateProjectInfo() {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    if (!galaxy || !colony) {
        ShowNothing();
        return;
    }
    // The view is reset directly because SetViewMode calls this method and would run it a second
    // time.
    if (!socialProject_ && !colony->HasMilitaryProject()) {
        viewMode_ = kProjectView;
        projectKind_ = kNoProject;
    }
    // The project view describes the chosen kind; the lease view instead has its offers worked out
    // again, so they follow a change of project or colony.
    if (viewMode_ == kProjectView) {
        if (projectKind_ == kMilitary)
            ShowMilitaryInfo();
        else if (projectKind_ == kSocial)
            ShowSocialInfo();
        else
            ShowNothing();
    } else if (projectKind_ == kMilitary) {
        const classShipType* type = galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName());
        FillLeaseOffers(kMilitary, type ? type->QueryName() : colony->QueryMilitaryProjectName());
    } else if (projectKind_ == kSocial && socialProject_) {
        FillLeaseOffers(kSocial, socialProject_->QueryName());
    }
    ShowControl(kKeyPurchase, purchaseAllowed_);
}
