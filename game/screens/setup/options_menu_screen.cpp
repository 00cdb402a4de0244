/*
 * Runs the in-game options menu: switches, volume and autosave sliders, victory progress and the
 * buttons that lead to saving, loading, the main menu or quitting. A static table binds the
 * controls to offsets in texts_, so the code changes that struct and then calls UpdateFields
 * through RefreshTexts. Show reads the live settings into the sliders; a control event goes from
 * HandleMessage to Activate or ApplySliders, which change the shared GameOptions. ApplyOptions
 * then passes the new values to the turn sequence, the galaxy and the sound system, which hold
 * their own copies, so it has to follow a change to an option they use.
 */
#include "game/screens/setup/options_menu_screen.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "engine/media/sound_system.h"
#include "engine/render/ft_data_manager.h"
#include "engine/shell/shell.h"
#include "engine/windows/front_windows.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_slider.h"
#include "game/ai/turn_sequence.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/screens/setup/play_list_win.h"
#include "game/screens/setup/save_game_win.h"
#include "game/shell/field_row.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/opening_menu.h"
#include "game/shell/save_screen_hooks.h"
#include "game/shell/trade_talk_hooks.h"
#include "game/shell/ui_layer.h"

namespace {

// Set by the constructor and cleared by the destructor, so QueryOptionsMenuScreen returns null
// while no menu exists.
OptionsMenuScreen* g_optionsMenu = nullptr;

constexpr const char* kStrings = "OptionsMenu";
constexpr uint16_t kFirstId = 1300;

using O = OptionsMenuScreen;

// One switch of the menu: its caption key and the option it flips.
struct OptionRow {
    const char* label;
    // A pointer to member, so that QueryOption and ToggleRow can read and flip any switch by its
    // row number alone.
    int32_t GameOptions::*option;
};
// The position in this list is the row number: it selects the button key, the layout name and the
// caption slot. Inserting or moving an entry therefore shifts the layout numbers after it and
// requires kPlayListRow and kAutoSaveRow to be changed too. An entry short of kRowCount would
// still compile, but would leave a null caption and a null member pointer.
constexpr OptionRow kRows[O::kRowCount] = {
    {"AutoTurn", &GameOptions::autoTurn},
    {"AutoBuild", &GameOptions::autoBuild},
    {"DrawGrid", &GameOptions::drawGrid},
    {"SkipAllShips", &GameOptions::loseRemainingMoves},
    {"GalacticNews", &GameOptions::gnn},
    {"ShowHumanShips", &GameOptions::watchAutoPilot},
    {"ShowEnemyShips", &GameOptions::watchEnemyShips},
    {"ShowDamage", &GameOptions::showShipDamage},
    {"HumanShipBattles", &GameOptions::showShipBattles},
    {"AIShipBattles", &GameOptions::showAIShipBattles},
    {"Explosions", &GameOptions::showExplosions},
    {"ActiveGovernor", &GameOptions::activeGovernorsIgnoreGNN},
    {"ShowAnomalyPopup", &GameOptions::showAnomalyPopup},
    {"AnimateShipData", &GameOptions::animateShipData},
    {"GovOverride", &GameOptions::govOverridesProject},
    {"PromptBuildStarbase", &GameOptions::promptToBuildStarbase},
    {"PromptUpgradeStarbase", &GameOptions::promptToUpgradeStarbase},
    {"PromptHarvestResource", &GameOptions::promptToHarvestResource},
    {"UserPlayList", &GameOptions::userDefinedPlayList},
    {"ThreadedLoading", &GameOptions::threadedInitialLoading},
    {"AutoSaveOption", &GameOptions::autoSave},
};
// Positions in kRows of "UserPlayList" and "AutoSaveOption", the two switches that ToggleRow gives
// extra work.
constexpr int32_t kPlayListRow = 18, kAutoSaveRow = 20;
// The first-time flags of the tutorial's notices.
constexpr int32_t kFirstTutorialFlag = 25;

// Layout names are numbered: "OptBtn00", "OptText00"; the tutorial's row is the last.
struct RowNames {
    char button[O::kRowCount + 1][16];
    char text[O::kRowCount + 1][16];
    // Runs to kRowCount inclusive, since the tutorial has a button and a text but no entry in
    // kRows. With 21 switches, the names go from "OptBtn00" to "OptBtn21".
    RowNames() {
        for (int32_t i = 0; i <= O::kRowCount; ++i) {
            std::snprintf(button[i], sizeof button[i], "OptBtn%02d", int(i));
            std::snprintf(text[i], sizeof text[i], "OptText%02d", int(i));
        }
    }
};

// Byte offsets from the start of Texts, the block whose address the constructor gives to
// BuildControls. Values lies inside Texts, so VALUE adds the offset of that inner struct to the
// member's own offset.
#define TEXT(member) offsetof(OptionsMenuScreen::Texts, member)
#define VALUE(member) (offsetof(OptionsMenuScreen::Texts, values) + offsetof(OptionsMenuScreen::Values, member))

MWinFieldDef Label(const char* graphic, uint16_t key, size_t offset, uint32_t align = kFieldAlignLeft) {
    return FieldRow(kFieldLabel, graphic, key, "", align, offset, 0, O::kTextSize);
}

std::vector<MWinFieldDef> BuildTable() {
    // Static because the rows are given pointers to these names and the finished table lives until
    // the program ends.
    static const RowNames names;
    std::vector<MWinFieldDef> rows = {
        Label("ScreenTitle", O::kTitle, TEXT(title), kFieldAlignCentre),
        Label("GameplayTitle", O::kGameplayTitle, TEXT(gameplay)),
        Label("PromptsTitle", O::kPromptsTitle, TEXT(prompts)),
        Label("SoundTitle", O::kSoundTitle, TEXT(sound)),
        Label("AutosaveTitle", O::kAutosaveTitle, TEXT(autosave)),
        Label("AutosaveText", O::kAutosaveText, TEXT(autosaveText)),
        Label("MusicText", O::kMusicText, TEXT(musicText)),
        Label("SfxText", O::kSfxText, TEXT(sfxText)),
        Label("MusicVolText", O::kMusicVolumeText, TEXT(musicVolume)),
        Label("SoundVolText", O::kSoundVolumeText, TEXT(soundVolume)),
        FieldRow(kFieldButton, "MusicBtn", O::kMusicToggle),
        FieldRow(kFieldButton, "SfxBtn", O::kSfxToggle),
        FieldRow(kFieldButton, "MusicDownBtn", O::kMusicDown),
        FieldRow(kFieldSlider, "MusicVolume", O::kMusicSlider, "", 0, VALUE(music), 0, 100),
        FieldRow(kFieldButton, "MusicUpBtn", O::kMusicUp),
        FieldRow(kFieldButton, "SoundDownBtn", O::kSoundDown),
        FieldRow(kFieldSlider, "SoundVolume", O::kSoundSlider, "", 0, VALUE(sound), 0, 100),
        FieldRow(kFieldButton, "SoundUpBtn", O::kSoundUp),
        FieldRow(kFieldButton, "AutosaveDownBtn", O::kAutosaveDown),
        FieldRow(kFieldSlider, "AutosaveSlider", O::kAutosaveSlider, "", 0, VALUE(autosave), 0, 100),
        FieldRow(kFieldButton, "AutosaveUpBtn", O::kAutosaveUp),
        FieldRow(kFieldButton, "ContinueBtn", O::kContinue),
        FieldRow(kFieldButton, "SaveBtn", O::kSave),
        FieldRow(kFieldButton, "LoadBtn", O::kLoad),
        FieldRow(kFieldButton, "DeleteBtn", O::kDelete),
        FieldRow(kFieldButton, "PlayListBtn", O::kPlayList),
        FieldRow(kFieldButton, "MainMenuBtn", O::kMainMenu),
        FieldRow(kFieldButton, "QuitBtn", O::kQuit),
        Label("VictoryTitle", O::kVictoryTitle, TEXT(victoryTitle)),
        FieldRow(kFieldFormattedText, "VictoryNames", O::kVictoryNames, "", 0, TEXT(victoryNames), 0,
                 O::kVictoryTextSize),
        FieldRow(kFieldFormattedText, "VictoryProgress", O::kVictoryProgress, "", 0, TEXT(victoryProgress), 0,
                 O::kVictoryTextSize),
        FieldRow(kFieldButton, "MilitaryVictoryBtn", O::kMilitaryVictory),
        FieldRow(kFieldButton, "CulturalVictoryBtn", O::kCulturalVictory),
        FieldRow(kFieldButton, "ResearchVictoryBtn", O::kResearchVictory),
        FieldRow(kFieldButton, "AllianceVictoryBtn", O::kAllianceVictory),
    };
    // Row i takes the keys kFirstRowButton + i and kFirstRowText + i, and its caption starts i *
    // kTextSize bytes into Texts::rows. For row 2 that is "OptBtn02", "OptText02" and the third
    // caption.
    for (int32_t i = 0; i <= O::kRowCount; ++i) {
        rows.push_back(FieldRow(kFieldButton, names.button[i], static_cast<uint16_t>(O::kFirstRowButton + i)));
        rows.push_back(Label(names.text[i], static_cast<uint16_t>(O::kFirstRowText + i),
                             TEXT(rows) + size_t(i) * O::kTextSize));
    }
    // Each panel opens a group, so it needs its own end row straight after it, or the rows that
    // follow would count as nested in the panel.
    for (auto [graphic, key] : {std::pair{"LeftPanel", O::kLeftPanel}, std::pair{"RightPanel", O::kRightPanel}}) {
        rows.push_back(FieldRow(kFieldGroup, graphic, key, "Frame", kFieldParent));
        rows.push_back(FieldRow(kFieldEndNested, "", 0));
    }
    // BuildControls gets only a pointer to the first row and no count, so this end row has to stay
    // last.
    rows.push_back(FieldRow(kFieldEnd, "", 0));
    return rows;
}

#undef TEXT
#undef VALUE

const std::vector<MWinFieldDef>& Table() {
    // Built once, on the first call, and shared by any menu constructed later.
    static std::vector<MWinFieldDef> table = BuildTable();
    return table;
}

int32_t Clamp(int32_t value) {
    return value < 0 ? 0 : value > 100 ? 100 : value;
}

} // namespace

OptionsMenuScreen* QueryOptionsMenuScreen() {
    return g_optionsMenu;
}

// Maps a volume of -5000..0 linearly to 0..100: -5000 gives 0, -2500 gives 2500 * 100 / 5000 = 50,
// and 0 gives 100. Values outside the range are clamped, so -10000 also gives 0.
int32_t OptionsMenuScreen::SliderFromVolume(int32_t volume) {
    return Clamp((volume + 5000) * 100 / 5000);
}

// The order matters: the fonts are set before BuildControls creates the controls, and SetCaptions
// comes after it because it looks controls up by key. The window ends up hidden, which Show
// requires, as it returns at once for a visible window.
OptionsMenuScreen::OptionsMenuScreen(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts)
    : SetupScreen(parent, canvas, sprites, fonts, nullptr), values_(texts_.values) {
    FrontWindows::Enrol(this);
    g_optionsMenu = this;
    SetID(1299);
    SetName("OptionsMainMenu");
    SetMessageCallback(Callback);
    SetFlags(QueryFlags() | kOpaqueToParent);
    _FontDef font;
    // Without a font manager, or when the font is not found, the fields simply keep the fonts they
    // had.
    if (fonts && fonts->FindFont("VerdanaLtBlue11", &font, FTFont::kNameSize) == ERRORSTATUS_OK)
        fields_.SetFonts(&font, &font);
    // Starting positions only; Show replaces them through SyncSliders before the menu appears.
    values_ = Values{50, 100, 50};
    BuildControls(Table().data(), kLayout, kFirstId, &texts_);
    SetCaptions();
    MWin::Hide(0);
}

OptionsMenuScreen::~OptionsMenuScreen() {
    // Checked so that destroying an older menu does not unregister a newer one that has taken its
    // place.
    if (g_optionsMenu == this)
        g_optionsMenu = nullptr;
}

void OptionsMenuScreen::SetCaptions() {
    const std::string title = FormatText("%s %2.2f", {String(kStrings, "ScreenTitle"), 1.035});
    CopyText(texts_.title, kTextSize, title.c_str());
    CopyText(texts_.gameplay, kTextSize, String(kStrings, "GameplayTitle"));
    CopyText(texts_.prompts, kTextSize, String(kStrings, "PromptsTitle"));
    CopyText(texts_.sound, kTextSize, String(kStrings, "SoundTitle"));
    CopyText(texts_.autosave, kTextSize, String(kStrings, "AutosaveTitle"));
    CopyText(texts_.victoryTitle, kTextSize, String(kStrings, "VictoryTitle"));
    CopyText(texts_.musicVolume, kTextSize, String(kStrings, "MusicVolume"));
    CopyText(texts_.soundVolume, kTextSize, String(kStrings, "SoundVolume"));
    constexpr std::pair<uint16_t, const char*> kButtons[] = {
        {kContinue, "ContinueGame"}, {kSave, "SaveGame"},    {kLoad, "LoadGame"}, {kDelete, "DeleteGame"},
        {kMainMenu, "MainMenu"},     {kPlayList, "PlayList"}, {kQuit, "QuitGame"},
    };
    for (const auto& [key, caption] : kButtons)
        SetButtonCaption(key, kStrings, caption, "ArialLtBlue14");
    for (uint16_t key : {kTitle, kGameplayTitle, kPromptsTitle, kSoundTitle, kAutosaveTitle, kVictoryTitle})
        SetControlFont(key, "VerdanaOrange12B");
    // The two victory texts take their colour and font from the display window itself. The checked
    // cast skips a control that is absent or of another type.
    for (uint16_t key : {kVictoryNames, kVictoryProgress})
        if (auto* text = dynamic_cast<FTDisplayWindow*>(QueryControl(key))) {
            text->SetDefaultColour("OV_CYAN");
            text->SetDefaultFont("VerdanaLtBlue11");
        }
}

// Names and progress are two separate controls read side by side, so the four names and the four
// formatters below have to keep the same order: military with star share, cultural, research with
// technology, alliance.
void OptionsMenuScreen::FillVictoryTexts() {
    const std::string names = FormatText(" %s\n %s\n %s\n %s\n", {String(kStrings, "Military"), String(kStrings, "Cultural"),
                                                                  String(kStrings, "Research"), String(kStrings, "Alliance")});
    CopyText(texts_.victoryNames, kVictoryTextSize, names.c_str());
    // Cleared before the galaxy is tested, so that without a galaxy no progress from an earlier
    // game stays on display.
    texts_.victoryProgress[0] = '\0';
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    std::string progress;
    {
        // The inner block limits the lock to the reading of the galaxy; the text is copied to the
        // control's buffer after its release.
        GalaxyLock hold(*galaxy);
        char line[64];
        for (auto format : {&classGalaxy::FormatStarShare, &classGalaxy::FormatCulturalProgress,
                            &classGalaxy::FormatTechnologyProgress, &classGalaxy::FormatAllianceProgress}) {
            // Emptied before each formatter, so one that writes nothing gives a blank line instead
            // of repeating the previous one.
            line[0] = '\0';
            (galaxy->*format)(line, sizeof line);
            progress += std::string(line) + "\n ";
        }
        // The conquest is always a way to win; the other three only when the game allows them.
        ShowControl(kCulturalVictory, galaxy->QueryVictorySwitch(0) != 0);
        ShowControl(kResearchVictory, galaxy->QueryVictorySwitch(1) != 0);
        ShowControl(kAllianceVictory, galaxy->QueryVictorySwitch(2) != 0);
    }
    CopyText(texts_.victoryProgress, kVictoryTextSize, progress.c_str());
}

void OptionsMenuScreen::DescribeVictory(uint16_t key) {
    static constexpr const char* kDescriptions[] = {"MilitaryVictory", "CulturalVictory", "ResearchVictory",
                                                    "AllianceVictory"};
    if (key < kMilitaryVictory || key > kAllianceVictory)
        return;
    // The index is the distance from kMilitaryVictory, so the four victory keys must be
    // consecutive and in the order of kDescriptions.
    PostEventMessage(nullptr, String(kStrings, kDescriptions[key - kMilitaryVictory]), "", -1, -1, 0, 0);
}

// The tutorial's state comes from the galaxy, the other rows from GameOptions. Without a galaxy
// the tutorial reads as off, and a row outside the table gives 0.
int32_t OptionsMenuScreen::QueryOption(int32_t row) const {
    if (row == kTutorialRow) {
        const classGalaxy* galaxy = QueryGalaxy();
        return galaxy && galaxy->QueryTutorialMode() ? 1 : 0;
    }
    return row >= 0 && row < kRowCount ? QueryGameOptions().*kRows[row].option : 0;
}

void OptionsMenuScreen::Show() {
    if (!QueryHidden())
        return;
    // Sliders and victory texts are filled first because RefreshTexts ends with UpdateFields,
    // which should find them complete.
    SyncSliders();
    FillVictoryTexts();
    // The menu takes the whole display: the game screen steps aside, or its redraws would paint
    // over the menu.
    if (MWin* game = QueryVisibleGameScreen())
        game->Hide(0);
    PlaySound("OptionsMenu_Open");
    RefreshTexts();
    MWin::Show();
}

void OptionsMenuScreen::Close() {
    if (HasGalaxyMap())
        PlaySound("OptionsMenu_Close");
    MWin::Hide(1);
    // Back to the game, unless a talk or the opening menu takes the display.
    const TradeTalkHooks& trade = QueryTradeTalks();
    const OpeningMenu* menu = ShellState().openingMenu;
    const bool talkOpen = trade.isTalkOpen && trade.isTalkOpen();
    MWin* game = QueryGameScreenHooks().screen ? QueryGameScreenHooks().screen() : nullptr;
    // The game screen returns only if it exists and is hidden, a game is in progress, no talk is
    // open and the opening menu is absent or hidden. Both hooks may be unset, so they are tested
    // before being called.
    if (game && game->QueryHidden() && IsGameInProgress() && !talkOpen && (!menu || menu->QueryHidden()))
        game->Show();
    UpdateGameScreen();
}

// Live settings to sliders, the opposite direction of ApplySliders. Music is converted from its
// volume, while the effects volume is already kept as a percentage in soundPercent_. The music and
// autosave sliders are disabled while their feature is off.
void OptionsMenuScreen::SyncSliders() {
    const GameOptions& options = QueryGameOptions();
    values_.music = SliderFromVolume(GameMusicVolume());
    values_.sound = soundPercent_;
    values_.autosave = Clamp(SliderFromInterval(options.turnsBeforeAutoSaving));
    if (auto* slider = static_cast<MWinSlider*>(QueryControl(kMusicSlider)))
        slider->SetEnabled(options.disableMusic ? 0 : 1);
    if (auto* slider = static_cast<MWinSlider*>(QueryControl(kAutosaveSlider)))
        slider->SetEnabled(options.autoSave ? 1 : 0);
}

// Sliders to live settings. The music volume is not written while music is off, nor the interval
// while autosave is off, so moving one slider leaves the stored setting of a disabled one
// untouched. ApplyOptions comes last, so that the galaxy gets the new interval.
void OptionsMenuScreen::ApplySliders() {
    GameOptions& options = QueryGameOptions();
    values_.music = Clamp(values_.music);
    values_.sound = Clamp(values_.sound);
    values_.autosave = Clamp(values_.autosave);
    if (!options.disableMusic)
        GameMusicVolume() = VolumeFromSlider(values_.music);
    soundPercent_ = values_.sound;
    if (SoundSystem* sound = ShellState().sound)
        sound->SetSoundVolume(soundPercent_);
    if (options.autoSave)
        options.turnsBeforeAutoSaving = IntervalFromSlider(values_.autosave);
    ApplyOptions();
}

void OptionsMenuScreen::StepSlider(uint16_t key, int32_t step) {
    const GameOptions& options = QueryGameOptions();
    // The step buttons stay clickable when their slider is disabled, so the step is refused here.
    if ((key == kMusicSlider && options.disableMusic) || (key == kAutosaveSlider && !options.autoSave))
        return;
    // A reference, so the step lands in values_ itself, where ApplySliders picks it up. A key
    // other than music or sound means autosave. Clamping makes a step of 5 from 98 stop at 100.
    int32_t& value = key == kMusicSlider ? values_.music : key == kSoundSlider ? values_.sound : values_.autosave;
    value = Clamp(value + step);
    ApplySliders();
    RefreshTexts();
}

// Hands the parts of the game that keep their own copy the options they read.
void OptionsMenuScreen::ApplyOptions() {
    const GameOptions& options = QueryGameOptions();
    ApplyBattleOptions(options);
    QueryTurnSequence().SetOptions(TurnOptions{options.autoTurn, options.loseRemainingMoves});
    if (classGalaxy* galaxy = QueryGalaxy()) {
        // The galaxy is locked just for this one write; without a galaxy the interval stays in the
        // options alone.
        GalaxyLock hold(*galaxy);
        galaxy->SetTurnsBeforeAutoSaving(options.turnsBeforeAutoSaving);
    }
    if (SoundSystem* sound = ShellState().sound) {
        sound->musicOff_ = options.disableMusic;
        sound->effectsOff_ = options.disableSfx;
        sound->playListActive_ = options.userDefinedPlayList;
    }
}

void OptionsMenuScreen::ToggleRow(int32_t row) {
    if (row == kTutorialRow) {
        // The tutorial can only be switched off: its notices are then marked as given for good.
        if (classGalaxy* galaxy = QueryGalaxy(); galaxy && galaxy->QueryTutorialMode()) {
            // Held over both the flags and the mode, so that other users of the lock never see the
            // tutorial half switched off.
            GalaxyLock hold(*galaxy);
            for (int32_t flag = kFirstTutorialFlag; flag < kFirstTimeFlagCount; ++flag)
                galaxy->SetFirstTimeFlag(flag, 1);
            galaxy->SetTutorialMode(0);
        }
        // Runs even if nothing changed, so that the button shows the real tutorial state after a
        // click that had no effect.
        RefreshTexts();
        return;
    }
    if (row < 0 || row >= kRowCount)
        return;
    GameOptions& options = QueryGameOptions();
    // A reference into the shared options: the flip below takes effect at once, and the later
    // tests of value see the new state. Any non-zero setting flips to 0, and 0 flips to 1.
    int32_t& value = options.*kRows[row].option;
    value = value ? 0 : 1;
    if (row == kAutoSaveRow) {
        if (auto* slider = static_cast<MWinSlider*>(QueryControl(kAutosaveSlider)))
            slider->SetEnabled(value);
        // While autosave is off, ApplySliders does not store the interval, so switching it on
        // takes the interval from the slider's present position. This has to precede ApplyOptions,
        // which passes it to the galaxy.
        if (value)
            options.turnsBeforeAutoSaving = IntervalFromSlider(values_.autosave);
    }
    ApplyOptions();
    // Loaded only when the switch goes on, and after ApplyOptions, so that playListActive_ is
    // already set when the list is read.
    if (row == kPlayListRow && value)
        if (SoundSystem* sound = ShellState().sound)
            sound->LoadPlayList(nullptr);
    RefreshTexts();
}

// Rebuilds the captions and button states that depend on options, then updates the fields. It
// reads the stored options and not the sliders, so a change must be stored before this is called.
void OptionsMenuScreen::RefreshTexts() {
    const GameOptions& options = QueryGameOptions();
    auto onOff = [](int32_t on) { return String(kStrings, on ? "On" : "OFF"); };
    for (int32_t i = 0; i <= kRowCount; ++i) {
        CopyText(texts_.rows[i], kTextSize, String(kStrings, i == kTutorialRow ? "TutorialMode" : kRows[i].label));
        // A selected button means on. For music and effects below, the stored flag means off, so
        // the test is reversed there.
        if (auto* button = static_cast<MWinButton*>(QueryControl(static_cast<uint16_t>(kFirstRowButton + i))))
            button->SetSelected(QueryOption(i) ? 1 : 0);
    }
    const std::string music = FormatText("%s %s", {String(kStrings, "Music"), onOff(!options.disableMusic)});
    const std::string sfx = FormatText("%s %s", {String(kStrings, "SoundFX"), onOff(!options.disableSfx)});
    CopyText(texts_.musicText, kTextSize, music.c_str());
    CopyText(texts_.sfxText, kTextSize, sfx.c_str());
    if (auto* button = static_cast<MWinButton*>(QueryControl(kMusicToggle)))
        button->SetSelected(options.disableMusic ? 0 : 1);
    if (auto* button = static_cast<MWinButton*>(QueryControl(kSfxToggle)))
        button->SetSelected(options.disableSfx ? 0 : 1);
    // The translated "AutosaveText" is itself the format string and receives the interval as an
    // int, so its placeholder must suit an int.
    const std::string autosave =
        options.autoSave ? FormatText(String(kStrings, "AutosaveText"), {static_cast<int>(options.turnsBeforeAutoSaving)})
                         : std::string(String(kStrings, "AutosaveOffText"));
    CopyText(texts_.autosaveText, kTextSize, autosave.c_str());
    // The button that opens the play list is offered only while the user's own list is switched
    // on.
    ShowControl(kPlayList, options.userDefinedPlayList != 0);
    UpdateFields();
}

void OptionsMenuScreen::Activate(uint16_t key) {
    SoundSystem* sound = ShellState().sound;
    // The buttons in this key range lead out of the menu, so the preferences are written before
    // the switch acts on them. A new key placed between kContinue and kQuit would trigger the
    // write as well.
    if (key >= kContinue && key <= kQuit)
        OptionsMenu::WritePreferences(sound);
    switch (key) {
    case kContinue:
        Close();
        break;
    case kSave:
    case kLoad:
    case kDelete:
        if (SaveGameWin* saves = QuerySaveGameWin()) {
            // Hides just this window instead of calling Close, which could bring the game screen
            // back behind the save window. It happens only once the save window is known to exist,
            // so the player is not left without a window.
            MWin::Hide(1);
            saves->SetMode(key == kSave ? kSaveWindowSave : key == kLoad ? kSaveWindowLoad : kSaveWindowDelete);
            saves->SetReturnWindow(this);
            saves->SetMessage(nullptr);
            saves->Show();
        }
        break;
    case kPlayList:
        if (PlayListWin* playList = QueryPlayListWin()) {
            // Names this menu as the window to return to before the play list is shown.
            playList->SetReturnWindow(this);
            MWin::Hide(1);
            playList->Refresh();
            playList->Show();
        }
        break;
    case kMainMenu:
        MWin::Hide(1);
        if (OpeningMenu* menu = ShellState().openingMenu)
            menu->Show();
        break;
    case kQuit:
        // The sound system may be absent; quitting then goes on without stopping the three kinds
        // of sound.
        if (sound) {
            sound->StopSound(SoundSystem::kEffect);
            sound->StopSound(SoundSystem::kEventMusic);
            sound->StopSound(SoundSystem::kMusic);
        }
        MWin::Hide(1);
        RequestShellQuit();
        break;
    case kMusicToggle:
        QueryGameOptions().disableMusic = QueryGameOptions().disableMusic ? 0 : 1;
        // The flag alone would not end a piece that is already playing, so it is stopped here.
        if (QueryGameOptions().disableMusic && sound)
            sound->StopSound(SoundSystem::kMusic);
        if (auto* slider = static_cast<MWinSlider*>(QueryControl(kMusicSlider)))
            slider->SetEnabled(QueryGameOptions().disableMusic ? 0 : 1);
        ApplyOptions();
        RefreshTexts();
        break;
    case kSfxToggle:
        QueryGameOptions().disableSfx = QueryGameOptions().disableSfx ? 0 : 1;
        ApplyOptions();
        RefreshTexts();
        break;
    case kMusicUp:
    case kMusicDown:
        // One click moves a slider by 5 of its 100 points; for music that corresponds to 250
        // volume units.
        StepSlider(kMusicSlider, key == kMusicUp ? 5 : -5);
        break;
    case kSoundUp:
    case kSoundDown:
        StepSlider(kSoundSlider, key == kSoundUp ? 5 : -5);
        break;
    case kAutosaveUp:
    case kAutosaveDown:
        StepSlider(kAutosaveSlider, key == kAutosaveUp ? 5 : -5);
        break;
    case kMilitaryVictory:
    case kCulturalVictory:
    case kResearchVictory:
    case kAllianceVictory:
        DescribeVictory(key);
        break;
    default:
        // The row buttons have consecutive keys, so the row is the distance from the first:
        // kFirstRowButton + 4 flips row 4, "GalacticNews". The tutorial's row is the upper limit.
        if (key >= kFirstRowButton && key <= kFirstRowButton + kTutorialRow)
            ToggleRow(key - kFirstRowButton);
        break;
    }
}

uint32_t OptionsMenuScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    // The pointer goes through MWin before the downcast, so the callback must be given the window
    // as an MWin pointer.
    return static_cast<OptionsMenuScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

uint32_t OptionsMenuScreen::HandleMessage(uint32_t message, MWinValue value, uint32_t value2) {
    const uint16_t code = MessageCode(message);
    if (code == kEventKeyPress || code == kEventKeyDown) {
        // A key down that is taken sends no key press after it: Escape acts on either.
        if ((value & 0xFFFF) == kKeyEscape)
            Close();
        return 1;
    }
    // The fields get the message by address and may rewrite it even when they do not consume it.
    // That is why the event code and the control key are read again below instead of reusing code.
    if (fields_.ProcessMessage(&group_, &message, &value, &value2))
        return 1;
    const uint16_t key = static_cast<uint16_t>(message & 0xFFFF);
    switch (MessageCode(message)) {
    case kEventActivated:
        PlaySound("click2");
        Activate(key);
        return 1;
    case kEventFieldChanged:
        // By now the moved slider's position is expected in values_, from where ApplySliders takes
        // it; RefreshTexts then updates the autosave line to the new interval.
        if (key == kMusicSlider || key == kSoundSlider || key == kAutosaveSlider) {
            ApplySliders();
            RefreshTexts();
        }
        return 1;
    default:
        return 0;
    }
}
