/*
 * Shows what a starbase can do: a header row for an ability with its total, and beneath an
 * expanded header a row for each matching module the base has. The list holds the ship's serial
 * and the expanded flags, while the rows fetch both from it whenever they refresh. A click on a
 * header's button goes from the row's callback to SetExpanded, which changes the flag, inserts or
 * removes module rows and refreshes the whole list. SetStarbase only records the ship, so Rebuild
 * has to follow before the headers match it.
 */
#include "game/screens/main/ext_ship_data_list.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/galaxy.h"
#include "game/map/galaxy_map.h"
#include "game/map/ov_tile_map.h"
#include "game/map/resource.h"
#include "game/map/ship_creation.h"
#include "game/map/starbase.h"
#include "game/map/starship.h"
#include "game/rules/resource_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using L = ExtShipDataList;
using R = ExtShipDataListEntry;

constexpr int32_t kModel = static_cast<int32_t>(MakeTypeId('M', 'D', 'L', 'W'));
// The string table section that holds the description templates, looked up by the key from
// TextKey.
constexpr const char* kStrings = "SBUpgradeWin";
// The abilities in the order their header rows come.
constexpr const char* kAbilities[] = {"AttackAssist", "ShipDocking",      "StarbaseDefense", "Trade",
                                      "Culture",      "ProductionAssist", "Mining",          "TerrorStar",
                                      "RepairAssist", "DefenseAssist",    "SpeedAssist",     "SlowEnemies"};
// The gear's colour by the module type's Type (1 to 5).
constexpr const char* kGearColours[] = {"Red", "Orange", "Blue", "Green", "Yellow"};

const MWinFieldDef kTable[] = {
    FieldRow(kTypeEFListBox, "ExtShipDataBG", L::kKeyList, L::kRowLayout),
    FieldRow(kFieldGroup, "SBListWinBG", L::kKeyFrame, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// Gives the title and the description the same static, left aligned, transparent label settings.
MWinFieldDef RowLabel(const char* graphic, uint16_t key) {
    return FieldRow(kFieldLabel, graphic, key, "", kFieldStaticText | kFieldAlignLeft | kFieldTransparent, 0, 0, 100);
}

// The rolled up and the expanded button are separate controls, and a header shows one of them at a
// time. A module row hides both, along with the gear, and shows the expanded look in their place.
const MWinFieldDef kRowTable[] = {
    RowLabel("TitleText", R::kKeyTitle),
    RowLabel("DescriptionText", R::kKeyDescription),
    FieldRow(kFieldButton, "RolledUpBtn", R::kKeyRolledUp),
    FieldRow(kFieldButton, "ExpandedBtn", R::kKeyExpanded),
    FieldRow(kFieldButton, "ScrapMod", R::kKeyScrap),
    FieldRow(kModel, "GearImage", R::kKeyGear, "", kFieldTransparent),
    FieldRow(kFieldGroup, "ExpandedImage", R::kKeyExpandedLook, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Background", classListBoxEntry::kNormalLook, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// Handed to the base class constructor together with kRowTable, because the model type has to be
// known when the gear's row is built, which is before the body of the row's own constructor runs.
void PrepareRow(MWinEditFields* fields) {
    RegisterModelMWinType(fields);
}

// The array is static so that the returned pointer outlives the call, but a later call overwrites
// it. The first element stays 0xFFFF, and the second falls back to 0xFFFF when the sprite manager,
// the book or the tag is not found.
const uint16_t* RowSizing(uint16_t book) {
    static uint16_t sizing[2] = {0xFFFF, 0xFFFF};
    uint16_t sprite = 0;
    SpriteManager* sprites = QueryUISpriteManager();
    sizing[1] = sprites && book != 0xFFFF && sprites->FindTag(book, "Background_BG", &sprite, 0) == ERRORSTATUS_OK
                    ? sprite
                    : 0xFFFF;
    return sizing;
}

// The rows' own book, found once.
uint16_t RowBook() {
    // The starting value 0xFFFF is what RowSizing takes as no book.
    uint16_t book = 0xFFFF;
    FindLayoutSprite(QueryUISpriteManager(), L::kRowLayout, "Background_BG", &book);
    return book;
}

// Null when there is no galaxy as well as for an id without a module type, so callers test the
// result before using it.
const classStarbaseModuleType* ModuleType(int32_t id) {
    classGalaxy* galaxy = QueryGalaxy();
    return galaxy ? galaxy->QueryTypes().FindStarbaseModule(id) : nullptr;
}

// The text key of an ability: "Mining" names the mined resource's kind.
std::string TextKey(const classStarbase& starbase, const std::string& ability) {
    // With a resource of kind 3, "Mining" becomes "Mining3". Without a resource or its type the
    // plain ability name remains the key.
    const classResource* resource = starbase.QueryResource();
    if (ability == "Mining" && resource && resource->QueryType())
        return FormatText("Mining%lu", {static_cast<unsigned long>(resource->QueryType()->QueryKind())});
    return ability;
}

MWin* CreateExtShipDataList(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                            const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* list = new ExtShipDataList(parent, parent ? parent->QueryCanvas() : QueryMainCanvas(), &QueryFontManager());
    // The row of the window's table places the list; its own book gave it its size.
    int16_t sizing = -1;
    if (states)
        sizing = states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG];
    // The size found here replaces the one the constructor took from the list's own layout. With
    // no usable sprite index that earlier size stays.
    if (sizing >= 0 && sprites)
        list->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1);
    list->SetID(id);
    return list;
}

// The message callback the base class gave the first row, kept so that the rows can pass on what
// they do not handle themselves.
MWinMessageCallback g_rowCallback = nullptr;

} // namespace

// Mining has its own level on the starbase, while other abilities are summed by name. Rebuild and
// the header text both use this function, so the number that decides whether a row appears is also
// the one it shows.
int32_t StarbaseAbilityTotal(const classStarbase& starbase, const char* ability) {
    return std::strcmp(ability, "Mining") == 0 ? starbase.QueryMiningLevel() : starbase.SumAbility(ability);
}

void RegisterExtShipDataListType(MWinEditFields* fields) {
    if (fields)
        fields->RegisterFieldType(kTypeExtShipDataList, CreateExtShipDataList, GameWindowUpdate, GameWindowMessage);
}

// ---- a row ---------------------------------------------------------------------------------

ExtShipDataListEntry::ExtShipDataListEntry(ExtShipDataList* owner, EFListBox* list, int32_t kind, const char* name,
                                           int32_t module, uint16_t id)
    : classListBoxEntry(list ? list->QueryEntryArea() : nullptr, list ? list->QueryCanvas() : nullptr, nullptr,
                        QueryUISpriteManager(), &QueryFontManager(), RowBook(), RowSizing(RowBook()), id, L::kRowLayout,
                        PrepareRow, kRowTable),
      owner_(owner), kind_(kind), module_(module), ability_(name ? name : "") {
    SetOwnerList(list);
    SetName("ExtShipDataListEntry");
    // This has to be read before the next call replaces it. Read afterwards it would be Callback
    // itself, whose last line would then call itself without end.
    if (!g_rowCallback)
        g_rowCallback = QueryMessageCallback();
    SetMessageCallback(Callback);
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyTitle)))
        label->SetFontByName("Verdana02Race11");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyDescription)))
        label->SetFontByName("VerdanaLtBlue11");
    // These texts remain only when Refresh finds no starbase for a header, or no module type for a
    // module row.
    title_ = ability_ + " Bonus";
    description_ = "Description for " + ability_ + " goes here!";
    Refresh();
}

void ExtShipDataListEntry::ShowControl(uint16_t key, int show) {
    if (MWin* control = QueryControl(key)) {
        if (show)
            control->Show();
        else
            control->Hide(0);
    }
}

void ExtShipDataListEntry::SetLabel(uint16_t key, const std::string& text) {
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetText(text.c_str());
}

// The row takes its expanded state from the owner each time, so the list's flags are the ones that
// count. When the starbase or module type is gone, the kind's own refresh returns early and the
// labels are written again with the last texts.
void ExtShipDataListEntry::Refresh() {
    const classStarship* ship = owner_ ? owner_->QueryStarbase() : nullptr;
    expanded_ = owner_ ? owner_->QueryExpanded(ability_.c_str()) : 0;
    if (kind_ == kHeader)
        RefreshHeader(ship);
    else
        RefreshModule(ship);
    SetLabel(kKeyTitle, title_);
    SetLabel(kKeyDescription, description_);
    Invalidate();
}

void ExtShipDataListEntry::RefreshHeader(const classStarship* ship) {
    const classStarbase* starbase = ship ? ship->QueryStarbase() : nullptr;
    if (!starbase)
        return;
    ShowControl(kKeyScrap, 0);
    // The two buttons are shown by opposite conditions, so a header offers either expanding or
    // collapsing.
    ShowControl(kKeyRolledUp, !expanded_);
    ShowControl(kKeyExpanded, expanded_);
    ShowControl(kKeyExpandedLook, 0);
    ShowControl(kKeyGear, 1);
    // The gear's colour comes from the module type with the lowest id that has this ability,
    // whether or not the base owns it. Type 3, for example, picks index 2, "Blue". The search
    // stops at that first match even when its type lies outside 1 to 5, and the gear then keeps
    // its look.
    for (int32_t id = 0; id < L::kModuleIds; ++id) {
        const classStarbaseModuleType* module = ModuleType(id);
        if (!module || ability_ != module->QueryAbility())
            continue;
        const uint32_t type = module->QueryType();
        if (auto* gear = dynamic_cast<ModelMWin*>(QueryControl(kKeyGear)); gear && type >= 1 && type <= 5)
            if (gear->SetModel("Gears") == 0)
                gear->PlayAnimation(kGearColours[type - 1], 36);
        break;
    }
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyTitle)))
        label->SetFontByName("VerdanaOrange12");
    // The title uses the ability's name as it is, while the description takes its text from the
    // string table and fills in the base's total.
    title_ = ability_ + " Bonus";
    description_ = FormatText(QueryUIString(kStrings, TextKey(*starbase, ability_).c_str()),
                              {long(StarbaseAbilityTotal(*starbase, ability_.c_str()))});
}

void ExtShipDataListEntry::RefreshModule(const classStarship* ship) {
    const classStarbaseModuleType* module = ModuleType(module_);
    if (!module)
        return;
    for (uint16_t key : {kKeyScrap, kKeyRolledUp, kKeyExpanded, kKeyGear})
        ShowControl(key, 0);
    ShowControl(kKeyExpandedLook, 1);
    // The texts are moved 10 to the right, which sets a module row apart from the header above it.
    for (uint16_t key : {kKeyTitle, kKeyDescription})
        if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
            label->SetTextOffsets(10, 0);
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(kKeyTitle)))
        label->SetFontByName("VerdanaLtBlue11");
    title_ = module->QueryName();
    const classStarbase* starbase = ship ? ship->QueryStarbase() : nullptr;
    // Without a starbase the resource is unknown, so a mining module falls back to the plain
    // "Mining" key. The number filled in is this module's own value, not the base's total as in
    // the header.
    const std::string key = starbase ? TextKey(*starbase, module->QueryAbility()) : module->QueryAbility();
    description_ = FormatText(QueryUIString(kStrings, key.c_str()), {long(module->QueryAbilityValue())});
}

uint32_t ExtShipDataListEntry::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    auto* row = static_cast<ExtShipDataListEntry*>(static_cast<MWin*>(window));
    if (MessageCode(message) == kEventActivated && row->owner_) {
        const uint16_t id = static_cast<uint16_t>(message & 0xFFFF);
        // The message carries a window ID, so each button is found by its layout key and its ID
        // compared. The rolled up button expands the ability and the other one collapses it.
        for (uint16_t key : {kKeyRolledUp, kKeyExpanded})
            if (MWin* button = row->QueryControl(key); button && button->QueryID() == id) {
                // The list rebuilds its rows around this one; the row itself stays.
                row->owner_->SetExpanded(row->ability_.c_str(), key == kKeyRolledUp ? 1 : 0);
                row->Refresh();
                return 1;
            }
    }
    // Messages other than the two buttons' go to the base class callback, which keeps the usual
    // behaviour of a list entry.
    return g_rowCallback ? g_rowCallback(window, message, value, value2) : 0;
}

// ---- the list --------------------------------------------------------------------------------

ExtShipDataList::ExtShipDataList(MWin* parent, Canvas* canvas, FTDataManager* fonts)
    : MWin(parent), fields_(QueryUISpriteManager()) {
    SetPosition(0, 0);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SpriteManager* sprites = QueryUISpriteManager();
    if (sprites) {
        uint16_t book = 0xFFFF;
        if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "SBListWinBG_BG", &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage("ExtShipDataList - Unable to find sprite sizing graphic");
    }
    _FontDef normal, highlight;
    // Both fonts must be found before either is used, so the fields never get one of the two
    // unset.
    if (fonts && fonts->FindFont("VerdanaOrange12B", &normal, FTFont::kNameSize) == ERRORSTATUS_OK &&
        fonts->FindFont("VerdanaLtBlue12B", &highlight, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&normal, &highlight);
    fields_.SetDataManager(fonts);
    // Both window types have to be registered before Create: kTable starts with an EF list box
    // row.
    RegisterModelMWinType(&fields_);
    RegisterEFListBoxType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    SetName("ExtShipDataList");
    int16_t y = 0, next = 1;
    // Create is not even tried without a sprite manager. It returns 0 on success, and Callback
    // passes messages to the fields only when this flag is set.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    list_ = haveControls_ ? dynamic_cast<EFListBox*>(fields_.QueryFieldWindow(kKeyList, &group_)) : nullptr;
    if (list_)
        list_->SetName("ExtendedShipDataList");
    // Returns at once when the list box could not be made, so a failed layout does no harm here.
    RefreshRows();
}

ExtShipDataList::~ExtShipDataList() {
    DeleteAllChildren();
}

// Clears the flags only. Module rows already in the list stay until Rebuild fills it again.
void ExtShipDataList::Show() {
    std::fill(std::begin(expanded_), std::end(expanded_), 0);
    MWin::Show();
}

// Stores the serial and not the pointer, so a ship that disappears leaves nothing dangling. Null
// is kept as -1.
void ExtShipDataList::SetStarbase(classStarship* ship) {
    serial_ = ship ? ship->QuerySerial() : -1;
}

// The ship is looked up anew on each call. The result is null without a map, when the serial is no
// longer found, or when the ship has no starbase part, so a caller may dereference QueryStarbase()
// on a result that is not null.
classStarship* ExtShipDataList::QueryStarbase() const {
    OVTileMap* map = serial_ >= 0 && HasGalaxyMap() ? QueryGalaxyMap().QueryGameMap() : nullptr;
    classStarship* ship = map ? map->FindShip(serial_) : nullptr;
    return ship && ship->QueryStarbase() ? ship : nullptr;
}

int32_t ExtShipDataList::QueryRowCount() const {
    return list_ ? list_->QueryEntryCount() : 0;
}

// The index is checked before it is narrowed to 16 bits. An entry of another type also gives null.
ExtShipDataListEntry* ExtShipDataList::QueryRow(int32_t index) const {
    return list_ && index >= 0 && index < QueryRowCount()
               ? dynamic_cast<ExtShipDataListEntry*>(list_->QueryEntry(static_cast<uint16_t>(index)))
               : nullptr;
}

// Codes of 0 or less and codes past the array read as collapsed, which keeps an unknown name from
// indexing outside the flags.
int ExtShipDataList::QueryExpanded(const char* ability) const {
    const int32_t code = QueryStarbaseAbility(ability);
    return code > 0 && code < kAbilityCodes ? expanded_[code] : 0;
}

void ExtShipDataList::Rebuild() {
    const classStarship* ship = QueryStarbase();
    // This comes before Clear, so without a starbase the old rows stay in the list.
    if (!ship || !list_)
        return;
    list_->Clear();
    const classStarbase& starbase = *ship->QueryStarbase();
    // Headers follow the order of kAbilities, and abilities with a total of 0 get none. The flags
    // are not touched, so an ability that was expanded gets its module rows back along with its
    // header.
    for (const char* ability : kAbilities)
        if (StarbaseAbilityTotal(starbase, ability) > 0)
            AddAbilityRow(ability);
    list_->UpdateScrollBar();
}

void ExtShipDataList::AddAbilityRow(const char* ability) {
    if (QueryStarbaseAbility(ability) <= 0 || !list_)
        return;
    // IDs start at 10: the first row of an empty list gets 10 and the next one 11.
    const auto id = static_cast<uint16_t>(QueryRowCount() + 10);
    // A header belongs to no single module, hence the -1.
    list_->AddEntryObject(new ExtShipDataListEntry(this, list_, R::kHeader, ability, -1, id));
    if (QueryExpanded(ability))
        InsertModuleRows(ability);
}

void ExtShipDataList::SetExpanded(const char* ability, int expanded) {
    const int32_t code = QueryStarbaseAbility(ability);
    if (code <= 0 || code >= kAbilityCodes)
        return;
    // Rows change only when the flag does, so expanding an ability twice does not insert its
    // modules twice.
    const int was = expanded_[code];
    // The flag is written before the rows change, because both paths end in RefreshRows, where the
    // header reads it to choose its button.
    expanded_[code] = expanded ? 1 : 0;
    if (expanded && !was)
        InsertModuleRows(ability);
    else if (!expanded && was)
        RemoveModuleRows(ability);
}

// With five rows, index 5 appends, while index 2 goes in ahead of the third row. Inserting needs
// the owner list and the scroll range set here as well. The list box must exist, which
// InsertModuleRows has checked.
void ExtShipDataList::PlaceRow(ExtShipDataListEntry* row, int32_t index) {
    if (index >= QueryRowCount()) {
        list_->AddEntryObject(row);
        return;
    }
    list_->InsertEntryObject(row, static_cast<uint16_t>(index));
    row->SetOwnerList(list_);
    list_->UpdateScrollRange();
}

void ExtShipDataList::InsertModuleRows(const char* ability) {
    const classStarship* ship = QueryStarbase();
    if (!ship || !list_ || !ability)
        return;
    // Under the ability's header; without one the rows go to the end of the list.
    int32_t at = QueryRowCount();
    // With the header at index 1 the search gives 2, the place directly below it.
    for (int32_t i = 0; i < QueryRowCount(); ++i)
        if (const ExtShipDataListEntry* row = QueryRow(i);
            row && row->QueryKind() == R::kHeader && row->QueryAbility() == ability) {
            at = i + 1;
            break;
        }
    const classStarbase& starbase = *ship->QueryStarbase();
    // Ids are walked upwards and the position moves on with each insertion, so the modules stand
    // in id order below their header. A module type appears once, since the base is asked only
    // whether it has it.
    for (int32_t id = 0; id < kModuleIds; ++id) {
        const classStarbaseModuleType* module = ModuleType(id);
        if (!module || std::strcmp(module->QueryAbility(), ability) != 0 || !starbase.HasModule(id))
            continue;
        const auto rowId = static_cast<uint16_t>(QueryRowCount() + 10);
        PlaceRow(new ExtShipDataListEntry(this, list_, R::kModule, ability, id, rowId), at++);
    }
    RefreshRows();
}

void ExtShipDataList::RemoveModuleRows(const char* ability) {
    if (!list_ || !ability)
        return;
    // Goes from the end to the start, because a removal shifts the rows after it. With modules at
    // 1 and 2, row 2 goes first and index 1 still means the same row. Headers are skipped, so the
    // row whose button was clicked survives.
    for (int32_t i = QueryRowCount() - 1; i >= 0; --i)
        if (const ExtShipDataListEntry* row = QueryRow(i); row && row->QueryKind() == R::kModule) {
            const classStarbaseModuleType* module = ModuleType(row->QueryModule());
            if (module && std::strcmp(module->QueryAbility(), ability) == 0)
                list_->RemoveEntryAt(static_cast<uint16_t>(i));
        }
    RefreshRows();
}

// The rows take their new texts and visible controls first, then the entries are laid out, and the
// scroll bar follows from that layout.
void ExtShipDataList::RefreshRows() {
    if (!list_)
        return;
    for (int32_t i = 0; i < QueryRowCount(); ++i)
        if (ExtShipDataListEntry* row = QueryRow(i))
            row->Refresh();
    list_->LayOutEntries();
    list_->UpdateScrollBar();
    fields_.Update(&group_);
    Invalidate();
}

uint32_t ExtShipDataList::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    auto* list = static_cast<ExtShipDataList*>(static_cast<MWin*>(window));
    if (list->haveControls_)
        if (uint32_t used = list->fields_.ProcessMessage(&list->group_, &message, &value, &value2))
            return used;
    // A left click that no field used is still reported as handled; other messages are left
    // unclaimed.
    return MessageCode(message) == kEventLeftClick ? 1 : 0;
}

// This callback is set in place of the default painting, so it has to call that itself or the
// window would not be drawn.
void ExtShipDataList::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}
