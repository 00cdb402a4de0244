/*
 * Implements popups assembled from child controls: a text prompt, a library list and a message
 * box, built on PopupWindow. A popup is constructed hidden; Activate shows it and locks the focus,
 * its children report to the popup's message callback, and on acceptance that callback calls
 * Deactivate and then TellOwner. So the owner gets the close event first and the result second,
 * and must not delete the popup while handling the close event, because the callback goes on
 * reading it.
 */
#include "engine/windows/popups.h"

#include <algorithm>
#include <cstring>

#include "engine/core/mem_manager.h"
#include "engine/graphics/canvas.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_scroll_bar.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"

namespace {

// Sprites are drawn with their hot spot on the given point.
constexpr uint32_t kAtHotSpot = 1;

uint32_t gPopupColour = 0;
uint32_t gPopupFlags = 0;

// One pool shared by the text and list controls of these popups, made on first use. Entries and
// labels free their buffers into it, so the popups must be gone before the program's static
// objects are destroyed.
MemManager& Pool() {
    static MemManager pool("Popup");
    return pool;
}

// The popup callbacks tell buttons apart by id: 0 confirms and 1 cancels. The popup's
// DeleteAllChildren disposes of the button, so the caller doesn't delete it.
MWinButton* MakeButton(MWin* parent, SpriteManager* sprites, uint16_t id, const char* text, int16_t x, int16_t y,
                       int16_t w, int16_t h, const _FontDef* font) {
    auto* button = new MWinButton(parent, sprites, id);
    button->SetPosition(x, y);
    button->SetSize(w, h);
    if (font)
        button->SetFont(font);
    button->SetText(text);
    button->SetHighlightColour(0, 1);
    return button;
}

} // namespace

// Must be called before a popup is constructed: the constructor reads both values once, and
// existing popups keep what they were built with.
void SetPopupStyle(uint32_t colour, uint32_t flags) {
    gPopupColour = colour;
    gPopupFlags = flags;
}

PopupWindow::PopupWindow(MWin* parent, SpriteManager* sprites, uint16_t id) : MWin(parent) {
    SetID(id);
    SetSpriteManager(sprites);
    SetBackColour(gPopupColour);
    SetFlags(QueryFlags() | gPopupFlags);
    SetDrawStyle(kStyleFill);
    SetPaintCallback(PopupPaint);
    Hide(0);
}

void PopupPaint(MWin* window) {
    DefaultPaint(window);
    Canvas* canvas = window->QueryCanvas();
    if (!canvas)
        return;
    int16_t sx = 0, sy = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &sx, &sy);
    canvas->SetPaletteColor(0);
    canvas->DrawFrame(sx, sy, window->QueryWidth(), window->QueryHeight());
}

// value comes back to the owner as the last argument of the events sent through TellOwner, so one
// owner can tell several uses apart. The target takes the focus before LockFocus, so the lock
// finds it in place.
void PopupWindow::Activate(MWin* owner, uint32_t value) {
    owner_ = owner;
    SetNotifyWindow(owner);
    value_ = value;
    Show();
    if (MWin* target = FocusTarget())
        target->SetFocus();
    LockFocus();
}

// owner_ and value_ are kept, which lets the callbacks still send a result after closing.
void PopupWindow::Deactivate() {
    UnlockFocus();
    Hide(1);
    TellOwner(closeEvent_, 0);
}

// Calls the owner's message callback directly and returns its answer, or 0 without an owner or a
// callback. The id part of the message is 0, so the owner has to go by the event code and value_.
uint32_t PopupWindow::TellOwner(uint16_t code, MWinValue p1) {
    if (!owner_ || !owner_->QueryMessageCallback())
        return 0;
    return owner_->QueryMessageCallback()(owner_, MakeMessage(code, 0), p1, value_);
}

classTextPopup::classTextPopup(MWin* parent, SpriteManager* sprites, const _FontDef* textFont,
                               const _FontDef* buttonFont, uint16_t id, int kind)
    : PopupWindow(parent, sprites, id) {
    SetPosition(160, 196);
    SetSize(319, 87);
    first_ = MakeButton(this, sprites, 0, "Accept", 5, 61, 79, 20, buttonFont);
    second_ = MakeButton(this, sprites, 1, "Cancel", 87, 61, 79, 20, buttonFont);
    entry_ = new MWinTextEntry(this, &Pool(), sprites, 2);
    entry_->SetPosition(6, 28);
    entry_->SetSize(309, 20);
    if (textFont)
        entry_->SetFont(textFont);
    // SetMaxLength empties the buffer, so it comes before the text. Kind 0 takes up to 256 typed
    // characters, other kinds 40.
    entry_->SetMaxLength(kind == 0 ? 256 : 40);
    entry_->SetText("");
    entry_->SetFrameColour(0, 1);
    if (kind == 1)
        entry_->SetReadOnly(0);
    caption_ = new MWinTextLabel(this, &Pool(), sprites, 3, 0);
    caption_->SetPosition(6, 8);
    caption_->SetSize(300, 15);
    if (textFont)
        caption_->SetFont(textFont);
    caption_->SetText(kind == 0 ? "Enter File Name" : "Enter Library Name");
    acceptEvent_ = kind == 0 ? kEventFileAccepted : kEventNameAccepted;
    closeEvent_ = kind == 0 ? kEventFileClosed : kEventNameClosed;
    SetMessageCallback(TextPopupCallback);
}

classTextPopup::~classTextPopup() {
    DeleteAllChildren();
}

void classTextPopup::SetText(const char* text) {
    entry_->SetText(text);
}
void classTextPopup::SetCaption(const char* text) {
    caption_->SetText(text);
}
MWin* classTextPopup::FocusTarget() {
    return entry_;
}

uint32_t TextPopupCallback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* popup = static_cast<classTextPopup*>(window);
    const uint16_t code = MessageCode(message), id = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventActivated && id == 1) {
        popup->Deactivate();
        return 1;
    }
    if ((code == kEventActivated && id == 0) || code == kEventEntryEnter) {
        popup->Deactivate();
        // Read after Deactivate, so a SetText the owner makes while handling the close event
        // counts. The pointer leads into the entry's buffer, and an owner that keeps the text must
        // copy it. Leading spaces and tabs are skipped: "  abc" arrives as "abc", and an entry of
        // blanks alone sends no accept event.
        const char* text = popup->QueryEntry()->QueryText();
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text)
            popup->TellOwner(popup->QueryAcceptEvent(), reinterpret_cast<MWinValue>(text));
        return 1;
    }
    return code == kEventActivated ? 1 : 0;
}

classLibrarySelect::classLibrarySelect(MWin* parent, SpriteManager* sprites, const _FontDef* textFont,
                                       const _FontDef* buttonFont, uint16_t id)
    : PopupWindow(parent, sprites, id) {
    // Centres the window in its parent: one of 640 by 480 gives (640 - 214) / 2 = 213 and (480 -
    // 334) / 2 = 73.
    if (parent)
        SetPosition(static_cast<int16_t>((parent->QueryWidth() - 214) / 2),
                    static_cast<int16_t>((parent->QueryHeight() - 334) / 2));
    SetSize(214, 334);
    MakeButton(this, sprites, 0, "Ok", 56, 309, 73, 17, buttonFont);
    MakeButton(this, sprites, 1, "Cancel", 130, 309, 73, 17, buttonFont);
    entry_ = new MWinTextEntry(this, &Pool(), sprites, 2);
    entry_->SetPosition(11, 32);
    entry_->SetSize(192, 15);
    if (textFont)
        entry_->SetFont(textFont);
    entry_->SetText("");
    entry_->SetFrameColour(0, 1);
    // Read-only stops typing but not SetText, so the callback can still show the selected row
    // here.
    entry_->SetReadOnly(1);
    caption_ = new MWinTextLabel(this, &Pool(), sprites, 3, 0);
    caption_->SetPosition(11, 13);
    caption_->SetSize(192, 15);
    if (textFont)
        caption_->SetFont(textFont);
    caption_->SetText("Please Select Library");
    // The bar is made before the list because AttachScrollBar needs it. Its right edge, 188 + 15 =
    // 203, matches the entry's 11 + 192; the list ends at 11 + 178 = 189 and so shares one column
    // with the bar.
    bar_ = new MWinScrollBar(this, sprites, 4);
    bar_->SetPosition(188, 51);
    bar_->SetSize(15, 253);
    bar_->SetArrowLength(15);
    bar_->SetRange(0);
    bar_->SetPosition(0);
    list_ = new MWinListBox(this, &Pool(), sprites, 5);
    list_->SetLineHeight(14);
    list_->SetPosition(11, 51);
    list_->SetSize(178, 253);
    if (textFont)
        list_->SetFont(textFont);
    list_->AttachScrollBar(bar_);
    list_->Clear();
    closeEvent_ = kEventLibraryClosed;
    SetMessageCallback(classLibrarySelectCallback);
}

classLibrarySelect::~classLibrarySelect() {
    DeleteAllChildren();
}

void classLibrarySelect::SetText(const char* text) {
    entry_->SetText(text);
}
void classLibrarySelect::SetCaption(const char* text) {
    caption_->SetText(text);
}
void classLibrarySelect::ClearList() {
    list_->Clear();
}
uint32_t classLibrarySelect::AddItem(const void* data, uint32_t key, uint32_t where) {
    return list_->AddItem(data, key, where, 0);
}
MWin* classLibrarySelect::FocusTarget() {
    return entry_;
}

uint32_t classLibrarySelectCallback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* popup = static_cast<classLibrarySelect*>(window);
    const uint16_t code = MessageCode(message), id = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventRowCurrent) {
        MWinListItem* item = popup->QueryList()->FindSelectedItem();
        popup->QueryEntry()->SetText(item ? item->FirstText() : "");
        return 0;
    }
    if (code == kEventActivated && id == 1) {
        popup->Deactivate();
        return 1;
    }
    if ((code == kEventActivated && id == 0) || code == kEventEntryEnter || code == kEventRowChosen) {
        popup->Deactivate();
        // The selection is looked up after the close event. The owner gets a pointer to the list's
        // own item, not a copy, and with no row selected it hears of the closing alone.
        if (MWinListItem* item = popup->QueryList()->FindSelectedItem())
            popup->TellOwner(kEventLibraryChosen, reinterpret_cast<MWinValue>(item));
        return 1;
    }
    return code == kEventActivated ? 1 : 0;
}

classMessageBox::classMessageBox(MWin* parent, SpriteManager* sprites, uint16_t id, const _FontDef* textFont,
                                 const _FontDef* buttonFont, FTDataManager* data)
    : PopupWindow(parent, sprites, id), boxSprites_(sprites) {
    (void)textFont;
    SetPosition(160, 196);
    SetSize(319, 130);
    first_ = MakeButton(this, sprites, 0, "Accept", 5, 61, 79, 20, buttonFont);
    second_ = MakeButton(this, sprites, 1, "Cancel", 87, 61, 79, 20, buttonFont);
    title_ = new FTDisplayWindow(this, sprites, 3);
    title_->SetPosition(6, 8);
    title_->SetSize(300, 20);
    title_->SetDataManager(data);
    title_->SetDefaultColour("RED");
    title_->SetDefaultFont("Arial12B");
    title_->SetText("Title Text", 10);
    message_ = new FTDisplayWindow(this, sprites, 3);
    message_->SetPosition(6, 8);
    message_->SetSize(300, 20);
    message_->SetDataManager(data);
    message_->SetDefaultColour("BLACK");
    message_->SetDefaultFont("Arial12B");
    static const char kSample[] = "1. This is a test sentence. 2. This is a test sentence. 3. This is a test sentence.";
    message_->SetText(kSample, static_cast<int32_t>(std::strlen(kSample)));
    closeEvent_ = kEventMessageClosed;
    SetMessageCallback(MessageBoxCallback);
    SetPaintCallback([](MWin* window) { static_cast<classMessageBox*>(window)->PaintBox(); });
}

classMessageBox::~classMessageBox() {
    DeleteAllChildren();
}

// The message comes last because SetMessage also fits the height of the box to its content.
void classMessageBox::Setup(uint16_t mode, const char* title, const char* message) {
    SetButtons(mode);
    SetTitle(title);
    SetMessage(message);
}

// An unknown mode changes nothing. A mode with one label hides the second button, and Layout then
// puts the first at the right margin.
void classMessageBox::SetButtons(uint16_t mode) {
    const char* first = nullptr;
    const char* second = nullptr;
    switch (mode) {
    case kModeOk:
        first = "Ok";
        break;
    case kModeOkCancel:
        first = "Ok";
        second = "Cancel";
        break;
    case kModeAcceptCancel:
        first = "Accept";
        second = "Cancel";
        break;
    case kModeYesNo:
        first = "Yes";
        second = "No";
        break;
    default:
        return;
    }
    first_->SetText(first);
    if (second) {
        second_->SetText(second);
        second_->Show();
    } else {
        second_->Hide(0);
    }
    Layout();
}

void classMessageBox::SetTitle(const char* text) {
    title_->SetText(text ? text : "", text ? static_cast<int32_t>(std::strlen(text)) : 0);
}

// The first Layout gives message_ its width, so that SizeToFit counts the lines at that width; the
// second moves the buttons to the new bottom edge. Boxes with a draw style other than kStyleFill
// keep their size.
void classMessageBox::SetMessage(const char* text) {
    message_->SetText(text ? text : "", text ? static_cast<int32_t>(std::strlen(text)) : 0);
    message_->ScrollToLine(0);
    Layout();
    if (QueryDrawStyle() == kStyleFill) {
        SizeToFit();
        Layout();
    }
}

// Layout narrows the message but leaves the height of the box alone, so set the icon before the
// message if SizeToFit is to allow for it.
void classMessageBox::SetIcon(uint16_t book, uint16_t sprite) {
    iconBook_ = book;
    iconSprite_ = sprite;
    iconShown_ = 1;
    Layout();
}

void classMessageBox::ClearIcon() {
    iconBook_ = iconSprite_ = kNoSprite;
    iconShown_ = 0;
    Layout();
}

void classMessageBox::Activate(MWin* owner, uint32_t value, int everyFrame) {
    PopupWindow::Activate(owner, value);
    if (everyFrame)
        SetAlwaysRedraw(1);
    Layout();
}

void classMessageBox::Layout() {
    const int32_t w = QueryWidth(), h = QueryHeight();
    const int32_t titleH = 20;
    title_->SetPosition(static_cast<int16_t>(marginX_), static_cast<int16_t>(marginY_));
    title_->SetSize(static_cast<int16_t>(w - 2 * marginX_), static_cast<int16_t>(titleH));
    const int32_t buttonH = first_->QueryHeight();
    int32_t messageW = w - 2 * marginX_;
    if (iconShown_)
        messageW -= iconWidth_ + spacing_;
    message_->SetPosition(static_cast<int16_t>(marginX_), static_cast<int16_t>(marginY_ + titleH + spacing_));
    message_->SetSize(static_cast<int16_t>(messageW),
                      static_cast<int16_t>(h - titleH - buttonH - 2 * marginY_ - 2 * spacing_));
    const int16_t y = static_cast<int16_t>(h - marginY_ - buttonH);
    // Buttons are placed from the right. With w 319, a margin of 8, spacing 4 and widths of 79,
    // the second starts at 311 - 79 = 232, x drops to 228 and the first starts at 149.
    int32_t x = w - marginX_;
    if (!(second_->QueryFlags() & kHidden)) {
        second_->SetPosition(static_cast<int16_t>(x - second_->QueryWidth()), y);
        x -= second_->QueryWidth() + spacing_;
    }
    if (!(first_->QueryFlags() & kHidden))
        first_->SetPosition(static_cast<int16_t>(x - first_->QueryWidth()), y);
}

// Reverses the height sum in Layout, so the 20 must equal titleH there. Three lines of 14, a
// button of 20, margin 8 and spacing 4 give 42 + 20 + 20 + 16 + 8 = 106, and Layout then leaves
// the message 42. An icon taller than the text sets the height instead.
void classMessageBox::SizeToFit() {
    const int32_t lines = message_->RecountLines();
    int32_t content = lines * message_->QueryLineHeight();
    if (iconShown_)
        content = std::max(content, iconHeight_);
    const int32_t height = content + 20 + first_->QueryHeight() + 2 * marginY_ + 2 * spacing_;
    SetSize(QueryWidth(), static_cast<int16_t>(height));
}

void classMessageBox::PaintBox() {
    if (QueryDrawStyle() == kStyleFill)
        PopupPaint(this);
    else
        DefaultPaint(this);
    if (iconShown_ && boxSprites_ && iconBook_ != kNoSprite) {
        int16_t sx = 0, sy = 0;
        QueryScreenPosition(QueryX(), QueryY(), &sx, &sy);
        // The point is the middle of the column Layout keeps free for the icon: with a width of
        // 319, margin 8 and an icon 32 wide it lies 319 - 16 - 8 = 295 from the left. The 20 is
        // the title height again.
        boxSprites_->DrawSprite(sx + QueryWidth() - iconWidth_ / 2 - marginX_,
                                sy + 20 + marginY_ + spacing_ + iconHeight_ / 2, iconBook_, iconSprite_, kAtHotSpot);
    }
}

uint32_t MessageBoxCallback(void* window, uint32_t message, MWinValue, uint32_t) {
    auto* box = static_cast<classMessageBox*>(window);
    const uint16_t code = MessageCode(message), id = static_cast<uint16_t>(message & 0xFFFF);
    if (code == kEventActivated && id == 1) {
        box->Deactivate();
        return 1;
    }
    if ((code == kEventActivated && id == 0) || code == kEventEntryEnter) {
        // Deactivate sends the close event, so accepting yields two events and cancelling just
        // that one.
        box->Deactivate();
        box->TellOwner(kEventMessageAccepted, 0);
        return 1;
    }
    return code == kEventActivated ? 1 : 0;
}
