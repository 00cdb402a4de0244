/*
 * Gives the setup screens and pop-ups their common window: a base that fills the canvas, paints an
 * optional picture and hosts controls made from a field table. A derived class constructs it,
 * calls BuildControls once with its table and data block, and from then on reaches the controls by
 * key. UpdateFields carries the data block's values to the controls. The lookups accept a missing
 * control, sound system or picture, so a screen with missing resources still opens with what could
 * be made.
 */
#include "game/screens/setup/setup_screen.h"

#include <algorithm>

#include <cstdio>
#include <functional>

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

// Red sits in the lowest byte: 10, 14, 26 gives 0x1A0E0A.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

} // namespace

// The size counts the terminating zero, so at most size - 1 characters are kept. A null text
// empties the field and a size of 0 leaves it alone. The text must not overlap the field.
void CopyText(char* field, size_t size, const char* text) {
    if (size > 0)
        std::snprintf(field, size, "%s", text ? text : "");
}

SetupScreen::SetupScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts,
                         const char* background)
    : MWin(parent), fonts_(fonts), sprites_(sprites), fields_(sprites) {
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetRGBColours(1);
    // The deck's navy where the picture does not reach, or when it is missing.
    SetBackColour(Rgb(10, 14, 26));
    SetDrawStyle(kStyleFill);
    SetPaintCallback(Paint);
    if (canvas && background) {
        // The picture counts only if it loads, is a PCX and yields its palette, tested in that
        // order; the first failure leaves the plain fill in place.
        background_.SetCanvas(canvas);
        haveBackground_ = background_.Load(background, 0) == ERRORSTATUS_OK &&
                          background_.QueryCodecType() == kBitmapTypePCX && background_.ReadPalette() == ERRORSTATUS_OK;
        if (!haveBackground_)
            DebugMessageF("Setup screen: no background picture %s, the screen is filled plain.", background);
    }
    fields_.SetHighlightColour(0);
    fields_.SetDataManager(fonts);
}

// The children are deleted here, while the field set and the group they were built from still
// exist; the members go only after this body.
SetupScreen::~SetupScreen() {
    DeleteAllChildren();
}

void SetupScreen::BuildControls(const MWinFieldDef* table, const char* layout, int16_t firstId, void* block) {
    // The Bink type has to be known before Create runs, or rows of that type could not be made.
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    // The group keeps the plain pointers, so the block and the table must stay valid for as long
    // as the controls are used. The table must end with a kFieldEnd row, which is what stops the
    // loop below.
    group_.block = block;
    group_.parent = this;
    group_.table = table;
    int16_t y = 0, next = firstId;
    // A missing book is logged by the field set; the screen then has what could be made.
    fields_.Create(&group_, 0, &y, 0, 0, &next, layout, 0);
    // Labels and text boxes lie on the background's panels: they draw only their text.
    for (const MWinFieldDef* row = table; row->type != kFieldEnd; ++row)
        if (row->type == kFieldLabel || row->type == kFieldFormattedText)
            if (MWin* control = QueryControl(row->key))
                control->SetDrawStyle(0);
}

MWin* SetupScreen::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

void SetupScreen::SetButtonCaption(uint16_t key, const char* book, const char* stringKey, const char* font) {
    // The cast is unchecked: the key must belong to a button row of the table.
    auto* button = static_cast<MWinButton*>(QueryControl(key));
    if (!button)
        return;
    // When the font is not found the button keeps the one it has and still gets its caption.
    _FontDef def;
    if (fonts_ && fonts_->FindFont(font, &def, FTFont::kNameSize) == ERRORSTATUS_OK)
        button->SetFont(&def);
    button->SetText(String(book, stringKey));
    button->SetTextOffsets(0, 3);
}

void SetupScreen::SetControlFont(uint16_t key, const char* font) {
    fields_.SetFieldFont(key, font);
}

// Everything is worked out in screen coordinates and then made relative to the parent. With the
// parent at 0,0, the anchor at 300,200 and the control at 40,60 inside this window, the window
// goes to 260,140 and the control lands on 300,200.
void SetupScreen::PlaceControlAt(uint16_t key, const MWin& anchor) {
    const MWin* control = QueryControl(key);
    if (!control)
        return;
    int16_t ax = 0, ay = 0, ox = 0, oy = 0;
    anchor.QueryScreenPosition(anchor.QueryX(), anchor.QueryY(), &ax, &ay);
    const MWin* parent = QueryParent();
    if (parent)
        parent->QueryScreenPosition(parent->QueryX(), parent->QueryY(), &ox, &oy);
    // The control lies at its layout place inside this window: the window moves by the difference.
    int32_t left = ax - ox - control->QueryX(), top = ay - oy - control->QueryY();
    if (parent) {
        // The limits keep the control inside the parent, while the rest of the window may stick
        // out. For a parent 800 wide and a control 100 wide at x 40, left stays within -40..660.
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires; a control wider than the parent is held at the left edge.
        left = std::clamp<int32_t>(left, -control->QueryX(),
                                   std::max<int32_t>(parent->QueryWidth() - control->QueryX() - control->QueryWidth(),
                                                     -control->QueryX()));
        top = std::clamp<int32_t>(top, -control->QueryY(),
                                  std::max<int32_t>(parent->QueryHeight() - control->QueryY() - control->QueryHeight(),
                                                    -control->QueryY()));
    }
    SetPosition(static_cast<int16_t>(left), static_cast<int16_t>(top));
    // A text window draws through a canvas cut at its place on the screen: it is cut again there.
    std::function<void(MWin*)> recut = [&recut](MWin* window) {
        // Goes down through all levels, since a text window may lie inside a group.
        for (MWin* child = window->QueryFirstChild(); child; child = child->QueryNextSibling()) {
            if (auto* text = dynamic_cast<FTDisplayWindow*>(child))
                text->SetPosition(text->QueryX(), text->QueryY());
            recut(child);
        }
    };
    recut(this);
}

void SetupScreen::ShowControl(uint16_t key, bool shown) {
    if (MWin* control = QueryControl(key)) {
        if (shown)
            control->Show();
        else
            control->Hide(0);
    }
}

// Needs a GiveBackEventMusic before the next call: a second take in a row would save the 0 set
// here and lose the original setting.
void SetupScreen::TakeEventMusic() {
    if (SoundSystem* sound = ShellState().sound) {
        savedEventMusicOff_ = sound->eventMusicOff_;
        sound->eventMusicOff_ = 0;
        tookEventMusic_ = true;
    }
}

// The flag makes a call without an earlier take, or a repeated one, do nothing, so an old value
// cannot overwrite the switch.
void SetupScreen::GiveBackEventMusic() {
    if (!tookEventMusic_)
        return;
    if (SoundSystem* sound = ShellState().sound)
        sound->eventMusicOff_ = savedEventMusicOff_;
    tookEventMusic_ = false;
}

void SetupScreen::PlaySound(const char* name) {
    if (SoundSystem* sound = ShellState().sound)
        sound->PlaySound(name, 0);
}

const char* SetupScreen::String(const char* book, const char* key) {
    return QueryUIString(book, key);
}

void SetupScreen::UpdateFields() {
    fields_.Update(&group_);
    Invalidate();
}

void SetupScreen::Paint(MWin* window) {
    // The default painting comes first, as its fill would otherwise cover the picture.
    DefaultPaint(window);
    auto* screen = static_cast<SetupScreen*>(window);
    if (screen->haveBackground_ && window->QueryCanvas()) {
        int16_t x = 0, y = 0;
        // Canvas and place are set anew at each paint, because the window may have been moved or
        // given another canvas since the picture was loaded.
        window->QueryScreenPosition(window->QueryX(), window->QueryY(), &x, &y);
        screen->background_.SetCanvas(window->QueryCanvas());
        screen->background_.SetPosition(x, y);
        screen->background_.Draw(0, 1);
    }
}
