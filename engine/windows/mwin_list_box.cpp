/*
 * Keeps a doubly linked list of rows in pool memory and shows a stretch of them starting at
 * topRow_, with marks, keyboard movement and an optional scroll bar. Input enters through
 * HandleMessage, which turns a position or key into an item for Select; Select updates the marks
 * and current_ and tells the owner the item's key. Adding, unlinking and resizing call
 * UpdateScrollBar, which keeps topRow_ in range for Paint. Column types have to be set before
 * items are added, since they decide how an item's bytes are measured and later read back.
 */
#include "engine/windows/mwin_list_box.h"

#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_scroll_bar.h"

namespace {

constexpr uint32_t kAtHotSpot = 1;

// The void* is taken to hold an MWin*, as in the other window callbacks, so it goes back through
// MWin* before the step down to the list.
MWinListBox* AsList(void* window) {
    return static_cast<MWinListBox*>(static_cast<MWin*>(window));
}

} // namespace

uint32_t MWinListBoxCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    return window ? AsList(window)->HandleMessage(message, p1, p2) : 0;
}

void MWinListBoxPaint(MWin* window) {
    static_cast<MWinListBox*>(window)->Paint();
}

MWinListBox::MWinListBox(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id)
    : MWin(parent), pool_(pool), listSprites_(sprites), font_(sprites) {
    if (!pool || !sprites)
        ENGINE_ASSERT();
    SetSpriteManager(sprites);
    SetID(id);
    SetPaintCallback(MWinListBoxPaint);
    SetMessageCallback(MWinListBoxCallback);
    SetDrawStyle(kStyleFill);
    SetForeColour(15);
    // 0xFFFF is wider than a row, so a column with no width set takes whatever is left in DrawRow.
    for (uint16_t& width : widths_)
        width = 0xFFFF;
    const MWinControlColours defaults = MWinQueryControlDefaults();
    SetColours(defaults.face, defaults.text, defaults.light, defaults.shadow);
    SetTextColours(defaults.text, defaults.text);
}

MWinListBox::~MWinListBox() {
    Clear();
}

// Needs both a font and a line height, so SetFont and SetSize each call it and it takes effect
// once both are there. A line height of 20 gives a baseline offset of 5.
void MWinListBox::ApplyFontMetrics() {
    if (hasNormal_ && lineHeight_ > 0) {
        margin_ = static_cast<uint16_t>(font_.QueryCharWidth(Font::kMetricsGlyph));
        baselineOffset_ = lineHeight_ / 4;
    }
}

void MWinListBox::SetLineHeight(int16_t height) {
    lineHeight_ = height;
    visibleRows_ = height > 0 ? static_cast<int16_t>(QueryHeight() / height) : 0;
    UpdateScrollBar();
}

void MWinListBox::SetSize(int16_t width, int16_t height) {
    // Whole rows only; without a line height there are no rows to cut to.
    const int16_t cut = lineHeight_ > 0 ? static_cast<int16_t>(height - height % lineHeight_) : height;
    // A height of 105 with 20-pixel lines is cut to 100 and gives 5 rows. The row count has to be
    // current before UpdateScrollBar compares it with the shown items.
    visibleRows_ = lineHeight_ > 0 ? static_cast<int16_t>(cut / lineHeight_) : 0;
    UpdateScrollBar();
    MWin::SetSize(width, cut);
    ApplyFontMetrics();
    if (columns_ == 1)
        widths_[0] = static_cast<uint16_t>(width);
}

void MWinListBox::SetBackgroundSprite(uint16_t book, uint16_t sprite) {
    MWin::SetBackgroundSprite(book, sprite);
    // The row fill is switched off because Paint would otherwise cover the sprite with the
    // rectangle of each row.
    SetDrawStyle(QueryDrawStyle() & ~kStyleFill);
}

// Marked rows get the same font until SetHLFont names another, so SetHLFont has to follow SetFont
// or its choice is overwritten. Null drops both fonts.
void MWinListBox::SetFont(const _FontDef* font) {
    hasNormal_ = hasSelected_ = font != nullptr;
    if (!font)
        return;
    normal_ = *font;
    selected_ = *font;
    font_.ActivateFont(&normal_, 1);
    ApplyFontMetrics();
}

void MWinListBox::SetHLFont(const char* name) {
    FTDataManager* fonts = MWinQueryDataManager();
    if (!fonts)
        return;
    // A null or unknown name clears hasSelected_; DrawRow then activates no font for marked rows
    // and uses the one already active.
    hasSelected_ = name && fonts->FindFont(name, &selected_, FTFont::kNameSize) == ERRORSTATUS_OK;
}

void MWinListBox::SetColours(uint32_t back, uint32_t frame, uint32_t selectedBack, uint32_t selectedFrame) {
    SetBackColour(back);
    frame_ = frame;
    selectedBack_ = selectedBack;
    selectedFrame_ = selectedFrame;
}

void MWinListBox::SetTextColours(uint32_t text, uint32_t selectedText) {
    text_ = text;
    selectedText_ = selectedText;
}

// Returns 0 when the key exists and 1 when it does not. Passing kListColour makes the row follow
// the list's colours again.
int MWinListBox::SetItemColours(uint32_t key, uint32_t text, uint32_t selectedText) {
    MWinListItem* item = FindItemByKey(key);
    if (!item)
        return 1;
    item->textColour = text;
    item->selectedColour = selectedText;
    Invalidate();
    return 0;
}

void MWinListBox::SetColumnCount(uint16_t count) {
    columns_ = count > kMaxColumns ? kMaxColumns : count == 0 ? 1 : count;
}

void* MWinListBox::SetColumnWidth(uint16_t index, uint16_t width) {
    if (index > columns_) {
        ENGINE_ASSERT();
        return nullptr;
    }
    widths_[index] = width;
    return &widths_[index];
}

void* MWinListBox::SetColumnType(uint16_t index, uint32_t type) {
    if (index > columns_) {
        ENGINE_ASSERT();
        return nullptr;
    }
    types_[index] = type;
    return &types_[index];
}

// Walks the bytes by column type: a sprite column takes 6, a text column its characters and the
// terminator. The text "Ab" followed by a sprite gives 3 + 6 = 9. The caller's data has to match
// the types, as nothing here knows where it ends.
uint32_t MWinListBox::DataSize(const void* data) const {
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t size = 0;
    for (uint16_t c = 0; c < columns_; ++c) {
        if (types_[c] == kSpriteColumn) {
            size += 6;
        } else {
            const size_t length = std::strlen(reinterpret_cast<const char*>(p + size));
            size += static_cast<uint32_t>(length + 1);
        }
    }
    return size;
}

// With a model the new item copies its links, flags, key and colours, while the neighbours still
// point to the model; the caller rewires them. An item already in *out is freed, so *out must
// start as null or as a block from the pool.
int MWinListBox::MakeItem(MWinListItem** out, const MWinListItem* model, const void* data) {
    if (!pool_ || !out || !data) {
        ENGINE_ASSERT();
        return 1;
    }
    const uint32_t size = DataSize(data);
    // One byte more than the data: a first column of sprite words still reads as a bounded text.
    void* block = nullptr;
    if (pool_->Allocate(&block, static_cast<uint32_t>(sizeof(MWinListItem) + size + 1), __FILE__, __LINE__) !=
            ERRORSTATUS_OK ||
        !block) {
        ENGINE_ASSERT();
        return 1;
    }
    auto* item = new (block) MWinListItem;
    if (model) {
        item->next = model->next;
        item->previous = model->previous;
        item->flags = model->flags;
        item->key = model->key;
        item->textColour = model->textColour;
        item->selectedColour = model->selectedColour;
    } else {
        item->textColour = item->selectedColour = 0;
    }
    item->size = size;
    std::memcpy(item->Data(), data, size);
    item->Data()[size] = 0;
    // Hashed from the stored copy, so that FindItemByText can pass over items with another hash
    // without comparing strings.
    item->hash = NameHash(item->FirstText());
    if (*out)
        Free(*out);
    *out = item;
    return 0;
}

void MWinListBox::Free(MWinListItem* item) {
    void* block = item;
    pool_->Free(&block);
}

// On success returns the item's position in the whole list, hidden items counted. An empty list
// takes the last branch whatever the value of where.
uint32_t MWinListBox::AddItem(const void* data, uint32_t key, uint32_t where, uint32_t flags) {
    if (!pool_)
        ENGINE_ASSERT();
    MWinListItem* item = nullptr;
    if (MakeItem(&item, nullptr, data) != 0)
        return 1;
    item->flags = flags;
    item->key = key;
    item->textColour = item->selectedColour = MWinListItem::kListColour;
    uint32_t index = 0;
    if (where == kAtTail && head_) {
        MWinListItem* last = head_;
        // Counting starts at 1 for the head, so appending to three items gives index 3.
        for (index = 1; last->next; ++index)
            last = last->next;
        last->next = item;
        item->previous = last;
    } else if (where == kSorted && head_) {
        MWinListItem* before = head_;
        MWinListItem* previous = nullptr;
        // Stops at the first item that does not compare lower, so a text goes in front of its
        // equals: "b" into a, b, c lands at index 1. The list has to be in order already.
        while (before && StrICmp(before->FirstText(), item->FirstText()) < 0) {
            previous = before;
            before = before->next;
            ++index;
        }
        item->previous = previous;
        item->next = before;
        if (previous)
            previous->next = item;
        else
            head_ = item;
        if (before)
            before->previous = item;
    } else {
        item->next = head_;
        if (head_)
            head_->previous = item;
        head_ = item;
    }
    ++count_;
    UpdateScrollBar();
    Invalidate();
    return index;
}

int MWinListBox::ReplaceItem(const void* data, uint32_t key) {
    MWinListItem* old = FindItemByKey(key);
    if (!old)
        return 1;
    MWinListItem* item = nullptr;
    // Built before the old item is touched, so a failed allocation leaves the list as it was. The
    // number of rows does not change, so the scroll bar needs no update.
    if (MakeItem(&item, old, data) != 0) {
        ENGINE_ASSERT();
        return 1;
    }
    if (item->previous)
        item->previous->next = item;
    else
        head_ = item;
    if (item->next)
        item->next->previous = item;
    // The list keeps no pointer to the freed block.
    if (current_ == old)
        current_ = item;
    if (notified_ == old)
        notified_ = item;
    Free(old);
    Invalidate();
    return 0;
}

// Takes the item out and frees it, so a caller walking the list has to stop or fetch the next item
// beforehand.
void MWinListBox::Unlink(MWinListItem* item) {
    --count_;
    if (current_ == item)
        current_ = nullptr;
    if (notified_ == item)
        notified_ = nullptr;
    if (item->previous)
        item->previous->next = item->next;
    else
        head_ = item->next;
    if (item->next)
        item->next->previous = item->previous;
    // Runs after the relinking because the shown rows are counted by walking the list.
    UpdateScrollBar();
    Free(item);
    Invalidate();
}

int MWinListBox::RemoveItemByText(const char* text) {
    for (MWinListItem* item = head_; item && text; item = item->next) {
        if (std::strcmp(item->FirstText(), text) == 0) {
            Unlink(item);
            return 0;
        }
    }
    return 1;
}

int MWinListBox::RemoveItemByKey(uint32_t key) {
    if (MWinListItem* item = FindItemByKey(key)) {
        Unlink(item);
        return 0;
    }
    return 1;
}

// The index counts shown items from the start of the list, not from topRow_.
int MWinListBox::RemoveItemByIndex(uint32_t index) {
    uint32_t i = 0;
    for (MWinListItem* item = FirstShown(head_); item; item = NextShown(item), ++i) {
        if (i == index) {
            Unlink(item);
            return 0;
        }
    }
    return 1;
}

void MWinListBox::Clear() {
    while (MWinListItem* item = head_) {
        head_ = item->next;
        Free(item);
    }
    count_ = 0;
    current_ = nullptr;
    notified_ = nullptr;
    topRow_ = 0;
}

// Finds hidden items too, and with duplicate keys the first in list order.
MWinListItem* MWinListBox::FindItemByKey(uint32_t key) const {
    for (MWinListItem* item = head_; item; item = item->next)
        if (item->key == key)
            return item;
    return nullptr;
}

MWinListItem* MWinListBox::FindItemByText(const char* text) const {
    if (!text)
        return nullptr;
    const uint32_t hash = NameHash(text);
    // Different texts can share a hash, so the string comparison still decides.
    for (MWinListItem* item = head_; item; item = item->next)
        if (item->hash == hash && std::strcmp(item->FirstText(), text) == 0)
            return item;
    return nullptr;
}

// Null in gives null out, which lets Paint step on past the last item.
MWinListItem* MWinListBox::NextShown(MWinListItem* item) const {
    for (item = item ? item->next : nullptr; item && (item->flags & MWinListItem::kHidden); item = item->next) {
    }
    return item;
}

MWinListItem* MWinListBox::FirstShown(MWinListItem* item) const {
    return (item && (item->flags & MWinListItem::kHidden)) ? NextShown(item) : item;
}

uint32_t MWinListBox::ShownCount() const {
    uint32_t shown = 0;
    for (MWinListItem* item = FirstShown(head_); item; item = NextShown(item))
        ++shown;
    return shown;
}

MWinListItem* MWinListBox::QueryItem(uint32_t index) const {
    MWinListItem* item = head_;
    for (uint32_t i = 0; i < index && item; ++i)
        item = NextShown(item);
    return item;
}

// Hidden items take no row: rows count the items that are shown.
MWinListItem* MWinListBox::QueryItemAtRow(int32_t row) const {
    if (row < 0)
        return nullptr;
    // With topRow_ at 3, row 2 is five steps on, the sixth shown item.
    MWinListItem* item = FirstShown(head_);
    for (int32_t i = 0; i < topRow_ + row && item; ++i)
        item = NextShown(item);
    return item;
}

// Gives -1 for an item that is null, hidden or scrolled out of view; DrawCursor then draws
// nothing.
int32_t MWinListBox::QueryRowOfItem(const MWinListItem* item) const {
    if (!item)
        return -1;
    MWinListItem* at = QueryItemAtRow(0);
    for (int32_t row = 0; row < visibleRows_ && at; ++row, at = NextShown(at))
        if (at == item)
            return row;
    return -1;
}

MWinListItem* MWinListBox::FindSelectedItem() const {
    for (MWinListItem* item = head_; item; item = item->next)
        if ((item->flags & MWinListItem::kSelected) && !(item->flags & MWinListItem::kHidden))
            return item;
    return nullptr;
}

const char* MWinListBox::QuerySelectedText() const {
    MWinListItem* item = FindSelectedItem();
    return item ? item->FirstText() : nullptr;
}

int32_t MWinListBox::QuerySelectedKey() const {
    MWinListItem* item = FindSelectedItem();
    return item ? static_cast<int32_t>(item->key) : -1;
}

uint32_t MWinListBox::CountSelected() const {
    uint32_t selected = 0;
    for (MWinListItem* item = head_; item; item = item->next)
        if (item->flags & MWinListItem::kSelected)
            ++selected;
    return selected;
}

void MWinListBox::ClearSelection() {
    for (MWinListItem* item = head_; item; item = item->next)
        item->flags &= ~MWinListItem::kSelected;
}

// Toggling a mark off returns early and leaves current_ alone. When called from Select, the toggle
// has an effect with kMultiSelect, since ClearSelection has otherwise removed the mark already.
// With kNoSelectMark the item becomes current without a mark.
void MWinListBox::SelectItem(MWinListItem* item) {
    if (!item)
        return;
    if ((QueryFlags() & kToggle) && (item->flags & MWinListItem::kSelected)) {
        item->flags &= ~MWinListItem::kSelected;
        return;
    }
    if (!(QueryFlags() & kNoSelectMark))
        item->flags |= MWinListItem::kSelected;
    current_ = item;
}

// Row actions from the pointer, the keys and direct calls meet here. kEventRowChosen changes the
// marks, kEventRowCurrent moves current_, and another kind such as kEventRowRightClick changes
// neither and is just reported.
void MWinListBox::Select(MWinListItem* item, uint16_t id, uint16_t kind, int notify) {
    if (kind == kEventRowChosen) {
        // A position past the last item brings a null item. With kKeepSelection and fewer than two
        // marks the selection stays; otherwise it is cleared unless kMultiSelect is set.
        if (!item && (QueryFlags() & kKeepSelection) && CountSelected() < 2)
            return;
        if (!(QueryFlags() & kMultiSelect))
            ClearSelection();
        SelectItem(item);
    } else if (kind == kEventRowCurrent) {
        current_ = item;
    }
    // Sent after the marks and current_ are updated, so an owner that queries the list from its
    // handler sees the new state.
    if (item && notify == 1) {
        notified_ = item;
        SendToOwner(MakeMessage(kind, id), item->key, 0);
    }
}

// The row counts from topRow_, not from the start of the list.
void MWinListBox::SelectRow(int32_t row, int notify) {
    if (!(QueryFlags() & kMultiSelect))
        ClearSelection();
    Select(QueryItemAtRow(row), QueryID(), kEventRowChosen, notify);
    Invalidate();
}

void MWinListBox::HighlightRow(int32_t row, int notify) {
    Select(QueryItemAtRow(row), QueryID(), kEventRowCurrent, notify);
    Invalidate();
}

// Returns 1 when the key is found, the reverse of RemoveItemByKey, which returns 0 then.
int MWinListBox::SelectByKey(uint32_t key, int notify) {
    MWinListItem* item = FindItemByKey(key);
    if (!item)
        return 0;
    if (!(QueryFlags() & kMultiSelect))
        ClearSelection();
    Select(item, QueryID(), kEventRowChosen, notify);
    Invalidate();
    return 1;
}

int MWinListBox::HighlightByKey(uint32_t key, int notify) {
    MWinListItem* item = FindItemByKey(key);
    if (!item)
        return 0;
    Select(item, QueryID(), kEventRowCurrent, notify);
    Invalidate();
    return 1;
}

int MWinListBox::SelectByText(const char* text, int notify) {
    for (MWinListItem* item = head_; item && text; item = item->next) {
        if (std::strcmp(item->FirstText(), text) == 0) {
            Select(item, QueryID(), kEventRowChosen, notify);
            Invalidate();
            return 1;
        }
    }
    return 0;
}

int MWinListBox::SelectFirst() {
    MWinListItem* item = FirstShown(head_);
    return item ? SelectByKey(item->key, 1) : 0;
}

MWinListItem* MWinListBox::SetItemHidden(uint32_t key, int hidden) {
    MWinListItem* item = FindItemByKey(key);
    if (item)
        item->flags = hidden ? (item->flags | MWinListItem::kHidden) : (item->flags & ~MWinListItem::kHidden);
    return item;
}

void MWinListBox::AttachScrollBar(MWinScrollBar* bar) {
    scrollBar_ = bar;
    if (!bar)
        return;
    UpdateScrollBar();
    bar->SetMovesItself(1);
    bar->AddLinkedWindow(this);
}

// The range counts the rows that are shown, so a list with hidden items never scrolls past its
// last visible item.
void MWinListBox::UpdateScrollBar() {
    const uint32_t shown = ShownCount();
    if (visibleRows_ >= 0 && static_cast<uint32_t>(visibleRows_) < shown) {
        // Twelve shown items in 5 visible rows give a range of 7, the highest topRow_ that still
        // fills the view.
        scrollRange_ = static_cast<uint16_t>(shown - visibleRows_);
        if (scrollBar_)
            scrollBar_->Show();
    } else {
        scrollRange_ = 0;
        if (scrollBar_)
            scrollBar_->Hide(1);
    }
    // Removing items can leave the list scrolled too far: topRow_ 9 with a range of 7 drops to 7.
    if (topRow_ > scrollRange_)
        topRow_ = scrollRange_;
    if (scrollBar_) {
        scrollBar_->SetRange(scrollRange_);
        scrollBar_->SetPosition(static_cast<int32_t>(topRow_));
        scrollBar_->SetSteps(visibleRows_, 1);
        UpdateArrows();
    }
}

void MWinListBox::UpdateArrows() {
    if (!autoArrows_ || !scrollBar_ || scrollBar_->QueryHidden())
        return;
    MWinButton* first = scrollBar_->QueryFirstArrow();
    MWinButton* second = scrollBar_->QuerySecondArrow();
    if (topRow_ > 0)
        first->Show();
    else
        first->Hide(1);
    // With topRow_ 7, 5 visible rows and 12 shown items the sum is 12, so the last item is in view
    // and the second arrow is hidden.
    if (topRow_ + visibleRows_ < static_cast<int32_t>(ShownCount()))
        second->Show();
    else
        second->Hide(1);
}

// Callers check that lineHeight_ is not zero, as it is the divisor here.
void MWinListBox::RowEvent(uint32_t p2, uint16_t id, uint16_t kind) {
    const int32_t y = PositionY(p2);
    // A negative y is caught first because division truncates toward zero: -5 / 20 is 0 and would
    // pick the top row. With y 45 the row is 2.
    Select(y < 0 ? nullptr : QueryItemAtRow(y / lineHeight_), id, kind, 1);
    Invalidate();
}

uint32_t MWinListBox::HandleMessage(uint32_t message, MWinValue p1, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    const uint16_t id = static_cast<uint16_t>(message & 0xFFFF);
    if (code < kEventEnter || code > kEventFocusLost)
        return 0;
    const uint32_t flags = QueryFlags();
    switch (code) {
    case kEventEnter:
        return 1;
    case kEventLeave:
        if (!(flags & kKeepSelection))
            ClearSelection();
        return 1;
    case kEventMouseMove:
        if (!(flags & kHoverTracking))
            return 0;
        if (lineHeight_ != 0)
            RowEvent(p2, id, kEventRowCurrent);
        return 1;
    case kEventLeftClick:
        // Where hovering already makes a row current, a click chooses it. Without kHoverTracking
        // it takes kClickChooses to do so; otherwise the click makes the row current and a double
        // click chooses.
        if (lineHeight_ != 0)
            RowEvent(p2, id, (flags & (kHoverTracking | kClickChooses)) ? kEventRowChosen : kEventRowCurrent);
        return 1;
    case kEventLeftDoubleClick:
        SetFocus();
        if (lineHeight_ != 0) {
            RowEvent(p2, id, kEventRowChosen);
            const int32_t y = PositionY(p2);
            // Looked up afresh because RowEvent has already told the owner, whose handler may have
            // changed the list. The owner gets kEventRowChosen first, then this message.
            if (MWinListItem* item = y < 0 ? nullptr : QueryItemAtRow(y / lineHeight_))
                SendToOwner(MakeMessage(kEventRowDoubleClicked, id), item->key, 0);
        }
        return 1;
    case kEventRightClick:
        if (lineHeight_ != 0)
            RowEvent(p2, id, kEventRowRightClick);
        return 1;
    case kEventLeftDown:
        SetFocus();
        return 1;
    case kEventKeyPress: {
        const uint16_t key = static_cast<uint16_t>(p1 & 0xFFFF);
        if ((key >= kKeyLeft && key <= kKeyDown) || key == kKeyEnter) {
            HandleKey(key);
            return 1;
        }
        return 0;
    }
    case kEventPositionChanged:
        if (scrollBar_) {
            // The bar holds the position and topRow_ follows it, with a negative value taken as 0.
            const int32_t position = scrollBar_->QueryPosition();
            topRow_ = static_cast<uint16_t>(position < 0 ? 0 : position);
        }
        UpdateArrows();
        Invalidate();
        return 1;
    case kEventFocusGained:
        // Gives the arrow keys a starting point: the top visible row, unless an item is current
        // already.
        if (!current_)
            HighlightRow(0, 1);
        SendToParent(kEventChildFocusGained, 0, 0);
        return 0;
    case kEventFocusLost:
        SendToParent(kEventChildFocusLost, 0, 0);
        return 0;
    default:
        return 0;
    }
}

void MWinListBox::HandleKey(uint16_t key) {
    switch (key & ~kKeyCtrlOffset) {
    case kKeyLeft:
        MoveFocus(0);
        break;
    case kKeyRight:
        MoveFocus(1);
        break;
    case kKeyUp:
    case kKeyDown: {
        const bool up = (key & ~kKeyCtrlOffset) == kKeyUp;
        if (!current_) {
            HighlightRow(0, 1);
            break;
        }
        // Moves by the list links and steps over hidden items. Past either end the focus leaves
        // for the neighbour set for that direction, 2 for up and 3 for down.
        MWinListItem* item = up ? current_->previous : current_->next;
        while (item && (item->flags & MWinListItem::kHidden))
            item = up ? item->previous : item->next;
        if (item)
            Select(item, QueryID(), kEventRowCurrent, 1);
        else
            MoveFocus(up ? 2 : 3);
        break;
    }
    case kKeyEnter:
        // The choice is reported before the focus moves on to neighbour 4.
        Select(current_, QueryID(), kEventRowChosen, 1);
        MoveFocus(4);
        break;
    default:
        break;
    }
}

void MWinListBox::DrawRow(MWinListItem* item, int32_t sx, int32_t y, bool marked, bool* fontSet) {
    uint32_t colour = MWinListItem::kListColour;
    if (marked)
        colour = item->selectedColour != MWinListItem::kListColour ? item->selectedColour : selectedText_;
    // Item colours win over list colours. A marked row whose item and list both give kListColour
    // falls through to the unmarked text colour.
    if (colour == MWinListItem::kListColour || !marked)
        colour = item->textColour != MWinListItem::kListColour ? item->textColour : text_;
    if (marked && hasSelected_) {
        font_.ActivateFont(&selected_, 1);
        *fontSet = true;
    } else if (!marked && hasNormal_) {
        font_.ActivateFont(&normal_, 1);
        *fontSet = true;
    }
    const int32_t w = QueryWidth();
    int32_t x = sx;
    // A margin of 5 in a width of 200 leaves 190; a first column of 60 and a second with no width
    // set then get 60 and 130.
    int32_t remaining = w - 2 * margin_;
    const uint8_t* data = item->Data();
    const uint8_t* end = data + item->size;
    // The end test stops at items stored with fewer columns than columns_ now asks for.
    for (uint16_t c = 0; c < columns_ && data < end; ++c) {
        const int32_t cw = widths_[c] >= remaining ? remaining : widths_[c];
        if (types_[c] == kSpriteColumn) {
            if (end - data < 6)
                break;
            uint16_t words[3];
            // Copied out because the words may follow a text of any length and be unaligned. They
            // are the book, the sprite and the sprite for a chosen row.
            std::memcpy(words, data, sizeof words);
            uint16_t sprite = words[1];
            // The current row counts as chosen when there is no cursor sprite to show it.
            const bool chosen =
                (item->flags & MWinListItem::kSelected) || (item == current_ && QueryCursorBook() == kNoSprite);
            if (chosen && words[2] != kNoSprite)
                sprite = words[2];
            if (listSprites_) {
                int32_t px = x + (cw - 1) / 2, py = y + (lineHeight_ - 1) / 2;
                if ((QueryFlags() & kSpritesOnParent) && QueryParent()) {
                    MWin* parent = QueryParent();
                    int16_t ox = 0, oy = 0;
                    parent->QueryScreenPosition(parent->QueryX(), parent->QueryY(), &ox, &oy);
                    px = ox + (parent->QueryWidth() - 1) / 2;
                    py = oy + (parent->QueryHeight() - 1) / 2;
                }
                listSprites_->DrawSprite(px, py, words[0], sprite, kAtHotSpot);
            }
            data += 6;
        } else {
            const char* text = reinterpret_cast<const char*>(data);
            if (*fontSet && font_.IsActive()) {
                // With y 100, line height 20, offset 5 and a font baseline of 12 the text is
                // placed at 103.
                const int32_t yText = y + lineHeight_ - baselineOffset_ - font_.QueryBaseline();
                SetDrawColour(colour);
                font_.PutClippedString(x + margin_, yText, cw, text);
            }
            data += std::strlen(text) + 1;
        }
        remaining -= cw;
        x += cw;
    }
}

void MWinListBox::Paint() {
    if (QueryDrawStyle() > kStyleFill)
        DefaultPaint(this);
    Canvas* canvas = QueryCanvas();
    if (!canvas)
        return;
    int16_t sx = 0, sy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    const int32_t w = QueryWidth(), lh = lineHeight_;
    auto isMarked = [this](MWinListItem* item) {
        return item && ((item->flags & MWinListItem::kSelected) || item == current_);
    };
    MWinListItem* first = QueryItemAtRow(0);
    // Backgrounds for the whole view come first, so a glyph or sprite reaching below its row is
    // not covered by the next row's fill. Rows below the last item are filled too, as isMarked and
    // NextShown accept null.
    if (QueryDrawStyle() & kStyleFill) {
        MWinListItem* item = first;
        for (int32_t r = 0; r < visibleRows_; ++r) {
            const int32_t y = sy + r * lh;
            const bool marked = isMarked(item);
            SetDrawColour(marked ? selectedBack_ : QueryBackColour());
            canvas->FillRect(sx, y, sx + w - 1, y + lh - 1);
            SetDrawColour(marked ? selectedFrame_ : frame_);
            canvas->DrawRect(sx, y, sx + w - 1, y + lh);
            item = NextShown(item);
        }
    }
    font_.AssociateCanvas(canvas);
    bool fontSet = font_.IsActive() != 0;
    MWinListItem* item = first;
    for (int32_t r = 0; r < visibleRows_ && item; ++r, item = NextShown(item))
        DrawRow(item, sx, sy + r * lh, isMarked(item), &fontSet);
}

void MWinListBox::DrawCursor() {
    if (!(QueryFlags() & kHasFocus) || !current_ || QueryCursorBook() == kNoSprite || !listSprites_)
        return;
    // The row is relative to topRow_, so row 2 with 20-pixel lines puts the sprite 40 below the
    // aligned position.
    const int32_t row = QueryRowOfItem(current_);
    if (row < 0)
        return;
    int16_t sx = 0, sy = 0, dx = 0, dy = 0;
    QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
    CalcCursorAlignment(&dx, &dy, QueryWidth(), lineHeight_);
    listSprites_->DrawSprite(sx + dx, sy + dy + row * lineHeight_, QueryCursorBook(), QueryCursorSprite(), kAtHotSpot);
}
