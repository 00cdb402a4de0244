/*
 * Builds a drop-down from a table of three fields and keeps its state in one block, bound_, which
 * holds the open flag, the text and the search position. The window callback turns button, key and
 * row messages into changes of that block, made directly or through SetOpen and Search, and
 * Refresh then brings the controls up to date. The controls are looked up by key after creation
 * and may be absent, so the code tests the pointers before using them.
 */
#include "game/screens/widgets/combo_box.h"

#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"

namespace {

// The combo box's own layout book: the drop button, the entry and the place of the list.
constexpr const char* kComboBook = "ComboBox";

} // namespace

ComboBox::ComboBox(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                   uint16_t book, const uint16_t* sizing, uint16_t id, const char* layout)
    : MWin(parent), fields_(new MWinEditFields(sprites)), pool_(pool), sprites_(sprites) {
    SetPosition(0, 0);
    // The canvas size is a starting value; the sizing sprite below replaces it when it is found.
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(id);
    SetMessageCallback(Callback);
    SetPaintCallback(DefaultPaint);
    SetDrawStyle(0);
    SetSpriteManager(sprites);
    _FontDef font;
    // The font is handed on when the lookup succeeds; otherwise the fields keep the fonts they
    // started with.
    if (fonts && fonts->FindFont("ArialLtBlueB12", &font) == ERRORSTATUS_OK)
        fields_->SetFonts(&font, &font);
    fields_->SetHighlightColour(0);
    fields_->SetDataManager(fonts);
    // 0xFFFF marks a missing sprite. The first entry wins unless it is missing, then the second is
    // taken: {0xFFFF, 7} gives 7, and a null array gives 0xFFFF, which skips the sizing and is
    // logged.
    const uint16_t sprite = sizing && sizing[0] != 0xFFFF ? sizing[0] : sizing ? sizing[1] : 0xFFFF;
    if (sprite == 0xFFFF || SizeToSprite(book, sprite, sprites, 1) != 0)
        DebugMessage("EFListBox - Unable to find sprite sizing graphic");
    table_[0] = FieldRow(kFieldButton, "DropButton", kDropButtonKey);
    table_[1] = FieldRow(kFieldString, "EntryField", kEntryKey, "", kFieldAddress | kFieldAlignLeft, 0, 0, kTextSize);
    table_[2] = FieldRow(kTypeEFListBox, "CBListBox", kListKey, "ComboBoxListBox");
    table_[3] = FieldRow(kFieldEnd, "", 0);
    // A layout name replaces the list's default book and is cut to fit the field; null or empty
    // keeps the default.
    if (layout && layout[0])
        std::snprintf(table_[2].graphic, sizeof table_[2].graphic, "%s", layout);
    // The group holds pointers to members of this object, so the combo box must stay at its
    // address while the fields exist.
    group_.block = &bound_;
    group_.parent = this;
    group_.table = table_;
    SetName("ComboBox");
    // The table has a row of the list box type, so the type must be known before Create walks the
    // table.
    RegisterEFListBoxType(fields_);
    int16_t y = 0, next = static_cast<int16_t>(id + 1);
    fields_->Create(&group_, 0, &y, 0, 0, &next, kComboBook, 0);
    fields_->BindField(kEntryKey, bound_.text, &group_);
    list_ = static_cast<EFListBox*>(fields_->QueryFieldWindow(kListKey, &group_));
    button_ = static_cast<MWinButton*>(fields_->QueryFieldWindow(kDropButtonKey, &group_));
    entry_ = static_cast<MWinTextEntry*>(fields_->QueryFieldWindow(kEntryKey, &group_));
    // Matches the open flag, which starts at 0.
    if (list_)
        list_->Hide(0);
    Refresh();
    SetAlwaysRedraw(0);
}

ComboBox::~ComboBox() {
    // The controls go first, while the fields object that made them still exists. Left to the base
    // class, they would be deleted after it.
    DeleteAllChildren();
    delete fields_;
}

int ComboBox::AddItem(const char* text, const char* book, const char* sprite, uint32_t key) {
    if (!list_)
        return 1;
    const uint16_t before = list_->QueryEntryCount();
    // An unchanged count means that the list took no row. Otherwise the new row is the last one:
    // with 4 rows before, the icon goes to index 4.
    if (list_->AddEntry(text, key, 0) == before)
        return 1;
    list_->QueryEntry(static_cast<uint16_t>(list_->QueryEntryCount() - 1))->SetIcon(book, sprite, sprite);
    return 0;
}

int ComboBox::AddItemAtTop(const char* text, const char* book, const char* sprite, uint32_t key) {
    if (!list_)
        return 1;
    const uint16_t before = list_->QueryEntryCount();
    if (list_->AddEntryAtTop(text, key, 0) == before)
        return 1;
    // The new row is at the top, so it is index 0 whatever the count.
    list_->QueryEntry(0)->SetIcon(book, sprite, sprite);
    return 0;
}

// The result is 0 in either case and does not tell whether the row was added. Without a list the
// row is not passed on and stays with the caller.
int ComboBox::AddItemObject(classListBoxEntry* row) {
    if (list_)
        list_->AddEntryObject(row);
    return 0;
}

int ComboBox::AddItemObjectAtTop(classListBoxEntry* row) {
    if (list_)
        list_->AddEntryObjectAtTop(row);
    return 0;
}

// Just the value 1 opens the list. Another value is stored as given but hides the list, and the
// drop button then opens it, since it also compares with 1.
void ComboBox::SetOpen(uint32_t open) {
    bound_.open = open;
    if (list_) {
        if (open == 1) {
            list_->Show();
            list_->UpdateScrollBar();
        } else {
            list_->Hide(1);
        }
    }
    Refresh();
}

void ComboBox::Refresh() {
    fields_->Update(&group_);
}

void ComboBox::Search() {
    if (bound_.open != 1)
        SetOpen(1);
    // The entry's own text is the one typed, whether or not its change has reached the block.
    if (entry_)
        std::snprintf(bound_.text, sizeof bound_.text, "%s", entry_->QueryText());
    // Empty text is not searched for, so deleting the last character leaves the mark where it is.
    if (bound_.text[0] && list_) {
        uint16_t position = static_cast<uint16_t>(bound_.search);
        if (classListBoxEntry* match = list_->FindEntryByText(bound_.text, &position, 2)) {
            // The position moves on after a match, so the next search starts below it; a miss
            // leaves it alone. Neither closing the list nor choosing a row sets it back.
            bound_.search = position;
            list_->ScrollToEntry(match);
            list_->SetFocusEntry(match);
        }
    }
    Refresh();
    // Refreshing the entry puts its caret at the start; typing goes on at the end.
    if (entry_)
        entry_->SetCaretPos(static_cast<uint32_t>(std::strlen(entry_->QueryText())));
}

// Row choices are handled first, then the fields get the message, and what they leave comes to the
// switch. A result of 1 ends the handling of a message here.
uint32_t ComboBox::Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* combo = static_cast<ComboBox*>(window);
    const uint16_t code = MessageCode(message);
    // A row's id may equal one of the combo's own control ids: the list's message is taken first.
    if (code == kEventListRowChosen) {
        if (combo->list_ && combo->list_->QuerySelectedEntry()) {
            std::snprintf(combo->bound_.text, sizeof combo->bound_.text, "%s",
                          combo->list_->QuerySelectedEntry()->QueryText());
            combo->SetOpen(0);
        }
        return 0;
    }
    if (combo->fields_->ProcessMessage(&combo->group_, &message, &p1, &p2))
        return 1;
    // ProcessMessage received the message by address, so the code is read from it again instead of
    // from the earlier copy.
    switch (MessageCode(message)) {
    case kEventActivated:
        if ((message & 0xFFFF) == kDropButtonKey)
            combo->SetOpen(combo->bound_.open == 1 ? 0 : 1);
        return 0;
    case kEventKeyPress:
        if ((p1 & 0xFFFF) == kKeyEscape)
            return 1;
        if (combo->entry_ && combo->entry_->QueryMessageCallback()) {
            // The entry reports its change on the way; the search below is the key's one.
            combo->passingKey_ = true;
            combo->entry_->QueryMessageCallback()(combo->entry_, message, p1, p2);
            combo->passingKey_ = false;
        }
        combo->Search();
        return 1;
    case kEventKeyUp:
        // Searches again even when the text is the same, so the mark moves on to the next match.
        combo->Search();
        return 1;
    case kEventKeyDown:
        // Codes below 0x100 are held back here, because the key press case passes those to the
        // entry.
        if ((p1 & 0xFFFF) != kKeyEscape && (p1 & 0xFFFF) >= 0x100 && combo->entry_ &&
            combo->entry_->QueryMessageCallback())
            combo->entry_->QueryMessageCallback()(combo->entry_, message, p1, p2);
        return 1;
    case kEventFieldChanged:
        // Typing into the focused entry reaches the combo as the entry's change.
        if ((message & 0xFFFF) == kEntryKey) {
            if (!combo->passingKey_)
                combo->Search();
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

MWin* CreateComboBox(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                     const int16_t* states, MWinFieldDef* row, int16_t*) {
    // A state of -1 becomes 0xFFFF in the cast, the mark for a missing sprite. The size sprite
    // comes first and the background is the fallback.
    const uint16_t sizing[2] = {states ? static_cast<uint16_t>(states[kStateSizePos]) : uint16_t{0xFFFF},
                                states ? static_cast<uint16_t>(states[kStateBG]) : uint16_t{0xFFFF}};
    return new ComboBox(parent, QueryMainCanvas(), pool, sprites, MWinQueryDataManager(), book, sizing, id,
                        row ? row->text : "");
}
