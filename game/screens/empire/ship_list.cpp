/*
 * Shows the player's ships as sortable rows, with totals for fleet size, maintenance, military
 * rank and starbases. ShipList::Refresh is the centre: it drops rows whose ship no longer
 * qualifies, updates or adds the others, recomputes the totals and sorts. A row keeps its ship's
 * serial number and looks the ship up on the map when needed, while its texts and numbers are
 * copies that sorting can compare. The list box sorts through a plain function, which reaches the
 * window by the shared g_list. Button and row messages pass through the field set before
 * HandleMessage changes the sorting or selects a ship on the game screen.
 */
#include "game/screens/empire/ship_list.h"

#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/string_utils.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/colony.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/star.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using L = ShipList;
using E = ShipListEntry;
// The most recently made list, which CompareRows needs because it receives nothing but the two
// rows.
ShipList* g_list = nullptr;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kLookFlags = kFieldAddress | kFieldHidden | kFieldParent;
constexpr const char* kBook = "ShipList";
constexpr const char* kRowLayout = "ShipListRow";
// The position is the sort key. It has to agree with the values_ indexes filled in
// ShipListEntry::Refresh and with the cases of SortText: 13, for example, is the star's name and
// 16 the sector number.
constexpr const char* kSortTitles[L::kSortKeys] = {
    "Name",        "ClassName",   "Attack",    "Defense",     "MaxHP",   "CurrHP",    "Level",
    "Crew",        "TotalMoves",  "MovesLeft", "Cost",        "Maint",   "Directive", "StarOrbiting",
    "SensorRange", "SectorRange", "Sector",    "Destination", "FleetID", "IsStarbase"};

const char* Text(const char* key) {
    return QueryUIString(kBook, key);
}

// The text is empty because the ShipList constructor later binds a buffer of its own to each of
// these labels.
MWinFieldDef Label(const char* graphic, uint16_t key, uint32_t align) {
    return FieldRow(kFieldLabel, graphic, key, "", kFieldAddress | align | kFieldTransparent, 0, 0, 40);
}

// Each group is closed by its own kFieldEndNested, so "Header" lies inside the outer group. Keys 9
// to 12 are the captions, which the constructor addresses as 9 + i in the same order as the four
// totals.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "ShipList", 1, "Frame", kFieldParent),
    Label("StatInput01", L::kKeyShips, kFieldAlignRight),
    Label("StatInput02", L::kKeyMaintenance, kFieldAlignRight),
    Label("StatInput03", L::kKeyRank, kFieldAlignRight),
    Label("StatInput04", L::kKeyStarbases, kFieldAlignRight),
    Label("Stat01", 9, kFieldAlignLeft),
    Label("Stat02", 10, kFieldAlignLeft),
    Label("Stat03", 11, kFieldAlignLeft),
    Label("Stat04", 12, kFieldAlignLeft),
    FieldRow(kModel, "Logo", L::kKeyLogo),
    FieldRow(kFieldButton, "SortbyBTN01", L::kKeyPrevious),
    FieldRow(kFieldButton, "SortbyBTN02", L::kKeyNext),
    FieldRow(kFieldButton, "SortbyTextBTN", L::kKeySortTitle),
    FieldRow(kTypeEFListBox, "ShipListBox", L::kKeyList, kRowLayout),
    // Made after the header's texts and buttons, it is drawn under them.
    FieldRow(kFieldGroup, "Header", 2, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The row's texts are set on the labels themselves: the row's own updates leave them alone.
MWinFieldDef RowLabel(const char* graphic, uint16_t key) {
    return FieldRow(kFieldLabel, graphic, key, "", kFieldStaticText | kFieldAlignLeft | kFieldTransparent, 0, 0, 100);
}

const MWinFieldDef kRowTable[] = {
    // The row's own parts first: the looks made after them are drawn under them.
    FieldRow(kModel, "ShipImage", E::kKeyPicture),
    RowLabel("NameText", E::kKeyName),
    RowLabel("StatsLine", E::kKeyStats),
    FieldRow(kFieldGroup, "Background", classListBoxEntry::kNormalLook, "Frame", kLookFlags, 0, 1, 3),
    FieldRow(kFieldGroup, "Image", classListBoxEntry::kNormalIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "Text", classListBoxEntry::kNormalText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Foreground", classListBoxEntry::kSelectedLook, "Frame", kLookFlags, 0, 2, 3),
    FieldRow(kFieldGroup, "ImageFG", classListBoxEntry::kSelectedIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "TextFG", classListBoxEntry::kSelectedText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// Handed to the row's base class so that the row's field set knows the model type used by the
// picture in kRowTable.
void PrepareRow(MWinEditFields* fields) {
    RegisterModelMWinType(fields);
}

// The array is static and shared: a later call overwrites the second value, so the pointer should
// not be kept. The first value stays 0xFFFF, and the second becomes 0xFFFF too when there are no
// sprites or the book has no "Entry_BG".
const uint16_t* RowSizing(uint16_t book) {
    static uint16_t sizing[2] = {0xFFFF, 0xFFFF};
    uint16_t entry = 0;
    SpriteManager* sprites = QueryUISpriteManager();
    sizing[1] = sprites && sprites->FindTag(book, "Entry_BG", &entry, 0) == ERRORSTATUS_OK ? entry : 0xFFFF;
    return sizing;
}

MWin* CreateShipList(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                     const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* list = new ShipList(parent, QueryMainCanvas(), &QueryFontManager());
    // The field set's row places the list in the game screen's side frame.
    int16_t sizing = -1;
    // The sizing sprite is preferred and the background sprite is the fallback. If both are
    // negative, or there are no states, the list keeps the size its constructor gave it.
    if (states)
        sizing = states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG];
    if (sizing >= 0 && sprites)
        list->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1);
    list->SetID(id);
    return list;
}

// A row of another type becomes null in the cast, and Compare treats it like a row without a ship.
int CompareRows(classListBoxEntry* a, classListBoxEntry* b) {
    return g_list ? g_list->Compare(dynamic_cast<ShipListEntry*>(a), dynamic_cast<ShipListEntry*>(b)) : 0;
}

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

// Looked up afresh on each call, because a ship can be destroyed while its row is still in the
// list. Gives null without a map, for an unknown serial and for a destroyed ship.
classStarship* ShipOfSerial(int32_t serial) {
    OVTileMap* map = GameMap();
    classStarship* ship = map ? map->FindShip(serial) : nullptr;
    return ship && !ship->IsDestroyed() ? ship : nullptr;
}

// Civilization 0 is the player. ShipList::Refresh uses this one test both to drop rows and to add
// them; with two different tests a row could be removed and added again on each refresh.
bool IsListed(const classStarship* ship) {
    return ship && ship->QueryOwner() == 0 && !ship->IsDestroyed() && ship->QueryHitPoints() > 0;
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------

ShipListEntry::ShipListEntry(EFListBox* list, uint16_t book, int32_t serial, uint16_t id)
    : classListBoxEntry(list ? list->QueryEntryArea() : nullptr, list ? list->QueryCanvas() : nullptr, nullptr,
                        QueryUISpriteManager(), &QueryFontManager(), book, RowSizing(book), id, kRowLayout, PrepareRow,
                        kRowTable),
      serial_(serial) {
    // The serial doubles as the row's key, by which ShipList::Refresh and HandleMessage find the
    // row again.
    SetKey(static_cast<uint32_t>(serial));
    SetOwnerList(list);
    SetName("ShipList Entry");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyName)))
        label->SetFontByName("VerdanaOrange12B");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyStats)))
        label->SetFontByName("VerdanaLtBlue11");
    // Comes last, because it writes into the labels and the picture. A new row therefore needs no
    // further refresh from the list.
    Refresh();
}

classStarship* ShipListEntry::QueryShip() const {
    return ShipOfSerial(serial_);
}

void ShipListEntry::SetLabel(uint16_t key, const std::string& text) {
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetText(text.c_str());
}

const char* ShipListEntry::QueryText(uint16_t key) const {
    return key == kKeyName ? name_.c_str() : key == kKeyStats ? stats_.c_str() : "";
}

// Keys 0, 1 and 13 have no number stored by Refresh, as they are compared through SortText. A key
// out of range counts as 0.
int64_t ShipListEntry::SortValue(int32_t key) const {
    return key >= 0 && key < L::kSortKeys ? values_[key] : 0;
}

// Null means that the key is numeric, which is how Compare chooses between text and number.
const char* ShipListEntry::SortText(int32_t key) const {
    switch (key) {
    case 0:
        return name_.c_str();
    case 1:
        return className_.c_str();
    case 13:
        return starName_.c_str();
    default:
        return nullptr;
    }
}

// Copies the ship's state into the row, so that sorting compares these copies. If the ship is
// gone, the old texts and values stay until the list removes the row.
void ShipListEntry::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = QueryShip();
    if (!galaxy || !ship)
        return;
    // ShipList::Refresh already holds a GalaxyLock when it calls this, so the lock has to allow
    // nesting.
    GalaxyLock hold(*galaxy);
    name_ = ship->QueryName();
    className_ = ship->QueryClassName() ? ship->QueryClassName() : "";
    const classShipType* type = ship->QueryShipType();
    classStar* star = ship->QueryOrbitStar();
    starName_ = star ? star->QueryName() : "";
    values_[2] = ship->QueryAttack();
    values_[3] = ship->QueryDefense();
    values_[4] = ship->QueryMaxHitPoints();
    values_[5] = ship->QueryHitPoints();
    values_[6] = ship->QueryExperienceLevel();
    values_[7] = ship->QueryTroops();
    values_[8] = ship->QuerySpeed();
    values_[9] = ship->QueryMovesLeft();
    values_[10] = type ? type->QueryCost() : 0;
    values_[11] = type ? type->QueryMaintenance() : 0;
    // The first match wins, so a ship on sentry while orbiting a star gets 3, not 1. Orbit counts
    // only when there is no autopilot, sentry or guard, and 0 is left for the rest.
    values_[12] = ship->QueryAutoPilot() ? 2 : ship->QuerySentry() ? 3 : ship->QueryGuard() ? 4 : star ? 1 : 0;
    values_[14] = ship->QuerySensorRadius();
    values_[15] = ship->QueryRange();
    // Packs both coordinates into one number that sorts by x and then by y: sector (3, 7) gives
    // 307 and (4, 0) gives 400. This order holds while y stays below 100.
    values_[16] = int64_t(ship->QuerySectorX()) * 100 + ship->QuerySectorY();
    const OVObject* marker = ship->QueryDestinationMarker();
    // Without a destination the value is -1, below that of any sector with coordinates from 0 up.
    values_[17] = marker ? int64_t(marker->QuerySectorX()) * 100 + marker->QuerySectorY() : -1;
    values_[18] = ship->QueryFleet();
    values_[19] = ship->QueryStarbase() ? 1 : 0;
    char line[128];
    // Sectors count from 0 inside the game but from 1 on screen, so (3, 7) is written as 4,8. The
    // sort value above keeps the internal count.
    std::snprintf(line, sizeof line, "%s  %s %ld  HP %ld/%ld  %s %ld,%ld", className_.c_str(), Text("LevelLabel"),
                  static_cast<long>(values_[6]), static_cast<long>(values_[5]), static_cast<long>(values_[4]),
                  Text("SectorLabel"), static_cast<long>(ship->QuerySectorX() + 1),
                  static_cast<long>(ship->QuerySectorY() + 1));
    stats_ = line;
    SetLabel(kKeyName, name_);
    SetLabel(kKeyStats, stats_);
    // An animation is started only if the model was set, and "Default" is played when the model
    // cannot play the small icon animation.
    if (auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kKeyPicture)))
        if (picture->SetModel(ship->QueryModelName()) == 0 && picture->PlayAnimation("Icon24Trans", 2) != 0)
            picture->PlayAnimation("Default", 2);
    Redraw();
}

// ---- the list ------------------------------------------------------------------------------

ShipList* QueryShipList() {
    return g_list;
}

// Makes CreateShipList the maker for field table rows of type kTypeShipList.
void RegisterShipListType() {
    ProvideGameWindowType(kTypeShipList, CreateShipList);
}

ShipList::ShipList(MWin* parent, Canvas* canvas, FTDataManager* fonts) : MWin(parent), fields_(QueryUISpriteManager()) {
    SetPosition(0, 0);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetName("ShipList");
    SpriteManager* sprites = QueryUISpriteManager();
    if (sprites) {
        // 0xFFFF stands for a sprite that was not found. The window is then left unsized and only
        // a debug message tells of it.
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "ShipList_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("ShipList - Unable to find sprite sizing graphic");
        // Has to be known before the Refresh at the end of the constructor, which creates rows
        // from this book.
        FindLayoutSprite(sprites, kRowLayout, "Entry_BG", &rowBook_);
    }
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // Both types must be registered before Create, because kTable contains a model and a list box.
    RegisterModelMWinType(&fields_);
    RegisterEFListBoxType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    // Stays false without sprites or when creation fails. QueryControl then returns null, so the
    // casts below give null and the control setup is skipped.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    const uint16_t totalKeys[4] = {kKeyShips, kKeyMaintenance, kKeyRank, kKeyStarbases};
    const char* captionTexts[4] = {"FleetSize", "TotalMaint", "MilitaryRank", "NumStarbases"};
    for (int i = 0; i < 4; ++i) {
        // The control is tied to the member buffer itself: later refreshes write into totals_ and
        // call fields_.Update instead of setting each label.
        fields_.BindField(totalKeys[i], totals_[i], &group_);
        std::snprintf(captions_[i], sizeof captions_[i], "%s", Text(captionTexts[i]));
        fields_.BindField(static_cast<uint16_t>(9 + i), captions_[i], &group_);
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(totalKeys[i])))
            label->SetFontByName("ArialYellowB12");
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(static_cast<uint16_t>(9 + i))))
            label->SetFontByName("VerdanaLtBlue11");
    }
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeySortTitle)))
        button->SetText(Text("SortBy"));
    list_ = dynamic_cast<EFListBox*>(QueryControl(kKeyList));
    if (list_)
        list_->SetEntryFonts("VerdanaLtBlue11", "VerdanaYellow11", "LIST_TEXT", "OV_ORANGE");
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyLogo)))
        if (logo->SetModel("Logo00") == 0)
            logo->PlayAnimation("Default", 2);
    // Has to precede Refresh, which sorts: without g_list each comparison would return 0.
    g_list = this;
    Refresh();
}

ShipList::~ShipList() {
    // A newer list may have taken the place since, and it must stay registered when an older one
    // ends.
    if (g_list == this)
        g_list = nullptr;
    // The children go while fields_ and the bound text buffers still exist; the base class's
    // destructor runs only after these members are destroyed.
    DeleteAllChildren();
}

uint32_t ShipList::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is turned back into an MWin first and then cast down, so the address is adjusted
    // correctly even if the MWin part does not lie at the start of the object.
    return static_cast<ShipList*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void ShipList::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

MWin* ShipList::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Works only while the four keys are consecutive and in the order of totalKeys: ships,
// maintenance, rank, starbases. Other keys give an empty text.
const char* ShipList::QueryTotal(uint16_t key) const {
    return key >= kKeyShips && key <= kKeyStarbases ? totals_[key - kKeyShips] : "";
}

// Brings rows and totals up to date first, so the list does not appear with the state from when it
// was last open.
void ShipList::Show() {
    Refresh();
    MWin::Show();
}

// Without a list box, galaxy, map or player it changes nothing, and the earlier rows and totals
// stay. Rows are removed from the last to the first, so that a removal does not shift the indexes
// still to be visited.
void ShipList::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = GameMap();
    if (!list_ || !galaxy || !map || !galaxy->FindCivilization(0))
        return;
    GalaxyLock hold(*galaxy);
    // Rows of ships gone or no longer the player's go; every ship of the player's has its row.
    for (int32_t i = list_->QueryEntryCount() - 1; i >= 0; --i)
        if (auto* row = dynamic_cast<ShipListEntry*>(list_->QueryEntry(static_cast<uint16_t>(i))))
            if (!IsListed(row->QueryShip()))
                list_->RemoveEntryAt(static_cast<uint16_t>(i));
    // The totals cover the same ships as the rows. A starbase is counted among the ships too, so
    // the first total includes the fourth.
    long ships = 0, maintenance = 0, starbases = 0;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsListed(ship))
            continue;
        ++ships;
        if (const classShipType* type = ship->QueryShipType())
            maintenance += type->QueryMaintenance();
        if (ship->QueryStarbase())
            ++starbases;
        const uint32_t key = static_cast<uint32_t>(ship->QuerySerial());
        // An existing row is updated in place, not replaced, so the list holds one row per serial.
        if (auto* row = dynamic_cast<ShipListEntry*>(list_->FindEntry(key))) {
            row->Refresh();
            continue;
        }
        const uint16_t id = static_cast<uint16_t>(list_->QueryEntryCount() + list_->QueryID() + 10);
        list_->AddEntryObject(new ShipListEntry(list_, rowBook_, ship->QuerySerial(), id));
    }
    list_->UpdateScrollBar();
    std::snprintf(totals_[0], sizeof totals_[0], "%ld", ships);
    std::snprintf(totals_[1], sizeof totals_[1], "%ld", maintenance);
    // The rank is one more than the number of strictly stronger civilizations, so equal strength
    // does not lower it. With the player at 50 and others at 80, 50 and 20 the text is "2 / 4".
    int32_t rank = 1, empires = 0;
    const classCivilization* player = galaxy->FindCivilization(0);
    for (int32_t c = 0; c < kMaxCivilizations; ++c)
        if (const classCivilization* civ = galaxy->FindCivilization(c)) {
            ++empires;
            if (c != 0 && civ->QueryMilitaryStrength() > player->QueryMilitaryStrength())
                ++rank;
        }
    std::snprintf(totals_[2], sizeof totals_[2], "%ld / %lu", static_cast<long>(rank),
                  static_cast<unsigned long>(empires));
    std::snprintf(totals_[3], sizeof totals_[3], "%ld", starbases);
    sortTitle_ = Text(kSortTitles[sortKey_]);
    // The button gets at most 30 characters of the title, while sortTitle_ keeps the whole text.
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeySortTitle)))
        button->SetText(sortTitle_.substr(0, 30).c_str());
    // Sorting waits until the rows hold their new values, and the field update comes after it to
    // bring the rewritten totals to the labels.
    Sort();
    if (haveControls_)
        fields_.Update(&group_);
}

// The sort direction is not applied to rows that have a ship: Sort passes ascending_ to the list
// box for that.
int ShipList::Compare(const ShipListEntry* a, const ShipListEntry* b) const {
    const bool aHas = a && a->QueryShip(), bHas = b && b->QueryShip();
    // A row without a ship compares lower than one with a ship, and two such rows are equal. This
    // is the one result that is negated here when the order is descending.
    if (!aHas || !bHas) {
        const int r = aHas == bHas ? 0 : (!aHas ? -1 : 1);
        return ascending_ ? r : -r;
    }
    // Both rows are asked for the same key, so b has a text whenever a has one. The comparison
    // goes by byte value, which puts "Zeta" before "alpha".
    if (const char* at = a->SortText(sortKey_)) {
        const int r = std::strcmp(at, b->SortText(sortKey_));
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // The difference is kept in 64 bits and reduced to its sign, since narrowing it to int could
    // change the sign.
    const int64_t d = a->SortValue(sortKey_) - b->SortValue(sortKey_);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

void ShipList::Sort() {
    if (list_)
        list_->Sort(CompareRows, ascending_);
}

// Gives the serials in the order the rows now stand, and an empty list when there is no list box.
std::vector<int32_t> ShipList::QueryOrder() const {
    std::vector<int32_t> order;
    for (uint16_t i = 0; list_ && i < list_->QueryEntryCount(); ++i)
        if (auto* row = dynamic_cast<ShipListEntry*>(list_->QueryEntry(i)))
            order.push_back(row->QuerySerial());
    return order;
}

void ShipList::StepSortKey(int step) {
    // Stepping back adds kSortKeys - 1 so that the sum never goes negative: with 20 keys, 0
    // becomes 19 % 20 = 19, and a step forward from 19 returns to 0. Only the sign of step
    // matters, and 0 counts as forward.
    sortKey_ = (sortKey_ + (step < 0 ? kSortKeys - 1 : 1)) % kSortKeys;
    Refresh();
}

// The rows' values do not depend on the direction, so sorting again is enough and the ships are
// not read anew.
void ShipList::ToggleDirection() {
    ascending_ = ascending_ ? 0 : 1;
    Sort();
    if (haveControls_)
        fields_.Update(&group_);
}

// A row can outlast its ship until the next Refresh, and choosing such a row does nothing.
// Otherwise the row is marked in the list and the ship is selected on the game screen, if there is
// one.
void ShipList::ChooseRow(ShipListEntry* row) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = row ? row->QueryShip() : nullptr;
    if (!galaxy || !ship)
        return;
    GalaxyLock hold(*galaxy);
    if (list_)
        list_->SelectEntry(row);
    if (classGameScreen* screen = QueryGameScreen())
        screen->SelectShip(ship, 1);
    DebugMessageF("Ship list: %s is selected.", ship->QueryName());
}

uint32_t ShipList::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    if (haveControls_) {
        // The field set receives the message and its values by address and may change them, so the
        // key and the event code are taken from the message only afterwards. A result other than 0
        // means that it has dealt with the message.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventLeftClick:
        return 1;
    case kEventListRowChosen:
    case kEventListRowDoubleClicked:
        // The list tells the row's id and key (the ship's serial).
        if (list_) {
            // The row is found by the ship's serial in value, and its id must also match the key
            // in the message; otherwise the message is left unhandled.
            auto* row = dynamic_cast<ShipListEntry*>(list_->FindEntry(static_cast<uint32_t>(value)));
            if (row && row->QueryID() == key) {
                ChooseRow(row);
                return 1;
            }
        }
        return 0;
    case kEventActivated:
        if (key == kKeyPrevious)
            StepSortKey(-1);
        else if (key == kKeyNext)
            StepSortKey(1);
        else if (key == kKeySortTitle)
            ToggleDirection();
        // Activation of any other control is reported as handled too, though nothing is done for
        // it.
        return 1;
    default:
        return 0;
    }
}
