/*
 * Builds a small panel from a layout table, keeps its text in a fixed buffer and hides itself on
 * Done. The constructor sizes the window, creates the controls and binds the buffer to the text
 * control. After that SetText only changes the buffer, and Show copies it to the controls, so text
 * set while the window is up needs another Show to appear.
 */
#include "game/screens/events/debug_event_dialog.h"

#include <cstdio>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "game/screens/events/event_window_links.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

using W = classDebugEventDialog;

// The group row opens a nest that holds the text and the button, and the end-nested row closes it.
// The text row gives no offset; its buffer is bound in the constructor.
const MWinFieldDef kTable[] = {
    FieldRow(kFieldGroup, "Debug", W::kKeyFrame, "Frame", kFieldParent),
    FieldRow(kFieldFormattedText, "TextInfo", W::kKeyText, "", kFieldAddress, 0, 0, W::kTextSize),
    FieldRow(kFieldButton, "Done", W::kKeyDone),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

} // namespace

classDebugEventDialog::classDebugEventDialog(MWin* parent, Canvas* canvas, SpriteManager* sprites,
                                             FTDataManager* fonts)
    : MWin(parent), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetCanvas(canvas);
    SetName("Event dialog");
    SetMessageCallback(Callback);
    SetDrawStyle(0);
    uint16_t book = 0xFFFF;
    if (const uint16_t sprite = FindLayoutSprite(sprites, kLayout, "Debug_BG", &book); sprite != 0xFFFF)
        SizeToSprite(book, sprite, sprites, 0);
    // The book is needed only for the size, so it is released after SizeToSprite; 0xFFFF means
    // none was obtained.
    if (book != 0xFFFF)
        sprites->ReleaseBook(book, 0);
    SetPosition(100, 200);
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    // No text block is needed, since the one text field is bound by address below.
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kTable;
    int16_t y = 0, next = kFirstControlId;
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    fields_.BindField(kKeyText, text_, &group_);
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyText))) {
        text->SetDefaultColour("WHITE");
        text->SetDefaultFont("Arial12B");
    }
    if (auto* done = static_cast<MWinButton*>(QueryControl(kKeyDone)))
        done->SetText(QueryUIString("Dialog", "Done"));
    MWin::Hide(0);
}

// The controls go while fields_ and text_, which they were built on, still exist.
classDebugEventDialog::~classDebugEventDialog() {
    DeleteAllChildren();
}

MWin* classDebugEventDialog::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

// Null gives an empty text.
void classDebugEventDialog::SetText(const char* text) {
    std::snprintf(text_, sizeof text_, "%s", text ? text : "");
}

void classDebugEventDialog::Show() {
    if (haveControls_)
        fields_.Update(&group_);
    MWin::Show();
}

uint32_t classDebugEventDialog::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer is taken back as MWin first, then narrowed to the dialog.
    auto* self = static_cast<classDebugEventDialog*>(static_cast<MWin*>(window));
    // The fields see the message first and may rewrite it through the pointers, so the test for
    // Done comes after.
    if (self->haveControls_ && self->fields_.ProcessMessage(&self->group_, &message, &value, &value2))
        return 1;
    if (MessageCode(message) == kEventActivated && (message & 0xFFFF) == kKeyDone) {
        self->Hide(1);
        return 1;
    }
    return 0;
}
