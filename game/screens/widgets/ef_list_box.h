#pragma once
// The game's list control: a vertical, scrolling column of row windows (classListBoxEntry or a
// screen's subclass), laid out from the list's own layout book. The parent hears about clicks on
// rows through the four codes below; in a multi-select list Shift extends the selection.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/screens/widgets/list_box_entry.h"

class FTDataManager;
class MemManager;
class MWinScrollBar;

// Sent to the list's parent: (code << 16 | row id, row key, 0), the last with the list's id and 0;
// the row itself is QueryNotifiedEntry (a pointer does not fit the 32-bit second value).
inline constexpr uint16_t kEventListRowChosen = 0x8400, kEventListRowDoubleClicked = 0x8401,
                          kEventListRowRightClicked = 0x8402, kEventListRangeSelected = 0x8403;
// Sent to the list's parent when its scroll bar moved the rows: (code << 16 | list id, first row
// shown, 0), so a screen can keep what stands beside the rows in step.
inline constexpr uint16_t kEventListScrolled = 0x8404;

class EFListBox : public MWin {
public:
    static constexpr uint16_t kMaxEntries = 4999;
    static constexpr uint32_t kMultiSelect = 0x4;
    static constexpr uint16_t kFirstRowId = 10;
    enum Key : uint16_t { kScrollBarKey = 7, kEntryAreaKey = 8, kEntrySizeKey = 9 };
    using Compare = int (*)(classListBoxEntry* a, classListBoxEntry* b);

    EFListBox(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
              uint16_t book, const uint16_t* sizing, uint16_t id, const char* layout);
    ~EFListBox() override;

    uint16_t AddEntry(const char* text, uint32_t key, uint32_t flags);
    uint16_t AddEntryAtTop(const char* text, uint32_t key, uint32_t flags);
    uint16_t AddEntryObject(classListBoxEntry* entry);
    uint16_t AddEntryObjectAtTop(classListBoxEntry* entry);
    void InsertEntryObject(classListBoxEntry* entry, uint16_t index);
    void RemoveEntry(classListBoxEntry* entry);
    void RemoveEntryAt(uint16_t index);
    void RemoveEntryByKey(uint32_t key);
    void RemoveEntryByText(const char* text);
    void RemoveSelectedEntries();
    void Clear();

    void SelectEntry(classListBoxEntry* entry);
    int SelectFirst();
    int SelectEntryByKey(uint32_t key);
    void SelectEntriesByText(const char* text);
    void SetFocusEntry(classListBoxEntry* entry);
    int SetFocusEntryByKey(uint32_t key);
    classListBoxEntry* QueryFocusEntry() const { return focus_; }
    // Shift and a click in a multi-select list: every row between the clicked one and the first
    // other selected row is selected too, and the parent hears kEventListRangeSelected.
    void SelectRange(uint16_t clickedId);

    classListBoxEntry* FindEntry(uint32_t key) const;
    classListBoxEntry* FindEntryFrom(uint32_t key, uint16_t start, uint16_t* position) const;
    classListBoxEntry* FindNextEntry(uint32_t key, uint16_t* position) const;
    // Mode 1: equal ignoring case; any other: contains, case-sensitive.
    classListBoxEntry* FindEntryByText(const char* text, uint16_t* position, int mode) const;
    classListBoxEntry* QueryEntry(uint16_t index) const;
    uint16_t QueryEntryCount() const { return static_cast<uint16_t>(entries_.size()); }
    classListBoxEntry* QuerySelectedEntry() const { return current_; }
    classListBoxEntry* QueryFirstSelected() const;
    int IndexOfEntry(const classListBoxEntry* entry) const;
    void ScrollToEntry(classListBoxEntry* entry);
    // The first row shown moves by `rows`, within the scroll range; the bar follows.
    void ScrollBy(int32_t rows);
    // Bubble sort: equal rows keep their order.
    void Sort(Compare compare, int ascending);

    void SetEntryFonts(const char* normalFont, const char* selectedFont, const char* normalColour,
                       const char* selectedColour);
    void SetEntryFont(const char* font, const char* normalColour, const char* selectedColour);
    MWin* QueryEntryArea();
    MWinScrollBar* QueryScrollBar() const { return scrollBar_; }
    void UpdateScrollBar();
    void UpdateScrollRange();
    void LayOutEntries();
    void HideScrollSlider(int hide);
    void SetTransparent();
    void ScrollByKey(uint16_t key);
    void HideEntryByKey(uint32_t key);
    void HideEntryAt(uint16_t index);
    void ResetEntryArea();

    void SetMultiSelect(int on) { bound_.flags = on ? (bound_.flags | kMultiSelect) : (bound_.flags & ~kMultiSelect); }
    int QueryMultiSelect() const { return (bound_.flags & kMultiSelect) ? 1 : 0; }
    uint16_t QueryFirstVisible() const { return firstVisible_; }
    uint16_t QueryVisibleRows() const { return visibleRows_; }
    uint16_t QueryScrollRange() const { return scrollRange_; }
    uint16_t QueryRowHeight() const { return rowHeight_; }

    // The row of the last message to the parent (null once that row is removed).
    classListBoxEntry* QueryNotifiedEntry() const { return notified_; }
    // What a row reports; passed on to the parent.
    uint32_t Handle(uint32_t message, MWinValue p1, classListBoxEntry* row);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
    static void Paint(MWin* window);
    uint16_t Adopt(classListBoxEntry* entry, bool atTop, bool fonts);
    // True when the part lies inside the list (or there is none).
    bool Contains(const MWin* part) const;
    void FitToList();
    classListBoxEntry* MakeRow();
    // A new row with its text, key and flags, at the top or the end; the list's limit holds.
    uint16_t AddRow(const char* text, uint32_t key, uint32_t flags, bool atTop);
    void Forget(classListBoxEntry* entry);
    void Delete(size_t index);
    void GiveFonts(classListBoxEntry* entry);

    struct Bound {
        uint32_t flags;
        int32_t scroll;
        char normalFont[50], selectedFont[50], normalColour[50], selectedColour[50];
    };
    MWinEditFields* fields_ = nullptr;
    MWinFieldGroup group_;
    MemManager* pool_ = nullptr;
    SpriteManager* sprites_ = nullptr;
    FTDataManager* fonts_ = nullptr;
    uint16_t book_ = 0xFFFF;
    uint16_t sizing_[2] = {0xFFFF, 0xFFFF};
    bool hasSizing_ = false;
    char layout_[58] = {};
    std::vector<MWinFieldDef> table_;
    classListBoxEntry* focus_ = nullptr;
    classListBoxEntry* current_ = nullptr;
    classListBoxEntry* notified_ = nullptr;
    std::vector<classListBoxEntry*> entries_;
    uint16_t rowHeight_ = 0, visibleRows_ = 0, firstVisible_ = 0, scrollRange_ = 0;
    // Row ids only grow, so a row made after removals never repeats a living row's id.
    uint16_t nextRowId_ = kFirstRowId;
    MWinScrollBar* scrollBar_ = nullptr;
    Bound bound_{};
};
