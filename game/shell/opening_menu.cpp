#include "game/shell/opening_menu.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/canvas.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/bink_window.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/mwin_button.h"
#include "game/empire/event_message.h"
#include "game/shell/field_row.h"
#include "game/shell/game_shell.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/movie_handler.h"
#include "game/shell/ranking_settings.h"
#include "game/shell/save_game_manager.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/setup_screen_hooks.h"
#include "game/shell/ui_layer.h"
#include "platform/open_url.h"

namespace {

// The sound system's event-music switch while a setup screen is shown, shared by those screens.
int g_savedEventMusicOff = 0;

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16);
}

const MWinFieldDef kMenuTable[] = {
    FieldRow(kBinkWindowFieldType, "MenuBink", OpeningMenu::kMenuMovie, "", kFieldTransparent),
    FieldRow(kBinkWindowFieldType, "StarbaseBink", OpeningMenu::kStarbaseMovie, "", kFieldTransparent),
    FieldRow(kFieldButton, "StartCivBtn", OpeningMenu::kNewGame),
    FieldRow(kFieldButton, "RestoreCivBtn", OpeningMenu::kContinueSave),
    FieldRow(kFieldButton, "LoadCivBtn", OpeningMenu::kLoadGame),
    FieldRow(kFieldButton, "NetBtn", OpeningMenu::kRanking),
    FieldRow(kFieldButton, "CreditsBtn", OpeningMenu::kCredits),
    FieldRow(kFieldButton, "ContinueBtn", OpeningMenu::kReturnToGame),
    FieldRow(kFieldButton, "QuitBtn", OpeningMenu::kQuit),
    FieldRow(kFieldGroup, "console", OpeningMenu::kConsole, "Frame", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

// The buttons' captions in the string book "MainMenu".
struct Caption {
    uint16_t key;
    const char* stringKey;
};
constexpr Caption kCaptions[] = {
    {OpeningMenu::kNewGame, "NewGame"},   {OpeningMenu::kContinueSave, "ContinueSave"},
    {OpeningMenu::kLoadGame, "LoadGame"}, {OpeningMenu::kRanking, "Ranking"},
    {OpeningMenu::kCredits, "Credits"},   {OpeningMenu::kReturnToGame, "ReturnToGame"},
    {OpeningMenu::kQuit, "Quit"},
};

constexpr const char* kControlFont = "Arial10";
// Colours for captions in fonts that draw in the window's colour.
constexpr uint32_t kCaption = Rgb(206, 198, 25), kCaptionLit = Rgb(223, 149, 25), kCaptionShadow = Rgb(2, 4, 8);

} // namespace

OpeningMenu::OpeningMenu(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts)
    : MWin(parent), pool_(pool), sprites_(sprites), link_(this), fields_(sprites) {
    FrontWindows::Enrol(this);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    SetID(1);
    SetMessageCallback(Callback);
    SetPaintCallback(Paint);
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
    _FontDef font;
    if (fonts && fonts->FindFont(kControlFont, &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    fields_.SetHighlightColour(0);
    fields_.SetDataManager(fonts);
    SetName("main menu");
    fields_.RegisterFieldType(kBinkWindowFieldType, CreateBinkWindow, BinkWindowUpdateCallback,
                              BinkWindowMessageCallback);
    group_.block = this;
    group_.parent = this;
    group_.table = kMenuTable;
    int16_t y = 0, next = kFirstControlId;
    // A missing book is logged by the field set; the menu then has only what could be made.
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    SetCaptions();
    link_.AddToList(&ShellState().timerBroadcastList);
    // Children that are drawn over the menu's own picture must not make the menu redraw.
    for (uint16_t key = 0; key <= 11; ++key) {
        if (MWin* control = QueryControl(key)) {
            control->SetFlags(control->QueryFlags() | kOpaqueToParent);
            control->SetAlwaysRedraw(0);
        }
    }
    if (MWin* starbase = QueryControl(kStarbaseMovie))
        starbase->Hide(0);
    if (auto* movie = static_cast<BinkWindow*>(QueryControl(kMenuMovie)))
        movie->CloseAndRestore();
    if (MWin* credits = QueryControl(kCredits))
        credits->Hide(0);
}

OpeningMenu::~OpeningMenu() {
    link_.RemoveFromList(&ShellState().timerBroadcastList);
    DeleteAllChildren();
}

// The table's buttons carry no text: their captions come from the string table. A face with its
// hover glow draws the caption over itself in the layout's font; a face without foreground sprites
// draws it as a label.
void OpeningMenu::SetCaptions() {
    for (const Caption& caption : kCaptions) {
        auto* button = static_cast<MWinButton*>(QueryControl(caption.key));
        if (!button)
            continue;
        button->SetText(QueryUIString("MainMenu", caption.stringKey));
        if (button->QueryDrawMode() == MWinButton::kModeNone)
            button->SetTextColours(kCaption, kCaptionLit, kCaptionShadow);
    }
}

MWin* OpeningMenu::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

void OpeningMenu::Show() {
    if (MWin* returnButton = QueryControl(kReturnToGame)) {
        if (IsGameInProgress())
            returnButton->Show();
        else
            returnButton->Hide(0);
    }
    // The year's statistics and the extended ship data come with the game's screens.
    if (SoundSystem* sound = ShellState().sound) {
        g_savedEventMusicOff = sound->eventMusicOff_;
        sound->eventMusicOff_ = 0;
        tookEventMusic_ = true;
    }
    SetRepaintAfterShow(1);
    MWin::Show();
    DebugMessage("Opening menu: shown.");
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

uint32_t OpeningMenu::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    // The field set sees each message first and names a control's message by the control's key.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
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
    case kEventKeyDown:
        // A key down that is taken sends no key press after it: Escape acts on either.
        if ((value & 0xFFFF) != kKeyEscape)
            return 0;
        if (HasGalaxyMap()) {
            Hide();
            ShowGameScreen();
        }
        return 1;
    case kEventActivated:
        if (SoundSystem* sound = ShellState().sound)
            sound->PlaySound("click5", 0);
        Activate(static_cast<uint16_t>(message & 0xFFFF));
        return 1;
    default:
        return 0;
    }
}

// Continue loads the autosave; when there is none, or it is refused, the load window says so and
// offers the other saves.
void OpeningMenu::ContinueFromAutoSave() {
    SaveGameManager& saves = QuerySaveGameManager();
    if (saves.Exists(AutoSaveName())) {
        EnsureGameScreens();
        if (saves.Load(AutoSaveName())) {
            ShowLoadedGame();
            return;
        }
    }
    const char* key =
        saves.Exists(AutoSaveName()) ? SaveGameManager::MessageKey(saves.QueryOutcome()) : "AutoSaveNotFound";
    DebugMessageF("Continue: %s", QueryUIString("SaveGame", key));
    if (QuerySaveScreens().showSaveWindow)
        QuerySaveScreens().showSaveWindow(kSaveWindowLoad, QueryUIString("SaveGame", key));
}

void OpeningMenu::Activate(uint16_t key) {
    switch (key) {
    case kNewGame:
        if (!QuerySetupScreens().showNewGame) {
            LogUnavailableOnce("The player setup screen");
            break;
        }
        Hide();
        QuerySetupScreens().showNewGame();
        break;
    case kContinueSave:
        ContinueFromAutoSave();
        break;
    case kLoadGame:
        if (QuerySaveScreens().showSaveWindow)
            QuerySaveScreens().showSaveWindow(kSaveWindowLoad, nullptr);
        else
            LogUnavailableOnce("The save and load window");
        break;
    case kRanking:
        SetRepaintAfterShow(1);
        if (const RankingSettings ranking = ReadRankingSettings(); !ranking.HasHost()) {
            DebugMessage("Hall of Fame: no ranking host is set.");
            PostEventMessage(nullptr, QueryUIString("MainMenu", "NoRankingHost"), "", -1, -1, 0, 0);
        } else if (!platform::OpenUrl(ranking.PageAddress())) {
            // A launcher that fails is not the player's concern.
            DebugMessage("The ranking page could not be opened.");
        }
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
