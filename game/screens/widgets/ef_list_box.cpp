/*
 * Keeps a scrolling list of row windows and shows the page of them that begins at firstVisible_.
 * Added rows go through Adopt into entries_, and UpdateScrollRange then works out how far the list
 * can scroll, tells the scroll bar and calls LayOutEntries to show, hide and stack the rows.
 * Scroll bar movements come back through Callback, while clicks on rows reach Handle, which
 * extends a selection or passes the event to the parent window. current_, focus_ and notified_
 * point into the same set of rows, so a row must be forgotten before it is deleted.
 */
#include "game/screens/widgets/ef_list_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_slider.h"
#include "game/screens/widgets/fitted_layout.h"
#include "game/shell/field_row.h"

namespace {

// The constructor copies this table and patches row 1, the background, by its index, so that row
// must keep its place. Each group needs its own end row, and the final end row has to stay last
// because the table is handed over as a bare pointer without a length.
const MWinFieldDef kListTable[] = {
    FieldRow(kFieldScrollBar, "ScrollBar", EFListBox::kScrollBarKey, "", kFieldAddress, 0, 0, 100),
    FieldRow(kFieldGroup, "LBBackground", EFListBox::kEntryAreaKey, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Entry", EFListBox::kEntrySizeKey, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

} // namespace

// The order of the steps matters: the list takes its size first, then the fields are created from
// the table, then the row height is measured from one of them, and only then can the visible rows
// and the scroll range be worked out. A missing sprite or book is logged and construction goes on.
EFListBox::EFListBox(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                     uint16_t book, const uint16_t* sizing, uint16_t id, const char* layout)
    : MWin(parent), fields_(new MWinEditFields(sprites)), pool_(pool), sprites_(sprites), fonts_(fonts), book_(book) {
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(id);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetDrawStyle(kStyleFill);
    SetBackColour(0x2020FF);
    SetSpriteManager(sprites);
    _FontDef font;
    if (fonts && fonts->FindFont("ArialLtBlueB12", &font) == ERRORSTATUS_OK)
        fields_->SetFonts(&font, &font);
    fields_->SetHighlightColour(0);
    fields_->SetDataManager(fonts);
    // The two numbers are copied because MakeRow passes them to each row it makes, long after the
    // caller's array may have gone.
    if (sizing) {
        sizing_[0] = sizing[0];
        sizing_[1] = sizing[1];
        hasSizing_ = true;
    }
    // The first sizing sprite wins unless it is 0xFFFF, which means none: {4, 7} gives 4, {0xFFFF,
    // 7} gives 7. Without a sizing array the result is 0xFFFF and only the message below follows.
    const uint16_t sprite = sizing && sizing[0] != 0xFFFF ? sizing[0] : sizing ? sizing[1] : 0xFFFF;
    if (sprite == 0xFFFF || SizeToSprite(book, sprite, sprites, 1) != 0)
        DebugMessage("EFListBox - Unable to find sprite sizing graphic");
    // Each list needs its own writable copy, since the background's graphic name depends on the
    // layout. group_ keeps a pointer into table_, so the vector must not grow or be reassigned
    // afterwards.
    table_.assign(std::begin(kListTable), std::end(kListTable));
    std::snprintf(layout_, sizeof layout_, "%s", layout ? layout : "");
    // The layout name is cut to 47 characters to leave room for the suffix: "GameList" becomes
    // "GameListBG".
    std::snprintf(table_[1].graphic, sizeof table_[1].graphic, "%.47sBG", layout_);
    SetName("EFListBox");
    group_.block = &bound_;
    group_.parent = this;
    group_.table = table_.data();
    // Field windows are numbered from the one after the list's own id.
    int16_t y = 0, next = static_cast<int16_t>(id + 1);
    fields_->Create(&group_, 0, &y, 0, 0, &next, layout_, 0);
    fields_->BindField(kScrollBarKey, &bound_.scroll, &group_);
    if (!sprites || sprites->RequestBook(layout_, &book_, 0) != ERRORSTATUS_OK)
        DebugMessage("Error finding sprite book for EFListBox");
    // The entry field serves only as a ruler: its height becomes the row height, at least 1 so
    // that the division below is valid, and then it is hidden.
    if (MWin* entry = fields_->QueryFieldWindow(kEntrySizeKey, &group_)) {
        rowHeight_ = static_cast<uint16_t>(std::max<int16_t>(entry->QueryHeight(), 1));
        entry->Hide(0);
    }
    // Only whole rows count: a list 210 high with rows of 20 has 10 visible rows, and the last 10
    // pixels stay empty.
    visibleRows_ = rowHeight_ ? static_cast<uint16_t>(QueryHeight() / rowHeight_) : 0;
    scrollBar_ = static_cast<MWinScrollBar*>(fields_->QueryFieldWindow(kScrollBarKey, &group_));
    FitToList();
    UpdateScrollRange();
    UpdateScrollBar();
    SetAlwaysRedraw(0);
}

// entries_ holds plain pointers, so clearing it deletes no row. The rows are child windows and go
// with the window tree, which is why they are not deleted one by one here.
EFListBox::~EFListBox() {
    entries_.clear();
    DeleteAllChildren();
    delete fields_;
}

// A part that does not exist counts as contained, so its absence alone never forces a new layout.
// Touching the edge is allowed: a part ending at 300 fits a list 300 wide.
bool EFListBox::Contains(const MWin* part) const {
    return !part || (part->QueryX() >= 0 && part->QueryY() >= 0 && part->QueryX() + part->QueryWidth() <= QueryWidth() &&
                     part->QueryY() + part->QueryHeight() <= QueryHeight());
}

// One layout book serves lists of several sizes ("GameList" is drawn for 300 x 210) and centres
// its parts on the list: in a list of another size they would lie outside it. Such a list lays
// them out by its own rectangle instead, the scroll bar along its right edge and the entry area
// beside it, and its rows are made as wide as the area (MakeRow).
void EFListBox::FitToList() {
    MWin* area = fields_->QueryFieldWindow(kEntryAreaKey, &group_);
    if (Contains(area) && Contains(scrollBar_))
        return;
    // A list 200 wide with a bar of 16 gets an area of 184 and the bar at x 184. A bar wider than
    // the list is cut to the list's width, and the area keeps at least 1 pixel.
    const int16_t barWidth = scrollBar_ ? std::min(scrollBar_->QueryWidth(), QueryWidth()) : 0;
    const int16_t areaWidth = static_cast<int16_t>(std::max(1, QueryWidth() - barWidth));
    if (scrollBar_) {
        // The cast picks the window's own SetPosition(x, y). The scroll bar's class has a
        // SetPosition of its own that takes a scroll position, as UpdateScrollRange uses it.
        static_cast<MWin*>(scrollBar_)->SetPosition(static_cast<int16_t>(QueryWidth() - barWidth), 0);
        scrollBar_->SetSize(barWidth, QueryHeight());
    }
    if (area) {
        area->SetPosition(0, 0);
        FitLayout(area, areaWidth, QueryHeight());
    }
}

// Falls back to the list itself, so rows have a parent window even when the layout has no entry
// area.
MWin* EFListBox::QueryEntryArea() {
    MWin* area = fields_->QueryFieldWindow(kEntryAreaKey, &group_);
    return area ? area : this;
}

void EFListBox::GiveFonts(classListBoxEntry* entry) {
    entry->SetFonts(bound_.normalFont, bound_.selectedFont, bound_.normalColour, bound_.selectedColour);
}

// The row is not in entries_ yet; Adopt puts it there. Its id is what SelectRange later uses to
// find the clicked row.
classListBoxEntry* EFListBox::MakeRow() {
    const uint16_t id = nextRowId_++;
    auto* row = new classListBoxEntry(QueryEntryArea(), QueryCanvas(), pool_, sprites_, fonts_, book_,
                                      hasSizing_ ? sizing_ : nullptr, id, layout_, nullptr, nullptr);
    // SetName cuts the name to the window's field.
    row->SetName((std::string(QueryName()) + " entry " + std::to_string(entries_.size())).c_str());
    // Rows are only ever narrowed: one of 300 in an area of 184 is cut to 184, while a narrower
    // one keeps its width.
    if (MWin* area = QueryEntryArea(); row->QueryWidth() > area->QueryWidth())
        row->FitWidth(area->QueryWidth());
    return row;
}

// A null entry or a full list changes nothing except to refresh the scroll range, so the caller
// can tell a refusal only by a count that did not rise. The first row to enter an empty list also
// sets the row height.
uint16_t EFListBox::Adopt(classListBoxEntry* entry, bool atTop, bool fonts) {
    if (entry && entries_.size() < kMaxEntries) {
        entries_.insert(atTop ? entries_.begin() : entries_.end(), entry);
        if (entries_.size() == 1)
            rowHeight_ = static_cast<uint16_t>(std::max<int16_t>(entry->QueryHeight(), 1));
        entry->SetOwnerList(this);
        if (fonts)
            GiveFonts(entry);
    }
    UpdateScrollRange();
    return QueryEntryCount();
}

uint16_t EFListBox::AddEntry(const char* text, uint32_t key, uint32_t flags) {
    return AddRow(text, key, flags, false);
}

uint16_t EFListBox::AddEntryAtTop(const char* text, uint32_t key, uint32_t flags) {
    return AddRow(text, key, flags, true);
}

uint16_t EFListBox::AddRow(const char* text, uint32_t key, uint32_t flags, bool atTop) {
    // The limit is tested before MakeRow, because a row refused by Adopt would already be a child
    // window without being listed in entries_.
    if (entries_.size() >= kMaxEntries) {
        UpdateScrollRange();
        return QueryEntryCount();
    }
    classListBoxEntry* row = MakeRow();
    row->SetKey(key);
    row->SetEntryFlags(flags);
    row->SetText(text);
    Adopt(row, atTop, true);
    row->Redraw();
    return QueryEntryCount();
}

uint16_t EFListBox::AddEntryObject(classListBoxEntry* entry) {
    return Adopt(entry, false, true);
}

// Unlike AddEntryObject, this leaves the entry with the fonts it already has.
uint16_t EFListBox::AddEntryObjectAtTop(classListBoxEntry* entry) {
    return Adopt(entry, true, false);
}

void EFListBox::InsertEntryObject(classListBoxEntry* entry, uint16_t index) {
    if (!entry || entries_.size() >= kMaxEntries)
        return;
    // An index past the end appends: 9 in a list of three rows puts the entry fourth.
    entries_.insert(entries_.begin() + std::min<size_t>(index, entries_.size()), entry);
}

// Clears whichever of the three remembered pointers name this row, so that none is left pointing
// at freed memory.
void EFListBox::Forget(classListBoxEntry* entry) {
    if (notified_ == entry)
        notified_ = nullptr;
    if (current_ == entry)
        current_ = nullptr;
    if (focus_ == entry)
        focus_ = nullptr;
}

// The index must be below the row count; callers check it and lay the list out afterwards.
void EFListBox::Delete(size_t index) {
    classListBoxEntry* entry = entries_[index];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Forget(entry);
    delete entry;
    // Deleting the last row can leave the first visible row past the end: with five rows and the
    // view starting at 4, removing row 4 moves the start to 3.
    if (firstVisible_ > 0 && firstVisible_ >= entries_.size())
        firstVisible_ = static_cast<uint16_t>(entries_.empty() ? 0 : entries_.size() - 1);
}

void EFListBox::RemoveEntry(classListBoxEntry* entry) {
    const int index = IndexOfEntry(entry);
    if (index >= 0)
        Delete(static_cast<size_t>(index));
    LayOutEntries();
    UpdateScrollBar();
}

void EFListBox::RemoveEntryAt(uint16_t index) {
    if (index < entries_.size())
        Delete(index);
    LayOutEntries();
    UpdateScrollBar();
}

void EFListBox::RemoveEntryByKey(uint32_t key) {
    // An unknown key yields null, which RemoveEntry accepts: nothing is removed, but the list is
    // still laid out.
    RemoveEntry(FindEntry(key));
}

// Removes only the first row whose text matches exactly, including case. Null text removes
// nothing.
void EFListBox::RemoveEntryByText(const char* text) {
    for (size_t i = 0; text && i < entries_.size(); ++i)
        if (std::strcmp(entries_[i]->QueryText(), text) == 0) {
            Delete(i);
            break;
        }
    LayOutEntries();
    UpdateScrollBar();
}

void EFListBox::RemoveSelectedEntries() {
    // Runs from the end, because erasing row i shifts only the rows after it, which have already
    // been looked at.
    for (size_t i = entries_.size(); i-- > 0;)
        if (entries_[i]->QueryStyle() == classListBoxEntry::kStyleSelected)
            Delete(i);
    UpdateScrollRange();
    Invalidate();
}

void EFListBox::Clear() {
    for (classListBoxEntry* entry : entries_)
        delete entry;
    entries_.clear();
    firstVisible_ = 0;
    bound_.scroll = 0;
    current_ = focus_ = nullptr;
    UpdateScrollBar();
}

// In a single-choice list the previous row goes back to the normal style first. Only a row in the
// normal style becomes selected; one in another style keeps it but still becomes current. In a
// multiple-choice list, null makes the first selected row current.
void EFListBox::SelectEntry(classListBoxEntry* entry) {
    if (current_ && current_ != entry && !QueryMultiSelect())
        current_->SetStyle(classListBoxEntry::kStyleNormal);
    if (entry && entry != current_) {
        current_ = entry;
        entry->SetEntryFlags(entry->QueryEntryFlags() | classListBoxEntry::kFlagChosen);
        if (entry->QueryStyle() == classListBoxEntry::kStyleNormal)
            entry->SetStyle(classListBoxEntry::kStyleSelected);
    } else if (!entry && QueryMultiSelect()) {
        current_ = QueryFirstSelected();
    }
}

int EFListBox::SelectFirst() {
    SelectEntry(QueryEntry(0));
    return current_ ? 1 : 0;
}

int EFListBox::SelectEntryByKey(uint32_t key) {
    classListBoxEntry* entry = FindEntry(key);
    if (!entry)
        return 0;
    SelectEntry(entry);
    return 1;
}

// In a single-choice list each match replaces the one before, so the last matching row ends up
// current.
void EFListBox::SelectEntriesByText(const char* text) {
    for (classListBoxEntry* entry : entries_)
        if (text && std::strcmp(entry->QueryText(), text) == 0)
            SelectEntry(entry);
}

void EFListBox::SetFocusEntry(classListBoxEntry* entry) {
    if (focus_) {
        focus_->SetEntryFlags(focus_->QueryEntryFlags() & ~classListBoxEntry::kFlagFocusMark);
        focus_->SetStyle(classListBoxEntry::kStyleNormal);
    }
    focus_ = entry;
    if (entry) {
        entry->SetEntryFlags(entry->QueryEntryFlags() | classListBoxEntry::kFlagFocusMark);
        if (entry->QueryStyle() == classListBoxEntry::kStyleNormal)
            entry->SetStyle(classListBoxEntry::kStyleSelected);
    }
}

int EFListBox::SetFocusEntryByKey(uint32_t key) {
    classListBoxEntry* entry = FindEntry(key);
    if (!entry)
        return 0;
    focus_ = entry;
    return 1;
}

classListBoxEntry* EFListBox::FindEntry(uint32_t key) const {
    for (classListBoxEntry* entry : entries_)
        if (entry->QueryKey() == key)
            return entry;
    return nullptr;
}

classListBoxEntry* EFListBox::FindEntryFrom(uint32_t key, uint16_t start, uint16_t* position) const {
    if (!position || *position >= entries_.size())
        return nullptr;
    for (size_t i = start; i < entries_.size(); ++i)
        if (entries_[i]->QueryKey() == key) {
            *position = static_cast<uint16_t>(i + 1);
            return entries_[i];
        }
    return nullptr;
}

// *position is a cursor: start it at 0, and a hit on row 2 leaves 3 there, so the next call
// continues behind it. When nothing is found it stays unchanged.
classListBoxEntry* EFListBox::FindNextEntry(uint32_t key, uint16_t* position) const {
    if (!position)
        return nullptr;
    for (size_t i = *position; i < entries_.size(); ++i)
        if (entries_[i]->QueryKey() == key) {
            *position = static_cast<uint16_t>(i + 1);
            return entries_[i];
        }
    return nullptr;
}

classListBoxEntry* EFListBox::FindEntryByText(const char* text, uint16_t* position, int mode) const {
    if (!text || !position)
        return nullptr;
    for (size_t i = *position; i < entries_.size(); ++i) {
        const char* row = entries_[i]->QueryText();
        // Mode 1 compares the whole text and ignores case; other modes look for the text anywhere
        // in the row and respect case. "ready" finds "Ready" in mode 1 only.
        if (mode == 1 ? strcasecmp(row, text) == 0 : std::strstr(row, text) != nullptr) {
            *position = static_cast<uint16_t>(i + 1);
            return entries_[i];
        }
    }
    return nullptr;
}

classListBoxEntry* EFListBox::QueryEntry(uint16_t index) const {
    return index < entries_.size() ? entries_[index] : nullptr;
}

classListBoxEntry* EFListBox::QueryFirstSelected() const {
    for (classListBoxEntry* entry : entries_)
        if (entry->QueryStyle() == classListBoxEntry::kStyleSelected)
            return entry;
    return nullptr;
}

int EFListBox::IndexOfEntry(const classListBoxEntry* entry) const {
    if (!entry)
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == entry)
            return static_cast<int>(i);
    return -1;
}

void EFListBox::ScrollToEntry(classListBoxEntry* entry) {
    const int i = IndexOfEntry(entry);
    if (i < 0)
        return;
    // A row above the view becomes the first one shown. A row below it is moved up to the top as
    // far as the last full page allows: with 30 rows, 10 visible and the view at 0, row 12 gives a
    // start of 12, but row 25 gives 20.
    if (i < firstVisible_)
        firstVisible_ = static_cast<uint16_t>(i);
    else if (i >= firstVisible_ + visibleRows_)
        while (firstVisible_ < i && firstVisible_ + visibleRows_ < static_cast<int>(entries_.size()))
            ++firstVisible_;
    UpdateScrollRange();
}

void EFListBox::Sort(Compare compare, int ascending) {
    if (!compare || entries_.empty())
        return;
    const size_t n = entries_.size();
    // Each pass carries the lowest remaining row up to place i: 3, 1, 2 becomes 1, 3, 2 and then
    // 1, 2, 3. Only a strictly negative result swaps, so equal rows keep their order in both
    // directions.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = n - 1; j > i; --j) {
            int r = compare(entries_[j], entries_[j - 1]);
            if (!ascending)
                r = -r;
            if (r < 0)
                std::swap(entries_[j], entries_[j - 1]);
        }
    LayOutEntries();
}

// The names are stored in bound_ as well as given to the present rows, so rows added later through
// GiveFonts get them too. Null is stored as an empty name, and long names are cut to the field.
void EFListBox::SetEntryFonts(const char* normalFont, const char* selectedFont, const char* normalColour,
                              const char* selectedColour) {
    std::snprintf(bound_.normalFont, sizeof bound_.normalFont, "%s", normalFont ? normalFont : "");
    std::snprintf(bound_.selectedFont, sizeof bound_.selectedFont, "%s", selectedFont ? selectedFont : "");
    std::snprintf(bound_.normalColour, sizeof bound_.normalColour, "%s", normalColour ? normalColour : "");
    std::snprintf(bound_.selectedColour, sizeof bound_.selectedColour, "%s", selectedColour ? selectedColour : "");
    for (classListBoxEntry* entry : entries_)
        GiveFonts(entry);
}

void EFListBox::SetEntryFont(const char* font, const char* normalColour, const char* selectedColour) {
    SetEntryFonts(font, font, normalColour, selectedColour);
}

void EFListBox::ScrollBy(int32_t rows) {
    firstVisible_ = static_cast<uint16_t>(std::clamp<int32_t>(firstVisible_ + rows, 0, scrollRange_));
    UpdateScrollRange();
}

// The range is the largest first row that still fills the page: 30 rows with 10 visible give 20,
// and a start of 25 is pulled back to 20. When all rows fit, both go to 0. Call this after
// changing the row count or firstVisible_.
void EFListBox::UpdateScrollRange() {
    const uint16_t count = QueryEntryCount();
    if (visibleRows_ < count) {
        scrollRange_ = static_cast<uint16_t>(count - visibleRows_);
    } else {
        scrollRange_ = 0;
        firstVisible_ = 0;
    }
    if (firstVisible_ > scrollRange_)
        firstVisible_ = scrollRange_;
    bound_.scroll = firstVisible_;
    if (scrollBar_) {
        scrollBar_->SetRange(scrollRange_);
        scrollBar_->SetPosition(firstVisible_);
        scrollBar_->SetSteps(visibleRows_, 1);
    }
    LayOutEntries();
}

void EFListBox::LayOutEntries() {
    int32_t y = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        classListBoxEntry* entry = entries_[i];
        // With the view starting at 5 and 10 visible rows, rows 5 to 14 are shown and the rest
        // hidden. Positions add up the real heights of the shown rows, so rows of different
        // heights do not overlap.
        if (i < firstVisible_ || i >= static_cast<size_t>(firstVisible_) + visibleRows_) {
            entry->Hide(1);
            continue;
        }
        entry->Show();
        entry->MoveTo(0, static_cast<int16_t>(y));
        y += entry->QueryHeight();
    }
}

void EFListBox::UpdateScrollBar() {
    if (scrollBar_) {
        if (QueryEntryCount() > visibleRows_)
            scrollBar_->Show();
        else
            scrollBar_->Hide(1);
    }
    UpdateScrollRange();
    // Comes after UpdateScrollRange, which has just stored the current position in bound_.scroll,
    // the value bound to the scroll bar field.
    fields_->Update(&group_);
}

void EFListBox::HideScrollSlider(int hide) {
    if (!scrollBar_ || !scrollBar_->QuerySlider())
        return;
    if (hide)
        scrollBar_->QuerySlider()->Hide(1);
    else
        scrollBar_->QuerySlider()->Show();
}

void EFListBox::SetTransparent() {
    QueryEntryArea()->SetDrawStyle(0);
    if (scrollBar_ && scrollBar_->QuerySlider())
        scrollBar_->QuerySlider()->SetDrawStyle(0);
}

void EFListBox::ScrollByKey(uint16_t key) {
    if (key == kKeyUp && firstVisible_ > 0)
        --firstVisible_;
    else if (key == kKeyDown && firstVisible_ + 1 < QueryEntryCount())
        ++firstVisible_;
    if (scrollBar_)
        scrollBar_->SetPosition(firstVisible_);
}

// The row stays hidden only until the next LayOutEntries, which shows every row within the visible
// range again.
void EFListBox::HideEntryByKey(uint32_t key) {
    if (classListBoxEntry* entry = FindEntry(key))
        entry->Hide(1);
}

void EFListBox::HideEntryAt(uint16_t index) {
    if (classListBoxEntry* entry = QueryEntry(index))
        entry->Hide(1);
}

void EFListBox::ResetEntryArea() {
    QueryEntryArea()->SetPosition(0, 0);
}

// Selects from the topmost other selected row to the clicked one, in either direction: with row 2
// selected and a click on 6, rows 3, 4 and 5 join them and the parent is told. If no other row is
// selected, only the clicked one is, and no range message is sent. An unknown id changes nothing.
void EFListBox::SelectRange(uint16_t clickedId) {
    int c = -1, s = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->QueryID() == clickedId)
            c = static_cast<int>(i);
    if (c < 0)
        return;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (static_cast<int>(i) != c && entries_[i]->QueryStyle() == classListBoxEntry::kStyleSelected) {
            s = static_cast<int>(i);
            break;
        }
    classListBoxEntry* clicked = entries_[static_cast<size_t>(c)];
    current_ = clicked;
    clicked->SetEntryFlags(clicked->QueryEntryFlags() | classListBoxEntry::kFlagChosen);
    clicked->SetStyle(classListBoxEntry::kStyleSelected);
    if (s < 0)
        return;
    for (int i = std::min(s, c) + 1; i < std::max(s, c); ++i) {
        classListBoxEntry* entry = entries_[static_cast<size_t>(i)];
        entry->SetEntryFlags(entry->QueryEntryFlags() | classListBoxEntry::kFlagChosen);
        if (entry->QueryStyle() == classListBoxEntry::kStyleNormal)
            entry->SetStyle(classListBoxEntry::kStyleSelected);
    }
    if (QueryParent())
        QueryParent()->SendMessage(MakeMessage(kEventListRangeSelected, QueryID()), 0, 0);
}

uint32_t EFListBox::Handle(uint32_t message, MWinValue p1, classListBoxEntry* row) {
    const uint16_t code = MessageCode(message);
    MWin* parent = QueryParent();
    // The low 16 bits of a message carry the sender's id. A shift-click on a row in a
    // multiple-choice list ends here, so the parent hears of the range instead of a single chosen
    // row.
    if (code == kEventListRowChosen && (message & 0xFFFF) != QueryID()) {
        if ((QueryMouseKeyFlags() & kModifierShift) && QueryMultiSelect()) {
            SelectRange(static_cast<uint16_t>(message & 0xFFFF));
            return 0;
        }
    }
    // The test relies on the row events having consecutive codes from chosen to right-clicked.
    // notified_ is set before sending, so it already names the row while the parent handles the
    // message.
    if (code >= kEventListRowChosen && code <= kEventListRowRightClicked && parent) {
        notified_ = row;
        return parent->SendMessage(message, p1, 0);
    }
    return 0;
}

uint32_t EFListBox::Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* list = static_cast<EFListBox*>(window);
    // The fields see each message first and get pointers to its parts, so they may alter it; a
    // non-zero answer ends the handling.
    if (list->fields_->ProcessMessage(&list->group_, &message, &p1, &p2))
        return 1;
    if (MessageCode(message) == kEventFieldChanged && p1 == kScrollBarKey && list->scrollBar_) {
        list->firstVisible_ =
            static_cast<uint16_t>(std::clamp<int32_t>(list->scrollBar_->QueryPosition(), 0, list->scrollRange_));
        // Lays the rows out directly, since UpdateScrollRange would set the position of the bar
        // that has just reported it.
        list->LayOutEntries();
        list->InvalidateAll(0);
        list->SendToParent(kEventListScrolled, list->firstVisible_, 0);
        return 1;
    }
    return 0;
}

// The rows are painted again over the list's face in the same pass; a list that did not change is
// not painted on the next frame.
void EFListBox::Paint(MWin* window) {
    DefaultPaint(window);
    // The flag is added to the present ones so that the window's other flags survive.
    window->SetFlags(window->QueryFlags() | MWin::kRepaintChildren);
}
