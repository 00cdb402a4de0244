/*
 * Runs the small window in which the player changes the military or social project of one colony.
 * A single instance is made along with the other screens and reached through g_window. ShowFor
 * notes the planet, the kind and the current project, fills the list and shows that project's
 * details. A chosen row comes back through HandleMessage to ApplyChoice, which sets the project on
 * the colony and refreshes both the details and the planet list. The window keeps a planet index
 * instead of a colony pointer, so the colony is looked up afresh for each use.
 */
#include "game/screens/planet/quick_project_list.h"

#include <cstdio>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/text_formatter.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/ft_text.h"
#include "engine/windows/model_mwin.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/rules/improvement_type.h"
#include "game/rules/ship_type.h"
#include "game/screens/planet/planet_list.h"
#include "game/screens/planet/project_lists.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/list_box_entry.h"
#include "game/shell/field_row.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"

namespace {

using Q = QuickProjectList;
// Set at the end of the constructor and cleared by the destructor, so the functions here test it
// for null.
QuickProjectList* g_window = nullptr;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr const char* kGameBook = "GameScrStrings";
constexpr size_t kTitleSize = 100, kStatsSize = 500;

// The model and the movie share the "ProjectImage" layout entry, so the info methods have to show
// one and put the other away.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldButton, "DoneBtn", Q::kKeyDone),
    FieldRow(kFieldLabel, "ProjectTitle", Q::kKeyProjectName, "", kFieldAddress | kFieldAlignCentre | kFieldTransparent,
             0, 0, kTitleSize),
    FieldRow(kFieldFormattedText, "ScreenTitleBox", Q::kKeyTitle, "", kFieldAddress, 0, 0, kTitleSize),
    FieldRow(kFieldFormattedText, "ProjectStatsBox", Q::kKeyStats, "", kFieldAddress, 0, 0, kStatsSize),
    FieldRow(kTypeEFListBox, "ProjectList", Q::kKeyList, "QuickProjListBox"),
    FieldRow(kModel, "ProjectImage", Q::kKeyModel),
    FieldRow(kBinkWindowFieldType, "ProjectImage", Q::kKeyMovie),
    // Made after the controls, the frame is drawn under them.
    FieldRow(kFieldGroup, "Background", Q::kKeyFrame, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// Handed to Build, because the table has rows of these three types and they must be known before
// its controls are made.
void RegisterTypes(MWinEditFields* fields) {
    RegisterModelMWinType(fields);
    RegisterEFListBoxType(fields);
    fields->RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
}

void CreateQuickProjectList() {
    // The result of new is not kept here: the constructor stores the window in g_window itself.
    if (!g_window)
        new QuickProjectList(&ShellRootWindow);
}

void DestroyQuickProjectList() {
    // Deleting null does nothing and the destructor clears g_window, so a repeated call does no
    // harm.
    delete g_window;
}

void HideQuickProjectList() {
    if (g_window && !g_window->QueryHidden())
        g_window->Hide();
}

} // namespace

QuickProjectList* QueryQuickProjectList() {
    return g_window;
}

void InstallQuickProjectList() {
    static bool installed = false;
    // The maker and remover are added once however often this is called. The hide opener is set on
    // each call, since the destructor may have cleared it.
    if (!installed) {
        installed = true;
        AddOtherScreenMaker(CreateQuickProjectList);
        AddScreenRemover(DestroyQuickProjectList);
    }
    QueryGameScreenOpeners().hideQuickProjects = HideQuickProjectList;
}

QuickProjectList::QuickProjectList(MWin* parent) : FieldScreen(parent, "QuickProjectList") {
    SetCanvas(QueryMainCanvas());
    Build(kTable, kLayout, "Background", "Arial12B", nullptr, nullptr, 0, "QuickProjectList", kFirstControlId,
          RegisterTypes);
    // The sizing centres the window; it lies beside the planet list instead. The text boxes keep
    // their back canvases by their place on the screen, so they are placed again.
    SetPosition(kLeft, kTop);
    for (uint16_t key : {kKeyTitle, kKeyStats})
        if (MWin* text = QueryControl(key))
            text->SetPosition(text->QueryX(), text->QueryY());
    SetID(kWindowId);
    SetPaintCallback(Paint);
    fields_.SetHighlightColour(0);
    SetFont(kKeyProjectName, "VerdanaOrange12");
    const struct {
        uint16_t key;
        const char* font;
    } boxes[] = {{kKeyTitle, "VerdanaOrange12B"}, {kKeyStats, "VerdanaLtBlue11"}};
    // The cast gives null for a control that is absent or of another type, and its styling is then
    // skipped.
    for (const auto& box : boxes)
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(box.key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(box.font);
            text->SetTextMargins(0, 5);
        }
    if (auto* title = dynamic_cast<FTDisplayWindow*>(QueryControl(kKeyTitle)))
        title->QueryFTText()->SetFlags(FTText::kCentred);
    if (EFListBox* list = QueryList())
        list->SetEntryFonts("VerdanaLtBlue11", "Verdana02Race11", "LIGHT_BLUE", "LT_BLUE_SELECT");
    SetButtonLabel(kKeyDone, QueryUIString(kBook, "Done"), "ArialLtBlue14");
    if (parent)
        parent->AddChild(this, 1);
    // From here on the window can be found by the rest of the program. It starts hidden through
    // the base class, as there is no movie to stop yet.
    g_window = this;
    MWin::Hide(0);
}

QuickProjectList::~QuickProjectList() {
    // Cleared before the opener is tested: the opener is withdrawn only when no window is left for
    // it to hide.
    if (g_window == this)
        g_window = nullptr;
    if (QueryGameScreenOpeners().hideQuickProjects == HideQuickProjectList && !g_window)
        QueryGameScreenOpeners().hideQuickProjects = nullptr;
    DeleteAllChildren();
}

void QuickProjectList::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

EFListBox* QuickProjectList::QueryList() {
    // Null when the control is missing or is no list box, which the callers check.
    return dynamic_cast<EFListBox*>(QueryControl(kKeyList));
}

classColony* QuickProjectList::QueryColony() const {
    classGalaxy* galaxy = QueryGalaxy();
    // A negative index stands for no planet and gives null.
    return galaxy && planetIndex_ >= 0 ? galaxy->QueryColony(planetIndex_) : nullptr;
}

void QuickProjectList::Hide() {
    // The movie is stopped before the window goes, so it doesn't run on behind a hidden window.
    // Done and the game screen's hide opener both end up here.
    StopMovie();
    MWin::Hide(1);
}

void QuickProjectList::ShowFor(classColony* colony, int32_t kind) {
    classGalaxy* galaxy = QueryGalaxy();
    // The refusals here and at the planet lookup come before any member is changed, so a refused
    // call leaves the earlier colony and kind in place.
    if (!galaxy || !colony || (kind != kMilitary && kind != kSocial))
        return;
    // Held to the end of the method, because the list filling and the details read the colony and
    // the type tables.
    GalaxyLock hold(*galaxy);
    classPlanet* planet = galaxy->QueryPlanet(colony->QueryPlanetIndex());
    if (!planet)
        return;
    planetIndex_ = colony->QueryPlanetIndex();
    kind_ = kind;
    const std::string title = FormatText(QueryUIString(kBook, kind == kSocial ? "SocialTitle" : "MilitaryTitle"),
                                         {planet->QueryName()});
    SetText(kKeyTitle, title.c_str());
    EFListBox* list = QueryList();
    if (kind == kSocial) {
        // The social project is already an improvement id, the same number that keys the list
        // rows.
        currentKey_ = colony->QuerySocialProject();
        FillImprovementProjectList(list, galaxy, 0, colony, BuildOrderMark::kBeforeName);
    } else {
        // The military project is kept by name, so it is looked up to get an id; no project or an
        // unknown name gives -1.
        const classShipType* type =
            colony->HasMilitaryProject() ? galaxy->FindShipTypeByName(colony->QueryMilitaryProjectName()) : nullptr;
        currentKey_ = type ? type->QueryID() : -1;
        FillShipProjectList(list, galaxy, 0);
    }
    // A current key of -1 converts to 0xFFFFFFFF, which is kNoProjectKey, so the nothing row is
    // selected when no project is set.
    if (list)
        list->SelectEntryByKey(static_cast<uint32_t>(currentKey_));
    if (kind == kSocial)
        ShowSocialInfo();
    else
        ShowMilitaryInfo();
    // Needed for the military kind, as ShowMilitaryInfo leaves the update to its caller.
    UpdateFields();
    Show();
    DebugMessageF("Quick project list: the %s projects of %s.", kind == kSocial ? "social" : "military",
                  planet->QueryName());
}

void QuickProjectList::StopMovie() {
    if (auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyMovie)))
        video->CloseAndRestore();
}

// The state for no project: both texts empty, the model hidden and the movie closed.
void QuickProjectList::ClearInfo() {
    SetText(kKeyProjectName, "");
    SetText(kKeyStats, "");
    ShowControl(kKeyModel, 0);
    StopMovie();
}

void QuickProjectList::ShowMilitaryInfo() {
    classGalaxy* galaxy = QueryGalaxy();
    classColony* colony = QueryColony();
    // A negative key is turned away before the cast, and a missing type or colony leads to the
    // cleared display.
    const classShipType* type =
        galaxy && currentKey_ >= 0 ? FindShipTypeOfKey(*galaxy, static_cast<uint32_t>(currentKey_)) : nullptr;
    if (!type || !colony) {
        ClearInfo();
        return;
    }
    SetText(kKeyProjectName, type->QueryName());
    const char* names[7] = {"string_cost",      "Maintenance",  "string_Attack", "string_Defense",
                            "string_Hitpoints", "string_Speed", "Range"};
    // Runs parallel to names: the two arrays must keep the same order or a value appears under the
    // wrong label. The range also depends on the galaxy's size.
    const unsigned long values[7] = {static_cast<unsigned long>(type->QueryCost()),
                                     static_cast<unsigned long>(type->QueryMaintenance()),
                                     static_cast<unsigned long>(type->QueryAttack()),
                                     static_cast<unsigned long>(type->QueryDefense()),
                                     static_cast<unsigned long>(type->QueryHitPoints()),
                                     static_cast<unsigned long>(type->QuerySpeed()),
                                     static_cast<unsigned long>(type->QueryRange(galaxy->QuerySectorsPerSide()))};
    std::string stats;
    for (int i = 0; i < 7; ++i) {
        // The break goes before each line except the first, so the text has no empty line at its
        // end.
        if (i > 0)
            stats += "\n";
        stats += FormatText("%s %lu", {QueryUIString(kGameBook, names[i]), values[i]});
    }
    SetText(kKeyStats, stats.c_str());
    StopMovie();
    if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyModel))) {
        // The model's name starts with the owner's number: owner 2 with model "Ship" asks for
        // "2Ship", and if that can't be set, "35Ship" is tried.
        std::string name = std::to_string(colony->QueryOwner());
        name += type->QueryModel();
        if (model->SetModel(name.c_str()) != 0) {
            name = "35";
            name += type->QueryModel();
            model->SetModel(name.c_str());
        }
        // A non-zero answer means that "Icon" could not be played, and "Default" takes its place.
        if (model->PlayAnimation("Icon", 34) != 0)
            model->PlayAnimation("Default", 34);
        model->Show();
    }
}

void QuickProjectList::ShowSocialInfo() {
    classGalaxy* galaxy = QueryGalaxy();
    const classImprovementType* type = galaxy && currentKey_ >= 0 ? galaxy->QueryImprovement(currentKey_) : nullptr;
    if (!type) {
        ClearInfo();
        UpdateFields();
        return;
    }
    SetText(kKeyProjectName, type->QueryName());
    // Hidden at first; it comes back further down only if no movie plays.
    ShowControl(kKeyModel, 0);
    bool playing = false;
    if (auto* video = dynamic_cast<BinkWindow*>(QueryControl(kKeyMovie))) {
        video->Show();
        video->Close();
        const std::string movie = std::string("movies//imps//") + type->model + ".bik";
        // Open answers 0 on success, so the shared Terraforming movie is tried only after the
        // improvement's own has failed.
        playing = video->Open(movie.c_str(), 1, 1, 0) == 0 || video->Open("movies//imps//Terraforming.bik", 1, 1, 0) == 0;
        if (!playing) {
            video->CloseAndRestore();
            video->Hide(0);
        }
    }
    // Without any movie the improvement's own picture stands in.
    if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(kKeyModel)); model && !playing) {
        if (model->SetModel(type->model) == 0)
            model->PlayAnimation("Default", 2);
        model->Show();
    }
    std::string stats = FormatText("%s %ld\n", {QueryUIString(kGameBook, "string_cost"), long(type->QueryCost())});
    // The upkeep line is left out when there is nothing to pay.
    if (type->QueryMaintenance() > 0)
        stats += FormatText("%s %ld\n", {QueryUIString(kGameBook, "Maintenance"), long(type->QueryMaintenance())});
    // The position in this array is also the number in the label's string key: the economic bonus
    // at index 2 is labelled by "string_imp2". Moving an entry would give it another's label.
    const int32_t bonuses[9] = {type->manufacturingBonus, type->moraleBonus,           type->economicBonus,
                                type->prestigeBonus,      type->planetaryDefenseBonus, type->starshipQualityBonus,
                                type->researchBonus,      type->planetaryQualityBonus, type->influenceResistance};
    for (int i = 0; i < 9; ++i) {
        if (bonuses[i] <= 0)
            continue;
        char key[24];
        std::snprintf(key, sizeof key, "string_imp%d", i);
        // The doubled percent sign prints one, so a bonus of 25 reads "+25%"; zero and negative
        // bonuses were skipped above.
        stats += FormatText("%s +%ld%%\n", {QueryUIString(kGameBook, key), long(bonuses[i])});
    }
    SetText(kKeyStats, stats.c_str());
    UpdateFields();
}

// Carries the selected row over to the colony. Without a galaxy, a row or a colony it returns with
// nothing changed.
void QuickProjectList::ApplyChoice() {
    classGalaxy* galaxy = QueryGalaxy();
    EFListBox* list = QueryList();
    classListBoxEntry* row = list ? list->QuerySelectedEntry() : nullptr;
    if (!galaxy || !row)
        return;
    classPlanet* planet = nullptr;
    {
        GalaxyLock hold(*galaxy);
        classColony* colony = QueryColony();
        if (!colony)
            return;
        const uint32_t key = row->QueryKey();
        if (kind_ == kMilitary) {
            // The nothing row and an unknown id both give null here, and the colony is then given
            // the name "NOTHING".
            const classShipType* type = FindShipTypeOfKey(*galaxy, key);
            // A star without a free orbit place refuses the design; the window still shows it.
            colony->SetMilitaryProject(type ? type->QueryRecordName() : "NOTHING", 0);
            // The nothing key turns back into -1, which makes ShowMilitaryInfo clear the display.
            currentKey_ = static_cast<int32_t>(key);
            ShowMilitaryInfo();
        } else if (kind_ == kSocial) {
            // The nothing key is caught first, so it is not used as an improvement index.
            const classImprovementType* type =
                key == kNoProjectKey ? nullptr : galaxy->QueryImprovement(static_cast<int32_t>(key));
            colony->SetSocialProject(type ? type->QueryRecordName() : "NOTHING");
            currentKey_ = static_cast<int32_t>(key);
            ShowSocialInfo();
        } else {
            return;
        }
        planet = galaxy->QueryPlanet(planetIndex_);
        // The list's row reads the colony: still under the lock.
        if (PlanetList* planets = QueryPlanetList(); planets && planet)
            planets->UpdatePlanet(planet);
    }
    UpdateFields();
    // An empty row text is logged as "nothing".
    if (planet)
        DebugMessageF("Quick project list: the colony on %s builds %s.", planet->QueryName(),
                      row->QueryText()[0] ? row->QueryText() : "nothing");
}

uint32_t QuickProjectList::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The controls get the first offer and receive the message by address, so the key and code are
    // read only afterwards.
    if (uint32_t used = OfferToFields(&message, &value, &value2))
        return used;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    // Mouse and key input that the controls left alone still counts as used by this window.
    case kEventMouseMove:
    case kEventLeftClick:
    case kEventKeyPress:
    case kEventKeyDown:
        return 1;
    case kEventActivated:
        // Other controls' activations are answered as used too, but only Done closes the window.
        if (key == kKeyDone)
            Hide();
        return 1;
    case kEventListRowChosen:
        ApplyChoice();
        return 1;
    default:
        return 0;
    }
}
