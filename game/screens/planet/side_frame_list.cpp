/*
 * Runs what the side frame's lists have in common: it creates the controls from a layout, routes
 * input and keeps the rows sorted, while the derived list supplies the rows and decides what a
 * chosen row does. Input to the frame arrives in Callback and input to a row in RowCallback, and
 * both hold the galaxy's lock, if there is a galaxy, while they work. HandleMessage offers a
 * message to the field set first and then turns what is left into a row choice, a sort step, a
 * change of direction or a call to ControlActivated. Sorting passes through a file-wide pointer to
 * the list at work.
 */
#include "game/screens/planet/side_frame_list.h"

#include <optional>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/library_format.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/galaxy.h"
#include "game/screens/events/event_window_links.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

// The list being sorted (the list box's sort takes a plain function).
const SideFrameList* g_sorting = nullptr;

// An entry that is not a SideFrameRow is cast to null, which Compare treats as a row without a
// subject. With no list set all entries count as equal.
int CompareForSort(classListBoxEntry* a, classListBoxEntry* b) {
    return g_sorting ? g_sorting->Compare(dynamic_cast<SideFrameRow*>(a), dynamic_cast<SideFrameRow*>(b)) : 0;
}

// Handed to the row's base constructor, so that a row's layout may contain model windows.
void PrepareRow(MWinEditFields* fields) {
    RegisterModelMWinType(fields);
}

// Returns a static array, so the pointer stays valid after the call but its contents change with
// the next one. The second slot is 0xFFFF when there is no sprite manager or the book lacks the
// tag; the first is 0xFFFF throughout.
const uint16_t* RowSizing(uint16_t book) {
    static uint16_t sizing[2] = {0xFFFF, 0xFFFF};
    uint16_t entry = 0;
    SpriteManager* sprites = QueryUISpriteManager();
    sizing[1] = sprites && sprites->FindTag(book, "Entry_BG", &entry, 0) == ERRORSTATUS_OK ? entry : 0xFFFF;
    return sizing;
}

// The list row's own handling, which the rows keep behind their own controls.
MWinMessageCallback g_rowBase = nullptr;

uint32_t RowCallback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is taken back as MWin first and then cast down, since a direct cast from void*
    // would be wrong if MWin does not lie at the start of the row.
    auto* row = static_cast<SideFrameRow*>(static_cast<MWin*>(window));
    // A click on a row comes straight from the mouse; the row reads its colony or ship.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // A nonzero answer means the row used the message. Zero lets it go on to the list row's own
    // handling, which reports the choice of a row.
    if (uint32_t used = row->HandleRowMessage(message, value, value2))
        return used;
    return g_rowBase ? g_rowBase(window, message, value, value2) : 0;
}

} // namespace

// ---- a row ---------------------------------------------------------------------------------

SideFrameRow::SideFrameRow(EFListBox* list, uint16_t book, uint16_t id, const char* layout, const MWinFieldDef* table,
                           uint32_t key, const char* name)
    : classListBoxEntry(list ? list->QueryEntryArea() : nullptr, list ? list->QueryCanvas() : nullptr, nullptr,
                        QueryUISpriteManager(), &QueryFontManager(), book, RowSizing(book), id, layout, PrepareRow,
                        table) {
    SetKey(key);
    SetOwnerList(list);
    SetName(name);
    // Saving RowCallback as its own base would make it call itself without end, so the callback is
    // replaced only when another one is set.
    if (QueryMessageCallback() != RowCallback) {
        g_rowBase = QueryMessageCallback();
        SetMessageCallback(RowCallback);
    }
}

uint32_t SideFrameRow::HandleRowMessage(uint32_t, MWinValue, uint32_t) {
    return 0;
}

// Turns a control's window id back into its layout key by trying the given keys. 0 means that none
// matched, so 0 cannot serve as a key here.
uint16_t SideFrameRow::QueryControlKey(uint16_t id, std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys)
        if (MWin* control = QueryControl(key); control && control->QueryID() == id)
            return key;
    return 0;
}

// ---- the list ------------------------------------------------------------------------------

SideFrameList::SideFrameList(MWin* parent, Canvas* canvas, FTDataManager* fonts, const Setup& setup)
    : MWin(parent), fields_(QueryUISpriteManager()), setup_(setup) {
    SetPosition(0, 0);
    SetCanvas(canvas);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetName(setup.name);
    SpriteManager* sprites = QueryUISpriteManager();
    if (sprites) {
        uint16_t book = 0xFFFF;
        const std::string sizing = std::string(setup.name) + "_BG";
        // A missing background is only logged; the window then keeps its size and the construction
        // goes on.
        if (const uint16_t sprite = FindLayoutSprite(sprites, setup.layout, sizing.c_str(), &book); sprite != 0xFFFF)
            SizeToSprite(book, sprite, sprites, 1);
        else
            DebugMessage((std::string(setup.name) + " - Unable to find sprite sizing graphic").c_str());
        FindLayoutSprite(sprites, setup.rowLayout, "Entry_BG", &rowBook_);
    }
    _FontDef font;
    if (fonts && fonts->FindFont("VerdanaOrange12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // Both types have to be known before Create below, which makes the layout's windows by type.
    RegisterModelMWinType(&fields_);
    RegisterEFListBoxType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = setup.table;
    int16_t y = 0, next = kFirstControlId;
    // Create answers 0 for success. If it fails or there are no sprites, QueryControl returns null
    // for every key, so the casts below give null and list_ stays null; later code has to allow
    // for that.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, setup.layout, 0) == 0;
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeySortTitle)))
        button->SetText(Text("SortBy"));
    list_ = dynamic_cast<EFListBox*>(QueryControl(kKeyList));
    if (auto* logo = dynamic_cast<ModelMWin*>(QueryControl(kKeyLogo)))
        if (logo->SetModel("Logo00") == 0)
            logo->PlayAnimation("Default", 2);
}

SideFrameList::~SideFrameList() {
    // Keeps the sort function from reaching a list that no longer exists.
    if (g_sorting == this)
        g_sorting = nullptr;
    // Done in the destructor's body, while fields_ and group_ still exist; members are destroyed
    // only after it.
    DeleteAllChildren();
}

uint32_t SideFrameList::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<SideFrameList*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void SideFrameList::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

const char* SideFrameList::Text(const char* key) const {
    return QueryUIString(setup_.book, key);
}

MWin* SideFrameList::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void SideFrameList::BindTotal(uint16_t valueKey, char* value, uint16_t captionKey, char* caption) {
    fields_.BindField(valueKey, value, &group_);
    fields_.BindField(captionKey, caption, &group_);
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(valueKey)))
        label->SetFontByName("ArialYellowB12");
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(captionKey)))
        label->SetFontByName("VerdanaLtBlue11");
}

// The counter only rises here, so a removed row's id is not handed to the next row: with a list id
// of 20 the rows get 30, 31, 32 and so on, until 16 bits wrap round.
uint16_t SideFrameList::NextRowId() {
    return static_cast<uint16_t>((list_ ? list_->QueryID() : 0) + 10 + nextRowId_++);
}

int SideFrameList::Compare(const SideFrameRow* a, const SideFrameRow* b) const {
    const bool aHas = a && a->HasSubject(), bHas = b && b->HasSubject();
    if (!aHas || !bHas) {
        // Without its thing a row comes first whatever the direction (the sort negates descending).
        const int r = aHas == bHas ? 0 : (!aHas ? -1 : 1);
        // Descending, with a lacking its subject: r is -1, this returns 1, and the sort's negation
        // makes it -1 again, so a still comes first.
        return ascending_ ? r : -r;
    }
    // The first row decides the kind of key: a text means comparing by bytes, null means comparing
    // by number. A missing text on the other side counts as empty.
    if (const char* at = a->SortText(sortKey_)) {
        const char* bt = b->SortText(sortKey_);
        const int r = std::strcmp(at, bt ? bt : "");
        return r < 0 ? -1 : r > 0 ? 1 : 0;
    }
    // Compared and not subtracted, because a 64-bit difference might not fit the int result.
    const int64_t av = a->SortValue(sortKey_), bv = b->SortValue(sortKey_);
    return av < bv ? -1 : av > bv ? 1 : 0;
}

void SideFrameList::Sort() {
    if (!list_)
        return;
    // The former value is put back afterwards, so a sort started within another list's sort does
    // not leave that one without its list.
    const SideFrameList* previous = g_sorting;
    g_sorting = this;
    list_->Sort(CompareForSort, ascending_);
    g_sorting = previous;
}

std::vector<int32_t> SideFrameList::QueryOrder() const {
    std::vector<int32_t> order;
    for (uint16_t i = 0; list_ && i < list_->QueryEntryCount(); ++i)
        if (const classListBoxEntry* row = list_->QueryEntry(i))
            order.push_back(static_cast<int32_t>(row->QueryKey()));
    return order;
}

void SideFrameList::UpdateSortTitle() {
    sortTitle_ = Text(setup_.sortTitles[sortKey_]);
    // The button gets at most 30 characters; sortTitle_ keeps the whole text.
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(kKeySortTitle)))
        button->SetText(sortTitle_.substr(0, 30).c_str());
}

void SideFrameList::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
}

void SideFrameList::StepSortKey(int step) {
    // Going back adds sortKeys - 1 because % keeps the sign in C++: with 20 keys, (0 - 1) % 20
    // would be -1, an invalid index, while (0 + 19) % 20 is 19. Only the sign of step counts, so
    // -3 also moves one key.
    sortKey_ = (sortKey_ + (step < 0 ? setup_.sortKeys - 1 : 1)) % setup_.sortKeys;
    Refresh();
}

// Only the order changes, so the rows are sorted again without being rebuilt from the game.
void SideFrameList::ToggleDirection() {
    ascending_ = ascending_ ? 0 : 1;
    Sort();
    UpdateFields();
}

uint32_t SideFrameList::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // Its input reads and changes the game, which the workers' steps change too.
    std::optional<GalaxyLock> hold;
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    if (haveControls_) {
        // The field set gets the message and its values by address and may change them, so the key
        // and code have to be read after this call.
        if (uint32_t used = fields_.ProcessMessage(&group_, &message, &value, &value2))
            return used;
    }
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventLeftClick:
        return 1;
    case kEventListRowChosen:
    case kEventListRowDoubleClicked:
        // The list tells the row's id and key.
        if (list_) {
            // The value finds the row by key and the id must match as well. A late click for a
            // removed row is thus dropped even if its subject has since been given a new row under
            // the same key.
            auto* row = dynamic_cast<SideFrameRow*>(list_->FindEntry(static_cast<uint32_t>(value)));
            if (row && row->QueryID() == key) {
                RowChosen(row, MessageCode(message) == kEventListRowDoubleClicked);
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
        else
            ControlActivated(key);
        return 1;
    default:
        return 0;
    }
}

MWin* PlaceSideFrameList(MWin* list, SpriteManager* sprites, uint16_t book, uint16_t id, const int16_t* states) {
    // The field set's row places the list in the game screen's side frame.
    int16_t sizing = -1;
    // The size state is preferred and the background is the fallback; a negative entry means there
    // is none. With neither, or without states, the list keeps the size it has.
    if (states)
        sizing = states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG];
    if (sizing >= 0 && sprites)
        list->SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1);
    list->SetID(id);
    return list;
}
