/*
 * Builds a screen's controls from a field table and lets the screen reach them by key. Build sizes
 * the window, creates the controls and binds a buffer in texts_ to each addressable text row;
 * SetText writes into that buffer and UpdateFields runs the control set's update. Build has to
 * succeed first, because QueryControl answers null until haveControls_ is set. Messages enter
 * through Dispatch, and the derived HandleMessage can pass them to OfferToFields and
 * HandleFocusAndArrows.
 */
#include "game/screens/empire/field_screen.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/screens/events/event_window_links.h"
#include "game/shell/ui_layer.h"

FieldScreen::FieldScreen(MWin* parent, const char* name) : MWin(parent), fields_(QueryUISpriteManager()) {
    SetName(name);
    SetCanvas(QueryMainCanvas());
    SetRGBColours(1);
    SetMessageCallback(Dispatch);
}

FieldScreen::~FieldScreen() {
    // The controls go while texts_ still exists, since the text rows are bound to its buffers and
    // members are destroyed only after this body.
    DeleteAllChildren();
}

void FieldScreen::Build(const MWinFieldDef* table, const char* layout, const char* sizing, const char* defaultFont,
                        const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook, const char* logName,
                        uint16_t firstId, void (*registerTypes)(MWinEditFields*), void* block) {
    CheckUniqueKeys(table, logName);
    SpriteManager* sprites = QueryUISpriteManager();
    bool sized = false;
    // The states of the parent's row are tried first, kStateSizePos before kStateBG, and the first
    // sprite that sizes the window ends the search. Negative states are skipped, and SizeToSprite
    // answers 0 for success.
    for (int state : {kStateSizePos, kStateBG})
        if (!sized && states && rowSprites && states[state] >= 0)
            sized = SizeToSprite(rowBook, static_cast<uint16_t>(states[state]), rowSprites, 1) == 0;
    if (!sized && sprites) {
        uint16_t book = 0xFFFF;
        std::string tag = std::string(sizing) + "_BG";
        if (const uint16_t sprite = FindLayoutSprite(sprites, layout, tag.c_str(), &book); sprite != 0xFFFF)
            sized = SizeToSprite(book, sprite, sprites, 1) == 0;
    }
    if (!sized) {
        std::string line = logName;
        line += " - Unable to find sprite sizing graphic";
        DebugMessage(line.c_str());
        // Only a window without a parent falls back to the size of the canvas; a child keeps the
        // size it has.
        if (Canvas* canvas = QueryCanvas(); canvas && !QueryParent())
            SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    }
    FTDataManager& fonts = QueryFontManager();
    _FontDef font;
    if (fonts.FindFont(defaultFont, &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(&fonts);
    // The screen's own control types have to be registered before Create meets rows that use them.
    if (registerTypes)
        registerTypes(&fields_);
    group_.block = block;
    group_.parent = this;
    group_.table = table;
    int16_t y = 0, next = static_cast<int16_t>(firstId);
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, layout, 0) == 0;
    if (!haveControls_)
        return;
    for (const MWinFieldDef& row : group_.rows) {
        if (row.type == kFieldEnd)
            break;
        if ((row.type != kFieldLabel && row.type != kFieldFormattedText) || !(row.flags & kFieldAddress))
            continue;
        std::vector<char>& buffer = texts_[row.key];
        if (!buffer.empty())
            continue; // a key that names two rows binds the first
        // A row with a max of 50 gets 51 bytes, one of them for the terminator; a row without a
        // max gets 256. The buffer must not be resized later, because its address is bound to the
        // control. Adding further keys is no problem, as the nodes of a std::map do not move.
        buffer.assign(row.max > 0 ? row.max + 1 : 256, '\0');
        fields_.BindField(row.key, buffer.data(), &group_);
    }
}

int FieldScreen::CheckUniqueKeys(const MWinFieldDef* table, const char* name) {
    std::set<uint16_t> seen;
    int duplicates = 0;
    for (const MWinFieldDef* row = table; row && row->type != kFieldEnd; ++row) {
        // Rows with key 0 and the end markers are exempt and may repeat. A key found on three rows
        // counts as two duplicates.
        if (row->key == 0 || row->type == kFieldEndNested || row->type == kFieldEndRow)
            continue;
        if (!seen.insert(row->key).second) {
            DebugMessageF("%s: key %u names two controls", name, static_cast<unsigned>(row->key));
            ++duplicates;
        }
    }
    return duplicates;
}

MWin* FieldScreen::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void FieldScreen::ShowControl(uint16_t key, int shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

int FieldScreen::IsControlShown(uint16_t key) {
    MWin* control = QueryControl(key);
    return control && !(control->QueryFlags() & kHidden) ? 1 : 0;
}

// The pointer leads into the live buffer, so a later SetText changes the text behind it.
const char* FieldScreen::QueryText(uint16_t key) const {
    auto at = texts_.find(key);
    return at == texts_.end() ? "" : at->second.data();
}

// Changes only the buffer and does not redraw the control. A null text empties it, and a key
// without a bound row is ignored.
void FieldScreen::SetText(uint16_t key, const char* text) {
    auto at = texts_.find(key);
    if (at == texts_.end() || at->second.empty())
        return;
    std::vector<char>& buffer = at->second;
    // One byte is kept for the terminator: in a buffer of 51 bytes a text of 60 characters keeps
    // its first 50.
    const size_t length = std::min(std::strlen(text ? text : ""), buffer.size() - 1);
    std::memcpy(buffer.data(), text ? text : "", length);
    buffer[length] = '\0';
}

// Does nothing when the control is missing or is not a button, since dynamic_cast gives null in
// both cases; SetSelected and SetDown work the same way.
void FieldScreen::SetButtonLabel(uint16_t key, const char* text, const char* font, int16_t dx, int16_t dy) {
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key))) {
        button->SetText(text);
        button->SetFontByName(font);
        button->SetTextOffsets(dx, dy);
    }
}

void FieldScreen::SetSelected(uint16_t key, int selected) {
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key)))
        button->SetSelected(selected);
}

void FieldScreen::SetDown(uint16_t key, int down) {
    if (auto* button = dynamic_cast<MWinButton*>(QueryControl(key)))
        button->SetDown(down);
}

void FieldScreen::SetFont(uint16_t key, const char* font) {
    if (MWin* control = QueryControl(key))
        control->SetFontByName(font);
}

void FieldScreen::SetFilled(uint16_t key, int filled, uint32_t colour) {
    MWin* control = QueryControl(key);
    if (!control)
        return;
    if (filled) {
        control->SetBackColour(colour);
        control->SetDrawStyle(kStyleFill);
    } else {
        control->SetDrawStyle(0);
    }
    control->Invalidate();
}

void FieldScreen::UpdateFields() {
    if (haveControls_)
        fields_.Update(&group_);
}

uint32_t FieldScreen::OfferToFields(uint32_t* message, MWinValue* value, uint32_t* value2) {
    return haveControls_ ? fields_.ProcessMessage(&group_, message, value, value2) : 0;
}

// Losing the focus makes a control current just as gaining it does, so the arrows keep going to
// the last control involved. A key without a control leaves current_ as it was, but the event
// still counts as handled.
uint32_t FieldScreen::HandleFocusAndArrows(uint32_t message, MWinValue value, uint32_t value2, int* handled) {
    *handled = 0;
    const uint16_t code = MessageCode(message);
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (code) {
    case kEventFocusGained:
    case kEventFocusLost:
    case kEventChildFocusGained:
    case kEventChildFocusLost:
        *handled = 1;
        if (MWin* control = QueryControl(key))
            current_ = control;
        return 1;
    case kEventKeyPress:
    case kEventKeyDown: {
        // Clearing the Ctrl offset lets Ctrl with an arrow pass the range test as that arrow; the
        // control still receives the value unchanged.
        const uint16_t pressed = static_cast<uint16_t>(value & 0xFFFF) & ~kKeyCtrlOffset;
        if (pressed < kKeyLeft || pressed > kKeyDown || !current_ || !current_->QueryMessageCallback())
            return 0;
        *handled = 1;
        return current_->QueryMessageCallback()(current_, message, value, value2);
    }
    default:
        return 0;
    }
}

uint32_t FieldScreen::Dispatch(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The void pointer carries an MWin*, so it is turned back into that type before the downcast.
    return static_cast<FieldScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}
