/*
 * Builds a list row from a field table, keeps its state in one bound record and reports clicks to
 * the list that owns it. The controls are tied to that record: setters change it, and Redraw has
 * the field set carry the change to the windows. The style value decides between the normal and
 * the selected look. Mouse messages pass through the field set first, and what it leaves goes to
 * the owner list as row events carrying the row's key. Rows built with the short constructor have
 * no field set, so the control-related calls find nothing to act on.
 */
#include "game/screens/widgets/list_box_entry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/fitted_layout.h"
#include "game/shell/field_row.h"

namespace {

constexpr uint32_t kLookFlags = kFieldAddress | kFieldHidden | kFieldParent;

// Each look is a group closed by its own kFieldEndNested, with an icon group and a text nested
// inside, so the order of the rows matters. The groups carry 1 and 2, the values of kStyleNormal
// and kStyleSelected, and the 500 of the texts equals kTextSize.
const MWinFieldDef kRowTable[] = {
    FieldRow(kFieldGroup, "Background", classListBoxEntry::kNormalLook, "Frame", kLookFlags, 0, 1, 3),
    FieldRow(kFieldGroup, "Image", classListBoxEntry::kNormalIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "Text", classListBoxEntry::kNormalText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Foreground", classListBoxEntry::kSelectedLook, "Frame", kLookFlags, 0, 2, 3),
    FieldRow(kFieldGroup, "ImageFG", classListBoxEntry::kSelectedIcon, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldFormattedText, "TextFG", classListBoxEntry::kSelectedText, "", kFieldAddress, 0, 0, 500),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

void CopyName(char* to, const char* from) {
    std::snprintf(to, classListBoxEntry::kNameSize, "%s", from ? from : "");
}

} // namespace

// fields_ stays null here, so QueryControl returns null and Redraw does nothing; a subclass sets
// its own callbacks, canvas and size.
classListBoxEntry::classListBoxEntry(MWin* parent) : MWin(parent) {
    bound_.style = kStyleNormal;
    SetFocusable(1);
    SetFocusCursorVisible(1);
    SetCursorAlignment(0x80);
    SetAlwaysRedraw(0);
}

classListBoxEntry::classListBoxEntry(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                     FTDataManager* fonts, uint16_t book, const uint16_t*, uint16_t id,
                                     const char* layout, ListEntryPrepare prepare, const MWinFieldDef* table)
    : MWin(parent), fields_(new MWinEditFields(sprites)), pool_(pool), sprites_(sprites), fonts_(fonts) {
    SetPosition(0, 0);
    SetCanvas(canvas);
    SetID(id);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetRGBColours(1);
    SetName("classListBoxEntry");
    SetSpriteManager(sprites);
    _FontDef font;
    // When the font is not found, the field set keeps the fonts it already has.
    if (fonts && fonts->FindFont("ArialLtBlueB12", &font) == ERRORSTATUS_OK)
        fields_->SetFonts(&font, &font);
    fields_->SetHighlightColour(0);
    fields_->SetDataManager(fonts);
    uint16_t entry = 0;
    // Sized only: the list places its rows, and a row centred in a list narrower than the
    // layout's would start outside it until then.
    if (sprites && sprites->FindTag(book, "Entry_BG", &entry, 0) == ERRORSTATUS_OK)
        SizeToSprite(book, entry, sprites, 0);
    else
        DebugMessageF("classListBoxEntry - no Entry_BG sprite in %s", layout ? layout : "");
    // group_ points into table_, so the copy must not grow or shrink after this. A table passed by
    // the caller is not copied and must stay alive as long as the row uses it.
    if (!table)
        for (const MWinFieldDef& row : kRowTable)
            table_.push_back(row);
    group_.block = &bound_;
    group_.parent = this;
    group_.table = table ? table : table_.data();
    // Runs before Create so that whatever it sets on the field set is in place when the controls
    // are made.
    if (prepare)
        prepare(fields_);
    // The controls' ids are counted from the one after the row's own: a row with id 20 hands out
    // ids from 21.
    int16_t y = 0, next = static_cast<int16_t>(id + 1);
    fields_->Create(&group_, 0, &y, 0, 0, &next, layout, 0);
    // The table is the same for all standard rows and holds no addresses, so each row ties the
    // fields to its own record here. Both looks share one style and both texts share one buffer.
    fields_->BindField(kNormalLook, &bound_.style, &group_);
    fields_->BindField(kSelectedLook, &bound_.style, &group_);
    fields_->BindField(kNormalText, bound_.text, &group_);
    fields_->BindField(kSelectedText, bound_.text, &group_);
    for (uint16_t key : {kNormalText, kSelectedText})
        ApplyTextLook(key, "Arial12B", "WHITE");
    // The record starts zeroed, and 0 is neither style, so the normal one is set before the first
    // Redraw.
    bound_.style = kStyleNormal;
    Redraw();
    SetAlwaysRedraw(0);
    // The standard table uses keys 1 to 6; a table from the caller may go up to 9, and keys
    // without a window are skipped.
    for (uint16_t key = 1; key <= 9; ++key) {
        if (MWin* control = QueryControl(key)) {
            // The number added to each name is the row's id less 10, so a row with id 13 gets
            // names ending in " 3".
            control->SetDrawStyle(MWin::kStyleSpriteCentred);
            // SetName cuts the name to the window's field.
            control->SetName((std::string(control->QueryName()) + " " + std::to_string(id - 10)).c_str());
        }
    }
    SetFocusable(1);
    SetFocusCursorVisible(1);
    SetCursorAlignment(0x80);
}

classListBoxEntry::~classListBoxEntry() {
    // The controls go first, while the field set that created them still exists. After the short
    // constructor fields_ is null and deleting it does nothing.
    DeleteAllChildren();
    delete fields_;
}

// The cast is unchecked, so the key must belong to a formatted text. A null or empty name leaves
// that default as it was, while the resets make the window take up its current defaults.
void classListBoxEntry::ApplyTextLook(uint16_t key, const char* font, const char* colour) {
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
        if (font && font[0])
            text->SetDefaultFont(font);
        if (colour && colour[0])
            text->SetDefaultColour(colour);
        text->ResetFont();
        text->ResetColour();
        text->Invalidate();
    }
}

// Changes only the bound buffer, cutting at 499 characters; call Redraw to carry the text to the
// windows. The argument must not be the row's own QueryText, since the buffer is emptied first.
void classListBoxEntry::SetText(const char* text) {
    bound_.text[0] = '\0';
    std::snprintf(bound_.text, sizeof bound_.text, "%s", text ? text : "");
}

void classListBoxEntry::Redraw() {
    if (fields_)
        fields_->Update(&group_);
}

void classListBoxEntry::SetStyle(uint32_t style) {
    if (style != kStyleNormal && style != kStyleSelected)
        return;
    // Without a selected look of its own the row shows selection by its text's font and colour.
    if (style != bound_.style && !QueryControl(kSelectedLook)) {
        // Names never given through SetFonts are empty, and ApplyTextLook then keeps the current
        // font and colour.
        if (style == kStyleNormal)
            ApplyTextLook(kNormalText, bound_.normalFont, bound_.normalColour);
        else
            ApplyTextLook(kNormalText, bound_.selectedFont, bound_.selectedColour);
    }
    // Stored only now because the test above compares against the old style.
    bound_.style = style;
    Redraw();
    Invalidate();
}

// The names are copied, cut at 49 characters, so the caller's strings may go away afterwards. The
// selected colour also serves DrawCursor, which draws no frame while that name is empty.
void classListBoxEntry::SetFonts(const char* normalFont, const char* selectedFont, const char* normalColour,
                                 const char* selectedColour) {
    CopyName(bound_.normalFont, normalFont);
    CopyName(bound_.selectedFont, selectedFont);
    CopyName(bound_.normalColour, normalColour);
    CopyName(bound_.selectedColour, selectedColour);
    ApplyTextLook(kNormalText, bound_.normalFont, bound_.normalColour);
    ApplyTextLook(kSelectedText, bound_.selectedFont, bound_.selectedColour);
}

void classListBoxEntry::SetFontColours(const char* font, const char* normalColour, const char* selectedColour) {
    SetFonts(font, font, normalColour, selectedColour);
}

// Each window is invalidated here because the flags are not part of the bound record and Redraw
// would not carry them.
void classListBoxEntry::SetTextFlags(uint32_t flags) {
    for (uint16_t key : {kNormalText, kSelectedText})
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->QueryFTText()->SetFlags(flags);
            text->Invalidate();
        }
}

void classListBoxEntry::SetIconSprites(uint16_t book, uint16_t normal, uint16_t selected) {
    bound_.iconBook = book;
    bound_.iconNormal = normal;
    bound_.iconSelected = selected;
    // The two arrays are paired by index: the normal sprite goes to the normal icon, the selected
    // one to the selected icon. A table without one of these controls just skips it.
    const uint16_t sprites[2] = {normal, selected};
    const uint16_t keys[2] = {kNormalIcon, kSelectedIcon};
    for (int i = 0; i < 2; ++i) {
        if (MWin* icon = QueryControl(keys[i])) {
            icon->SetSpriteManager(sprites_);
            icon->SetBackgroundSprite(book, sprites[i]);
            icon->SetDrawStyle(MWin::kStyleSprite);
            icon->SetSpriteCentred(0);
            icon->Invalidate();
        }
    }
}

int classListBoxEntry::SetIcon(const char* book, const char* normal, const char* selected) {
    uint16_t slot = 0, a = 0, b = 0;
    // Every lookup must succeed before a sprite is changed, so a failure leaves the old icon in
    // place.
    if (!sprites_ || !book || sprites_->RequestBook(book, &slot, 0) != ERRORSTATUS_OK ||
        sprites_->FindTag(slot, normal, &a, 0) != ERRORSTATUS_OK ||
        sprites_->FindTag(slot, selected, &b, 0) != ERRORSTATUS_OK)
        return 1;
    SetIconSprites(slot, a, b);
    return 0;
}

void classListBoxEntry::MoveTo(int16_t x, int16_t y) {
    SetPosition(x, y);
    // Children keep their own positions; setting them again moves their hot spots with the row.
    for (uint16_t key : {kNormalText, kSelectedText})
        if (MWin* text = QueryControl(key))
            text->SetPosition(text->QueryX(), text->QueryY());
}

void classListBoxEntry::FitWidth(int16_t width) {
    FitLayout(this, width, QueryHeight());
    // Moving the row to where it already stands sets the text positions again, which brings their
    // hot spots in line with the new width.
    MoveTo(QueryX(), QueryY());
}

void classListBoxEntry::SetTransparent() {
    for (uint16_t key : {kNormalLook, kNormalText, kSelectedLook, kSelectedText})
        if (MWin* control = QueryControl(key))
            control->SetDrawStyle(0);
}

void classListBoxEntry::SetNormalTransparent() {
    // Leaves out kSelectedLook, so the selected face is still drawn while the normal one is not.
    for (uint16_t key : {kNormalLook, kNormalText, kSelectedText})
        if (MWin* control = QueryControl(key))
            control->SetDrawStyle(0);
}

void classListBoxEntry::DrawCursor() {
    // The frame marks a row that has the focus or is selected; other rows get none.
    if (!(QueryFlags() & kHasFocus) && bound_.style != kStyleSelected)
        return;
    Canvas* canvas = QueryCanvas();
    // A row without a data manager of its own falls back to the windows' common one.
    FTDataManager* fonts = fonts_ ? fonts_ : MWinQueryDataManager();
    const FTColor* colour = fonts ? fonts->FindColor(bound_.selectedColour, FTColor::kNameSize) : nullptr;
    if (!canvas || !colour || !bound_.selectedColour[0])
        return;
    int16_t x = 0, y = 0;
    QueryScreenPosition(QueryX(), QueryY(), &x, &y);
    // A named colour holds either an RGB value or a palette index, and the flag tells which canvas
    // call fits.
    if (colour->flags & FTColor::kRGB)
        canvas->SetRGBColor(colour->value);
    else
        canvas->SetPaletteColor(colour->value);
    canvas->DrawRect(x, y, x + QueryWidth() - 1, y + QueryHeight() - 1);
}

// The row's texts and icon are painted again over its face in the same pass; a row that did not
// change is not painted on the next frame.
void classListBoxEntry::Paint(MWin* window) {
    DefaultPaint(window);
    window->SetFlags(window->QueryFlags() | MWin::kRepaintChildren);
}

uint32_t classListBoxEntry::Callback(void* window, uint32_t message, MWinValue p1, uint32_t p2) {
    auto* row = static_cast<classListBoxEntry*>(window);
    // The field set gets the message by address and may alter it, so the code below must be read
    // from it only after this call. A message it handles goes no further.
    if (row->fields_ && row->fields_->ProcessMessage(&row->group_, &message, &p1, &p2))
        return 1;
    EFListBox* list = row->owner_;
    const uint16_t code = MessageCode(message);
    const uint16_t id = row->QueryID();
    // A row without an owner list has nobody to report to.
    if (!list)
        return 0;
    switch (code) {
    case kEventLeftClick:
        // The low 16 bits name the window clicked, so a left click counts only on the row itself.
        // A row already selected ignores it, so the chosen event is not sent twice.
        if ((message & 0xFFFF) != id || row->bound_.style == kStyleSelected)
            return 0;
        // The list learns of the new selection first, and the event is sent last, so its receiver
        // finds the row already in the selected style.
        list->SelectEntry(row);
        row->SetStyle(kStyleSelected);
        return list->Handle(MakeMessage(kEventListRowChosen, id), row->bound_.key, row);
    // Double and right clicks are reported whatever the style and whichever window they name; the
    // event is rebuilt with the row's own id.
    case kEventLeftDoubleClick:
        return list->Handle(MakeMessage(kEventListRowDoubleClicked, id), row->bound_.key, row);
    case kEventRightClick:
        return list->Handle(MakeMessage(kEventListRowRightClicked, id), row->bound_.key, row);
    default:
        return 0;
    }
}
