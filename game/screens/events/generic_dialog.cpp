/*
 * Builds the dialog's controls from a layout table and carries one message at a time from set-up
 * to answer. ShowMessage, or a caller using the setters, fills in the picture, text, action and
 * objects, and LayOut shows the controls that suit action_ and isQuestion_. Input enters at
 * Callback, which hands it to HandleMessage under the galaxy lock; that records answer_ and goes
 * through CloseByPlayer to Close, where RunAction does the work before the state falls back to a
 * plain notice. SetAction reads the names SetClip stored, so SetClip has to come first for a clip.
 */
#include "game/screens/events/generic_dialog.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/model_mwin.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"
#include "game/screens/events/dialog_links.h"
#include "game/screens/events/modal_windows.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/field_row.h"
#include "game/shell/ui_layer.h"

namespace {

// The instance that the free functions and the registered hooks work on. The constructor sets it
// last, and the destructor clears it only if it still points to the object being destroyed.
classGenericDialog* g_dialog = nullptr;

using D = classGenericDialog;

// A kFieldParent row opens a nested group that needs its own kFieldEndNested, and kFieldEnd closes
// the table. Rows marked kFieldHidden stay out of sight until LayOut or SetAction shows them. The
// lengths of EntryField and TextInfo are those of name_ and text_, the buffers bound to them, so
// change them together.
const MWinFieldDef kDialogTable[] = {
    FieldRow(kFieldButton, "Done", D::kKeyDone),
    FieldRow(kFieldButton, "LeftBtn", D::kKeyYes, "", kFieldHidden),
    FieldRow(kFieldButton, "RightBtn", D::kKeyNo, "", kFieldHidden),
    FieldRow(kFieldString, "EntryField", D::kKeyName, "", kFieldAddress | kFieldHidden, 0, 0, D::kNameSize),
    FieldRow(kFieldLabel, "LoadingText", D::kKeyLoadingText, "", 0x4044000 | kFieldHidden, 0, 0, 50),
    FieldRow(kFieldSlider, "LoadingBar", D::kKeyLoadingBar, "", kFieldHidden, 0, 0, 21),
    FieldRow(kFieldFormattedText, "TextInfo", D::kKeyText, "", kFieldAddress, 0, 0, D::kTextSize),
    FieldRow(kBinkWindowFieldType, "BinkWindow", D::kKeyClip, "", kFieldHidden),
    FieldRow(static_cast<int32_t>(0x574C444D), "AnimWindow", D::kKeyModel, "", kFieldHidden),
    FieldRow(kFieldGroup, "ImageGeneric", D::kKeyPicture, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldButton, "CheckBoxBtn", D::kKeyCheckButton, "", kFieldHidden),
    FieldRow(kFieldString, "CheckBoxText", D::kKeyCheckText, "", kFieldAddress | kFieldHidden, 0, 0, 255),
    FieldRow(kFieldGroup, "CheckBoxBG", D::kKeyCheckFrame, "Frame", kFieldParent | kFieldHidden),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldGroup, "Generic", D::kKeyFrame, "Frame", kFieldFocusOnShow | kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

constexpr const char* kButtonFont = "ArialLtBlue14";

// Cuts the text to size - 1 characters and ends it with a zero, so a 60-character clip name keeps
// 49 in a 50-byte buffer. Null becomes the empty string. The text must not overlap the output
// buffer.
void CopyCut(char* out, size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

} // namespace

classGenericDialog* QueryGenericDialog() {
    return g_dialog;
}

void CloseGenericDialog() {
    if (g_dialog)
        g_dialog->Close();
}

classGenericDialog::classGenericDialog(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                       FTDataManager* fonts)
    : MWin(parent), pool_(pool), sprites_(sprites), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    // Without a canvas the window keeps the size it has.
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetName("message dialog");
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetDrawStyle(0);
    _FontDef font;
    if (fonts && fonts->FindFont("Arial12B", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetDataManager(fonts);
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    RegisterModelMWinType(&fields_);
    group_.block = nullptr;
    group_.parent = this;
    group_.table = kDialogTable;
    int16_t y = 0, next = kFirstControlId;
    // Without a sprite manager Create is not even tried. When this ends up false, QueryControl
    // answers null for every key, which is why each use of a control tests the pointer first.
    haveControls_ = sprites && fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) == 0;
    if (!haveControls_)
        DebugMessage("Generic dialog - Unable to find sprite sizing graphic");
    // The two text fields work on the dialog's own buffers: what the player types ends up in
    // name_, where RunAction reads it for the naming actions.
    fields_.BindField(kKeyName, name_, &group_);
    fields_.BindField(kKeyText, text_, &group_);
    for (uint16_t key : {kKeyDone, kKeyYes, kKeyNo}) {
        if (auto* button = static_cast<MWinButton*>(QueryControl(key))) {
            const char* caption = key == kKeyDone ? "Done" : key == kKeyYes ? "Yes" : "No";
            button->SetText(QueryUIString("Dialog", caption));
            button->SetFontByName(kButtonFont);
            button->SetTextOffsets(0, 3);
        }
    }
    if (auto* entry = static_cast<MWinTextEntry*>(QueryControl(kKeyName))) {
        entry->SetFontByName("ArialYellow16");
        entry->SetCaretColour(0x20FFFF);
        entry->SetForeColour(0);
        entry->SetMargins(0, 15);
    }
    if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyText))) {
        text->SetDefaultColour("DARK_GREEN");
        text->SetDefaultFont("VerdanaOrange12B");
    }
    // The bar only reports progress set by SetProgress, so it takes no input.
    if (auto* bar = static_cast<MWinSlider*>(QueryControl(kKeyLoadingBar)))
        bar->SetEnabled(0);
    // The background the layout gave the frame is remembered here, before a message changes it, so
    // that SetMessage can fall back on it.
    if (MWin* frame = QueryControl(kKeyPicture)) {
        defaultBook_ = frame->QueryBackgroundBook();
        defaultSprite_ = frame->QueryBackgroundSprite();
    }
    MWin::Hide(0);
    g_dialog = this;
    // The test captures nothing and looks at g_dialog on each call, so it answers 0 when there is
    // no dialog as well as when it is hidden.
    SetModalTest(ModalRow::MessageDialog, [] { return g_dialog && !g_dialog->QueryHidden() ? 1 : 0; });
    // The hooks are read, changed in one member and written back as a whole, so those that other
    // screens registered are kept.
    EventScreenHooks hooks = QueryEventScreenHooks();
    hooks.messageHoldsMusic = [] { return g_dialog && !g_dialog->QueryHidden() && g_dialog->QueryEventMusicHold() ? 1 : 0; };
    SetEventScreenHooks(hooks);
}

classGenericDialog::~classGenericDialog() {
    // A dialog that is no longer the current one leaves the hooks alone, since they then serve its
    // successor.
    if (g_dialog == this) {
        SetModalTest(ModalRow::MessageDialog, nullptr);
        EventScreenHooks hooks = QueryEventScreenHooks();
        hooks.messageHoldsMusic = nullptr;
        SetEventScreenHooks(hooks);
        g_dialog = nullptr;
    }
    // The event queue must stop pointing here before the object goes.
    if (QueryEventMessageDialog() == this)
        SetEventMessageDialog(nullptr);
    ClearEventMessages();
    // The controls go before the picture book, because the picture frame may still be drawing from
    // it.
    DeleteAllChildren();
    ReleasePictureBook();
}

// Gives null both for a key without a window and when the layout could not be built.
MWin* classGenericDialog::QueryControl(uint16_t key) {
    return haveControls_ ? fields_.QueryFieldWindow(key, &group_) : nullptr;
}

void classGenericDialog::ShowControl(uint16_t key, int shown) {
    MWin* control = QueryControl(key);
    if (!control)
        return;
    if (shown)
        control->Show();
    else
        control->Hide(0);
}

// Reports the dialog as up before it becomes visible; Close makes the matching report with 0.
void classGenericDialog::Show() {
    QueryDialogLinks().SetMessageDialogUp(1);
    MWin::Show();
}

// Tries the sprite book first, then the picture file, then the frame's default. The new book is
// held in a local until the old one has been released. LayOut at the end still uses the action and
// question flag of the moment, so a caller that changes these afterwards has to lay out again, as
// ShowMessage does.
void classGenericDialog::SetMessage(const char* picture, const char* text) {
    pictureBook_ = defaultBook_;
    pictureSprite_ = defaultSprite_;
    uint16_t held = 0xFFFF;
    if (picture && *picture && sprites_ && QueryControl(kKeyPicture)) {
        uint16_t book = 0xFFFF;
        if (sprites_->RequestBook(picture, &book, 0) == ERRORSTATUS_OK) {
            if (const uint16_t item = FindPictureTag(book, picture); item != 0xFFFF) {
                pictureBook_ = book;
                pictureSprite_ = item;
                held = book;
            } else {
                // The book has no sprite tagged with the picture's name, so nothing will draw from
                // it and the request is given back at once.
                sprites_->ReleaseBook(book, 0);
            }
        }
    }
    // The frame draws from the book for as long as the message shows (a book let go is only
    // cached, and its sprites no longer draw); the last message's book is let go only now, so
    // the same picture twice keeps its book.
    ReleasePictureBook();
    // Set after the release, because ReleasePictureBook writes 0xFFFF into heldBook_ and would
    // lose the new book.
    heldBook_ = held;
    if (MWin* frame = QueryControl(kKeyPicture)) {
        // Books are named in 20 characters, and the game names most of its pictures by their
        // files ("gfx/Message_RaceImage03.pcx"): a picture no book holds is loaded from its file.
        if (held != 0xFFFF || !picture || !*picture || frame->SetBitmap(picture) != ERRORSTATUS_OK) {
            frame->SetBackgroundSprite(pictureBook_, pictureSprite_);
            frame->SetSpriteCentred(1);
        }
    }
    CopyCut(text_, sizeof text_, text);
    LayOut();
}

// The picture's name serves both as the book's name and as the tag inside it. The first search
// succeeds when the tags are already loaded; otherwise they are loaded and the search is made once
// more.
uint16_t classGenericDialog::FindPictureTag(uint16_t book, const char* picture) {
    uint16_t item = 0xFFFF;
    if (sprites_->FindTag(book, picture, &item, 0) == ERRORSTATUS_OK)
        return item;
    // A book requested by name comes without its tags: they are read from its library block.
    if (sprites_->LoadBookTags(picture, nullptr, nullptr) == ERRORSTATUS_OK &&
        sprites_->FindTag(book, picture, &item, 0) == ERRORSTATUS_OK)
        return item;
    return 0xFFFF;
}

// 0xFFFF marks that no book is held, so calling this twice releases the book only once.
void classGenericDialog::ReleasePictureBook() {
    if (heldBook_ != 0xFFFF && sprites_)
        sprites_->ReleaseBook(heldBook_, 0);
    heldBook_ = 0xFFFF;
}

void classGenericDialog::SetMessagePlain(const char* picture, const char* text) {
    ReleasePictureBook();
    if (MWin* frame = QueryControl(kKeyPicture)) {
        if (!picture || !*picture || frame->SetBitmap(picture) != ERRORSTATUS_OK)
            frame->SetBitmap(kPlainFallback);
    }
    CopyCut(text_, sizeof text_, text);
    LayOut();
}

void classGenericDialog::SetNameText(const char* text) {
    CopyCut(name_, sizeof name_, text);
}

// Argument and function are kept until an action of kCallback runs; RunAction then uses them once
// and clears them.
void classGenericDialog::SetCallback(int32_t argument, void (*callback)(int32_t, int32_t)) {
    callbackArgument_ = argument;
    callback_ = callback;
}

void classGenericDialog::SetClip(const char* clipName, const char* animationName) {
    CopyCut(clipName_, sizeof clipName_, clipName);
    CopyCut(animationName_, sizeof animationName_, animationName);
}

// For anything but a clip this only stores the code, shows the picture and restarts the walk
// through the logged messages. For kModelClip it also starts the model or film named by SetClip
// and hides the picture behind it.
void classGenericDialog::SetAction(int32_t code) {
    action_ = code;
    ShowControl(kKeyPicture, 1);
    if (code != kModelClip) {
        civEventCursor_ = 0;
        return;
    }
    // The animation name decides the player: exactly "Bink" opens a film, anything else is an
    // animation of a model.
    if (std::strcmp(animationName_, "Bink") != 0) {
        ShowControl(kKeyModel, 1);
        if (auto* clip = static_cast<BinkWindow*>(QueryControl(kKeyClip)))
            clip->CloseAndRestore();
        if (auto* model = static_cast<ModelMWin*>(QueryControl(kKeyModel))) {
            // A nonzero result means the model was not set. One more try is made with the leading
            // number replaced by 35: "12_dome" splits into 12 and "_dome" and becomes "35_dome". A
            // name that doesn't start with a number, or has nothing after it, is not retried. The
            // new name stays in clipName_, so QueryClipName gives it too.
            if (model->SetModel(clipName_) != 0) {
                long number = 0;
                char rest[kClipSize] = {};
                if (std::sscanf(clipName_, "%ld%49s", &number, rest) == 2) {
                    std::string retried = std::string("35") + rest;
                    CopyCut(clipName_, sizeof clipName_, retried.c_str());
                    model->SetModel(clipName_);
                }
            }
            model->PlayAnimation(animationName_, 0x22);
        }
    } else {
        ShowControl(kKeyClip, 1);
        ShowControl(kKeyModel, 0);
        if (auto* clip = static_cast<BinkWindow*>(QueryControl(kKeyClip))) {
            clip->Close();
            // A nonzero result means the film did not open, and the terraforming film plays in its
            // place.
            if (clip->Open(art::Name(art::kImprovementMovie, clipName_).c_str(), 1, 1, 0) != 0)
                clip->Open("movies//imps//Terraforming.bik", 1, 1, 0);
        }
    }
    ShowControl(kKeyPicture, 0);
}

// Does nothing while the dialog is hidden, so the progress text then keeps its last value.
void classGenericDialog::SetProgress(uint32_t done, uint32_t total) {
    auto* bar = static_cast<MWinSlider*>(QueryControl(kKeyLoadingBar));
    if (QueryHidden())
        return;
    // A total of 0 has nothing done yet.
    const unsigned long percent = total ? static_cast<unsigned long>(uint64_t(done) * 100 / total) : 0;
    std::snprintf(progressText_, sizeof progressText_, "%lu%%", percent);
    if (bar) {
        bar->SetRange(static_cast<int32_t>(total));
        bar->SetPosition(static_cast<int32_t>(done));
        bar->Invalidate();
    }
    if (auto* label = static_cast<MWinTextLabel*>(QueryControl(kKeyLoadingText))) {
        label->SetText(progressText_);
        label->Invalidate();
    }
}

// Sets the usual picture of a notice or question first, and the switch then changes what the
// action needs. The order matters: for kLoading, Done and the frame are shown above and have to be
// hidden again afterwards.
void classGenericDialog::LayOut() {
    ShowControl(kKeyFrame, 1);
    ShowControl(kKeyText, 1);
    ShowControl(kKeyLoadingBar, 0);
    ShowControl(kKeyLoadingText, 0);
    ShowControl(kKeyYes, isQuestion_);
    ShowControl(kKeyNo, isQuestion_);
    ShowControl(kKeyDone, !isQuestion_);
    switch (action_) {
    case kNameStar:
    case kNamePlanet:
    case kNameShip:
    case kRenameStar:
        ShowControl(kKeyName, 1);
        break;
    case kLoading:
        ShowControl(kKeyDone, 0);
        ShowControl(kKeyFrame, 0);
        ShowControl(kKeyPicture, 0);
        if (auto* text = static_cast<FTDisplayWindow*>(QueryControl(kKeyText)))
            text->HideAll();
        ShowControl(kKeyLoadingText, 1);
        ShowControl(kKeyLoadingBar, 1);
        break;
    default:
        ShowControl(kKeyName, 0);
        break;
    }
    if (haveControls_)
        fields_.Update(&group_);
}

uint32_t classGenericDialog::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The player's answer runs the message's action (a star named, a ship disbanded, a question's
    // callback), which reads and changes the game the workers may be reading: under the galaxy lock.
    std::optional<GalaxyLock> hold;
    // With no galaxy there is nothing to lock. The lock is held until HandleMessage has returned,
    // so it also covers a following message that CloseByPlayer brings up.
    if (classGalaxy* galaxy = QueryGalaxy())
        hold.emplace(*galaxy);
    // The pointer goes back to MWin first and only then down to the dialog, since a class with two
    // bases may not share its address with each of them.
    return static_cast<classGenericDialog*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

void classGenericDialog::Paint(MWin* window) {
    DefaultPaint(window);
    window->InvalidateAll(0);
}

// The action is noted beforehand because Close resets it to kNotice. After the other actions, such
// as a naming or a war question, the queue is not advanced from here.
void classGenericDialog::CloseByPlayer() {
    const int32_t closed = action_;
    Close();
    if (closed == kNotice || closed == kCallback)
        ShowNextEventMessage();
}

uint32_t classGenericDialog::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The fields see the message first and get pointers to its parts, so the key is read only
    // after they have passed it on.
    if (haveControls_ && fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(value);
    switch (MessageCode(message)) {
    case kEventActivated:
        // The low 16 bits hold the key of the activated field: 2 is Done, 6 is Yes and 7 is No.
        // Other fields are reported as not handled.
        switch (message & 0xFFFF) {
        case kKeyDone:
            PlaySound("click5");
            CloseByPlayer();
            return 1;
        case kKeyYes:
            answer_ = 1;
            CloseByPlayer();
            return 1;
        case kKeyNo:
            answer_ = 0;
            CloseByPlayer();
            return 1;
        default:
            return 0;
        }
    case kEventKeyDown:
        // Escape closes a question without touching answer_. ShowMessage set that to 0, so for its
        // messages Escape counts as No.
        if (key == kKeyEscape) {
            CloseByPlayer();
        } else if (key == kKeyEnter) {
            // Return is the Done button of a notice (a naming question takes its typed name so);
            // a yes/no question has no default answer, so Return leaves it up.
            if (!isQuestion_) {
                PlaySound("click5");
                CloseByPlayer();
            }
        } else if (isQuestion_) {
            if (key == 'Y') {
                answer_ = 1;
                CloseByPlayer();
            } else if (key == 'N') {
                answer_ = 0;
                CloseByPlayer();
            }
        } else if (key >= 0x100) {
            // Codes from 0x100 up go to the name field here, while lower ones reach it through the
            // key press below, so a typed letter is not delivered twice.
            if (MWin* entry = QueryControl(kKeyName))
                entry->SendMessage(message, value, value2);
        }
        // Every key counts as handled, whether it did anything or not, so it doesn't travel on
        // past the dialog.
        return 1;
    case kEventKeyPress:
        // Outside a callback question, Return is swallowed by the empty branch below so that it
        // never ends up in the typed name.
        if (key == kKeyEscape) {
            if (action_ != kCallback)
                CloseByPlayer();
        } else if (key == kKeyEnter && action_ != kCallback) {
        } else if (MWin* entry = QueryControl(kKeyName)) {
            entry->SendMessage(message, value, value2);
        }
        return 1;
    default:
        return 0;
    }
}

// Runs the pending action even if the window is already hidden. A second call finds kNotice, for
// which RunAction does nothing.
void classGenericDialog::Close() {
    if (!QueryHidden())
        DebugMessageF("Message dialog: closed with %s.", isQuestion_ ? (answer_ ? "Yes" : "No") : "Done");
    MWin::Hide(1);
    QueryDialogLinks().SetMessageDialogUp(0);
    // Must come before the resets below, since it reads action_ and answer_.
    RunAction();
    // Only kinds 1 and 4 lead to a hint; the kind is then forgotten, so it is given once.
    if (firstTimeKind_ == 1 || firstTimeKind_ == 4)
        QueryDialogLinks().GiveFirstTimeHint(firstTimeKind_);
    firstTimeKind_ = -1;
    eventMusicHold_ = 0;
    action_ = kNotice;
    answer_ = 0;
    isQuestion_ = 0;
    ShowControl(kKeyName, 0);
}

int classGenericDialog::IsModalWindowOpen() {
    return IsModalWindowOpenNow();
}

// Overwrites whatever the dialog was showing, without running that message's action.
void classGenericDialog::ShowMessage(const EventMessage& message) {
    DebugMessageF("Message: %.200s", message.text.c_str());
    SetMessage(message.picture.c_str(), message.text.c_str());
    answer_ = 0;
    // An argument other than -1 makes the message a callback question, whatever its own action and
    // question flag say. With -1 its callback is ignored.
    if (message.callbackArgument != -1) {
        SetAction(kCallback);
        SetCallback(message.callbackArgument, message.callback);
        isQuestion_ = 1;
    } else {
        isQuestion_ = message.isQuestion ? 1 : 0;
        SetAction(message.action);
        objects_.ally = message.ally;
        objects_.enemy = message.enemy;
    }
    objects_.targetStar = message.star;
    // SetMessage laid the dialog out with the previous action and question flag, so it is done
    // again with the new ones.
    LayOut();
    // A message comes up over whatever screen posted it (the opening menu and the options menu lie
    // over the dialog otherwise): painted last, hit first.
    if (QueryParent())
        SetZOrder(1);
    if (QueryHidden())
        Show();
}

// A reference of -1 means the message names no such object and passes. One that is named must
// still exist, or the message is refused.
int classGenericDialog::IsMessageValid(const EventMessage& message) {
    DialogLinks& links = QueryDialogLinks();
    if (message.star != -1 && !links.StarExists(message.star))
        return 0;
    if (message.ally != -1 && !links.CivilizationExists(message.ally))
        return 0;
    if (message.enemy != -1 && !links.CivilizationExists(message.enemy))
        return 0;
    return 1;
}

void classGenericDialog::PlaySound(const char* name) {
    if (!name || !*name)
        return;
    DialogLinks& links = QueryDialogLinks();
    links.PlaySound(name);
    // Holds the event music for as long as this message is up; Close lets it go.
    if (links.IsEventMusicPlaying())
        eventMusicHold_ = 1;
}

void classGenericDialog::CentreMapOn(int32_t x, int32_t y) {
    // A negative coordinate means there is no place to show.
    if (x >= 0 && y >= 0)
        QueryDialogLinks().CentreMapOn(x, y);
}
