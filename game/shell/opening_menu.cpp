#include "game/shell/opening_menu.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/mwin_button.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/ui_layer.h"
#include "platform/open_url.h"

namespace {

// The sound system's event-music switch while a setup screen is shown, shared by those screens.
int g_savedEventMusicOff = 0;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// The console the buttons sit in.
constexpr int16_t kConsoleX = 352, kConsoleY = 300, kConsoleWidth = 320, kConsoleHeight = 380;
constexpr int16_t kButtonWidth = 260, kButtonHeight = 40, kButtonStep = 52;

struct ButtonRow {
    uint16_t key;
    const char* stringKey;
};
constexpr ButtonRow kButtons[] = {
    {OpeningMenu::kNewGame, "NewGame"},           {OpeningMenu::kContinueSave, "ContinueSave"},
    {OpeningMenu::kLoadGame, "LoadGame"},         {OpeningMenu::kRanking, "Ranking"},
    {OpeningMenu::kReturnToGame, "ReturnToGame"}, {OpeningMenu::kQuit, "Quit"},
};

// The buttons' faces and edges, and the gold frame that lights a button under the pointer.
constexpr uint32_t kButtonFace = Rgb(28, 40, 64), kButtonLight = Rgb(70, 110, 150), kButtonShadow = Rgb(2, 4, 8),
                   kButtonGlow = Rgb(206, 198, 25), kCaption = Rgb(206, 198, 25), kCaptionHot = Rgb(223, 149, 25);
constexpr const char* kButtonFont = "Arial12B";

// A push button that lights its frame while the pointer is over it.
uint32_t MenuButtonCallback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    const uint32_t result = MWinButtonCallback(window, message, value, value2);
    const uint16_t code = MessageCode(message);
    if (code == kEventEnter || code == kEventLeave) {
        auto* button = static_cast<MWinButton*>(static_cast<MWin*>(window));
        button->SetHighlightColour(kButtonGlow, code == kEventEnter ? 1 : 0);
        button->Invalidate();
    }
    return result;
}

// The console frame: a navy panel with a gold inner line, drawn under the buttons.
void PaintConsole(MWin* window) {
    Canvas* canvas = window->QueryCanvas();
    if (!canvas)
        return;
    int16_t x = 0, y = 0;
    window->QueryScreenPosition(window->QueryX(), window->QueryY(), &x, &y);
    const int right = x + window->QueryWidth() - 1, bottom = y + window->QueryHeight() - 1;
    window->SetDrawColour(Rgb(70, 110, 150));
    canvas->FillRect(x, y, right, bottom);
    window->SetDrawColour(Rgb(2, 4, 8));
    canvas->FillRect(x + 1, y + 1, right, bottom);
    window->SetDrawColour(Rgb(14, 20, 36));
    canvas->FillRect(x + 2, y + 2, right - 1, bottom - 1);
    window->SetDrawColour(Rgb(206, 198, 25));
    canvas->FillRect(x + 6, y + 6, right - 6, y + 6);
    canvas->FillRect(x + 6, bottom - 6, right - 6, bottom - 6);
    canvas->FillRect(x + 6, y + 6, x + 6, bottom - 6);
    canvas->FillRect(right - 6, y + 6, right - 6, bottom - 6);
}

} // namespace

OpeningMenu::OpeningMenu(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites)
    : MWin(parent), pool_(pool), sprites_(sprites), link_(this) {
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(1);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
    SetName("main menu");
    // The deck's navy shows where the background picture does not reach, or when it is missing.
    SetRGBColours(1);
    SetBackColour(Rgb(10, 14, 26));
    SetDrawStyle(kStyleFill);
    if (canvas) {
        background_.SetCanvas(canvas);
        haveBackground_ = background_.Load(kBackground, 0) == ERRORSTATUS_OK &&
                          background_.QueryCodecType() == kBitmapTypePCX && background_.ReadPalette() == ERRORSTATUS_OK;
        if (!haveBackground_)
            DebugMessageF("Opening menu: no background picture %s, the menu is filled plain.", kBackground);
    }

    auto* movie = new BinkWindow(this, 0x4000000, kFirstControlId, 320, 240);
    movie->SetCanvas(canvas);
    controls_[kMenuMovie] = movie;
    auto* starbase = new BinkWindow(this, 0x4000000, kFirstControlId + 1, 320, 240);
    starbase->SetCanvas(canvas);
    controls_[kStarbaseMovie] = starbase;

    const int16_t left = kConsoleX + (kConsoleWidth - kButtonWidth) / 2;
    int16_t top = kConsoleY + 30;
    for (const ButtonRow& row : kButtons) {
        AddButton(row.key, row.stringKey, left, top);
        top = static_cast<int16_t>(top + kButtonStep);
    }
    // A window made later lies under those made before it: the console goes under the buttons.
    auto* console = new MWin(this);
    console->SetID(kFirstControlId + 2);
    console->SetRGBColours(1);
    console->SetCanvas(canvas);
    console->SetPosition(kConsoleX, kConsoleY);
    console->SetSize(kConsoleWidth, kConsoleHeight);
    console->SetPaintCallback(PaintConsole);
    controls_[kConsole] = console;
    link_.AddToList(&ShellState().timerBroadcastList);
    // Children that are drawn over the menu's own picture must not make the menu redraw.
    for (uint16_t key = 0; key <= 11; ++key) {
        if (MWin* control = controls_[key]) {
            control->SetFlags(control->QueryFlags() | kOpaqueToParent);
            control->SetAlwaysRedraw(0);
        }
    }
    starbase->Hide(0);
    movie->CloseAndRestore();
    if (controls_[kCredits])
        controls_[kCredits]->Hide(0);
}

OpeningMenu::~OpeningMenu() {
    link_.RemoveFromList(&ShellState().timerBroadcastList);
    DeleteAllChildren();
}

void OpeningMenu::AddButton(uint16_t key, const char* stringKey, int16_t x, int16_t y) {
    auto* button = new MWinButton(this, sprites_, static_cast<uint16_t>(kFirstControlId + 3 + key));
    button->SetRGBColours(1);
    button->SetBevelColours(kButtonLight, kButtonShadow, kButtonFace);
    button->SetText(QueryUIString("MainMenu", stringKey));
    // Captions in gold, orange under the pointer, in the menu's button font once the data set has it.
    button->SetTextColours(kCaption, kCaptionHot, kButtonShadow);
    button->SetFontByName(kButtonFont);
    button->SetMessageCallback(MenuButtonCallback);
    button->SetPosition(x, y);
    button->SetSize(kButtonWidth, kButtonHeight);
    controls_[key] = button;
}

MWin* OpeningMenu::QueryControl(uint16_t key) {
    return key < sizeof controls_ / sizeof controls_[0] ? controls_[key] : nullptr;
}

void OpeningMenu::Show() {
    if (MWin* returnButton = controls_[kReturnToGame]) {
        if (IsGameInProgress())
            returnButton->Show();
        else
            returnButton->Hide(0);
    }
    // The shown buttons close up in their column.
    int16_t top = kConsoleY + 30;
    for (const ButtonRow& row : kButtons) {
        MWin* button = controls_[row.key];
        // Its own flag: the menu itself is still hidden here.
        if (!button || (button->QueryFlags() & kHidden))
            continue;
        button->SetPosition(button->QueryX(), top);
        top = static_cast<int16_t>(top + kButtonStep);
    }
    if (MWin* console = controls_[kConsole])
        console->SetSize(kConsoleWidth, static_cast<int16_t>(top - kButtonStep + kButtonHeight + 30 - kConsoleY));
    if (SoundSystem* sound = ShellState().sound) {
        g_savedEventMusicOff = sound->eventMusicOff_;
        sound->eventMusicOff_ = 0;
        tookEventMusic_ = true;
    }
    SetRepaintAfterShow(1);
    MWin::Show();
}

void OpeningMenu::Hide() {
    MWin::Hide(1);
    if (tookEventMusic_) {
        if (SoundSystem* sound = ShellState().sound)
            sound->eventMusicOff_ = g_savedEventMusicOff;
        tookEventMusic_ = false;
    }
}

void OpeningMenu::Paint(MWin* window) {
    // The picture is painted once per show (and when a control asks); the controls draw themselves.
    if (!window->QueryRepaintAfterShow())
        return;
    DefaultPaint(window);
    auto* menu = static_cast<OpeningMenu*>(window);
    if (menu->haveBackground_ && window->QueryCanvas()) {
        int16_t x = 0, y = 0;
        window->QueryScreenPosition(window->QueryX(), window->QueryY(), &x, &y);
        menu->background_.SetCanvas(window->QueryCanvas());
        menu->background_.SetPosition(x, y);
        menu->background_.Draw(0, 1);
    }
    window->SetRepaintAfterShow(0);
}

uint32_t OpeningMenu::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<OpeningMenu*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t OpeningMenuCallback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return window ? static_cast<MWin*>(window)->SendMessage(message, value, value2) : 0;
}

uint32_t OpeningMenu::HandleMessage(uint32_t message, MWinValue value, uint32_t) {
    switch (MessageCode(message)) {
    case kEventLeftDown:
    case kEventGameTimer:
    case 0x0402:
        return 1;
    case kEventEnter:
        SetRepaintAfterShow(1);
        Invalidate();
        return 1;
    case kEventKeyPress:
        if ((value & 0xFFFF) != kKeyEscape)
            return 0;
        if (HasGalaxyMap()) {
            Hide();
            ShowGameScreen();
        }
        return 1;
    case kEventActivated: {
        if (SoundSystem* sound = ShellState().sound)
            sound->PlaySound("click5", 0);
        const uint16_t id = static_cast<uint16_t>(message & 0xFFFF);
        if (id >= kFirstControlId + 3)
            Activate(static_cast<uint16_t>(id - kFirstControlId - 3));
        return 1;
    }
    default:
        return 0;
    }
}

void OpeningMenu::Activate(uint16_t key) {
    switch (key) {
    case kNewGame:
        LogUnavailableOnce("The player setup screen");
        break;
    case kContinueSave:
        LogUnavailableOnce("Continuing from the autosave");
        break;
    case kLoadGame:
        LogUnavailableOnce("The save and load window");
        break;
    case kRanking:
        SetRepaintAfterShow(1);
        // A launcher that fails is not the player's concern.
        if (!platform::OpenUrl(kRankingPage))
            DebugMessage("The ranking page could not be opened.");
        break;
    case kQuit:
        StopInitialLoadingThread();
        Hide();
        RequestShellQuit();
        break;
    case kCredits:
        Hide();
        if (MovieHandler* movies = ShellState().movieHandler)
            movies->PlayMovie(7);
        break;
    case kReturnToGame:
        if (HasGalaxyMap()) {
            Hide();
            ShowGameScreen();
        }
        break;
    default:
        break;
    }
}
