#pragma once
// One row of the game list box: a small window of its own laid out from the list's layout book,
// with a normal and a selected look (the "Background" and "Foreground" groups), formatted text in
// each, an optional icon and a key that the owner chooses. Screens derive their own rows from it
// with the short constructor and build their own controls.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class EFListBox;
class FTDataManager;
class MemManager;

using ListEntryPrepare = void (*)(MWinEditFields* fields);

class classListBoxEntry : public MWin {
public:
    static constexpr uint32_t kStyleNormal = 1, kStyleSelected = 2;
    static constexpr uint32_t kFlagChosen = 1, kFlagFocusMark = 2;
    static constexpr size_t kTextSize = 500, kNameSize = 50;
    // Keys of the standard row table.
    enum Key : uint16_t {
        kNormalLook = 1,
        kNormalText = 2,
        kNormalIcon = 3,
        kSelectedLook = 4,
        kSelectedText = 5,
        kSelectedIcon = 6
    };

    // The row a list makes: laid out from the list's book (its "Entry_BG" gives the size), with the
    // standard table unless `table` is given.
    classListBoxEntry(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                      uint16_t book, const uint16_t* sizing, uint16_t id, const char* layout, ListEntryPrepare prepare,
                      const MWinFieldDef* table);
    // The row of a subclass that builds its own controls.
    explicit classListBoxEntry(MWin* parent);
    ~classListBoxEntry() override;

    void DrawCursor() override;

    void SetText(const char* text);
    const char* QueryText() const { return bound_.text; }
    void Redraw();
    void SetStyle(uint32_t style);
    uint32_t QueryStyle() const { return bound_.style; }
    int IsSelected() const { return bound_.style == kStyleSelected ? 1 : 0; }
    void SetFonts(const char* normalFont, const char* selectedFont, const char* normalColour,
                  const char* selectedColour);
    void SetFontColours(const char* font, const char* normalColour, const char* selectedColour);
    // ORs formatted-text layout flags (FTText::kCentred and the others) into both text windows.
    void SetTextFlags(uint32_t flags);
    void SetIconSprites(uint16_t book, uint16_t normal, uint16_t selected);
    // 1 when the book or a sprite name is not found.
    int SetIcon(const char* book, const char* normal, const char* selected);
    void MoveTo(int16_t x, int16_t y);
    // Narrows a row made from a layout drawn for wider lists: its looks and texts keep their
    // places from its left edge and are cut back at its right one.
    void FitWidth(int16_t width);
    void SetTransparent();
    void SetNormalTransparent();
    void SetOwnerList(EFListBox* list) { owner_ = list; }
    EFListBox* QueryOwnerList() const { return owner_; }

    uint32_t QueryKey() const { return bound_.key; }
    void SetKey(uint32_t key) { bound_.key = key; }
    uint32_t QueryEntryFlags() const { return bound_.flags; }
    void SetEntryFlags(uint32_t flags) { bound_.flags = flags; }
    MWin* QueryControl(uint16_t key) { return fields_ ? fields_->QueryFieldWindow(key, &group_) : nullptr; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
    static void Paint(MWin* window);
    void ApplyTextLook(uint16_t key, const char* font, const char* colour);

    struct Bound {
        uint32_t style;
        char text[kTextSize];
        uint32_t flags;
        uint32_t key;
        char normalFont[kNameSize], selectedFont[kNameSize], normalColour[kNameSize], selectedColour[kNameSize];
        uint16_t iconBook, iconNormal, iconSelected;
    };
    MWinEditFields* fields_ = nullptr;
    MWinFieldGroup group_;
    MemManager* pool_ = nullptr;
    SpriteManager* sprites_ = nullptr;
    FTDataManager* fonts_ = nullptr;
    std::vector<MWinFieldDef> table_;
    EFListBox* owner_ = nullptr;
    Bound bound_{};
};
