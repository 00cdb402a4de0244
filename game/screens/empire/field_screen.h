#pragma once
// The common ground of the empire screens built from one field table: the control set and its
// group, a text buffer bound to every label and formatted-text row (so a field update never blanks
// a caption), look-ups by key, and the current control that the arrow keys go to.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"

class SpriteManager;

class FieldScreen : public MWin {
public:
    FieldScreen(MWin* parent, const char* name);
    ~FieldScreen() override;

    MWin* QueryControl(uint16_t key);
    void ShowControl(uint16_t key, int shown);
    // 1 unless the control itself is hidden (the screen may be hidden).
    int IsControlShown(uint16_t key);
    // The text of a label or formatted-text row; "" for a key without one.
    const char* QueryText(uint16_t key) const;
    // Copies the text into the row's buffer, cut to the row's size.
    void SetText(uint16_t key, const char* text);
    void SetButtonLabel(uint16_t key, const char* text, const char* font, int16_t dx = 0, int16_t dy = 3);
    void SetSelected(uint16_t key, int selected);
    // A toggle's on state (its lamp lit).
    void SetDown(uint16_t key, int down);
    using MWin::SetFont;
    void SetFont(uint16_t key, const char* font);
    // Fills a label's background with the colour (0xBBGGRR), or makes it transparent again.
    void SetFilled(uint16_t key, int filled, uint32_t colour);
    void UpdateFields();
    int HaveControls() const { return haveControls_ ? 1 : 0; }
    MWinEditFields& QueryFields() { return fields_; }
    MWinFieldGroup& QueryGroup() { return group_; }
    // The window's message callback (the control set has seen the message first).
    virtual uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) = 0;
    // Logs each key that names two rows of the table (lookups by key find the first); the count.
    static int CheckUniqueKeys(const MWinFieldDef* table, const char* name);

protected:
    // Sizes the window to the sizing sprite of its row in the parent's layout (states), else to the
    // layout's "<sizing>_BG", else logs "<logName> - Unable to find sprite sizing graphic"; then
    // builds the table's controls with the layout and binds the text rows.
    void Build(const MWinFieldDef* table, const char* layout, const char* sizing, const char* defaultFont,
               const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook, const char* logName,
               uint16_t firstId, void (*registerTypes)(MWinEditFields*) = nullptr, void* block = nullptr);

    // The control set first; 1 when it consumed the message (which it may rewrite).
    uint32_t OfferToFields(uint32_t* message, MWinValue* value, uint32_t* value2);
    // Focus events make the key's control current; the arrow keys of a key press go to the current
    // control's own callback. 1 in `handled` when the event was one of these.
    uint32_t HandleFocusAndArrows(uint32_t message, MWinValue value, uint32_t value2, int* handled);
    static uint32_t Dispatch(void* window, uint32_t message, MWinValue value, uint32_t value2);

    MWinEditFields fields_;
    MWinFieldGroup group_;
    bool haveControls_ = false;
    MWin* current_ = nullptr;
    std::map<uint16_t, std::vector<char>> texts_;
};
