#pragma once
// The common ground of the game screen's side-frame lists (the planets, the ships): a header of
// totals over a game list box of rows, ordered by one of a list's sort keys, descending at first.
// The arrows step the key and the title button turns the direction. Each row keeps the key of the
// thing it shows (a planet slot, a ship's serial), never a pointer, and looks it up again; a row
// whose thing is gone sorts first whichever the direction. Row ids are never given twice, so a
// message for a removed row finds nothing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "game/screens/widgets/list_box_entry.h"

class EFListBox;
class FTDataManager;
class MemManager;

class SideFrameRow : public classListBoxEntry {
public:
    // A row of the list's row layout (its "Entry_BG" gives the size) built from `table`, keyed.
    SideFrameRow(EFListBox* list, uint16_t book, uint16_t id, const char* layout, const MWinFieldDef* table,
                 uint32_t key, const char* name);

    // 1 while the thing the row shows still exists.
    virtual bool HasSubject() const = 0;
    // The value compared under a sort key; a text (compared byte by byte) for the text keys, else null.
    virtual int64_t SortValue(int32_t key) const = 0;
    virtual const char* SortText(int32_t key) const = 0;
    // The row's own controls' messages, before the list row's handling; 0 to pass them on.
    virtual uint32_t HandleRowMessage(uint32_t message, MWinValue value, uint32_t value2);
    // The key of the row's control with that id among `keys`, else 0.
    uint16_t QueryControlKey(uint16_t id, std::initializer_list<uint16_t> keys);
};

class SideFrameList : public MWin {
public:
    static constexpr uint16_t kKeyList = 3, kKeyLogo = 4, kKeyPrevious = 13, kKeyNext = 14, kKeySortTitle = 15;
    static constexpr uint16_t kFirstControlId = 500;

    struct Setup {
        const char* name;       // window name and the sizing sprite "<name>_BG"
        const char* layout;     // the window's layout
        const char* rowLayout;  // the list box's row layout
        const char* book;       // the string book of the titles
        const char* const* sortTitles;
        int32_t sortKeys;
        const MWinFieldDef* table;
    };

    SideFrameList(MWin* parent, Canvas* canvas, FTDataManager* fonts, const Setup& setup);
    ~SideFrameList() override;

    virtual void Refresh() = 0;
    void StepSortKey(int step);
    void ToggleDirection();
    int32_t QuerySortKey() const { return sortKey_; }
    int QueryAscending() const { return ascending_; }
    const char* QuerySortTitle() const { return sortTitle_.c_str(); }
    EFListBox* QueryList() const { return list_; }
    // The rows' keys in their order.
    std::vector<int32_t> QueryOrder() const;
    // The two rows under the sort key, ascending (a row without its thing first, whatever the
    // direction: the sort turns the answer round when descending).
    int Compare(const SideFrameRow* a, const SideFrameRow* b) const;
    virtual uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);

protected:
    // A row clicked (or double-clicked) in the list; the other buttons of the window.
    virtual void RowChosen(SideFrameRow* row, int doubleClick) = 0;
    virtual void ControlActivated(uint16_t key) { (void)key; }
    const char* Text(const char* key) const;
    MWin* QueryControl(uint16_t key);
    void Sort();
    // The sort title of the key, on the title button too.
    void UpdateSortTitle();
    void UpdateFields();
    uint16_t NextRowId();
    // Binds a header value and its caption, each in its font.
    void BindTotal(uint16_t valueKey, char* value, uint16_t captionKey, char* caption);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    EFListBox* list_ = nullptr;
    uint16_t rowBook_ = 0xFFFF;
    int32_t sortKey_ = 0;
    int ascending_ = 0;
    std::string sortTitle_;

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    static void Paint(MWin* window);

    Setup setup_;
    // Row ids follow the list box's own and count on.
    uint16_t nextRowId_ = 0;
};

// The create callback of a side-frame list's window type: the list on the game's canvas, placed in
// the game screen's side frame by its field row's sprite.
MWin* PlaceSideFrameList(MWin* list, SpriteManager* sprites, uint16_t book, uint16_t id, const int16_t* states);
