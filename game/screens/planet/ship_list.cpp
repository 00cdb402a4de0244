/*
 * Shows the player's ships and starbases as rows with sortable columns, under a header of fleet
 * totals. A row keeps only its ship's serial and looks the ship up on each use, so a ship that is
 * gone gives null and not a stale pointer. Refresh matches the rows to the map's ships and
 * recounts the totals, while UpdateShip follows a single ship; clicks on a row go through the list
 * to the game screen. A waypoint is set in two steps: placing it gives the ship a destination, and
 * a later CommitWaypoints turns on the auto-pilot that follows it.
 */
#include "game/screens/planet/ship_list.h"

#include <algorithm>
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
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/ship_type.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/main/ship_data_window.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

using L = ShipList;
using E = ShipListEntry;
// The list that rows and the waypoint opener reach. The constructor sets it, and the destructor
// clears it only while it still points at the list being destroyed, so a newer list is kept.
ShipList* g_list = nullptr;
constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
constexpr uint32_t kLookFlags = kFieldAddress | kFieldHidden | kFieldParent;
constexpr const char* kBook = "ShipList";
constexpr const char* kRowLayout = "ShipListRow";
// The position here is the sort key, and it must agree with values_ and SortText: 2 is the attack,
// 13 the orbited star, 19 the starbase rank. Moving a title without moving its value would sort by
// the wrong column.
constexpr const char* kSortTitles[L::kSortKeys] = {
    "Name",        "ClassName",   "Attack",    "Defense",     "MaxHP",   "CurrHP",    "Level",
    "Crew",        "TotalMoves",  "MovesLeft", "Cost",        "Maint",   "Directive", "StarOrbiting",
    "SensorRange", "SectorRange", "Sector",    "Destination", "FleetID", "IsStarbase"};

const char* Text(const char* key) {
    return QueryUIString(kBook, key);
}

MWinFieldDef Label(const char* graphic, uint16_t key, uint32_t align) {
    // The text starts empty; the constructor binds the label to one of the list's buffers.
    return FieldRow(kFieldLabel, graphic, key, "", kFieldAddress | align | kFieldTransparent, 0, 0, 40);
}

// Each group is closed by its own kFieldEndNested, and kFieldEnd closes the table. Keys 9 to 12
// are the captions of the four totals; the constructor reaches them as 9 + i, so they must stay
// consecutive and in the order of the totals.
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
    FieldRow(kModel, "Icon", E::kKeyOrder),
    FieldRow(kFieldButton, "WaypointBTN", E::kKeyWaypoint),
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

// The factory that the layout code calls for a field of this type. The unnamed arguments are part
// of the common signature and are not used here.
MWin* CreateShipList(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                     const int16_t* states, MWinFieldDef*, int16_t*) {
    return PlaceSideFrameList(new ShipList(parent, QueryMainCanvas(), &QueryFontManager()), sprites, book, id, states);
}

OVTileMap* GameMap() {
    return QueryGalaxyMap().QueryGameMap();
}

// Null without a map, for a serial the map does not find and for a destroyed ship, so callers need
// a single test.
classStarship* ShipOfSerial(int32_t serial) {
    OVTileMap* map = GameMap();
    classStarship* ship = map ? map->FindShip(serial) : nullptr;
    return ship && !ship->IsDestroyed() ? ship : nullptr;
}

// The one rule for who has a row: civilization 0, the player, owns the ship, and it is neither
// destroyed nor down to 0 hit points. It accepts null, which lets callers pass a lookup's result
// straight in.
bool IsListed(const classStarship* ship) {
    return ship && ship->QueryOwner() == 0 && !ship->IsDestroyed() && ship->QueryHitPoints() > 0;
}


// The opener holds a plain function, so this forwards to the current list and does nothing when
// there is none.
void CommitListWaypoints() {
    if (g_list)
        g_list->CommitWaypoints();
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------

ShipListEntry::ShipListEntry(EFListBox* list, uint16_t book, int32_t serial, uint16_t id)
    : SideFrameRow(list, book, id, kRowLayout, kRowTable, static_cast<uint32_t>(serial), "ShipList Entry"),
      serial_(serial) {
    SetFocusCursorVisible(0);
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeyWaypoint)))
        button->SetToolTipText(Text("WaypointTip"));
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyName)))
        label->SetFontByName("VerdanaOrange12B");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyStats)))
        label->SetFontByName("VerdanaLtBlue11");
    // Last, when the controls have their fonts: it fills in the texts, the pictures and the sort
    // values.
    Refresh();
}

classStarship* ShipListEntry::QueryShip() const {
    return ShipOfSerial(serial_);
}

uint32_t ShipListEntry::HandleRowMessage(uint32_t message, MWinValue, uint32_t) {
    // The low 16 bits of the message are the control's id, which differs from row to row; this
    // turns it back into the layout key of one of the two controls that matter here.
    const uint16_t key = QueryControlKey(static_cast<uint16_t>(message & 0xFFFF), {kKeyWaypoint, kKeyPicture});
    // The button's press is reported as handled even when no list exists to place the waypoint.
    if (MessageCode(message) == kEventActivated && key == kKeyWaypoint) {
        if (g_list)
            g_list->PlaceWaypoint(this);
        return 1;
    }
    // The picture's clicks count as the row's.
    if (key == kKeyPicture && g_list && IsListed(QueryShip())) {
        if (MessageCode(message) == ModelMWin::kClicked) {
            g_list->ChooseRow(this);
            return 1;
        }
        if (MessageCode(message) == ModelMWin::kDoubleClicked) {
            g_list->DoubleClickRow(this);
            return 1;
        }
    }
    return 0;
}

void ShipListEntry::SetLabel(uint16_t key, const std::string& text) {
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetText(text.c_str());
}

// The pointer leads into the row's own string, so it holds only until the next Refresh. Keys other
// than the name and the statistics give an empty text.
const char* ShipListEntry::QueryText(uint16_t key) const {
    return key == kKeyName ? name_.c_str() : key == kKeyStats ? stats_.c_str() : "";
}

int64_t ShipListEntry::SortValue(int32_t key) const {
    return key >= 0 && key < L::kSortKeys ? values_[key] : 0;
}

// Name, class and star sort as text; the other keys give null, and their value is the number from
// SortValue.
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

void ShipListEntry::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = QueryShip();
    // A ship that is gone leaves the row's last texts and values standing; removing the row is the
    // list's task.
    if (!galaxy || !ship)
        return;
    // Held to the end, so that texts, sort values and pictures all come from the same state of the
    // ship.
    GalaxyLock hold(*galaxy);
    name_ = ship->QueryName();
    // A std::string cannot be assigned from a null pointer, so a missing class name becomes an
    // empty one.
    className_ = ship->QueryClassName() ? ship->QueryClassName() : "";
    const classShipType* type = ship->QueryShipType();
    classStar* star = ship->QueryOrbitStar();
    starName_ = star ? star->QueryName() : "";
    // Entries 0, 1 and 13 are not filled here, because those columns sort by text.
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
    // The number the directive column sorts by: 0 for none, 1 for orbit, 2 for auto-pilot, 3 for
    // sentry, 4 for guard.
    values_[12] = ship->QueryAutoPilot() ? 2 : ship->QuerySentry() ? 3 : ship->QueryGuard() ? 4 : star ? 1 : 0;
    values_[14] = ship->QuerySensorRadius();
    values_[15] = ship->QueryRange();
    // Packs the sector into one number that orders by x and then by y: sector 12,7 gives 1207,
    // which comes after 11,99 with 1199. This holds while y stays below 100.
    values_[16] = int64_t(ship->QuerySectorX()) * 100 + ship->QuerySectorY();
    const OVObject* marker = ship->QueryDestinationMarker();
    // Packed the same way as the ship's own sector; -1 puts ships without a destination before
    // those bound for a sector.
    values_[17] = marker ? int64_t(marker->QuerySectorX()) * 100 + marker->QuerySectorY() : -1;
    values_[18] = ship->QueryFleet();
    // Ascending, a starbase on a resource comes first, then the other starbases, then the ships.
    const classStarbase* base = ship->QueryStarbase();
    values_[19] = !base ? 2 : base->QueryMiningLevel() > 0 ? 0 : 1;
    char line[256];
    // Attack 12, defense 8 and 40 hit points in sector 5,11 read " 12/  8/ 40" and "05,11"; the
    // padding keeps the figures of neighbouring rows about in line. Longer text is cut at 255
    // characters.
    std::snprintf(line, sizeof line, "%s %ld %3ld/%3ld/%3ld %s %02ld,%02ld", Text("LevelLabel"),
                  static_cast<long>(values_[6]), static_cast<long>(values_[2]), static_cast<long>(values_[3]),
                  static_cast<long>(values_[5]), Text("SectorLabel"), static_cast<long>(ship->QuerySectorX()),
                  static_cast<long>(ship->QuerySectorY()));
    stats_ = line;
    SetLabel(kKeyName, name_);
    SetLabel(kKeyStats, stats_);
    // Auto-pilot wins over guard, guard over sentry, sentry over orbit.
    orderIcon_ = ship->QueryAutoPilot() ? "Auto01"
                 : ship->QueryGuard()   ? "Guard01"
                 : ship->QuerySentry()  ? "Sentry01"
                 : star                 ? "Orbit01"
                                        : "";
    if (auto* icon = dynamic_cast<ModelMWin*>(QueryControl(kKeyOrder))) {
        // A ship without a directive has an empty name here: its icon is released and hidden, so
        // that the model of an earlier order does not stay on the row.
        if (orderIcon_[0]) {
            // SetModel gives 0 on success, so the animation is started only on a model that was
            // loaded.
            if (icon->SetModel(orderIcon_) == 0)
                icon->PlayAnimation("Default", 2);
            icon->Show();
        } else {
            icon->ReleaseModel();
            icon->Hide(0);
        }
    }
    if (auto* picture = dynamic_cast<ModelMWin*>(QueryControl(kKeyPicture))) {
        // A starbase shows its type's icon model; a ship its own model's small picture.
        std::string model = ship->QueryModelName() ? ship->QueryModelName() : "";
        if (ship->QueryStarbase() && type && type->QueryModel()) {
            model = "35";
            model += type->QueryModel();
        }
        // The small-icon animation is tried first, and "Default" is the fallback for models that
        // lack it. When the model itself does not load, neither is tried.
        if (picture->SetModel(model.c_str()) == 0 && picture->PlayAnimation("Icon24Trans", 2) != 0)
            picture->PlayAnimation("Default", 2);
        picture->SetAnimationSpeed(180.0f);
    }
    Redraw();
}

// ---- the list ------------------------------------------------------------------------------

ShipList* QueryShipList() {
    return g_list;
}

// Has to run before a layout with a field of this type is built. It also gives the game screen the
// function that commits the waypoints.
void RegisterShipListType() {
    ProvideGameWindowType(kTypeShipList, CreateShipList);
    QueryGameScreenOpeners().commitShipListWaypoints = CommitListWaypoints;
}

ShipList::ShipList(MWin* parent, Canvas* canvas, FTDataManager* fonts)
    : SideFrameList(parent, canvas, fonts, {"ShipList", kLayout, kRowLayout, kBook, kSortTitles, kSortKeys, kTable}) {
    // Each total is paired by position with its caption in the next array and with the caption
    // label 9 + i: the third pair is the rank, bound to label 11.
    const uint16_t totalKeys[4] = {kKeyShips, kKeyMaintenance, kKeyRank, kKeyStarbases};
    const char* captionTexts[4] = {"FleetSize", "TotalMaint", "MilitaryRank", "NumStarbases"};
    for (int i = 0; i < 4; ++i) {
        std::snprintf(captions_[i], sizeof captions_[i], "%s", Text(captionTexts[i]));
        // Both buffers are members, so they live as long as the list whose labels are bound to
        // them.
        BindTotal(totalKeys[i], totals_[i], static_cast<uint16_t>(9 + i), captions_[i]);
    }
    // The list box comes from the layout and may be null, which is why the methods that work on
    // rows test it first.
    if (list_)
        list_->SetEntryFonts("VerdanaLtBlue11", "VerdanaYellow11", "LIST_TEXT", "OV_ORANGE");
    g_list = this;
    Refresh();
}

ShipList::~ShipList() {
    if (g_list == this)
        g_list = nullptr;
    // The ships keep their markers; they are simply not followed on the list's behalf.
    pendingWaypoints_.clear();
}

const char* ShipList::QueryTotal(uint16_t key) const {
    // The key's distance from kKeyShips is the index into totals_, so the four keys must be
    // consecutive, in the order ships, maintenance, rank, starbases.
    return key >= kKeyShips && key <= kKeyStarbases ? totals_[key - kKeyShips] : "";
}

void ShipList::Show() {
    // Refreshed before it appears, so that changes made while it was hidden are not missed.
    Refresh();
    MWin::Show();
}

// Drops rows first, then adds or updates the rest, and counts the totals on the way. Removal runs
// from the last row backward, because removing a row shifts those after it and a forward walk
// would skip one.
void ShipList::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    OVTileMap* map = GameMap();
    // Civilization 0 is the player, whose strength is read below without another test.
    if (!list_ || !galaxy || !map || !galaxy->FindCivilization(0))
        return;
    // The rows' own refreshes take this lock again inside this one, so it has to let the thread
    // that holds it enter once more.
    GalaxyLock hold(*galaxy);
    // Rows of ships gone or no longer the player's go; every ship of the player's has its row.
    for (int32_t i = list_->QueryEntryCount() - 1; i >= 0; --i)
        if (auto* row = dynamic_cast<ShipListEntry*>(list_->QueryEntry(static_cast<uint16_t>(i))))
            if (!IsListed(row->QueryShip()))
                list_->RemoveEntryAt(static_cast<uint16_t>(i));
    long ships = 0, maintenance = 0, starbases = 0;
    for (classStarship* ship = map->QueryFirstShip(); ship; ship = ship->QueryNext()) {
        if (!IsListed(ship))
            continue;
        ++ships;
        // A ship without a type still counts as a ship but adds no maintenance.
        if (const classShipType* type = ship->QueryShipType())
            maintenance += type->QueryMaintenance();
        if (ship->QueryStarbase())
            ++starbases;
        // The same cast of the serial that the row's constructor used for its key, so a lookup
        // finds the row again.
        const uint32_t key = static_cast<uint32_t>(ship->QuerySerial());
        if (auto* row = dynamic_cast<ShipListEntry*>(list_->FindEntry(key))) {
            // An existing row is updated in place; adding another would give one ship two rows
            // under the same key.
            row->Refresh();
            continue;
        }
        AddRow(ship);
    }
    list_->UpdateScrollBar();
    std::snprintf(totals_[0], sizeof totals_[0], "%ld", ships);
    std::snprintf(totals_[1], sizeof totals_[1], "%ld", maintenance);
    // The player starts at rank 1 and drops one place for each strictly stronger empire; ties cost
    // nothing. With 50 against 80, 50 and 30, the text is "2 / 4".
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
    UpdateSortTitle();
    // Sorted only after every row has fresh values, since the order is taken from them.
    Sort();
    // Last, when the buffers behind the labels hold the new totals.
    UpdateFields();
}

// Leaves the scroll bar alone, so that Refresh can add many rows and update it once at the end.
void ShipList::AddRow(const classStarship* ship) {
    list_->AddEntryObject(new ShipListEntry(list_, rowBook_, ship->QuerySerial(), NextRowId()));
}

// Follows one ship without walking the fleet: its row is removed, updated or added, as the ship
// now requires. The header's totals and the sort order stay as they were until the next Refresh.
// The ship is read through the pointer, so it must still exist even when it has just been
// destroyed.
void ShipList::UpdateShip(const classStarship* ship, int refresh) {
    classGalaxy* galaxy = QueryGalaxy();
    if (!list_ || !galaxy || !galaxy->FindCivilization(0) || !ship)
        return;
    GalaxyLock hold(*galaxy);
    const uint32_t key = static_cast<uint32_t>(ship->QuerySerial());
    if (!IsListed(ship)) {
        list_->RemoveEntryByKey(key);
    } else if (auto* row = dynamic_cast<ShipListEntry*>(list_->FindEntry(key))) {
        row->Refresh();
    } else {
        AddRow(ship);
    }
    // A caller with several ships to report can pass 0 and have the scroll bar updated once
    // afterwards.
    if (refresh)
        list_->UpdateScrollBar();
}

void ShipList::ChooseRow(ShipListEntry* row) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = row ? row->QueryShip() : nullptr;
    // A null row gives a null ship, which IsListed refuses, so this one test also covers the uses
    // of the row below.
    if (!galaxy || !IsListed(ship))
        return;
    GalaxyLock hold(*galaxy);
    if (list_)
        list_->SelectEntry(row);
    row->SetStyle(classListBoxEntry::kStyleSelected);
    row->Refresh();
    classGameScreen* screen = QueryGameScreen();
    // On the tactical map one click both selects the ship and centres the view on it. On other
    // screens the view stays where it is and the ship data panel is given the ship instead.
    if (screen && screen->QueryModes().screen == GameScreenMode::kTactical) {
        screen->SelectShip(ship, 1);
        screen->CentreOnSelectedShip();
    } else if (screen) {
        screen->SelectShip(ship, 0);
        if (classShipDataWindow* panel = QueryShipDataWindow())
            panel->SetShip(ship);
    }
    DebugMessageF("Ship list: %s is selected.", ship->QueryName());
}

void ShipList::DoubleClickRow(ShipListEntry* row) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = row ? row->QueryShip() : nullptr;
    if (!galaxy || !IsListed(ship))
        return;
    GalaxyLock hold(*galaxy);
    classGameScreen* screen = QueryGameScreen();
    if (screen && screen->QueryModes().screen == GameScreenMode::kTactical) {
        // On the tactical map a double click calls the ship's journey off.
        CancelOrders(row);
        return;
    }
    // Off the tactical map the second click adds what a single click leaves out there: the view is
    // centred on the ship.
    if (screen) {
        screen->SelectShip(ship, 1);
        screen->CentreOnSelectedShip();
    }
}

void ShipList::CancelOrders(ShipListEntry* row) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = row ? row->QueryShip() : nullptr;
    if (!galaxy || !IsListed(ship))
        return;
    GalaxyLock hold(*galaxy);
    // Cancelled before the row is refreshed, so that the row shows the ship without its
    // destination. The serial may still wait in pendingWaypoints_; CommitWaypoints passes over
    // ships without a destination.
    ship->CancelDestination();
    row->Refresh();
    DebugMessageF("Ship list: the orders of %s are cancelled.", ship->QueryName());
}

int ShipList::PlaceWaypoint(ShipListEntry* row) {
    // The map's own view centre: it moves with every scroll, a drag or the mini map's included,
    // where the game screen's copy follows only some of them.
    SectorMap* map = QuerySectorMap();
    // Without a sector map there is no view centre to aim at, and the result is 0, as for any
    // waypoint that was not set.
    return map ? PlaceWaypointAt(row, map->QueryViewX(), map->QueryViewY()) : 0;
}

// Gives the ship a destination at the map point and remembers its serial for CommitWaypoints. The
// result is 1 only when the marker was set.
int ShipList::PlaceWaypointAt(ShipListEntry* row, int32_t x, int32_t y) {
    classGalaxy* galaxy = QueryGalaxy();
    classStarship* ship = row ? row->QueryShip() : nullptr;
    if (!galaxy || !IsListed(ship))
        return 0;
    GalaxyLock hold(*galaxy);
    // A ship in orbit has to leave its star before it can be given a destination. If it is still
    // in orbit afterwards, the attempt ends before its old destination is touched.
    if (classStar* star = ship->QueryOrbitStar())
        star->LeaveOrbit(ship);
    if (ship->IsInOrbit())
        return 0;
    // The old destination goes before the new marker is tried, so a failure leaves the ship with
    // none; the row is refreshed on that path too, to show it.
    ship->CancelDestination();
    if (!ship->SetDestinationMarker(float(x), float(y))) {
        row->Refresh();
        return 0;
    }
    if (OVObject* marker = ship->QueryDestinationMarker()) {
        marker->SetActive(1);
        marker->SetSprite("cursor01", 0);
        marker->PlayAnimation("locator", 4, 0);
    }
    const int32_t serial = ship->QuerySerial();
    // A ship given a second waypoint before the commit only moves its marker; its serial is kept
    // once.
    if (std::find(pendingWaypoints_.begin(), pendingWaypoints_.end(), serial) == pendingWaypoints_.end())
        pendingWaypoints_.push_back(serial);
    // The auto-pilot is not turned on here. The flag tells CommitWaypoints that there is something
    // to do.
    waypointPending_ = 1;
    row->Refresh();
    DebugMessageF("Ship list: %s heads for %ld, %ld.", ship->QueryName(), static_cast<long>(x), static_cast<long>(y));
    return 1;
}

void ShipList::CommitWaypoints() {
    if (!waypointPending_)
        return;
    waypointPending_ = 0;
    classGalaxy* galaxy = QueryGalaxy();
    std::vector<int32_t> serials;
    // The waiting serials are taken out before anything else is decided, so a second call finds
    // nothing, and a waypoint placed later starts a new batch. Without a galaxy the batch is
    // dropped.
    serials.swap(pendingWaypoints_);
    if (!galaxy)
        return;
    GalaxyLock hold(*galaxy);
    // Between placing and committing, a ship may have been destroyed, changed hands or lost its
    // destination, so each serial is looked up and tested again.
    for (int32_t serial : serials)
        if (classStarship* ship = ShipOfSerial(serial); IsListed(ship) && ship->HasDestination()) {
            ship->SetAutoPilot(1);
            DebugMessageF("Ship list: %s follows its waypoint.", ship->QueryName());
        }
}

// A row of another type becomes null in the cast, and both methods return on a null row.
void ShipList::RowChosen(SideFrameRow* row, int doubleClick) {
    if (doubleClick)
        DoubleClickRow(dynamic_cast<ShipListEntry*>(row));
    else
        ChooseRow(dynamic_cast<ShipListEntry*>(row));
}
