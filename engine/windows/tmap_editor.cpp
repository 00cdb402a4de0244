/*
 * Runs the map editing panel: a field table binds the controls to one record, and messages from
 * the controls carry values between that record and the selected map. Filling goes from maps to
 * groups to brushes, since each list depends on the choice made in the one before it. Saving and
 * loading first ask through a message box shared by the editors; the answer comes back as a
 * message with the button's key, and only then is the library touched. TMapEditorStartup must have
 * made that box, or messages reach only the debug log.
 */
#include "engine/windows/tmap_editor.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/text_formatter.h"
#include "engine/render/ft_data_manager.h"
#include "engine/render/tile_brush.h"
#include "engine/render/tile_map.h"
#include "engine/render/tm_book_list.h"
#include "engine/render/tm_outline_list.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/popups.h"
#include "engine/windows/tmap_editor_table.h"

namespace {

constexpr int16_t kInset = 4;
constexpr uint16_t kGap = 1;
constexpr uint16_t kMessageBoxId = 0x8800;
constexpr uint32_t kPopupColour = 0x929292;

// One box serves every editor, so its notify window tells whose message is open.
classMessageBox* gMessageBox = nullptr;

// Typed names fill their arrays; they end inside them.
void Terminate(TMapEditorRecord* record) {
    record->name[sizeof record->name - 1] = '\0';
    record->brushName[sizeof record->brushName - 1] = '\0';
    record->bookName[sizeof record->bookName - 1] = '\0';
    record->libraryName[sizeof record->libraryName - 1] = '\0';
}

// Only the first character counts, so a name with a leading space is taken as unnamed whatever
// follows it.
bool Unnamed(const char* name) {
    return name[0] == '\0' || name[0] == ' ';
}

// Buttons without sprites (the flow layout's, the message box's) are bevelled and labelled in
// the controls' default colours; a toggle that is on shows pressed in.
void Bevel(MWinButton* button) {
    const MWinControlColours colours = MWinQueryControlDefaults();
    button->SetBevelColours(colours.light, colours.shadow, colours.face);
    button->SetTextColours(colours.text, colours.hot, colours.shadow);
}

// Positions count from 0: 2 gives the third map. A position past the end gives null, and so does a
// negative one, which is how a list box without a selection comes through.
TileMap* MapAt(TileMap* list, int32_t position) {
    for (int32_t i = 0; list && i < position; ++i)
        list = list->QueryNext();
    return position >= 0 ? list : nullptr;
}

} // namespace

TMapEditor::TMapEditor(MWin* parent, uint32_t windowFlags, SpriteManager* sprites, FTDataManager* fonts,
                       TMap* mapWindow, uint16_t controlId, const MWinFieldDef* table, TMapEditorRecord* record,
                       int ownsRecord)
    : MWin(parent), fields_(std::make_unique<MWinEditFields>(sprites)) {
    SetSpriteManager(sprites);
    SetPaintCallback(TMapEditorPaintCallback);
    SetMessageCallback(TMapEditorCallback);
    SetDrawStyle(kStyleFill);
    SetBackColour(0xB6B6B6);
    SetID(controlId);
    SetFlags(QueryFlags() | windowFlags | kRgbColours);
    mapWindow_ = mapWindow;
    if (mapWindow_) {
        mapParent_ = mapWindow_->QueryParent();
        mapWindow_->SetEditor(this);
    }
    if (parent) {
        SetPosition(static_cast<int16_t>(parent->QueryWidth() - kPanelWidth), 0);
        SetSize(kPanelWidth, parent->QueryHeight());
    }
    _FontDef font;
    if (fonts && fonts->FindFont("Arial10", &font) == ERRORSTATUS_OK)
        fields_->SetFonts(&font, &font);
    else
        DebugMessage("TMapEditor - the font Arial10 is missing; the panel's texts are not drawn");
    fields_->SetDataManager(fonts);
    // A caller's record is reset to its defaults right after this, so values put into it
    // beforehand do not survive.
    record_ = record ? record : new TMapEditorRecord;
    // A record made here is owned whatever ownsRecord says. One passed in is owned only when
    // ownsRecord is exactly 1, and then it must come from new, because the destructor deletes it.
    ownsRecord_ = !record || ownsRecord == 1;
    *record_ = TMapEditorRecord{};
    group_.block = record_;
    group_.parent = this;
    group_.table = table ? table : TMapEditorFieldTable();
    int16_t y = kInset, next = kFirstControlId;
    // The rows start kInset down and keep kInset free on both sides. A panel no taller than the
    // inset gets a height of 0; without that test a height of 3 would give −1, which turns into
    // 65535 as uint16_t.
    fields_->Create(&group_, kInset, &y, static_cast<uint16_t>(kPanelWidth - 2 * kInset),
                    static_cast<uint16_t>(QueryHeight() > kInset ? QueryHeight() - kInset : 0), &next, nullptr, kGap);
    GiveButtonsTheirLook();
    // Set once the controls exist: HandleMessage offers messages to the fields only while this is
    // on.
    routeThroughFields_ = 1;
    fields_->Update(&group_);
    Hide(0);
    AddEditorOutline();
}

TMapEditor::~TMapEditor() {
    // Another editor may have attached itself to the window in the meantime; its link is left
    // alone.
    if (mapWindow_ && mapWindow_->QueryEditor() == this)
        mapWindow_->SetEditor(nullptr);
    // A box still open for this editor closes without telling it.
    if (gMessageBox && gMessageBox->QueryNotifyWindow() == this && !gMessageBox->QueryHidden()) {
        gMessageBox->UnlockFocus();
        gMessageBox->Hide(1);
    }
    // RemoveFromList is given the head pointer so that it can move outlines_ on to the next
    // outline, which is what ends this loop.
    while (TMOutlineList* rule = outlines_) {
        rule->RemoveFromList(&outlines_);
        delete rule;
    }
    // The controls go before the record they are bound to.
    DeleteAllChildren();
    if (ownsRecord_)
        delete record_;
}

void TMapEditor::GiveButtonsTheirLook() {
    for (const MWinFieldDef& row : group_.rows) {
        if (row.type == kFieldEnd)
            break;
        // The toggle types are tested as a range, so kFieldToggle32 to kFieldToggle8 must stay in
        // one run of the enumeration with only toggles between them. Rows that name a graphic keep
        // their sprites.
        const bool isButton = (row.type >= kFieldToggle32 && row.type <= kFieldToggle8) || row.type == kFieldButton;
        if (!isButton || row.graphic[0])
            continue;
        if (auto* button = static_cast<MWinButton*>(fields_->QueryFieldWindow(row.key, &group_)))
            Bevel(button);
    }
}

void TMapEditor::AddEditorOutline() {
    TMOutlineList::AddOutline(&outlines_, 1, 0, kSolidMarks, kSolidMarks, 0x2020FF);
}

// The row's type is checked before the cast, so a table that lacks the key, or gives it to another
// kind of control, yields null instead of a wrong cast. Callers have to expect null, since the
// table can be supplied from outside.
MWinListBox* TMapEditor::List(uint16_t key) {
    const MWinFieldDef* row = fields_->FindFieldByKey(key, &group_);
    return row && row->type == kFieldList ? static_cast<MWinListBox*>(QueryField(key)) : nullptr;
}

void TMapEditor::UpdateFields(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys)
        fields_->Update(&group_, key);
}

void TMapEditor::ShowEditor(int on) {
    if (!mapWindow_)
        return;
    if (on) {
        // Saved before ArrangeWithEditor moves the window, because switching the editor off
        // restores the place and size from these four values.
        savedX_ = mapWindow_->QueryX();
        savedY_ = mapWindow_->QueryY();
        savedWidth_ = mapWindow_->QueryWidth();
        savedHeight_ = mapWindow_->QueryHeight();
        // Over the parent's other windows, right under the panel.
        if (QueryParent()) {
            QueryParent()->AddChild(mapWindow_, 1);
            SetZOrder(1);
        }
        mapWindow_->Show();
        ArrangeWithEditor(1);
        mapWindow_->SetEditMode(1);
        if (TMapListOwner* owner = mapWindow_->QueryListOwner())
            owner->ReadMaps(nullptr, 0);
        fields_->Update(&group_);
        return;
    }
    if (TMapListOwner* owner = mapWindow_->QueryListOwner())
        owner->EndEdit();
    // This stretches the map window over the whole parent, so the saved position and size must be
    // put back after it, not before.
    ArrangeWithEditor(0);
    // The window returns to the parent it had when the editor was made, which undoes the move
    // under the panel's parent.
    if (mapParent_)
        mapParent_->AddChild(mapWindow_, 0);
    mapWindow_->SetPosition(savedX_, savedY_);
    mapWindow_->SetSize(savedWidth_, savedHeight_);
    mapWindow_->SetEditMode(0);
    Hide(1);
}

void TMapEditor::ArrangeWithEditor(int on) {
    MWin* parent = QueryParent();
    if (!mapWindow_ || !parent)
        return;
    mapWindow_->SetPosition(0, 0);
    if (on) {
        // The panel takes the right edge and the map window the rest: in a parent 800 wide, a
        // panel of 200 leaves it 600.
        mapWindow_->SetSize(static_cast<int16_t>(parent->QueryWidth() - QueryWidth()), parent->QueryHeight());
        Show();
    } else {
        mapWindow_->SetSize(parent->QueryWidth(), parent->QueryHeight());
        Hide(1);
    }
}

// The map list's keys are positions in the window's list, so the map is found by walking that list
// on every call. No map pointer is stored here that could outlive its map.
TileMap* TMapEditor::QuerySelectedMap() {
    MWinListBox* list = List(kKeyMapList);
    if (!list || !mapWindow_)
        return nullptr;
    return MapAt(mapWindow_->QueryMapList(), list->QuerySelectedKey());
}

void TMapEditor::SelectMap(TileMap* map) {
    MWinListBox* list = List(kKeyMapList);
    if (!list || !mapWindow_)
        return;
    FillMapList();
    int32_t position = 0;
    // The loop counts the maps before the wanted one, so the third map gives 2. A null map stops
    // it at once and selects the first.
    for (TileMap* m = mapWindow_->QueryMapList(); m && map && m != map; m = m->QueryNext())
        ++position;
    list->SelectByKey(static_cast<uint32_t>(position), 0);
    MapSelected();
}

// TMapDefaultListOwner::Replace calls this after the window has got the new list and before the
// old maps are deleted, so the walks below meet only new maps.
void TMapEditor::MapListChanged() {
    // The old maps are about to go: nothing may point at them, and the list shows the new ones.
    FillMapList();
    MapSelected();
    FillGroupList();
    FillBrushList();
}

void TMapEditor::FillMapList() {
    MWinListBox* list = List(kKeyMapList);
    if (!list)
        return;
    // The choice is kept by position, not by name: the old key is tried again after the refill. A
    // renamed map therefore stays chosen, and a new list opens at the same place if it is long
    // enough.
    const int32_t previous = list->QuerySelectedKey();
    list->Clear();
    uint32_t position = 0;
    for (TileMap* map = mapWindow_ ? mapWindow_->QueryMapList() : nullptr; map; map = map->QueryNext())
        list->AddItem(map->QueryName(), position++, MWinListBox::kAtTail, 0);
    // A list without a choice, or whose chosen map is gone, starts at the first map.
    if (previous < 0 || !list->SelectByKey(static_cast<uint32_t>(previous), 0))
        list->SelectByKey(0, 0);
}

void TMapEditor::MapSelected() {
    // Editing is switched off on every map first, so at most one map has it on afterwards, and
    // none has when nothing is selected.
    if (mapWindow_)
        for (TileMap* map = mapWindow_->QueryMapList(); map; map = map->QueryNext())
            map->SetEditing(0);
    TileMap* map = QuerySelectedMap();
    if (!map)
        return;
    // Here values go from the map to the record and then to the fields. HandleFieldMessage takes
    // the opposite way, from the record to the map.
    TMapEditorRecord& record = *record_;
    std::strncpy(record.name, map->QueryName(), sizeof record.name - 1);
    record.scale = static_cast<uint32_t>(map->QueryZoom());
    record.width = static_cast<uint32_t>(map->QueryWidth());
    record.height = static_cast<uint32_t>(map->QueryHeight());
    record.baseWidth = static_cast<uint32_t>(map->QueryBaseWidth());
    record.baseHeight = static_cast<uint32_t>(map->QueryBaseHeight());
    if (map->QueryTileLayerOn())
        record.options |= TMapEditorRecord::kVisible;
    else
        record.options &= ~TMapEditorRecord::kVisible;
    map->SetEditing(1);
    UpdateFields({kKeyName, kKeyScale, kKeyVisible, kKeyWidth, kKeyHeight, kKeyBaseWidth, kKeyBaseHeight});
}

void TMapEditor::FillGroupList() {
    MWinListBox* list = List(kKeyGroupList);
    if (!list)
        return;
    const char* selected = list->QuerySelectedText();
    // Copied before Clear, because the returned text may belong to an item that Clear removes.
    const std::string previous = selected ? selected : "";
    list->Clear();
    TileMap* map = QuerySelectedMap();
    uint32_t key = 0;
    // Each group is listed once, keyed in the order met while the rows are sorted. Brushes of the
    // groups Water, Grass, Water give Water key 0 and Grass key 1, yet Grass is the first row; the
    // fallback below therefore takes its key from row 0 instead of assuming 0.
    for (TileBrush* brush = map ? map->QueryBrushList() : nullptr; brush; brush = brush->QueryNext())
        if (!list->FindItemByText(brush->QueryGroup()))
            list->AddItem(brush->QueryGroup(), key++, MWinListBox::kSorted, 0);
    // With no group chosen yet the first one is, so the brush list is never empty for nothing.
    if (previous.empty() || list->SelectByText(previous.c_str(), 0) == 0)
        if (MWinListItem* first = list->QueryItem(0))
            list->SelectByKey(first->key, 0);
}

void TMapEditor::FillBrushList() {
    MWinListBox* list = List(kKeyBrushList);
    if (!list)
        return;
    list->Clear();
    MWinListBox* groups = List(kKeyGroupList);
    const char* group = groups ? groups->QuerySelectedText() : nullptr;
    TileMap* map = QuerySelectedMap();
    // The list is already cleared by now, so without a group or a map it stays empty.
    if (!group || !map)
        return;
    // Keyed by place in the map's brush list: a brush the map has not used yet has no index,
    // so several would share one key.
    uint32_t position = 0;
    // The position also counts brushes of other groups: for groups A, B, A the two A brushes get
    // the keys 0 and 2.
    for (TileBrush* brush = map->QueryBrushList(); brush; brush = brush->QueryNext(), ++position)
        if (std::strcmp(brush->QueryGroup(), group) == 0)
            list->AddItem(brush->QueryName(), position, MWinListBox::kSorted, 0);
    Terminate(record_);
    // The record keeps the brush name across refills, and it is chosen again if this group has it.
    // PaintAt goes by the record's name, so showing another group does not change the brush in
    // use.
    list->SelectByText(record_->brushName, 0);
}

void TMapEditor::PaintAt(int16_t x, int16_t y) {
    TileMap* map = QuerySelectedMap();
    // Both square sizes are divisors below, so a map that reports 0 for either cannot be painted
    // on.
    if (!map || !map->QuerySquarePixelWidth() || !map->QuerySquarePixelHeight())
        return;
    // The view position becomes a map pixel and then a square: with squares 32 pixels wide, map
    // pixel 70 lies in column 2.
    const int32_t column = map->ViewToMapX(x) / map->QuerySquarePixelWidth();
    const int32_t row = map->ViewToMapY(y) / map->QuerySquarePixelHeight();
    if (!map->IsInside(column, row))
        return;
    Terminate(record_);
    const TMapEditorRecord& record = *record_;
    const uint32_t options = record.options;
    // In both modes the first option wins when both are set: kDraw over kErase, and kSolidOn over
    // kSolidOff. With neither set, the cell stays as it is.
    if (record.mode == TMapEditorRecord::kModeBrush) {
        if (options & TMapEditorRecord::kDraw) {
            if (TileBrush* brush = map->SelectBrush(record.brushName))
                brush->Paint(map, column, row, 0);
        } else if (options & TMapEditorRecord::kErase) {
            map->SetCell(column, row, 0, kEraseCode);
        }
    } else if (record.mode == TMapEditorRecord::kModeFlags) {
        if (options & TMapEditorRecord::kSolidOn)
            map->SetCell(column, row, 0, kSolidMarks, kSolidMarks);
        else if (options & TMapEditorRecord::kSolidOff)
            map->SetCell(column, row, 0, kSolidMarks, 0);
    }
}

void TMapEditor::UpdateReadout(int16_t x, int16_t y) {
    TileMap* map = QuerySelectedMap();
    if (!map)
        return;
    const int32_t px = map->ViewToMapX(x), py = map->ViewToMapY(y);
    record_->pixelX = static_cast<uint32_t>(px);
    record_->pixelY = static_cast<uint32_t>(py);
    record_->tileX = static_cast<uint32_t>(map->PixelToColumn(px));
    record_->tileY = static_cast<uint32_t>(map->PixelToRow(py));
    UpdateFields({kKeyPixelX, kKeyPixelY, kKeyTileX, kKeyTileY});
}

bool TMapEditor::IsSafeLibraryName(const char* name) {
    return TMBookList::IsSafeBookName(name);
}

// The value marks what the message is about: 0 for a plain notice, a button's key for a question.
// The box hands it back in p2 when accepted, and HandleMessage acts only on the load and save
// keys.
void TMapEditor::ShowMessage(const char* title, const std::string& text, uint16_t mode, uint32_t value) {
    messageTitle_ = title;
    messageText_ = text;
    pending_ = value;
    DebugMessageF("Map editor: %s: %s", title, text.c_str());
    classMessageBox* box = gMessageBox;
    // Without a box no answer can come back, so a confirmation ends with the log line and nothing
    // is saved or loaded.
    if (!box)
        return;
    box->Setup(mode, title, text.c_str());
    // Over the editor and the map, in the middle of their parent.
    if (MWin* parent = box->QueryParent()) {
        box->SetZOrder(1);
        // Half of the space left over goes on each side: a box 300 wide in a parent 800 wide is
        // placed at 250.
        box->SetPosition(static_cast<int16_t>((parent->QueryWidth() - box->QueryWidth()) / 2),
                         static_cast<int16_t>((parent->QueryHeight() - box->QueryHeight()) / 2));
    }
    // The map under it is drawn every frame, so the box is too.
    box->Activate(this, value, 1);
}

void TMapEditor::SaveMaps() {
    TMapListOwner* owner = mapWindow_ ? mapWindow_->QueryListOwner() : nullptr;
    Terminate(record_);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The block stays the owner's: it keeps the last one it compiled and frees it itself.
    if (!owner || owner->CompileMaps(&data, &size) != 0 || !data) {
        ShowMessage("Error", "Unable to compile map data into a block for saving.", classMessageBox::kModeOk, 0);
        return;
    }
    Library* library = owner->QueryLibrary();
    uint32_t stored = 0;
    // The name is checked first, so a refused one never reaches AddLibrary. A refused name, a
    // missing library and a failed write all give the same message.
    if (!IsSafeLibraryName(record_->libraryName) || !library ||
        library->AddLibrary(record_->libraryName, record_->bookName, owner->QueryBlockType(), data, size, &stored,
                            Library::kCreate | Library::kReplace | Library::kCompress) != ERRORSTATUS_OK) {
        ShowMessage("Error", "Error writing map data to disk.", classMessageBox::kModeOk, 0);
        return;
    }
    ShowMessage("Notice", "Map library successfully written to disk.", classMessageBox::kModeOk, 0);
}

void TMapEditor::LoadMaps() {
    TMapListOwner* owner = mapWindow_ ? mapWindow_->QueryListOwner() : nullptr;
    // The library can only be non-null when there is an owner, so the test of library below also
    // covers the uses of owner after it.
    Library* library = owner ? owner->QueryLibrary() : nullptr;
    Terminate(record_);
    if (!library || !IsSafeLibraryName(record_->libraryName) ||
        library->RegisterBlocks(record_->libraryName, owner->QueryBlockType()) != ERRORSTATUS_OK) {
        ShowMessage("Error", FormatText("Unable to locate library %s", {record_->libraryName}),
                    classMessageBox::kModeOk, 0);
        return;
    }
    void* data = nullptr;
    uint32_t size = 0;
    // RequestLibrary is given only the book's name, so the library has to be registered before
    // this call.
    if (library->RequestLibrary(record_->bookName, &data, &size) != ERRORSTATUS_OK || !data) {
        ShowMessage("Error", FormatText("Unable to locate book %s", {record_->bookName}), classMessageBox::kModeOk, 0);
        return;
    }
    if (owner->ReadMaps(static_cast<const uint8_t*>(data), size) != 0)
        ShowMessage("Error", FormatText("Unable to process map %s", {record_->bookName}), classMessageBox::kModeOk, 0);
    // The data is released whether or not ReadMaps succeeded, so the owner must have copied what
    // it needs before it returned.
    library->ReleaseLibrary(&data);
}

// Returns 1 for a message it handled and 0 for the rest. Typed values are read from record_, not
// from the message, so this relies on the bound controls having stored them by then.
uint32_t TMapEditor::HandleFieldMessage(uint16_t code, uint16_t key, MWinValue p1) {
    TileMap* map = QuerySelectedMap();
    switch (code) {
    case kEventActivated:
        if (key != kLoadButton && key != kSaveButton)
            return 0;
        Terminate(record_);
        if (Unnamed(record_->bookName)) {
            ShowMessage("Error", "Book does not have a name", classMessageBox::kModeOk, 0);
        } else if (Unnamed(record_->libraryName)) {
            ShowMessage("Error", "Library does not have a name", classMessageBox::kModeOk, 0);
        } else if (key == kSaveButton) {
            // EndEdit runs when the question is asked, not when it is answered, so the edit has
            // ended even if the user then cancels.
            if (mapWindow_ && mapWindow_->QueryListOwner())
                mapWindow_->QueryListOwner()->EndEdit();
            ShowMessage("Save Confirmation", "Save this Map?", classMessageBox::kModeOkCancel, kSaveButton);
        } else {
            ShowMessage("Load Confirmation", "Replace current maps with ones from disk?",
                        classMessageBox::kModeOkCancel, kLoadButton);
        }
        return 1;
    case kEventEntryEnter:
        if (!map)
            return 0;
        switch (key) {
        case kKeyWidth:
            // Sizes are applied on Enter and not at each change, so typing 120 does not resize the
            // map to 1 and 12 on the way. The other dimension comes from the map, since its field
            // may hold a number not yet entered.
            map->ResizeMap(static_cast<int32_t>(record_->width), map->QueryHeight());
            return 1;
        case kKeyHeight:
            map->ResizeMap(map->QueryWidth(), static_cast<int32_t>(record_->height));
            return 1;
        case kKeyBaseWidth:
            map->SetBaseSize(static_cast<int32_t>(record_->baseWidth), map->QueryBaseHeight());
            return 1;
        case kKeyBaseHeight:
            map->SetBaseSize(map->QueryBaseWidth(), static_cast<int32_t>(record_->baseHeight));
            return 1;
        default:
            return 0;
        }
    case kEventRowCurrent:
    case kEventRowChosen:
        if (key == kKeyGroupList) {
            // The group list is refilled too, but FillGroupList restores the choice by its text,
            // so the brushes are then filtered by the group just chosen.
            FillGroupList();
            FillBrushList();
        } else if (key == kKeyBrushList) {
            MWinListBox* list = List(kKeyBrushList);
            // The first value is tried as the row's key; when no row has it, the row the list last
            // notified about is used instead.
            MWinListItem* item = list ? list->FindItemByKey(static_cast<uint32_t>(p1)) : nullptr;
            if (!item && list)
                item = list->QueryNotifiedItem();
            if (!item)
                return 0;
            // Clearing the whole array also resets its last byte, which the strncpy below never
            // writes, so a name of any length ends inside it.
            std::memset(record_->brushName, 0, sizeof record_->brushName);
            std::strncpy(record_->brushName, item->FirstText(), sizeof record_->brushName - 1);
        } else if (key == kKeyMapList) {
            MapSelected();
            FillGroupList();
            FillBrushList();
        } else {
            return 0;
        }
        return 1;
    case kEventFieldRefill:
        // The list's key comes as the first value.
        if (p1 == kKeyGroupList) {
            FillGroupList();
        } else if (p1 == kKeyBrushList) {
            FillBrushList();
        } else if (p1 == kKeyMapList) {
            FillMapList();
            FillBrushList();
        } else {
            return 0;
        }
        return 1;
    case kEventFieldChanged:
        if (!map)
            return 0;
        // Scale, visibility and name take effect at each change, without waiting for Enter as the
        // sizes do.
        if (key == kKeyScale) {
            map->SetZoom(static_cast<int32_t>(record_->scale));
        } else if (key == kKeyVisible) {
            map->SetTileLayerOn((record_->options & TMapEditorRecord::kVisible) ? 1 : 0);
        } else if (key == kKeyName) {
            Terminate(record_);
            map->SetName(record_->name);
            FillMapList();
        } else {
            return 0;
        }
        return 1;
    default:
        return 0;
    }
}

uint32_t TMapEditor::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    // The fields see each message first and may rewrite it, as all three values are passed by
    // address. What is decoded below is therefore the message as they left it.
    if (routeThroughFields_ && fields_->ProcessMessage(&group_, &message, &p1, &p2))
        return 1;
    const uint16_t code = MessageCode(message);
    if (code == kEventMessageAccepted) {
        // The message box answers with the value it was shown with.
        if (p2 != kLoadButton && p2 != kSaveButton)
            return 0;
        // Cleared before the work starts, because loading and saving can show messages of their
        // own, and ShowMessage sets pending_ again.
        pending_ = 0;
        if (p2 == kLoadButton)
            LoadMaps();
        else
            SaveMaps();
        return 1;
    }
    // Closing the box drops the question: nothing is loaded or saved.
    if (code == kEventMessageClosed) {
        pending_ = 0;
        return 1;
    }
    // The low 16 bits of a message carry the control's key: 0x00058003 gives 0x8003.
    return HandleFieldMessage(code, static_cast<uint16_t>(message & 0xFFFF), p1);
}

void TMapEditorPaintCallback(MWin* window) {
    DefaultPaint(window);
    // Invalidating right after the paint asks for the next one at once, so the panel is redrawn
    // continually and not just when a field changes.
    window->InvalidateAll(1);
}

uint32_t TMapEditorCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    // The pointer is taken back to MWin before the downcast. A direct cast from void to TMapEditor
    // would be right only while the MWin part sits at the very start of the object.
    return window ? static_cast<TMapEditor*>(static_cast<MWin*>(window))->HandleMessage(message, p1, p2) : 0;
}

void TMapEditorStartup(MWin* parent, SpriteManager* sprites, Canvas* canvas, FTDataManager* fonts) {
    (void)canvas; // the box draws on its parent's canvas
    // A second start thus replaces the earlier box instead of leaking it.
    TMapEditorShutdown();
    SetPopupStyle(kPopupColour, MWin::kRgbColours);
    _FontDef title, text;
    const bool haveFonts = fonts && fonts->FindFont("Arial10", &title) == ERRORSTATUS_OK &&
                           fonts->FindFont("Arial10", &text) == ERRORSTATUS_OK;
    // A missing font does not stop the start: the box is still made, with null for both fonts.
    if (!haveFonts)
        DebugMessage("TMapEditorStartup - the font Arial10 is missing");
    gMessageBox = new classMessageBox(parent, sprites, kMessageBoxId, haveFonts ? &title : nullptr,
                                      haveFonts ? &text : nullptr, fonts);
    Bevel(gMessageBox->QueryButton(0));
    Bevel(gMessageBox->QueryButton(1));
}

// Does nothing without a box, so TMapEditorStartup can call it unconditionally. An open box gives
// up its focus lock before it is deleted, and the pointer is cleared because the editor's
// destructor and ShowMessage test it.
void TMapEditorShutdown() {
    if (!gMessageBox)
        return;
    if (!gMessageBox->QueryHidden())
        gMessageBox->UnlockFocus();
    delete gMessageBox;
    gMessageBox = nullptr;
}

// Null before TMapEditorStartup and after TMapEditorShutdown; the box stays the property of this
// pair, so callers must not delete it.
classMessageBox* TMapEditorQueryMessageBox() {
    return gMessageBox;
}
