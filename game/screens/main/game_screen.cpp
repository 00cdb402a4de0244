// The game screen's construction, showing, refreshing, reset and destruction.
#include "game/screens/main/game_screen.h"

#include <cstdio>
#include <optional>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/canvas.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_text_label.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/map/battle_display.h"
#include "game/map/starship.h"
#include "game/screens/events/modal_windows.h"
#include "game/screens/main/ext_ship_data_win.h"
#include "game/screens/main/sector_map.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/shell/game_options.h"
#include "game/shell/game_screen_hooks.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace {

using K = GameScreenKey;

// Set at the end of the constructor and cleared by the destructor, so it is null while the first
// screen is still being built.
classGameScreen* g_screen = nullptr;

// Indexed by graph number: the constructor gives graphs_[i] the caption at i, so the order here
// must follow that of the graphs.
constexpr const char* kGraphCaptions[classGameScreen::kGraphCount] = {"Population", "Military",      "Economy",
                                                                      "Technology", "Manufacturing", "Influence"};
// The frames that keep their picture until something asks them to redraw.
constexpr uint16_t kQuietFrames[] = {K::kMiniMapGroup, K::kEmpireDataFrame, K::kActionLeft,
                                     K::kContextLeft,  K::kLeftBar,         K::kActionWin};
constexpr uint16_t kMusicKeys[] = {K::kMusicFrame, K::kNextTrack, K::kPrevTrack, K::kSongTitle};

} // namespace

classGameScreen* QueryGameScreen() {
    return g_screen;
}

// Builds the screen hidden, in steps that depend on each other: the mode block, the controls from
// the layout, their texts and looks, the charts, then the starting modes. A control the layout
// lacks comes back as null, so the code below tests for that before using one.
classGameScreen::classGameScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites,
                                 FTDataManager* fonts, MWinLink** timerList)
    : MWin(parent), pool_(pool), sprites_(sprites), fonts_(fonts), timerList_(timerList), link_(this),
      fields_(sprites) {
    MWin::Hide(0);
    fields_.SetDataManager(fonts);
    SetPosition(0, 0);
    if (canvas)
        SetSize(static_cast<int16_t>(canvas->QueryWidth()), static_cast<int16_t>(canvas->QueryHeight()));
    SetCanvas(canvas);
    // The screen paints nothing of its own; RedrawPanels runs after the paint and marks the panels
    // that must be drawn again.
    SetPaintCallback([](MWin*) {});
    SetPostPaintCallback(RedrawPanels);
    SetMessageCallback(Callback);
    if (timerList_)
        link_.AddToList(timerList_);
    // Has to come before fields_.Create below, which makes the layout's controls and needs the
    // game's own window types known by then.
    RegisterGameWindowTypes(&fields_);

    modes_ = GameScreenModes{};
    modes_.screen = GameScreenMode::kMainMap;
    modes_.layers = 1;
    modes_.context = GameScreenMode::kContextStarSystem;
    // The field group keeps the address of modes_, so the modes must be changed in place.
    // ResetForNewGame does so by assigning to the same member.
    group_.block = &modes_;
    group_.offset = 0;
    group_.parent = this;
    group_.table = GameScreenTable();

    SetName("Gamescreen");
    SetAlwaysRedraw(0);
    int16_t y = 0, next = kFirstControlId;
    // A missing book is logged by the field set; the screen then opens with what could be made.
    if (fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0) != 0)
        DebugMessageF("Game screen: the layout book \"%s\" is missing or incomplete.", kLayout);
    turnButton_ = QueryControl(K::kTurn);
    skipButton_ = QueryControl(K::kSkip);
    static constexpr std::pair<uint16_t, const char*> kNames[] = {
        {K::kSectorMap, "SectorMap"},          {K::kMiniMap, "MiniMap"},
        {K::kStarSystem, "Planet Select Win"}, {K::kPlanetData, "PlanetData"},
        {K::kPlanetDetails, "PlanetDetails"},  {K::kDomesticScreen, "Domestic Policy"},
        {K::kForeignScreen, "Foreign Policy"}, {K::kResearchWin, "Research"}};
    for (auto [key, name] : kNames)
        if (MWin* window = QueryControl(key))
            window->SetName(name);
    for (uint16_t key : kQuietFrames)
        if (MWin* window = QueryControl(key))
            window->SetAlwaysRedraw(0);
    // The captions are filled before their buffers are bound, so the fields have text from the
    // start.
    LoadCaptions();
    BindTexts();
    SetFieldLook(K::kDateText, "VerdanaOrange12", 0x2DE02, 0, 0);
    SetFieldLook(K::kTreasuryText, "VerdanaOrange12", 0x2DE02, 2, 0);
    SetFieldLook(K::kPopulationText, "VerdanaOrange12", 0x2DE02, 4, 0);
    SetFieldLook(K::kSectorText, "VerdanaOrange12", 0x2DE02, 0, 0);
    SetFieldLook(K::kCaptionText, "Arial10", 0x2096FF, 0, 0);
    SetFieldLook(K::kStackTitle, "Arial10", 0xFFFFFF, 0, 0);
    SetFieldLook(K::kSongTitle, "Arial10", 0x808080, 0, 0);
    fields_.SetFieldFont(K::kMoneyCaption, "BabylonBlue11");
    fields_.SetFieldFont(K::kPopulationCaption, "BabylonBlue11");
    for (uint16_t key : {K::kShipsUp, K::kShipsDown, K::kFormFleet, K::kBreakFleet})
        if (MWin* button = QueryControl(key))
            button->Hide(0);

    if (EFListBox* events = QueryEventList()) {
        events->SetEntryFonts("VerdanaOrange12B", "VerdanaYellow12", "OV_ORANGE", "YELLOW");
        events->SetMultiSelect(1);
    }
    if (MWin* pie = QueryControl(K::kPie)) {
        spendingChart_ = new classPieChart(pie, canvas, sprites);
        spendingChart_->SetPosition(2, 2);
        // The chart is set in by 2 on each side, hence 4 off both sizes. For a pie window 100
        // wide, the chart is 96 wide, while the radius, taken from the window's own width, is 51.
        spendingChart_->SetSize(static_cast<int16_t>(pie->QueryWidth() - 4),
                                static_cast<int16_t>(pie->QueryHeight() - 4));
        spendingChart_->SetRadius(pie->QueryWidth() / 2 + 1);
        pie->SetAlwaysRedraw(0);
    }
    if (MWin* overlay = QueryControl(K::kPieOverlay))
        overlay->Hide(0);
    if (MWin* frame = QueryControl(K::kGraphs)) {
        frame->SetAlwaysRedraw(0);
        _FontDef font;
        // The test of fonts comes first, so a missing font manager is not called. When the lookup
        // fails, font stays unfilled and haveFont keeps it from being used below.
        const bool haveFont = fonts && fonts->FindFont("Arial10", &font, FTFont::kNameSize) == ERRORSTATUS_OK;
        for (int i = 0; i < kGraphCount; ++i) {
            auto* graph = new classLineGraph(frame, canvas, sprites);
            graph->SetPosition(0, 0);
            graph->SetSize(frame->QueryWidth(), frame->QueryHeight());
            graph->SetRGBColours(1);
            if (haveFont)
                graph->SetLabelFont(font);
            graph->SetCaption(kGraphCaptions[i]);
            graph->SetAlwaysRedraw(0);
            // The graphs all cover the same rectangle of the frame, so they start hidden; shown
            // together, they would lie on top of each other.
            graph->Hide(0);
            graphs_[i] = graph;
        }
    }
    SetButtonTexts();
    SetButtonGroup(K::kStarsLayer, K::kProductionLayer, K::kStarsLayer, 1);
    SetButtonGroup(K::kPopulationGraph, K::kManufacturingGraph, K::kPopulationGraph, 1);
    SetScreenMode(GameScreenMode::kResearch, 0, 1);
    SetFrameMode(GameScreenMode::kFrameContext);
    SetPanelMode(GameScreenMode::kPanelEvents);
    // Written directly rather than through SetShipPanelMode, which would refresh the screen at
    // once; the Refresh below covers this change with the others.
    modes_.shipPanel = GameScreenMode::kShipPanelAdvisor;
    // The music controls and the Options button are redrawn when they change (the song title
    // with each track), not on every frame: a frame where nothing changed draws nothing.
    for (uint16_t key : kMusicKeys)
        if (MWin* window = QueryControl(key))
            window->SetAlwaysRedraw(0);
    SafeStrNCpy(captionText_, "100.0%");
    // If a galaxy with more than one civilization already exists, this call also does the first
    // game setup. g_screen does not yet point to this screen then, so code reached from here
    // cannot find it through QueryGameScreen.
    Refresh();
    g_screen = this;
    // A battle shown on the map blocks it.
    SetModalTest(ModalRow::Battle, [] { return g_screen && g_screen->QueryBattleFlag() ? 1 : 0; });
}

// Undoes the constructor's global hooks before deleting the children, so code that runs during
// their deletion and asks for the game screen gets null.
classGameScreen::~classGameScreen() {
    // If a newer screen has taken over g_screen, its pointer and its battle test are left alone.
    if (g_screen == this) {
        g_screen = nullptr;
        SetModalTest(ModalRow::Battle, nullptr);
    }
    DeleteAllChildren();
    // link_ is a member of this object, so leaving it in the timer list would leave the list
    // pointing at freed memory.
    if (timerList_)
        link_.RemoveFromList(timerList_);
}

// The window arrives as a plain pointer to its MWin part, so it is cast back to MWin first and
// then down to the screen. A direct cast could give a wrong address if the base did not lie at the
// start of the object.
uint32_t classGameScreen::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    return static_cast<classGameScreen*>(static_cast<MWin*>(window))->HandleMessage(message, value, value2);
}

// Looks the key up within the screen's own field group. The result can be null, for instance when
// the layout book was missing, and callers must allow for that.
MWin* classGameScreen::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

// Copies the strings into the screen's own buffers, which keep their addresses. ResetForNewGame
// can therefore call this again without binding the fields anew.
void classGameScreen::LoadCaptions() {
    SafeStrNCpy(moneyCaption_, QueryUIString(kStrings, "MoneyText"));
    SafeStrNCpy(populationCaption_, QueryUIString(kStrings, "PopulationText"));
    SafeStrNCpy(stackTitle_, QueryUIString(kStrings, "StackedShipList"));
}

// Hands the fields the addresses of the text buffers, not copies. Changing a text means writing to
// its buffer, after which fields_.Update in Refresh brings the fields up to date. The buffers must
// live as long as the fields, as members of the screen do.
void classGameScreen::BindTexts() {
    const std::pair<uint16_t, void*> kBound[] = {{K::kMoneyCaption, moneyCaption_},
                                                 {K::kPopulationCaption, populationCaption_},
                                                 {K::kDateText, dateText_},
                                                 {K::kTreasuryText, treasuryText_},
                                                 {K::kPopulationText, populationText_},
                                                 {K::kSectorText, sectorText_},
                                                 {K::kCaptionText, captionText_},
                                                 {K::kStackTitle, stackTitle_},
                                                 {K::kSongTitle, songTitle_}};
    for (auto [key, address] : kBound)
        fields_.BindField(key, address, &group_);
}

void classGameScreen::SetFieldLook(uint16_t key, const char* font, uint32_t colour, int16_t dx, int16_t dy) {
    fields_.SetFieldFont(key, font);
    fields_.SetFieldForeColour(key, colour);
    // A cast from null gives null, so a missing control is skipped here just like one that is not
    // a text label; the offsets apply to labels alone.
    if (auto* label = dynamic_cast<MWinTextLabel*>(QueryControl(key)))
        label->SetTextOffsets(dx, dy);
}

void classGameScreen::SetButtonTexts() {
    const struct {
        uint16_t key;
        const char* text;
        int16_t dy;
    } kTexts[] = {{K::kFind, "Find", 6}, {K::kOptions, "Options", 4}, {K::kTurn, "Turn", 6}, {K::kSkip, "Skip", 6}};
    // The text column is a key for the string lookup, not the words shown. The offset differs by
    // button: Options is moved down 4, the others 6.
    for (const auto& t : kTexts) {
        auto* button = dynamic_cast<MWinButton*>(QueryControl(t.key));
        if (!button)
            continue;
        button->SetFontByName("BabylonBlue10B");
        button->SetTextOffsets(0, t.dy);
        button->SetText(QueryUIString(kStrings, t.text));
    }
    if (MWin* options = QueryControl(K::kOptions))
        options->SetAlwaysRedraw(0);
    if (skipButton_) {
        skipButton_->SetName("SkipButton");
        skipButton_->Hide(0);
    }
}

// Back from behind a full-screen window (an event window, the options menu, the opening menu):
// every child repaints, or what that window drew would stay where the quiet frames lie.
void classGameScreen::Show() {
    // The music controls follow the player's option as it stands at this moment, so a change made
    // while the screen was hidden takes effect when it returns.
    MWin::Show();
    if (QueryGameOptions().userDefinedPlayList)
        ShowMusicControls();
    else
        HideMusicControls();
    Refresh();
    InvalidateAll(0);
}

// Brings the screen in line with the game: it drops a dead selection, applies a pending one, then
// updates the texts or, the first time a real game is present, runs the setup. The fields are
// updated after that, so they pick up the new texts.
void classGameScreen::Refresh() {
    classGalaxy* galaxy = QueryGalaxy();
    // The lock is optional because there may be no galaxy to lock. Once taken, it is held until
    // the function returns, so the selection and the texts are worked out under the same hold.
    std::optional<GalaxyLock> hold;
    if (galaxy)
        hold.emplace(*galaxy);
    // A selected ship that died is let go (the turn sequence finds it by serial, so it is never
    // touched after it was purged).
    if (classStarship* ship = QuerySelectedShip(); ship && ship->QueryHitPoints() <= 0)
        SelectShip(nullptr, 0);
    ApplyPendingSelection();
    // Until setUp_ is set, the status texts are left alone. A galaxy with one civilization does
    // not count as a game to show; with two, the setup runs, and later refreshes take this branch.
    if (setUp_) {
        UpdateStatusTexts();
        if (modes_.screen == GameScreenMode::kResearch)
            RefreshGameScreenResearch(0);
    } else if (galaxy && galaxy->QueryCivilizationCount() > 1) {
        FirstGameSetUp();
    }
    mapMoved_ = 1;
    fields_.Update(&group_);
    Invalidate();
}

// Runs once per game, from the first Refresh that finds more than one civilization.
// ResetForNewGame clears setUp_ so that it runs again for the next game.
void classGameScreen::FirstGameSetUp() {
    // Set before the other calls, so a Refresh reached from one of them updates the screen instead
    // of starting the setup a second time.
    setUp_ = 1;
    SetUpCharts();
    SyncLayerButtons();
    RequestEventIcons();
    SetScreenMode(GameScreenMode::kResearch, 0, 1);
    SetFrameMode(GameScreenMode::kFrameContext);
    // The mode is stored directly and the event list is filled by the call below it.
    modes_.panel = GameScreenMode::kPanelEvents;
    UpdateEventList();
    UpdateStatusTexts();
    UpdateSectorText();
    AttachMiniMaps();
}

// The panels are only marked: they are painted with the pass that painted the screen, and marking
// them raises no new change (an invalidation would make every pass start the next one). The
// controls that lie on a panel and are drawn after it (the lower panel's buttons, the zoom and the
// music controls) are marked with it, or the panel alone would paint over them.
void classGameScreen::RedrawPanels(MWin* window) {
    auto* screen = static_cast<classGameScreen*>(window);
    auto overlaps = [](const MWin* a, const MWin* b) {
        // The comparisons are strict, so windows that merely touch do not overlap: one at x 0 with
        // width 100 and one at x 100 fail on 100 < 100.
        return a->QueryX() < b->QueryX() + b->QueryWidth() && b->QueryX() < a->QueryX() + a->QueryWidth() &&
               a->QueryY() < b->QueryY() + b->QueryHeight() && b->QueryY() < a->QueryY() + a->QueryHeight();
    };
    auto mark = [&](MWin* panel) {
        if (!panel)
            return;
        // The flag is added to those already set, so other state of the panel survives.
        panel->SetFlags(panel->QueryFlags() | MWin::kDirty);
        // Only later siblings are walked, since those are drawn over the panel. Hidden ones are
        // skipped, and those marked also repaint their children, which the panel's own mark does
        // not ask for.
        for (MWin* above = panel->QueryNextSibling(); above; above = above->QueryNextSibling())
            if (!above->QueryHidden() && overlaps(panel, above))
                above->SetFlags(above->QueryFlags() | MWin::kDirty | MWin::kRepaintChildren);
    };
    for (uint16_t key : {K::kEmpireDataFrame, K::kLeftBar, K::kButtonBar, K::kLeftBox, K::kDateText, K::kSectorText})
        mark(screen->QueryControl(key));
    // The chart is null when the layout has no pie window, which mark allows for. It is a child of
    // that window, so the siblings checked are the ones inside it, not the screen's panels.
    mark(screen->spendingChart_);
}

// Clears what belongs to the old game but keeps the controls, charts and bindings, which the next
// game uses again. With setUp_ at 0, the next Refresh that finds a game runs FirstGameSetUp.
void classGameScreen::ResetForNewGame() {
    setUp_ = 0;
    flaggedShip_ = -1;
    selectionDirty_ = 0;
    firstStacked_ = 0;
    stacked_.clear();
    // Let go here because the object belongs to the old game and the pointer would outlive it.
    selectedObject_ = nullptr;
    if (SectorMap* map = QuerySectorMap()) {
        map->ClearGroup();
        map->StopDrag();
        // The old game's layers go with it (a load or a new game frees them).
        map->SetMapList(nullptr);
    }
    // Assigned in place, since the field group still points at this member.
    modes_ = GameScreenModes{};
    // A leading zero byte empties each text while its buffer stays bound to its field.
    dateText_[0] = treasuryText_[0] = populationText_[0] = sectorText_[0] = captionText_[0] = '\0';
    LoadCaptions();
    previousSectorX_ = previousSectorY_ = sectorX_ = sectorY_ = 0;
    SetPlayerBattleFlag(0);
    popup_ = 0;
    layers_ = MiniMapLayers{};
    SetButtonGroup(K::kStarsLayer, K::kProductionLayer, K::kStarsLayer, 1);
    ShowTurnButton(1);
    ShellState().betweenTurns.Clear();
    // The graphs lose their data but are not deleted. An entry is null when the layout had no
    // graph frame.
    for (classLineGraph* graph : graphs_)
        if (graph)
            graph->Clear();
    if (EFListBox* events = QueryEventList())
        events->Clear();
    // The openers are hooks that may not be set, so each is tested before it is called.
    if (GameScreenOpeners& openers = QueryGameScreenOpeners(); openers.resetForeign)
        openers.resetForeign();
    if (GameScreenOpeners& openers = QueryGameScreenOpeners(); openers.leavePlanetScreens)
        openers.leavePlanetScreens();
    // The old game's ship goes with it: its full data window does not stay over the next game.
    if (ExtShipDataWin* shipData = QueryExtShipDataWin())
        shipData->Hide(0);
    ResetGameScreenEventWindows();
}

// Kinds count from 1 and the array from 0: kind 3 asks for "EventIcon03" and stores the result in
// eventIcons_[2].
void classGameScreen::RequestEventIcons() {
    for (int kind = 1; kind <= 7; ++kind) {
        char name[16];
        std::snprintf(name, sizeof name, "EventIcon%02d", kind);
        // Without a sprite manager, or when the request fails, the entry becomes 0xFFFF to mark an
        // icon that was not loaded, so no entry keeps an old value.
        if (!sprites_ || sprites_->RequestBook(name, &eventIcons_[kind - 1], 0) != ERRORSTATUS_OK)
            eventIcons_[kind - 1] = 0xFFFF;
    }
}

// Asking for the mode already shown returns early and saves a full Refresh.
void classGameScreen::SetShipPanelMode(int32_t mode) {
    if (modes_.shipPanel == mode)
        return;
    modes_.shipPanel = mode;
    Refresh();
}

// The screen keeps no copy of the flag, so this follows SetPlayerBattleFlag at once, including the
// clearing in ResetForNewGame. The modal test set in the constructor reads it through here.
int classGameScreen::QueryBattleFlag() const {
    return QueryPlayerBattleFlag();
}

// Both conditions must hold: with the map as the current mode, a hidden screen still gives 0.
int classGameScreen::IsMainMapShown() const {
    return !QueryHidden() && modes_.screen == GameScreenMode::kMainMap ? 1 : 0;
}

// Either pointer may be null when the caller wants one coordinate. After ResetForNewGame both are
// 0.
void classGameScreen::QuerySector(int32_t* x, int32_t* y) const {
    if (x)
        *x = sectorX_;
    if (y)
        *y = sectorY_;
}
