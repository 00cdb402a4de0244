#pragma once
// A drop-down chooser built on the game list box: a text entry, a drop button and a list that
// opens below them. Typing opens the list and marks the next row containing the typed text;
// choosing a row copies its text into the entry and closes the list.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class EFListBox;
class FTDataManager;
class MemManager;
class MWinButton;
class MWinTextEntry;
class classListBoxEntry;

class ComboBox : public MWin {
public:
    enum Key : uint16_t { kDropButtonKey = 1, kListKey = 2, kEntryKey = 3 };
    static constexpr size_t kTextSize = 500;

    ComboBox(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
             uint16_t book, const uint16_t* sizing, uint16_t id, const char* layout);
    ~ComboBox() override;

    // 1 when the list has no row to give the icon to (it was full), else 0.
    int AddItem(const char* text, const char* book, const char* sprite, uint32_t key);
    int AddItemAtTop(const char* text, const char* book, const char* sprite, uint32_t key);
    int AddItemObject(classListBoxEntry* row);
    int AddItemObjectAtTop(classListBoxEntry* row);

    void SetOpen(uint32_t open);
    uint32_t QueryOpen() const { return bound_.open; }
    void Refresh();

    const char* QueryText() const { return bound_.text; }
    uint32_t QuerySearchPosition() const { return bound_.search; }
    EFListBox* QueryList() const { return list_; }
    MWinButton* QueryDropButton() const { return button_; }
    MWinTextEntry* QueryEntry() const { return entry_; }

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
    // After a key: open the list and mark the next row that holds the typed text.
    void Search();

    struct Bound {
        uint32_t open;
        char text[kTextSize];
        uint32_t search;
    };
    MWinEditFields* fields_ = nullptr;
    MWinFieldGroup group_;
    MemManager* pool_ = nullptr;
    SpriteManager* sprites_ = nullptr;
    MWinFieldDef table_[4] = {};
    EFListBox* list_ = nullptr;
    MWinButton* button_ = nullptr;
    MWinTextEntry* entry_ = nullptr;
    Bound bound_{};
    bool passingKey_ = false;
};

// The create callback of a field-table row that places a combo box; no screen of the game's own
// registers it, so it is offered under no type id.
MWin* CreateComboBox(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                     const int16_t* states, MWinFieldDef* row, int16_t* nextId);
