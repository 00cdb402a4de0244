#pragma once
// The list control: fixed-height rows, each one item of up to nine columns of text or sprites,
// with a current item (under the keyboard or hover cursor), any number of selected items,
// per-item colours, hidden items and an optional scroll bar that scrolls it by whole rows. The
// owner hears 0x802E when a row is made current, 0x802F when it is chosen and 0x8041 when it is
// right-clicked, each with the item's key.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class MemManager;
class MWinScrollBar;

// One row. The column data follows the header in the same block: a text column is a
// NUL-terminated string, a sprite column three 16-bit words (book, sprite, selected sprite).
struct MWinListItem {
    static constexpr uint32_t kHidden = 0x1, kSelected = 0x2;
    static constexpr uint32_t kListColour = 0xFFFF;

    MWinListItem* next = nullptr;
    MWinListItem* previous = nullptr;
    uint32_t flags = 0;
    uint32_t key = 0;
    uint32_t textColour = kListColour;
    uint32_t selectedColour = kListColour;
    uint32_t hash = 0;
    uint32_t size = 0; // bytes of column data

    uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
    const char* FirstText() { return reinterpret_cast<const char*>(Data()); }
};

class MWinListBox : public MWin {
public:
    static constexpr uint32_t kHoverTracking = 0x40000, kSpritesOnParent = 0x80000, kKeepSelection = 0x100000,
                              kMultiSelect = 0x200000, kNoSelectMark = 0x400000, kClickChooses = 0x800000,
                              kToggle = 0x1000000;
    static constexpr uint32_t kAtHead = 1, kAtTail = 2, kSorted = 4;
    static constexpr uint32_t kTextColumn = 0, kSpriteColumn = 1;
    static constexpr uint16_t kMaxColumns = 9;

    MWinListBox(MWin* parent, MemManager* pool, SpriteManager* sprites, uint16_t id);
    ~MWinListBox() override;

    void SetSize(int16_t width, int16_t height) override;
    void SetBackgroundSprite(uint16_t book, uint16_t sprite) override;
    void SetFont(const _FontDef* font) override;
    void SetHLFont(const char* name) override;
    void DrawCursor() override;

    void SetLineHeight(int16_t height);
    int16_t QueryLineHeight() const { return lineHeight_; }
    int16_t QueryVisibleRows() const { return visibleRows_; }
    void SetColours(uint32_t back, uint32_t frame, uint32_t selectedBack, uint32_t selectedFrame);
    void SetTextColours(uint32_t text, uint32_t selectedText);
    int SetItemColours(uint32_t key, uint32_t text, uint32_t selectedText);
    void SetColumnCount(uint16_t count);
    uint16_t QueryColumnCount() const { return columns_; }
    void* SetColumnWidth(uint16_t index, uint16_t width);
    void* SetColumnType(uint16_t index, uint32_t type);

    // The new item's index, or 1 when it could not be made.
    uint32_t AddItem(const void* data, uint32_t key, uint32_t where, uint32_t flags);
    int MakeItem(MWinListItem** out, const MWinListItem* model, const void* data);
    int ReplaceItem(const void* data, uint32_t key);
    int RemoveItemByText(const char* text);
    int RemoveItemByKey(uint32_t key);
    int RemoveItemByIndex(uint32_t index);
    void Clear();

    MWinListItem* FindItemByKey(uint32_t key) const;
    MWinListItem* FindItemByText(const char* text) const;
    MWinListItem* QueryItem(uint32_t index) const;
    MWinListItem* QueryItemAtRow(int32_t row) const;
    int32_t QueryRowOfItem(const MWinListItem* item) const;
    const void* QueryItemText(MWinListItem* item) const { return item ? item->Data() : nullptr; }
    uint16_t QueryItemCount() const { return count_; }
    uint16_t QueryTopRow() const { return topRow_; }
    MWinScrollBar* QueryScrollBar() const { return scrollBar_; }
    MWinListItem* QueryCurrent() const { return current_; }
    // The item of the last notification (the notification carries only its key).
    MWinListItem* QueryNotifiedItem() const { return notified_; }

    MWinListItem* FindSelectedItem() const;
    const char* QuerySelectedText() const;
    int32_t QuerySelectedKey() const;
    uint32_t CountSelected() const;
    void ClearSelection();
    void SelectItem(MWinListItem* item);
    void SetCurrent(MWinListItem* item) { current_ = item; }
    int QueryMultiSelect() const { return (QueryFlags() & kMultiSelect) ? 1 : 0; }
    void Select(MWinListItem* item, uint16_t id, uint16_t kind, int notify);
    void SelectRow(int32_t row, int notify);
    void HighlightRow(int32_t row, int notify);
    int SelectByKey(uint32_t key, int notify);
    int HighlightByKey(uint32_t key, int notify);
    int SelectByText(const char* text, int notify);
    int SelectFirst();
    MWinListItem* SetItemHidden(uint32_t key, int hidden);

    void AttachScrollBar(MWinScrollBar* bar);
    void UpdateScrollBar();
    void UpdateArrows();
    void SetAutoArrows(int on) { autoArrows_ = on ? 1 : 0; }
    void SetFlag(uint32_t flag, int on) { SetFlags(on ? (QueryFlags() | flag) : (QueryFlags() & ~flag)); }
    void SetHoverTracking(int on) { SetFlag(kHoverTracking, on); }
    void SetSpritesCentredOnParent(int on) { SetFlag(kSpritesOnParent, on); }
    void SetKeepSelection(int on) { SetFlag(kKeepSelection, on); }
    void SetMultiSelect(int on) { SetFlag(kMultiSelect, on); }
    void SetNoSelectMark(int on) { SetFlag(kNoSelectMark, on); }
    void SetClickChooses(int on) { SetFlag(kClickChooses, on); }
    Font* QueryFont() { return &font_; }

    void Paint();
    uint32_t HandleMessage(uint32_t message, MWinValue p1, uint32_t p2);
    void HandleKey(uint16_t key);

private:
    uint32_t DataSize(const void* data) const;
    void Unlink(MWinListItem* item);
    void Free(MWinListItem* item);
    MWinListItem* NextShown(MWinListItem* item) const;
    MWinListItem* FirstShown(MWinListItem* item) const;
    uint32_t ShownCount() const;
    void RowEvent(uint32_t p2, uint16_t id, uint16_t kind);
    void ApplyFontMetrics();
    void DrawRow(MWinListItem* item, int32_t sx, int32_t y, bool marked, bool* fontSet);

    MemManager* pool_ = nullptr;
    SpriteManager* listSprites_ = nullptr;
    Font font_;
    _FontDef normal_;
    _FontDef selected_;
    bool hasNormal_ = false, hasSelected_ = false;
    int16_t lineHeight_ = 0;
    int16_t visibleRows_ = 0;
    uint16_t count_ = 0;
    uint16_t topRow_ = 0;
    MWinListItem* head_ = nullptr;
    MWinListItem* current_ = nullptr;
    MWinListItem* notified_ = nullptr;
    uint32_t frame_ = 0, selectedBack_ = 0, selectedFrame_ = 0, text_ = 0, selectedText_ = 0;
    uint16_t margin_ = 0;
    MWinScrollBar* scrollBar_ = nullptr;
    uint16_t scrollRange_ = 0;
    uint16_t columns_ = 1;
    uint16_t widths_[10];
    uint32_t types_[10] = {};
    int32_t baselineOffset_ = 0;
    uint32_t autoArrows_ = 0;
};

uint32_t MWinListBoxCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
void MWinListBoxPaint(MWin* window);
