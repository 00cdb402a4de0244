/*
 * Runs the full-screen window where the player looks through a starbase's modules by category and,
 * when a constructor has arrived, picks one to build. Open starts such a visit, while
 * OpenForStarbase only shows the modules. BuildModuleList filters the rules' modules into list_,
 * ShowModuleRows copies the visible part into shown_, whose buffers the labels are bound to, and
 * UpdateApplyButton refreshes the fields. Apply builds at once or asks about the cost first; a
 * built module leads to ModuleAdded, which turns to the next constructor in pending_ or closes the
 * window.
 */
#include "game/screens/empire/sb_upgrade_win.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/core/text_formatter.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/galaxy_links.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/starbase.h"
#include "game/map/starbase_hooks.h"
#include "game/map/starship.h"
#include "game/rules/resource_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/game_dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell.h"
#include "game/shell/ui_layer.h"

namespace {

using W = SBUpgradeWin;
// Set at the end of the window's constructor and cleared by its destructor. The functions handed
// out as hooks test it, because they can outlive the window.
SBUpgradeWin* g_window = nullptr;

constexpr int32_t kModelType = static_cast<int32_t>(0x574C444D); // "MDLW"
constexpr uint32_t kLabel = kFieldTransparent | kFieldAddress;
constexpr uint32_t kAnimationFlags = 0x24;
constexpr int32_t kPlayer = 0;
constexpr int32_t kFirstStarbaseFlag = 2;
constexpr int32_t kTerrorLaw = 25;
constexpr uint32_t kConstructorAbility = 0x40;
constexpr int16_t kMapLift = 275;

// The numbered TypeSelectedBG and ModuleSelectedBG graphics serve two sets of rows under different
// keys: transparent groups whose keys HandleMessage takes as clicks, and later groups that are
// shown or hidden to mark the selection.
std::vector<MWinFieldDef> BuildTable() {
    std::vector<MWinFieldDef> table;
    char graphic[32];
    // Each group row is followed at once by its own end row, so the rows after it are not nested
    // inside it.
    auto group = [&](const char* name, uint16_t key, uint32_t flags, const char* text) {
        table.push_back(FieldRow(kFieldGroup, name, key, text, flags | kFieldParent));
        table.push_back(FieldRow(kFieldEndNested, "", 0));
    };
    // Appends a two-digit number counted from 1, so ModuleName with i = 0 becomes ModuleName01.
    // The result is the one shared buffer, which the next call overwrites.
    auto numbered = [&](const char* stem, int i) {
        std::snprintf(graphic, sizeof graphic, "%s%02d", stem, i + 1);
        return graphic;
    };
    for (int i = 0; i < W::kCategories; ++i)
        group(numbered("TypeSelectedBG", i), uint16_t(W::kFirstCategoryArea + i), kFieldTransparent, "Frame");
    for (int i = 0; i < W::kLines; ++i)
        group(numbered("ModuleSelectedBG", i), uint16_t(W::kFirstModuleArea + i), kFieldTransparent, "Frame");
    table.push_back(FieldRow(kFieldLabel, "StarbaseNameText", W::kKeyTitle, "", kLabel | kFieldAlignCentre, 0, 0, 50));
    for (int i = 0; i < W::kLines; ++i)
        table.push_back(
            FieldRow(kFieldLabel, numbered("ModuleName", i), uint16_t(W::kFirstName + i), "", kLabel, 0, 0, 50));
    for (int i = 0; i < W::kLines; ++i)
        table.push_back(
            FieldRow(kFieldLabel, numbered("ModuleShortDesc", i), uint16_t(W::kFirstEffect + i), "", kLabel, 0, 0, 50));
    for (int i = 0; i < W::kLines; ++i)
        table.push_back(FieldRow(kFieldLabel, numbered("ModuleLongDesc", i), uint16_t(W::kFirstDescription + i), "",
                                 kLabel, 0, 0, 255));
    for (int i = 0; i < W::kCategories; ++i)
        table.push_back(FieldRow(kFieldFormattedText, numbered("TypeBox", i), uint16_t(W::kFirstCategoryText + i), "",
                                 kLabel, 0, 0, 50));
    table.push_back(FieldRow(kFieldButton, "ApplyButton", W::kKeyApply));
    table.push_back(FieldRow(kFieldButton, "CancelButton", W::kKeyCancel));
    table.push_back(FieldRow(kFieldButton, "ModuleDown", W::kKeyDown));
    table.push_back(FieldRow(kFieldButton, "ModuleUp", W::kKeyUp));
    group("StarbaseImage", W::kKeyPicture, kFieldTransparent, "Frame");
    for (int i = 0; i < W::kCategories; ++i)
        table.push_back(FieldRow(kModelType, numbered("TypeImage", i), uint16_t(W::kFirstCategoryImage + i), "",
                                 kFieldTransparent));
    for (int i = 0; i < W::kCategories; ++i)
        group(numbered("TypeSelectedBG", i), uint16_t(W::kFirstCategoryLight + i), 0, "");
    for (int i = 0; i < W::kLines; ++i)
        table.push_back(FieldRow(kModelType, numbered("ModuleImage", i), uint16_t(W::kFirstModuleImage + i), "",
                                 kFieldTransparent));
    for (int i = 0; i < W::kLines; ++i)
        group(numbered("ModuleSelectedBG", i), uint16_t(W::kFirstModuleLight + i), 0, "");
    group("Background", W::kKeyBackground, 0, "Frame");
    // The table is handed on as a bare pointer without a length, so this end row has to stay the
    // last one.
    table.push_back(FieldRow(kFieldEnd, "", 0));
    return table;
}

// Built on first use and kept for the rest of the program, because group_.table points straight
// into the vector.
const std::vector<MWinFieldDef>& Table() {
    static const std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

void CreateWindow() {
    if (g_window)
        return;
    // The new pointer is not stored here, since the constructor puts the window into g_window
    // itself.
    new SBUpgradeWin(&ShellRootWindow, QueryMainCanvas(), &QueryUIGamePool(), QueryUISpriteManager(),
                     &QueryFontManager());
}

void DestroyWindow() {
    // The destructor resets g_window, so a later CreateWindow can make a new window. Deleting a
    // null pointer does nothing.
    delete g_window;
}

// The constructor reached the starbase: the player picks its module here.
void OpenForConstructor(classStarship* constructor, classStarship* starbase) {
    if (g_window)
        g_window->Open(constructor, starbase);
}

// The module-cost question was answered yes and the module built.
void AfterModuleBought() {
    // Without a visible window there is no visit to carry on, so the purchase needs no further
    // step here.
    if (g_window && !g_window->QueryHidden())
        g_window->ModuleAdded();
}

// The game screen's B on one of the player's starbases.
void OpenOnSelectedStarbase() {
    classGameScreen* screen = QueryGameScreen();
    classStarship* ship = screen ? screen->QueryOwnSelectedShip() : nullptr;
    if (g_window && ship && ship->QueryStarbase())
        g_window->OpenForStarbase(ship);
}

} // namespace

SBUpgradeWin* QuerySBUpgradeWin() {
    return g_window;
}

// Only hands over functions; the window itself comes into being when CreateWindow runs.
void InstallSBUpgradeWin() {
    AddOtherScreenMaker(CreateWindow);
    AddScreenRemover(DestroyWindow);
    QueryGameScreenOpeners().starbaseUpgrade = OpenOnSelectedStarbase;
}

// Creates the controls, binds their texts, makes the window known through g_window, the modal test
// and the hooks, and leaves it hidden until Open or OpenForStarbase shows it.
SBUpgradeWin::SBUpgradeWin(MWin* parent, Canvas* canvas, MemManager*, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetDrawStyle(0);
    SetRGBColours(1);
    SetName("SBUpgradeWin");
    // Its own id: the controls centre their pictures on it.
    SetID(kFirstControlId - 1);
    SetFlags(QueryFlags() | kOpaqueToParent);
    SetFocusOnShow(1);
    SetPaintCallback(Paint);
    SetMessageCallback(Callback);
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // The control types are registered ahead of Create, which meets the table's kModelType rows.
    RegisterEFListBoxType(&fields_);
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = Table().data();
    int16_t y = 0, next = kFirstControlId;
    // Create answers 0 for success and is not tried without a sprite manager. After a failure the
    // window still exists, but QueryControl returns null for each key and the control calls below
    // have no effect.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("SBUpgradeWin - Unable to find sprite sizing graphic");
    // Labels are bound to the addresses of title_, categories_ and shown_, so later texts have to
    // be written into these same buffers and not into replacements.
    fields_.BindField(kKeyTitle, title_, &group_);
    for (int i = 0; i < kCategories; ++i) {
        fields_.BindField(uint16_t(kFirstCategoryText + i), categories_[i].name, &group_);
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(uint16_t(kFirstCategoryText + i)))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont("VerdanaLtBlue12B");
            text->SetTextMargins(0, 10);
        }
        // SetModel answers 0 for success, and only then is an animation started. ShowCategories
        // later replaces this starting Red with the category's own animation.
        if (auto* image = dynamic_cast<ModelMWin*>(QueryControl(uint16_t(kFirstCategoryImage + i))))
            if (image->SetModel("Gears") == 0)
                image->PlayAnimation("Red", kAnimationFlags);
    }
    for (int i = 0; i < kLines; ++i) {
        fields_.BindField(uint16_t(kFirstName + i), shown_[i].name, &group_);
        fields_.BindField(uint16_t(kFirstEffect + i), shown_[i].effect, &group_);
        fields_.BindField(uint16_t(kFirstDescription + i), shown_[i].description, &group_);
        if (auto* image = dynamic_cast<ModelMWin*>(QueryControl(uint16_t(kFirstModuleImage + i))))
            if (image->SetModel("Gears") == 0)
                image->PlayAnimation("None", kAnimationFlags);
    }
    for (int i = 0; i < kCategories; ++i)
        ShowControl(uint16_t(kFirstCategoryLight + i), 0);
    for (int i = 0; i < kLines; ++i)
        ShowControl(uint16_t(kFirstModuleLight + i), 0);
    for (auto [key, text] : {std::pair{kKeyApply, "Apply"}, std::pair{kKeyCancel, "Cancel"}})
        if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key))) {
            button->SetText(QueryUIString(kBook, text));
            button->SetFontByName("ArialLtBlue14");
            button->SetTextOffsets(0, 3);
        }
    g_window = this;
    SetModalTest(ModalRow::StarbaseUpgrade, [] { return g_window && !g_window->QueryHidden() ? 1 : 0; });
    // The hooks are read, changed and written back as a set, so that the others in it keep their
    // values; the destructor clears the same two in the same way.
    StarbaseHooks hooks = QueryStarbaseHooks();
    hooks.openUpgradeWindow = OpenForConstructor;
    hooks.isUpgradeWindowShowing = [] { return g_window && !g_window->QueryHidden() ? 1 : 0; };
    SetStarbaseHooks(hooks);
    SetStarbaseModuleBoughtHook(AfterModuleBought);
    UpdateApplyButton();
    MWin::Hide(0);
}

SBUpgradeWin::~SBUpgradeWin() {
    // Only the window that g_window points at withdraws the hooks, so destroying another instance
    // does not cut off the current one.
    if (g_window == this) {
        SetStarbaseModuleBoughtHook(nullptr);
        StarbaseHooks hooks = QueryStarbaseHooks();
        hooks.openUpgradeWindow = nullptr;
        hooks.isUpgradeWindowShowing = nullptr;
        SetStarbaseHooks(hooks);
        SetModalTest(ModalRow::StarbaseUpgrade, nullptr);
        g_window = nullptr;
    }
    // The controls are deleted while the text buffers they are bound to, members of this object,
    // still exist.
    DeleteAllChildren();
}

MWin* SBUpgradeWin::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

int SBUpgradeWin::IsControlShown(uint16_t key) {
    MWin* control = QueryControl(key);
    return control && !control->QueryHidden() ? 1 : 0;
}

void SBUpgradeWin::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key))
        shown ? control->Show() : control->Hide(0);
}

void SBUpgradeWin::PlayAnimation(uint16_t key, const char* animation) {
    if (auto* image = dynamic_cast<ModelMWin*>(QueryControl(key)))
        image->PlayAnimation(animation, kAnimationFlags);
}

// The window remembers serials and not pointers, so a ship lost while it is open comes back as
// null here and not as a dangling pointer. A serial of -1 or a missing map gives null too, and
// callers have to test for it.
classStarship* SBUpgradeWin::FindShip(int32_t serial) const {
    classStarship* ship = map_ && serial >= 0 ? map_->FindShip(serial) : nullptr;
    return ship && !ship->IsDestroyed() ? ship : nullptr;
}

classStarship* SBUpgradeWin::QueryConstructor() const {
    return FindShip(constructor_);
}

classStarship* SBUpgradeWin::QueryStarbaseShip() const {
    return FindShip(starbase_);
}

// The count includes the constructor at work. With a count of 3 and a starbase named Alpha the
// title is "Alpha (+3 Available)", where the last word is the looked-up UI text. The label shows
// it only after the next field update.
void SBUpgradeWin::SetTitle(int32_t count) {
    const classStarship* starbase = QueryStarbaseShip();
    SafeStrNCpy(title_, FormatText("%s (+%ld %s)", {starbase ? starbase->QueryName() : "", long(count),
                                                    QueryUIString(kBook, "Available")})
                            .c_str());
}

void SBUpgradeWin::ShowOnMap() {
    if (MWin* picture = QueryControl(kKeyPicture))
        picture->SetBitmap("Gfx\\Starbase_Med01.pcx");
    classGameScreen* screen = QueryGameScreen();
    // The point asked for lies kMapLift above the starbase: for a starbase at y 1000 it is 725.
    if (const classStarship* starbase = QueryStarbaseShip(); screen && starbase)
        screen->BringIntoView(static_cast<int32_t>(starbase->QueryX()),
                              static_cast<int32_t>(starbase->QueryY()) - kMapLift);
    // Close clears this flag again, so each way out of the window has to pass through it.
    if (screen)
        screen->SetPopupFlag(1);
    Show();
    InvalidateAll(0);
}

// Starts a visit by a constructor. Null ships and a ship without a starbase are refused before any
// member changes.
void SBUpgradeWin::Open(classStarship* constructor, classStarship* starbase) {
    if (!constructor || !starbase || !starbase->QueryStarbase())
        return;
    map_ = starbase->QueryOwnerMap();
    constructor_ = constructor->QuerySerial();
    starbase_ = starbase->QuerySerial();
    mode_ = kModeVisit;
    int32_t count = 1;
    pending_.clear();
    // A fleet of -1 means that the constructor travels alone. Otherwise its mates, selected by
    // kConstructorAbility, wait in pending_ and are added to the count, so two mates make it 3.
    if (constructor->QueryFleet() != -1 && map_) {
        std::vector<classStarship*> mates;
        count += map_->QueryFleetMates(constructor, &mates, kConstructorAbility);
        for (const classStarship* mate : mates)
            pending_.push_back(mate->QuerySerial());
    }
    // The categories are filled before the list is built, because BuildModuleList copies the
    // category's animation name into the rows of built modules.
    category_ = 1;
    FillCategories();
    BuildModuleList(category_);
    selected_ = -1;
    SetTitle(count);
    ShowModuleRows();
    ShowOnMap();
}

// Shows a starbase without a constructor. In kModeStarbase SelectModule refuses every line, so
// selected_ stays -1 and Apply stays hidden; the title is the bare name without a count.
void SBUpgradeWin::OpenForStarbase(classStarship* starbase) {
    if (!starbase || !starbase->QueryStarbase())
        return;
    map_ = starbase->QueryOwnerMap();
    constructor_ = -1;
    starbase_ = starbase->QuerySerial();
    pending_.clear();
    mode_ = kModeStarbase;
    category_ = 1;
    BuildModuleList(category_);
    selected_ = -1;
    SafeStrNCpy(title_, starbase->QueryName());
    FillCategories();
    ShowModuleRows();
    ShowOnMap();
}

// Makes the last serial in pending_ the constructor at work and rebuilds the list in the same
// category, so that the module just added now shows as built. The starbase stays the same. Returns
// 0 when no constructor is left.
int SBUpgradeWin::NextStarbase() {
    // Constructors lost since the visit began drop out.
    while (!pending_.empty() && !FindShip(pending_.back()))
        pending_.pop_back();
    if (pending_.empty())
        return 0;
    // Taken before the pop, so the constructor that now takes over is included: with two waiting
    // the title says +2.
    const int32_t count = static_cast<int32_t>(pending_.size());
    constructor_ = pending_.back();
    pending_.pop_back();
    SetTitle(count);
    selected_ = -1;
    BuildModuleList(category_);
    ShowModuleRows();
    return 1;
}

void SBUpgradeWin::Close() {
    if (classGameScreen* screen = QueryGameScreen())
        screen->SetPopupFlag(0);
    Hide(1);
    if (classGameScreen* screen = QueryGameScreen())
        screen->KeepSelectedShipInView(1);
}

// A constructor in a fleet has its destination cancelled through the fleet, which affects its
// mates as well; one with fleet -1 is cancelled alone. Without a living constructor, as in
// kModeStarbase, nothing happens.
void SBUpgradeWin::CancelConstructorOrders() {
    classStarship* constructor = QueryConstructor();
    if (!constructor)
        return;
    if (constructor->QueryFleet() == -1)
        constructor->CancelDestination();
    else if (map_)
        map_->CancelFleetDestination(constructor->QueryFleet());
}

// Reached from Apply for a module without a cost and from the bought hook after the cost question.
// The window stays open as long as another constructor can take over.
void SBUpgradeWin::ModuleAdded() {
    // The used constructor is gone; its fleet mates still have the trip to the starbase.
    const int32_t fleet = [this] {
        for (int32_t serial : pending_)
            if (const classStarship* mate = FindShip(serial))
                return mate->QueryFleet();
        return int32_t(-1);
    }();
    if (NextStarbase())
        return;
    if (map_ && fleet != -1)
        map_->CancelFleetDestination(fleet);
    Close();
}

// Name, animation and id belong together by index: index 0 is Military, Red and id 1.
// BuildModuleList compares the id with the module's type from the rules, so changing the order of
// the names alone would put modules under the wrong heading.
void SBUpgradeWin::FillCategories() {
    static constexpr const char* kNames[kCategories] = {"Military", "Economic", "Cultural", "Defensive", "Mining"};
    static constexpr const char* kAnimations[kCategories] = {"Red", "Orange", "Blue", "Green", "Yellow"};
    for (int i = 0; i < kCategories; ++i) {
        SafeStrNCpy(categories_[i].name, QueryUIString(kBook, kNames[i]));
        SafeStrNCpy(categories_[i].animation, kAnimations[i]);
        categories_[i].id = i + 1;
    }
    ShowCategories();
}

void SBUpgradeWin::ShowCategories() {
    for (int i = 0; i < kCategories; ++i) {
        PlayAnimation(uint16_t(kFirstCategoryImage + i), categories_[i].animation);
        ShowControl(uint16_t(kFirstCategoryLight + i), categories_[i].id == category_);
    }
}

// The ability's name is the key of a UI text into which the ability's value is formatted. A mining
// module at a resource takes the text for that kind instead: kind 3 gives the key Mining3. Without
// a resource type the plain key stays.
void SBUpgradeWin::FormatModuleEffect(ModuleRow* row, const classStarbaseModuleType* module) {
    std::string key = module->QueryAbility();
    const classStarship* starbase = QueryStarbaseShip();
    const classResource* resource =
        starbase && starbase->QueryStarbase() ? starbase->QueryStarbase()->QueryResource() : nullptr;
    if (key == "Mining" && resource && resource->QueryType())
        key = FormatText("Mining%lu", {static_cast<unsigned long>(resource->QueryType()->QueryKind())});
    SafeStrNCpy(row->effect,
                FormatText(QueryUIString(kBook, key.c_str()), {long(module->QueryAbilityValue())}).c_str());
}

// Clears the rows and the scroll position first, so a missing galaxy, starbase or player leaves
// blank lines and not those of the previous list. It does not touch selected_; the callers reset
// that.
void SBUpgradeWin::BuildModuleList(int32_t category) {
    classGalaxy* galaxy = QueryGalaxy();
    const classStarship* ship = QueryStarbaseShip();
    const classStarbase* starbase = ship ? ship->QueryStarbase() : nullptr;
    for (ModuleRow& row : list_)
        row = ModuleRow{};
    count_ = 0;
    first_ = 0;
    const classCivilization* player = galaxy ? galaxy->FindCivilization(kPlayer) : nullptr;
    if (galaxy && starbase && player) {
        const bool onResource = starbase->QueryResource() != nullptr;
        // Looked up once ahead of the loop; while the law is in force, modules with the TerrorStar
        // ability are left out.
        const bool terrorBanned = LawInForce(kTerrorLaw) != nullptr;
        // The walk ends at kMaxModules so that list_ is not overrun; modules beyond that number
        // are not listed.
        for (const classStarbaseModuleType* m = galaxy->QueryTypes().QueryFirstStarbaseModule();
             m && count_ < kMaxModules; m = m->QueryNext()) {
            // Modules the player cannot have here are left out entirely and not shown greyed: a
            // mining module away from a resource, another category, a missing technology or one
            // the starbase does not allow.
            const std::string ability = m->QueryAbility();
            if ((ability == "Mining" && !onResource) || m->QueryType() != uint32_t(category) ||
                !m->IsAvailableTo([player](int32_t tech) { return player->HasTech(tech); }) ||
                !starbase->IsModuleAllowed(m) || (terrorBanned && ability == "TerrorStar"))
                continue;
            ModuleRow& row = list_[count_++];
            SafeStrNCpy(row.name, m->QueryName());
            SafeStrNCpy(row.description, m->QueryDescription());
            row.module = m->QueryID();
            FormatModuleEffect(&row, m);
            row.built = starbase->HasModule(m->QueryID());
            // A built module plays its category's animation and an unbuilt one plays None. Ids
            // start at 1, so category 2, Economic, reads index 1 and gets Orange.
            SafeStrNCpy(row.animation, row.built ? categories_[category - 1].animation : "None");
        }
    }
    // On a visit the modules still to build come first: a stable partition keeps the rules' order
    // within each group.
    if (mode_ == kModeVisit)
        std::stable_partition(list_, list_ + count_, [](const ModuleRow& row) { return !row.built; });
    ShowModuleRows();
}

// Shows the kLines rows of list_ that start at first_. It has to run after each change to the
// list, the scroll position or the selection, and it ends in UpdateApplyButton, which brings the
// new texts to the labels.
void SBUpgradeWin::ShowModuleRows() {
    for (int i = 0; i < kLines; ++i) {
        // Assigning into shown_ keeps the addresses bound in the constructor. Lines past the end
        // become blank rows, whose empty animation name hides the picture below.
        shown_[i] = first_ + i < count_ ? list_[first_ + i] : ModuleRow{};
        if (MWin* name = QueryControl(uint16_t(kFirstName + i)))
            name->SetFontByName("VerdanaOrange12");
        if (MWin* effect = QueryControl(uint16_t(kFirstEffect + i)))
            effect->SetFontByName("VerdanaOrange12");
        if (MWin* description = QueryControl(uint16_t(kFirstDescription + i)))
            description->SetFontByName("VerdanaLtBlue11");
        const uint16_t image = uint16_t(kFirstModuleImage + i);
        if (shown_[i].animation[0]) {
            PlayAnimation(image, shown_[i].animation);
            ShowControl(image, 1);
        } else {
            ShowControl(image, 0);
        }
        // A blank row carries module -1, the same value as no selection, so without the first test
        // blank lines would light up.
        ShowControl(uint16_t(kFirstModuleLight + i), selected_ != -1 && shown_[i].module == selected_);
    }
    ShowControl(kKeyUp, first_ > 0);
    // Down appears only while a row lies below the last line: with exactly kLines modules it stays
    // hidden.
    ShowControl(kKeyDown, count_ > kLines && first_ + kLines < count_);
    UpdateApplyButton();
}

// Apply is visible only with a selection. The field update here also carries title_ and shown_ to
// the labels, so both have to be written before this call.
void SBUpgradeWin::UpdateApplyButton() {
    ShowControl(kKeyApply, selected_ != -1);
    if (haveControls_)
        fields_.Update(&group_);
    Invalidate();
}

// The selection is dropped before the list is rebuilt, because the rows and the Apply button are
// redrawn from it and a module of the former category must not remain applicable. An id outside 1
// to kCategories changes nothing.
void SBUpgradeWin::SelectCategory(int32_t category) {
    if (category < 1 || category > kCategories)
        return;
    selected_ = -1;
    category_ = category;
    ShowCategories();
    BuildModuleList(category_);
}

// Lines can be picked only on a visit. Clicking a built module clears the selection and thereby
// hides Apply, while a blank line or the module already selected changes nothing.
void SBUpgradeWin::SelectModule(int line) {
    if (line < 0 || line >= kLines || mode_ != kModeVisit)
        return;
    const ModuleRow& row = shown_[line];
    if (row.module == -1 || row.module == selected_)
        return;
    selected_ = row.built ? -1 : row.module;
    ShowModuleRows();
}

// Refuses a step that would start above the first row or, going down, leave the last line blank.
// With kLines + 1 modules one step down works and a second is refused.
void SBUpgradeWin::Scroll(int step) {
    const int32_t first = first_ + step;
    if (first < 0 || (step > 0 && first + kLines > count_))
        return;
    first_ = first;
    ShowModuleRows();
}

// Module and ships are looked up again from their numbers, so if one of them has disappeared since
// the selection nothing is built.
void SBUpgradeWin::Apply() {
    classGalaxy* galaxy = QueryGalaxy();
    const classStarbaseModuleType* module =
        galaxy && selected_ != -1 ? galaxy->QueryTypes().FindStarbaseModule(selected_) : nullptr;
    classStarship* constructor = QueryConstructor();
    classStarship* starbase = QueryStarbaseShip();
    if (!module || !constructor || !starbase)
        return;
    if (module->QueryCost() > 0) {
        // The question's yes builds the module and comes back through ModuleAdded.
        DialogModuleCost(constructor, starbase, module);
        return;
    }
    {
        // The inner block releases the lock before ModuleAdded runs, so the galaxy is held only
        // while the module is added.
        GalaxyLock hold(*galaxy);
        starbase->AddStarbaseModule(module, constructor);
    }
    ModuleAdded();
}

// Ends the visit for Cancel and Escape. The constructors still waiting are dropped along with the
// current one. The first time in a galaxy it also shows the first-starbase picture, and the flag
// set afterwards keeps that from happening again.
void SBUpgradeWin::Finish() {
    if (classGalaxy* galaxy = QueryGalaxy(); galaxy && !galaxy->QueryFirstTimeFlag(kFirstStarbaseFlag)) {
        classGalaxy::QueryMapLinks().ShowEventPicture("mini_starbase", QueryUIString("EventScreen", "FirstStarbase"));
        galaxy->SetFirstTimeFlag(kFirstStarbaseFlag, 1);
    }
    CancelConstructorOrders();
    pending_.clear();
    Close();
}

void SBUpgradeWin::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

uint32_t SBUpgradeWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is turned back into MWin* first, the type the window callbacks are called with,
    // and only then into this class.
    return static_cast<SBUpgradeWin*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// The control set sees the message first and may rewrite it, so the low word is read only
// afterwards.
uint32_t SBUpgradeWin::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_)
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    const uint16_t low = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventLeftDown:
    case kEventLeftClick: {
        // Mouse messages carry a control's id, which is translated into its key here; the
        // activation case below compares the low word with the keys directly.
        const uint16_t key = haveControls_ ? fields_.QueryFieldKey(low, &group_) : 0;
        if (MessageCode(message) == kEventLeftDown) {
            // The choice is made on the press, and a click is consumed without effect. Subtracting
            // the first key of a block gives the index: kFirstCategoryArea + 2 reads
            // categories_[2], whose id is 3.
            if (key >= kFirstCategoryArea && key < kFirstCategoryArea + kCategories)
                SelectCategory(categories_[key - kFirstCategoryArea].id);
            else if (key >= kFirstModuleArea && key < kFirstModuleArea + kLines)
                SelectModule(key - kFirstModuleArea);
        }
        return 1;
    }
    case kEventActivated:
        switch (low) {
        case kKeyUp:
            Scroll(-1);
            break;
        case kKeyDown:
            Scroll(1);
            break;
        case kKeyCancel:
            Finish();
            break;
        case kKeyApply:
            Apply();
            break;
        default:
            break;
        }
        return 1;
    case kEventKeyPress:
    case kEventKeyDown:
        // Other keys are answered with 1 as well, so they count as used while this window receives
        // them.
        if (static_cast<uint16_t>(value) == kKeyEscape)
            Finish();
        return 1;
    default:
        return 0;
    }
}
