/*
 * Runs a full-screen window about one ship: name, picture, rating bars, statistics, order buttons,
 * and either the type's description or a starbase's module list. Open measures the largest ratings
 * on the map, then SetShip copies the ship's data into character and integer buffers that the
 * constructor bound to the fields, and UpdateControls brings the fields up to date with them. Only
 * the ship's serial is kept, and each later use looks the ship up on the map again. Messages enter
 * through Callback, which takes the galaxy lock, offers them to the fields and passes the rest to
 * HandleMessage. From there the timer moves the bars, slot clicks change orders, and the arrows
 * load another ship through SetShip.
 */
#include "game/screens/main/ext_ship_data_win.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/standard_dialogs.h"
#include "game/screens/main/ext_ship_data_list.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using E = ExtShipDataWin;

// Set by the constructor once the fields exist and cleared by the destructor, so it is null
// whenever no window has been built.
ExtShipDataWin* g_window = nullptr;

// Field type of the model windows in the table; the constructor has to register it before it
// creates the fields.
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kLabelLeft = kFieldTransparent | kFieldAddress | kFieldAlignLeft;
constexpr uint32_t kLabelCentre = kFieldTransparent | kFieldAddress | kFieldAlignCentre;
constexpr uint32_t kLabelRight = kFieldTransparent | kFieldAddress | kFieldAlignRight;
// A model's animation played in a loop.
constexpr uint32_t kLooped = 34;
constexpr const char* kStrings = "ExtShipDataWin";

// Slots count from 0 in the code but from 1 in the layout: slot 0 with "Icon" gives "Slot01Icon".
std::string SlotName(int slot, const char* part) {
    char name[32];
    std::snprintf(name, sizeof name, "Slot%02d%s", slot + 1, part);
    return name;
}

// The table is built once and kept in a static, because the constructor stores a bare pointer to
// its data in group_. Each group row must be closed by its own kFieldEndNested row, and kFieldEnd
// has to stay last.
const std::vector<MWinFieldDef>& Rows() {
    static const std::vector<MWinFieldDef> rows = [] {
        std::vector<MWinFieldDef> r;
        // Per slot, top first: the area that takes the clicks, the icon and label, the frame.
        for (int i = 0; i < E::kSlots; ++i) {
            const uint16_t k = static_cast<uint16_t>(i);
            r.push_back(FieldRow(kFieldGroup, SlotName(i, "BGUp").c_str(), uint16_t(E::kFirstSlotButtonKey + k),
                                 "Frame", kFieldTransparent | kFieldParent));
            r.push_back(FieldRow(kFieldEndNested, "", 0));
            r.push_back(FieldRow(kModel, SlotName(i, "Icon").c_str(), uint16_t(E::kFirstSlotIconKey + k), "",
                                 kFieldTransparent));
            r.push_back(FieldRow(kFieldLabel, SlotName(i, "Text").c_str(), uint16_t(E::kFirstSlotLabelKey + k), "",
                                 kLabelLeft, 0, 0, E::kShortSize));
            // Takes the same layout name as the click area above, so both cover the same place.
            // This one is not transparent, and its background is what RefreshDirectiveLooks swaps
            // between the up and down sprites.
            r.push_back(FieldRow(kFieldGroup, SlotName(i, "BGUp").c_str(), uint16_t(E::kFirstSlotFrameKey + k), "Frame",
                                 kFieldParent));
            r.push_back(FieldRow(kFieldEndNested, "", 0));
        }
        r.push_back(FieldRow(kFieldFormattedText, "ClassBox", E::kClassKey, "", kFieldAddress, 0, 0, E::kTextSize));
        r.push_back(
            FieldRow(kFieldFormattedText, "DescriptionBox", E::kDescriptionKey, "", kFieldAddress, 0, 0, E::kTextSize));
        r.push_back(
            FieldRow(kFieldFormattedText, "StatsValuesBox", E::kStatValuesKey, "", kFieldAddress, 0, 0, E::kTextSize));
        r.push_back(
            FieldRow(kFieldFormattedText, "StatsTitlesBox", E::kStatTitlesKey, "", kFieldAddress, 0, 0, E::kTextSize));
        const char* titles[] = {"HPTitle", "DefenseTitle", "AttackTitle", "SpeedTitle"};
        for (int i = 0; i < 4; ++i)
            r.push_back(
                FieldRow(kFieldLabel, titles[i], uint16_t(E::kHPTitleKey + i), "", kLabelRight, 0, 0, E::kShortSize));
        r.push_back(FieldRow(kFieldLabel, "RatingsTitle", E::kRatingsTitleKey, "", kLabelCentre, 0, 0, E::kShortSize));
        r.push_back(
            FieldRow(kFieldLabel, "DirectiveTitle", E::kDirectiveTitleKey, "", kLabelCentre, 0, 0, E::kShortSize));
        r.push_back(
            FieldRow(kFieldLabel, "DescriptionTitle", E::kDescriptionTitleKey, "", kLabelCentre, 0, 0, E::kShortSize));
        r.push_back(FieldRow(kFieldLabel, "NameText", E::kNameKey, "", kLabelCentre, 0, 0, E::kShortSize));
        // The order hit points, defence, attack, speed is shared with values_, targets_, ratings_
        // and largest_; changing it here alone would put a rating on the wrong bar. The 100 is the
        // full scale that SetShip caps its percentages at.
        const char* sliders[] = {"HPSlider", "DefenseSlider", "AttackSlider", "SpeedSlider"};
        for (int i = 0; i < 4; ++i)
            r.push_back(FieldRow(kFieldSlider, sliders[i], uint16_t(E::kFirstRatingKey + i), "",
                                 kFieldDisabled | kFieldAddress, 0, 0, 100));
        r.push_back(FieldRow(kFieldButton, "ShipCycleRight", E::kNextKey));
        r.push_back(FieldRow(kFieldButton, "ShipCycleLeft", E::kPreviousKey));
        r.push_back(FieldRow(kFieldButton, "DoneBtn", E::kDoneKey));
        r.push_back(FieldRow(kFieldGroup, "FillerBar", 6, "Frame", kFieldParent));
        r.push_back(FieldRow(kFieldEndNested, "", 0));
        r.push_back(FieldRow(kTypeExtShipDataList, "ModuleList", E::kModuleListKey, ExtShipDataList::kLayout));
        r.push_back(FieldRow(kFieldGroup, "SBListBG", E::kModuleListBackgroundKey, "Frame", kFieldParent));
        r.push_back(FieldRow(kFieldEndNested, "", 0));
        r.push_back(FieldRow(kModel, "ShipImage", E::kShipImageKey));
        r.push_back(FieldRow(kModel, "RaceIcon", E::kRaceIconKey));
        r.push_back(FieldRow(kFieldGroup, "DescriptionBG", E::kDescriptionBackgroundKey, "Frame", kFieldParent));
        r.push_back(FieldRow(kFieldEndNested, "", 0));
        r.push_back(FieldRow(kFieldGroup, "Background", 1, "Frame", kFieldParent));
        r.push_back(FieldRow(kFieldEndNested, "", 0));
        r.push_back(FieldRow(kFieldEnd, "", 0));
        return r;
    }();
    return rows;
}

// The returned word does two jobs in SetDirective: it is the key of the label in the "Directives"
// strings and the name of the animation in the "Icon" model. Changing one here needs both to
// follow.
const char* DirectiveKey(int32_t kind) {
    switch (kind) {
    case E::kSentry:
        return "Sentry";
    case E::kGuard:
        return "Guard";
    case E::kDisband:
        return "Disband";
    case E::kAutoSurvey:
        return "AutoSurvey";
    case E::kAutoAttack:
        return "AutoAttack";
    case E::kAutoRetreat:
        return "AutoRetreat";
    case E::kSectorSweep:
        return "SectorSweep";
    case E::kPlantStarbase:
        return "PlantSB";
    default:
        return "";
    }
}

// Disbanding and planting a starbase are single actions without a lasting flag, so they fall to
// the default and their buttons are drawn up.
int32_t OrderFlag(const classStarship* ship, int32_t kind) {
    switch (kind) {
    case E::kSentry:
        return ship->QuerySentry();
    case E::kGuard:
        return ship->QueryGuard();
    case E::kAutoSurvey:
        return ship->QueryAutoSurvey();
    case E::kAutoAttack:
        return ship->QueryAutoAttack();
    case E::kAutoRetreat:
        return ship->QueryAutoRetreat();
    case E::kSectorSweep:
        return ship->QuerySectorSweep();
    default:
        return 0;
    }
}

void PlayClick() {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound("click5", 0);
}

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

// Decides which ships the arrows stop at: living ships of owner 0 that are not trade ships. Null
// is allowed and gives false.
bool Eligible(const classStarship* ship) {
    return ship && !IsTradeShip(ship) && !ship->IsDead() && ship->QueryOwner() == 0;
}

// Either sign is enough to give the ship a starbase's set of orders. SetShip is stricter when it
// picks the module list, which needs the starbase object itself.
bool CarriesModules(const classStarship* ship) {
    return ship->QueryStarbase() != nullptr || ship->IsStarbase();
}

// A sprite of the window's layout book by its name.
bool LayoutSprite(const std::string& name, uint16_t* book, uint16_t* sprite) {
    // Fills both outputs only when it returns true; on false the caller must not use them.
    SpriteManager* sprites = QueryUISpriteManager();
    if (!sprites || sprites->RequestBook(E::kLayout, book, 0) != ERRORSTATUS_OK)
        return false;
    uint8_t* tags = nullptr;
    uint32_t size = 0;
    if (sprites->LoadBookTags(E::kLayout, &tags, &size) != ERRORSTATUS_OK)
        return false;
    // The search runs while the book's tags are loaded, and its result is kept first so that the
    // tag block is released whether or not the name was found.
    const bool found = sprites->FindTag(*book, name.c_str(), sprite, 0) == ERRORSTATUS_OK;
    sprites->ReleaseTagBlock(&tags);
    return found;
}

} // namespace

ExtShipDataWin* QueryExtShipDataWin() {
    return g_window;
}

// Does nothing while no window exists or when there is no ship to show.
void ShowExtShipData(classStarship* ship) {
    if (g_window && ship)
        g_window->Open(ship);
}

// The order of the steps matters: fonts and window types first, then the fields from the table,
// then everything that finds a control by its key or binds a buffer to it. The window ends up
// hidden and waits for Open.
ExtShipDataWin::ExtShipDataWin(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                               FTDataManager* fonts, MWinLink** timerList)
    : MWin(parent), pool_(pool), timerList_(timerList), link_(this), fields_(sprites) {
    FrontWindows::Enrol(this);
    fields_.SetDataManager(fonts);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetSpriteManager(sprites);
    if (timerList_)
        link_.AddToList(timerList_);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetID(1);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = Rows().data();
    // The table holds model and module list rows, so their types must be known to fields_ before
    // Create reads it.
    RegisterGameWindowTypes(&fields_);
    RegisterModelMWinType(&fields_);
    RegisterExtShipDataListType(&fields_);
    SetName("ExtShipDataWin");
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    g_window = this;
    // The models join the same timer list as the window itself. The casts skip a control that is
    // missing or of another type.
    for (uint16_t key : {kShipImageKey, kRaceIconKey})
        if (auto* model = dynamic_cast<ModelMWin*>(QueryControl(key)))
            model->SetBroadcastList(timerList_);
    for (int i = 0; i < kSlots; ++i) {
        if (auto* icon = dynamic_cast<ModelMWin*>(QueryControl(uint16_t(kFirstSlotIconKey + i))))
            icon->SetBroadcastList(timerList_);
        fields_.SetFieldFont(uint16_t(kFirstSlotLabelKey + i), "Arial10");
        // The field is tied to the slot's own buffer, so SetDirective only has to rewrite the text
        // and a later UpdateControls brings it to the screen.
        fields_.BindField(uint16_t(kFirstSlotLabelKey + i), slots_[i].label, &group_);
    }
    const char* titleKeys[] = {"HP", "DEF", "ATT", "SPD", "Ratings", "Directives"};
    // Paired by position with titleKeys above; the two arrays and the loop's count have to change
    // together.
    const uint16_t titleFields[] = {kHPTitleKey, 13, 14, 15, kRatingsTitleKey, kDirectiveTitleKey};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(titles_[i], kShortSize, "%s", QueryUIString(kStrings, titleKeys[i]));
        fields_.BindField(titleFields[i], titles_[i], &group_);
        fields_.SetFieldFont(titleFields[i], "Arial10");
    }
    fields_.BindField(kDescriptionTitleKey, descriptionTitle_, &group_);
    fields_.BindField(kNameKey, name_, &group_);
    fields_.BindField(kClassKey, class_, &group_);
    fields_.BindField(kDescriptionKey, description_, &group_);
    fields_.BindField(kStatValuesKey, statValues_, &group_);
    fields_.BindField(kStatTitlesKey, statTitles_, &group_);
    // The bars are bound to ratings_, the values being animated, and not to targets_, so they show
    // each step on the way.
    for (int i = 0; i < kRatings; ++i)
        fields_.BindField(uint16_t(kFirstRatingKey + i), &ratings_[i], &group_);
    fields_.SetFieldFont(kNameKey, "VerdanaOrange12B");
    fields_.SetFieldFont(kDescriptionTitleKey, "Arial10");
    if (auto* done = dynamic_cast<MWinButton*>(QueryControl(kDoneKey))) {
        fields_.SetFieldFont(kDoneKey, "ArialLtBlue14");
        done->SetText("DONE");
        done->SetTextOffsets(0, 3);
    }
    const struct {
        uint16_t key;
        const char* font;
    } kBoxes[] = {{kClassKey, "Verdana00Race11"},
                  {kDescriptionKey, "VerdanaLtBlue12"},
                  {kStatTitlesKey, "VerdanaOrange12"},
                  {kStatValuesKey, "VerdanaLtBlue12"}};
    for (const auto& box : kBoxes)
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(box.key))) {
            text->SetDataManager(fonts);
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont(box.font);
            text->ResetColour();
            text->ResetFont();
            text->SetDrawStyle(0);
        }
    MWin::Hide(0);
}

ExtShipDataWin::~ExtShipDataWin() {
    // Compares first, so that destroying one window does not clear the pointer to another built
    // after it.
    if (g_window == this)
        g_window = nullptr;
    if (timerList_)
        link_.RemoveFromList(timerList_);
    // Done in the body, while the buffers and fields_ that the child controls are bound to still
    // exist; members are destroyed only after it.
    DeleteAllChildren();
}

MWin* ExtShipDataWin::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

// A negative serial means no ship has been shown yet. The result is also null without a map or
// when the ship is no longer found there, so callers have to test it at each use.
classStarship* ExtShipDataWin::QueryShip() const {
    OVTileMap* map = shipSerial_ >= 0 ? GameMap() : nullptr;
    return map ? map->FindShip(shipSerial_) : nullptr;
}

void ExtShipDataWin::ShowControl(uint16_t key, int show) {
    if (MWin* control = QueryControl(key)) {
        if (show)
            control->Show();
        else
            control->Hide(0);
    }
}

// Needed after any change to a bound buffer, since writing the buffer alone does not touch the
// controls.
void ExtShipDataWin::UpdateControls() {
    fields_.Update(&group_);
    InvalidateAll(0);
}

// The ratings restart at zero so the bars climb each time the window opens. ComputeMaxima must
// come before SetShip, which divides by its results. With a null ship the window still appears,
// with the contents it had before.
void ExtShipDataWin::Open(classStarship* ship) {
    for (int32_t& rating : ratings_)
        rating = 0;
    ComputeMaxima();
    SetShip(ship);
    UpdateControls();
    Show();
    if (ship)
        DebugMessageF("Ship data: the window shows %s.", ship->QueryName());
}

void ExtShipDataWin::Close() {
    ResumeOrders();
    Hide(1);
}

// Runs when the player leaves a ship, by closing the window or by an arrow, so that orders changed
// here are taken up then. Ships of other owners are left alone.
void ExtShipDataWin::ResumeOrders() {
    if (classStarship* ship = QueryShip(); ship && ship->QueryOwner() == 0)
        ship->RunStandingOrders();
}

// Goes over the ships of all owners, so a bar compares the ship with the best on the map and not
// just with the player's own. Only Open calls it; the arrows keep using the same maxima. Without a
// map they stay zero.
void ExtShipDataWin::ComputeMaxima() {
    for (int32_t& largest : largest_)
        largest = 0;
    OVTileMap* map = GameMap();
    for (classStarship* ship = map ? map->QueryFirstShip() : nullptr; ship; ship = ship->QueryNext()) {
        const int32_t values[kRatings] = {ship->QueryMaxHitPoints(), ship->QueryDefense(), ship->QueryAttack(),
                                          ship->QuerySpeed()};
        for (int i = 0; i < kRatings; ++i)
            largest_[i] = std::max(largest_[i], values[i]);
    }
}

// Loads everything the window shows about the ship. A null ship changes nothing. Ratings are only
// given new targets here, so when an arrow changes the ship the bars glide from the old values
// instead of jumping.
void ExtShipDataWin::SetShip(classStarship* ship) {
    if (!ship)
        return;
    shipSerial_ = ship->QuerySerial();
    values_[0] = ship->QueryMaxHitPoints();
    values_[1] = ship->QueryDefense();
    values_[2] = ship->QueryAttack();
    values_[3] = ship->QuerySpeed();
    // Percentage of the largest value, rounded down: 30 against a largest of 80 gives 3000 / 80 =
    // 37. The cap matters when a ship has improved since Open measured the maxima: 90 against 80
    // would be 112 and becomes 100. A largest value of zero gives an empty bar instead of a
    // division by zero.
    for (int i = 0; i < kRatings; ++i)
        targets_[i] = largest_[i] > 0 ? std::min(100, values_[i] * 100 / largest_[i]) : 0;
    std::snprintf(name_, sizeof name_, "%s", ship->QueryName());
    const classCivilization* owner = ship->QueryOwnerCivilization();
    const std::string classText = std::string(owner ? owner->QueryName() : "") + " " + ship->QueryClassName();
    std::snprintf(class_, sizeof class_, "%s", classText.c_str());
    FillStatistics(ship);
    if (ship->QueryOwner() == 0) {
        FillDirectives(ship);
    } else {
        // Another owner's ship offers no orders: with kNone in each slot the buttons are hidden
        // and ActivateDirective finds nothing to do.
        for (int slot = 0; slot < kSlots; ++slot)
            SetDirective(slot, kNone);
    }
    if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(kClassKey))) {
        char font[24];
        // The class text uses a font per owner: owner 7 gets "Verdana07Race11". The clamp keeps
        // the number at two digits, which the name's pattern and the buffer count on.
        std::snprintf(font, sizeof font, "Verdana%02dRace11", int(std::clamp(ship->QueryOwner(), 0, 99)));
        text->SetDefaultFont(font);
        text->ResetFont();
    }
    const classShipType* type = ship->QueryShipType();
    if (ship->QueryStarbase())
        ShowModuleList(ship);
    else
        ShowDescription(ship);
    if (auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kShipImageKey))) {
        // The owner's own model when it has the big picture, else the one of owner 35 all fall back on.
        bool shown = picture->SetModel(ship->QueryModelName()) == 0 && picture->PlayAnimation("Icon", kLooped) == 0;
        if (!shown && type) {
            const std::string fallback = std::string("35") + type->QueryModel();
            shown = picture->SetModel(fallback.c_str()) == 0 && picture->PlayAnimation("Icon", kLooped) == 0;
        }
        if (shown)
            picture->Show();
        else
            picture->Hide(0);
    }
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kRaceIconKey))) {
        char model[16];
        std::snprintf(model, sizeof model, "Logo%02d", int(std::clamp(ship->QueryOwner(), 0, 99)));
        if (logo->SetModel(model) == 0)
            logo->PlayAnimation("Star", 2);
    }
    // Keeps the selected ship on the game screen the same as the one shown. ActivateDirective
    // relies on this, because sentry and guard are ordered through the screen's selected ship.
    if (classGameScreen* screen = QueryGameScreen())
        screen->SelectShip(ship, 1);
    UpdateControls();
}

// Takes the place of the description. The list's Show collapses its abilities, so it comes before
// Rebuild, which then makes header rows only. SetStarbase also has to precede Rebuild, as the rows
// are made from that starbase.
void ExtShipDataWin::ShowModuleList(classStarship* ship) {
    SafeStrNCpy(descriptionTitle_, QueryUIString(kStrings, "ModuleList"), sizeof descriptionTitle_);
    ShowControl(kModuleListBackgroundKey, 1);
    ShowControl(kDescriptionBackgroundKey, 0);
    ShowControl(kDescriptionKey, 0);
    if (ExtShipDataList* list = QueryModuleList()) {
        list->Show();
        list->SetStarbase(ship);
        list->Rebuild();
    }
}

// The counterpart of ShowModuleList: each must undo what the other shows, because the arrows can
// move from a starbase to a ship and back without reopening the window. A ship without a type gets
// an empty description.
void ExtShipDataWin::ShowDescription(classStarship* ship) {
    SafeStrNCpy(descriptionTitle_, QueryUIString(kStrings, "Description"), sizeof descriptionTitle_);
    const classShipType* type = ship->QueryShipType();
    SafeStrNCpy(description_, type ? type->QueryDescription() : "", sizeof description_);
    ShowControl(kDescriptionKey, 1);
    ShowControl(kDescriptionBackgroundKey, 1);
    ShowControl(kModuleListBackgroundKey, 0);
    ShowControl(kModuleListKey, 0);
}

// Null when the control is missing or of another type, which ShowModuleList checks for.
ExtShipDataList* ExtShipDataWin::QueryModuleList() {
    return dynamic_cast<ExtShipDataList*>(QueryControl(kModuleListKey));
}

// Titles and values live in two separate boxes, and their lines match only because each call adds
// exactly one line to both. A title "Attack" adds "Attack : " on the left and its value on the
// right; an empty title adds blanks without the colon. The new text is put together in strings
// first, since snprintf must not read from the buffer it writes. Text beyond a buffer's size is
// cut off.
void ExtShipDataWin::AddStatLine(const char* title, const char* value) {
    const std::string titles = std::string(statTitles_) + title + (*title ? " : \n" : "  \n");
    const std::string values = std::string(statValues_) + value + "  \n";
    std::snprintf(statTitles_, sizeof statTitles_, "%s", titles.c_str());
    std::snprintf(statValues_, sizeof statValues_, "%s", values.c_str());
}

void ExtShipDataWin::FillStatistics(classStarship* ship) {
    // AddStatLine appends, so without this the lines of the previous ship would stay above the new
    // ones.
    statTitles_[0] = statValues_[0] = 0;
    const auto title = [](const char* key) { return QueryUIString(kStrings, key); };
    char value[kShortSize * 2];
    std::snprintf(value, sizeof value, "%d / %d", int(ship->QueryHitPoints()), int(ship->QueryMaxHitPoints()));
    AddStatLine(title("HitPoints"), value);
    std::snprintf(value, sizeof value, "%d %s", int(ship->QueryAttack()), title("Pts"));
    AddStatLine(title("Attack"), value);
    std::snprintf(value, sizeof value, "%d %s", int(ship->QueryDefense()), title("Pts"));
    AddStatLine(title("Defense"), value);
    std::snprintf(value, sizeof value, "%d / %d", int(ship->QueryMovesLeft()), int(ship->QuerySpeed()));
    AddStatLine(title("Moves"), value);
    std::snprintf(value, sizeof value, "%d %s", int(ship->QuerySensorRange()), title("Parsecs"));
    AddStatLine(title("SensorRange"), value);
    std::snprintf(value, sizeof value, "%d %s", int(ship->QueryRange()), title("Sectors"));
    AddStatLine(title("Range"), value);
    std::snprintf(value, sizeof value, "%d %s", int(ship->QueryExperiencePoints()), title("Pts"));
    AddStatLine(title("EXP"), value);
    const int32_t level = ship->QueryExperienceLevel();
    // Levels 0 to 4 each have a text of their own, so level 3 reads "Level3". Any other level uses
    // a shared text as the format, which therefore has to take one integer, the level.
    if (level >= 0 && level <= 4) {
        char key[16];
        std::snprintf(key, sizeof key, "Level%d", int(level));
        std::snprintf(value, sizeof value, "%s", title(key));
    } else {
        std::snprintf(value, sizeof value, title("LevelAbove5"), int(level));
    }
    AddStatLine(title("Level"), value);
}

// Fills the slots from the top without gaps. An armed ship with no survey or starbase ability gets
// Sentry, Guard, AutoAttack, SectorSweep, AutoRetreat and Disband; an armed starbase without the
// survey ability gets only AutoAttack and Disband. Orders past the last slot are dropped, and
// Disband, added last, would be the first to go.
void ExtShipDataWin::FillDirectives(classStarship* ship) {
    int slot = 0;
    const auto add = [&](int32_t kind) {
        if (slot < kSlots)
            SetDirective(slot++, kind);
    };
    const bool modules = CarriesModules(ship);
    // A ship able to build a starbase is offered that in place of sentry and guard, but only
    // outside orbit; in orbit it gets the two ordinary orders.
    if ((ship->QueryAbilities() & kShipStarbase) && !modules && !ship->IsInOrbit()) {
        add(kPlantStarbase);
    } else if (!modules) {
        add(kSentry);
        add(kGuard);
    }
    if (ship->QueryAbilities() & kShipSurvey)
        add(kAutoSurvey);
    if (ship->QueryAttack() > 0)
        add(kAutoAttack);
    if (!modules) {
        add(kSectorSweep);
        add(kAutoRetreat);
    }
    add(kDisband);
    // Clears what the previous ship left in the remaining slots. It also keeps the empty slots
    // together at the end, which RefreshDirectiveLooks depends on.
    while (slot < kSlots)
        SetDirective(slot++, kNone);
    RefreshDirectiveLooks();
}

// Switches the label, icon, frame and click area of a slot together, so an empty slot can't be
// seen or clicked. A slot number out of range is ignored.
void ExtShipDataWin::SetDirective(int slot, int32_t kind) {
    if (slot < 0 || slot >= kSlots)
        return;
    Slot& s = slots_[slot];
    const uint16_t keys[] = {uint16_t(kFirstSlotLabelKey + slot), uint16_t(kFirstSlotIconKey + slot),
                             uint16_t(kFirstSlotFrameKey + slot), uint16_t(kFirstSlotButtonKey + slot)};
    s.kind = kind;
    if (kind == kNone) {
        s.label[0] = s.animation[0] = 0;
        for (uint16_t key : keys)
            ShowControl(key, 0);
        return;
    }
    for (uint16_t key : keys)
        ShowControl(key, 1);
    std::snprintf(s.label, sizeof s.label, "%s", QueryUIString("Directives", DirectiveKey(kind)));
    std::snprintf(s.animation, sizeof s.animation, "%s", DirectiveKey(kind));
    if (auto* icon = dynamic_cast<ModelMWin*>(QueryControl(uint16_t(kFirstSlotIconKey + slot))))
        if (icon->SetModel("Icon") == 0)
            icon->PlayAnimation(s.animation, kLooped);
}

// Draws a slot's frame pressed while its order is in force. The loop ends at the first empty slot,
// which is enough because FillDirectives leaves no gaps.
void ExtShipDataWin::RefreshDirectiveLooks() {
    classStarship* ship = QueryShip();
    for (int slot = 0; slot < kSlots && slots_[slot].kind != kNone; ++slot) {
        const bool down = ship && OrderFlag(ship, slots_[slot].kind) == 1;
        uint16_t book = 0, sprite = 0;
        // For slot 1 this looks for "Slot02BGDown_BG" or "Slot02BGUp_BG". If the sprite isn't
        // found, the frame keeps the background it had.
        if (LayoutSprite(SlotName(slot, down ? "BGDown_BG" : "BGUp_BG"), &book, &sprite))
            if (MWin* frame = QueryControl(uint16_t(kFirstSlotFrameKey + slot)))
                frame->SetBackgroundSprite(book, sprite);
    }
    InvalidateAll(0);
}

// Survey, attack and sweep each toggle their own order and clear the other two along with guard
// and sentry, so only one of them drives the ship. Retreat toggles alone and can be combined with
// the rest. The looks are redrawn at the end because one click can release several other buttons.
void ExtShipDataWin::ActivateDirective(int slot) {
    classStarship* ship = QueryShip();
    classGameScreen* screen = QueryGameScreen();
    if (!ship || slot < 0 || slot >= kSlots)
        return;
    switch (slots_[slot].kind) {
    case kSentry:
    case kGuard:
        // Goes through the game screen, which acts on its selected ship, with 1 for guard and 0
        // for sentry. Without a screen only the automatic survey is cleared.
        if (screen)
            screen->SentrySelectedShip(slots_[slot].kind == kGuard ? 1 : 0);
        ship->SetAutoSurvey(0);
        break;
    case kDisband:
        // The ship may be gone after the dialog, so the pointer isn't used again; Close and
        // RefreshDirectiveLooks look it up anew by its serial. The same holds for planting a
        // starbase below.
        DialogDeleteShip(ship);
        Close();
        break;
    case kAutoSurvey:
        ship->SetAutoSurvey(!ship->QueryAutoSurvey());
        ship->SetAutoAttack(0);
        ship->SetSectorSweep(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case kAutoAttack:
        ship->SetAutoAttack(!ship->QueryAutoAttack());
        ship->SetAutoSurvey(0);
        ship->SetSectorSweep(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case kAutoRetreat:
        ship->SetAutoRetreat(!ship->QueryAutoRetreat());
        break;
    case kSectorSweep:
        // The sweep has no plain setter: it is started with the key of the sector the ship is in
        // now, or cleared.
        if (ship->QuerySectorSweep())
            ship->ClearSectorSweep();
        else
            ship->StartSectorSweep(ship->QuerySectorKey());
        ship->SetAutoSurvey(0);
        ship->SetAutoAttack(0);
        ship->SetGuard(0);
        ship->SetSentry(0);
        break;
    case kPlantStarbase:
        DialogBuildStarbase(ship);
        Close();
        break;
    default:
        break;
    }
    RefreshDirectiveLooks();
}

// One step per timer message, at most 20 points towards the target and never past it: from 0 to 50
// a bar shows 20, 40, 50, and from 100 down to 30 it shows 80, 60, 40, 30.
void ExtShipDataWin::AnimateRatings() {
    for (int i = 0; i < kRatings; ++i) {
        if (ratings_[i] < targets_[i])
            ratings_[i] = std::min(targets_[i], ratings_[i] + 20);
        else if (ratings_[i] > targets_[i])
            ratings_[i] = std::max(targets_[i], ratings_[i] - 20);
    }
    UpdateControls();
}

void ExtShipDataWin::NextShip() {
    ResumeOrders();
    // Looked up after the orders have run, so a ship that did not survive them gives null and the
    // window stays as it is.
    classStarship* shown = QueryShip();
    OVTileMap* map = GameMap();
    if (!shown || !map)
        return;
    // Goes forward through the map's ships and wraps round: past the last one the pointer is null,
    // the body is skipped and the step expression starts again at the first. It ends at the latest
    // on returning to the shown ship, which is then simply loaded again.
    for (classStarship* ship = shown->QueryNext();; ship = ship ? ship->QueryNext() : map->QueryFirstShip()) {
        if (!ship)
            continue;
        if (ship == shown || Eligible(ship)) {
            SetShip(ship);
            return;
        }
    }
}

void ExtShipDataWin::PreviousShip() {
    ResumeOrders();
    classStarship* shown = QueryShip();
    OVTileMap* map = GameMap();
    if (!shown || !map)
        return;
    // The ships are walked forward only, so the one before is found by going all the way round and
    // remembering the last eligible ship met. With the third of four shown, the walk passes the
    // fourth, the first and the second, and the second wins if eligible. If none qualifies, this
    // start value keeps the shown ship.
    classStarship* last = shown;
    int steps = 0;
    for (classStarship* ship = shown->QueryNext(); ship != shown && steps < 9000; ++steps) {
        if (!ship) {
            ship = map->QueryFirstShip();
            continue;
        }
        if (Eligible(ship))
            last = ship;
        ship = ship->QueryNext();
    }
    // The step limit ends a walk that never gets back to the shown ship; the result is then not
    // used and the shown ship stays.
    SetShip(steps < 9000 ? last : shown);
}

uint32_t ExtShipDataWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer arrives as an MWin, so it is cast to that type first and then down to this
    // class.
    auto* self = static_cast<ExtShipDataWin*>(static_cast<MWin*>(window));
    // Its keys and buttons read the ships and change their orders (Escape and Done resume the
    // shown ship's standing orders), which the workers may be reading: under the galaxy lock.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The fields see each message first and get it by address, so HandleMessage works with
    // whatever they left in it. A result other than zero means they dealt with it. The lock taken
    // above is held until the return, over both steps.
    if (uint32_t result = self->fields_.ProcessMessage(&self->group_, &message, &value, &value2))
        return result;
    return self->HandleMessage(message, value);
}

uint32_t ExtShipDataWin::HandleMessage(uint32_t message, MWinValue value) {
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventGameTimer) {
        // The window stays on the timer list while hidden, so the test keeps it from animating
        // bars nobody sees.
        if (!QueryHidden())
            AnimateRatings();
        return 0;
    }
    // It stands in front of the game screen, which sees none of its keys; Escape is its Done.
    if ((code == kEventKeyDown || code == kEventKeyPress) && (value & 0xFFFF) == kKeyEscape) {
        Close();
        return 1;
    }
    if (code == kEventLeftClick) {
        // The click areas have consecutive keys, so the difference from the first one is the slot
        // number. A left click elsewhere does nothing but is still reported as handled.
        if (key >= kFirstSlotButtonKey && key < kFirstSlotButtonKey + kSlots) {
            PlayClick();
            ActivateDirective(key - kFirstSlotButtonKey);
            UpdateControls();
        }
        return 1;
    }
    if (code != kEventActivated)
        return 0;
    switch (key) {
    case kDoneKey:
        PlayClick();
        Close();
        return 1;
    case kPreviousKey:
        PlayClick();
        PreviousShip();
        return 1;
    case kNextKey:
        PlayClick();
        NextShip();
        return 1;
    default:
        return 0;
    }
}
