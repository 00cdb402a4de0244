#pragma once
// The engine's modal pop-ups: the file-name and library-name entry dialogs, the library
// selection list and the message box. Each is made hidden by its owner and reused: Activate shows
// it modally for an owner and a user value, and the answer reaches the owner's message callback
// as the pop-up's own events, the close event always first.
#include <cstdint>

#include "engine/render/font.h"
#include "engine/windows/mwin.h"

class Canvas;
class FTDisplayWindow;
class MWinButton;
class MWinListBox;
class MWinScrollBar;
class MWinTextEntry;
class MWinTextLabel;

// Answers of the pop-ups (first value 0 or the text / item, second the user value).
inline constexpr uint16_t kEventFileAccepted = 0x8201, kEventNameAccepted = 0x8202, kEventLibraryChosen = 0x8203,
                          kEventMessageAccepted = 0x8204, kEventFileClosed = 0x8205, kEventNameClosed = 0x8206,
                          kEventLibraryClosed = 0x8207, kEventMessageClosed = 0x8206;

// The back colour and extra window flags every pop-up takes at construction.
void SetPopupStyle(uint32_t colour, uint32_t flags);

// The shared behaviour: shown modally for an owner, closed with a close event, framed.
class PopupWindow : public MWin {
public:
    PopupWindow(MWin* parent, SpriteManager* sprites, uint16_t id);
    void Activate(MWin* owner, uint32_t value);
    void Deactivate();
    uint32_t QueryUserValue() const { return value_; }
    // Calls the owner's message callback; 0 without one.
    uint32_t TellOwner(uint16_t code, MWinValue p1);

protected:
    virtual MWin* FocusTarget() { return nullptr; }
    uint16_t closeEvent_ = 0;
    uint32_t value_ = 0;
    MWin* owner_ = nullptr;
};
void PopupPaint(MWin* window);

// "Enter File Name" (kind 0) and "Enter Library Name" (kind 1).
class classTextPopup : public PopupWindow {
public:
    classTextPopup(MWin* parent, SpriteManager* sprites, const _FontDef* textFont, const _FontDef* buttonFont,
                   uint16_t id, int kind);
    ~classTextPopup() override;
    void SetText(const char* text);
    void SetCaption(const char* text);
    MWinTextEntry* QueryEntry() const { return entry_; }
    MWinButton* QueryButton(int index) const { return index ? second_ : first_; }
    uint16_t QueryAcceptEvent() const { return acceptEvent_; }

protected:
    MWin* FocusTarget() override;

private:
    MWinButton* first_ = nullptr;
    MWinButton* second_ = nullptr;
    MWinTextEntry* entry_ = nullptr;
    MWinTextLabel* caption_ = nullptr;
    uint16_t acceptEvent_ = 0;
};
class classFileDialog : public classTextPopup {
public:
    classFileDialog(MWin* parent, SpriteManager* sprites, const _FontDef* textFont, const _FontDef* buttonFont,
                    uint16_t id)
        : classTextPopup(parent, sprites, textFont, buttonFont, id, 0) {}
};
class classNameEntry : public classTextPopup {
public:
    classNameEntry(MWin* parent, SpriteManager* sprites, const _FontDef* textFont, const _FontDef* buttonFont,
                   uint16_t id)
        : classTextPopup(parent, sprites, textFont, buttonFont, id, 1) {}
};
uint32_t TextPopupCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

// "Please Select Library": a list the owner fills; the chosen item goes to the owner.
class classLibrarySelect : public PopupWindow {
public:
    classLibrarySelect(MWin* parent, SpriteManager* sprites, const _FontDef* textFont, const _FontDef* buttonFont,
                       uint16_t id);
    ~classLibrarySelect() override;
    void SetText(const char* text);
    void SetCaption(const char* text);
    void ClearList();
    uint32_t AddItem(const void* data, uint32_t key, uint32_t where);
    MWinListBox* QueryList() const { return list_; }
    MWinTextEntry* QueryEntry() const { return entry_; }

protected:
    MWin* FocusTarget() override;

private:
    MWinTextEntry* entry_ = nullptr;
    MWinTextLabel* caption_ = nullptr;
    MWinListBox* list_ = nullptr;
    MWinScrollBar* bar_ = nullptr;
};
uint32_t classLibrarySelectCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);

// A title, a wrapped message, an optional icon and one or two buttons; it grows to its message.
class classMessageBox : public PopupWindow {
public:
    static constexpr uint16_t kModeOk = 0x2, kModeOkCancel = 0x4, kModeAcceptCancel = 0x8, kModeYesNo = 0x10;

    classMessageBox(MWin* parent, SpriteManager* sprites, uint16_t id, const _FontDef* textFont,
                    const _FontDef* buttonFont, FTDataManager* data);
    ~classMessageBox() override;
    void Setup(uint16_t mode, const char* title, const char* message);
    void SetButtons(uint16_t mode);
    void SetTitle(const char* text);
    void SetMessage(const char* text);
    void SetIcon(uint16_t book, uint16_t sprite);
    void ClearIcon();
    void Activate(MWin* owner, uint32_t value, int everyFrame);
    void Layout();
    void SizeToFit();
    void PaintBox();
    MWinButton* QueryButton(int index) const { return index ? second_ : first_; }
    FTDisplayWindow* QueryMessageWindow() const { return message_; }
    FTDisplayWindow* QueryTitleWindow() const { return title_; }

private:
    SpriteManager* boxSprites_ = nullptr;
    uint32_t iconShown_ = 0;
    MWinButton* first_ = nullptr;
    MWinButton* second_ = nullptr;
    int32_t marginY_ = 10, marginX_ = 10, spacing_ = 5;
    FTDisplayWindow* title_ = nullptr;
    FTDisplayWindow* message_ = nullptr;
    int32_t iconWidth_ = 50, iconHeight_ = 50;
    uint16_t iconBook_ = kNoSprite, iconSprite_ = kNoSprite;
};
uint32_t MessageBoxCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
