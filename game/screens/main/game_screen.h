#pragma once
// classGameScreen: the window the galaxy is played in. It covers the display and holds, built from
// one field table (layout book "Gamescr01"), the action area (sector map, planet screens, policy
// screens, research, tactical map), the side frame (mini map with its layer buttons, the graphs,
// the stacked-ship strip, the star-system window, the planet or ship list), the lower panel (event
// list, troop loading, planet surface), the ship data panel or the advisor, the empire status
// texts, the music controls and the toolbar with Find, Turn and Skip. Five mode words decide which
// children show: every refresh of the field group shows and hides them.
//
// How another screen plugs in:
// - A window of the action area, the side frame or the panels: provide its create callback with
//   ProvideGameWindowType (game_window_types.h) before the screen is made (in your folder's
//   Install function, called from app/main.cpp); the table already has its row and key
//   (GameScreenKey below), and QueryGameScreen()->QueryControl(key) finds it afterwards.
// - A window the screen's controls open (options menu, news, research news): set its
//   entry of QueryGameScreenOpeners() (game/shell/game_screen_hooks.h) when you install.
// - To switch modes or refresh from your screen: QueryGameScreen() (null in the tools), or from
//   below the screens through QueryGameScreenHooks() in game/shell.
// - To select a ship (a list row, a click): QueryGameScreen()->SelectShip(ship, centre); the turn
//   sequence keeps the selection, so QueryTurnSequence().QuerySelectedShip() answers everywhere.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_link.h"
#include "game/screens/main/mini_map_layers.h"

class Canvas;
class FTDataManager;
class MemManager;
class OVObject;
class OVTileMap;
class SpriteManager;
class EFListBox;
class classLineGraph;
class classPieChart;
class classStarship;
class classStar;
class classColony;
class classPlanet;
class ModelMWin;

// The keys of the screen's fields.
struct GameScreenKey {
    static constexpr uint16_t kSectorMap = 1, kFind = 2, kTurn = 3, kSkip = 4, kMainMap = 7, kResearch = 8,
                              kForeign = 9, kDomestic = 10, kShipList = 12, kPlanetList = 13, kStarsLayer = 14,
                              kOwnershipLayer = 15, kShipsLayer = 16, kAutoPilotLayer = 17, kPopulationLayer = 18,
                              kProductionLayer = 19, kPopulationGraph = 20, kMilitaryGraph = 21, kEconomyGraph = 22,
                              kTechnologyGraph = 23, kInfluenceGraph = 24, kManufacturingGraph = 25, kMiniMap = 32,
                              kMiniMapGroup = 33, kStarSystem = 34, kPlanetData = 59, kPlanetDetails = 60,
                              kResearchWin = 72, kEmpireDataFrame = 74, kActionLeft = 75, kContextLeft = 76,
                              kDateText = 77, kTreasuryText = 78, kPopulationText = 79, kLeftBar = 80, kGraphs = 81,
                              kSectorText = 82, kActionWin = 83, kDomesticScreen = 85, kEventList = 86, kPie = 87,
                              kForeignScreen = 88, kPlanetListWin = 89, kShipListWin = 90, kAdvisor = 91,
                              kShipData = 92, kButtonBar = 93, kTroopLoading = 94, kLeftBox = 95, kPieOverlay = 96,
                              kPlanetSurface = 97, kMoneyCaption = 100, kPopulationCaption = 101, kOptions = 102,
                              kZoomIn = 103, kZoomOut = 104, kCaptionText = 105, kShipsDown = 150, kShipsUp = 151,
                              kFirstStackSlot = 160, kLastStackSlot = 175, kStackTitle = 180, kContextTop = 200,
                              kContextWin = 201, kContextRight = 202, kTurnControl = 203, kControlFrame = 204,
                              kInfluence = 205, kFormFleet = 210, kBreakFleet = 211, kTacticalMap = 212,
                              kSongTitle = 220, kMusicFrame = 221, kNextTrack = 222, kPrevTrack = 223;
};

// The commands of the key map "GameScr".
struct GameScreenCommand {
    static constexpr uint32_t kFind = 0x100, kTurn = 0x200, kSkip = 0x300, kDisband = 0x400, kSentry = 0x500,
                              kGuard = 0x700, kCentre = 0x800, kStarbase = 0x900, kFleet = 0x1000, kBreakFleet = 0x2000,
                              kAutoSurvey = 0x3000, kAutoAttack = 0x4000, kSectorSweep = 0x5000, kAutoRetreat = 0x6000;
};

// The values of the mode words.
struct GameScreenMode {
    static constexpr int32_t kMainMap = 1, kPlanetData = 2, kNoWindow = 4, kDomestic = 8, kForeign = 16, kResearch = 32,
                             kPlanetDetails = 64, kTactical = 128;
    static constexpr int32_t kContextMiniMap = 1, kContextStarSystem = 2;
    static constexpr int32_t kPanelEvents = 1, kPanelTroops = 2, kPanelSurface = 4;
    static constexpr int32_t kShipPanelOpen = 1, kShipPanelAdvisor = 2;
    static constexpr int32_t kFrameContext = 1, kFramePlanetList = 2, kFrameShipList = 4;
};

// The data block of the field group: the screen's visible state.
struct GameScreenModes {
    int32_t screen = 0;
    int32_t layers = 0;
    int32_t context = 0;
    int32_t panel = 0;
    int32_t shipPanel = 0;
    int32_t frame = 0;
    int32_t previousScreen = 0;
};

const MWinFieldDef* GameScreenTable();
size_t GameScreenTableSize();

class classGameScreen : public MWin {
public:
    static constexpr const char* kLayout = "Gamescr01";
    static constexpr const char* kStrings = "GameScrStrings";
    static constexpr uint16_t kFirstControlId = 200;
    static constexpr int kGraphCount = 6;
    // The action area's size, the sector map's view while there is no map window.
    static constexpr int32_t kDefaultViewWidth = 760, kDefaultViewHeight = 560;

    classGameScreen(MWin* parent, Canvas* canvas, MemManager* pool, SpriteManager* sprites, FTDataManager* fonts,
                    MWinLink** timerList);
    ~classGameScreen() override;

    void Show() override;
    // Shows the screen for the galaxy's game: the map, the graphs reset, the alignment's skin.
    void ShowForGame();
    void Refresh();
    static void RedrawPanels(MWin* window);
    void ResetForNewGame();

    // Mode switches; each ends with a refresh.
    void SetScreenMode(int32_t mode, int32_t noAnimation = 0, int32_t resetFrame = 1);
    void SetContextMode(int32_t mode);
    void SetFrameMode(int32_t mode);
    void SetPanelMode(int32_t mode);
    void SetShipPanelMode(int32_t mode);
    void MarkModeButton(int32_t mode);
    void SetButtonGroup(uint16_t first, uint16_t last, uint16_t key, int style);
    const GameScreenModes& QueryModes() const { return modes_; }

    int IsMainMapShown() const;
    int QueryMessageShowing() const { return messageShowing_; }
    void SetMessageShowing(int showing) { messageShowing_ = showing; }
    void QuerySector(int32_t* x, int32_t* y) const;
    // 1 while a battle of the human player's is shown (the map's battle display keeps the flag).
    int QueryBattleFlag() const;
    int QueryPopupFlag() const { return popup_; }
    void SetPopupFlag(int on) { popup_ = on; }
    int QueryMapMoved() const { return mapMoved_; }
    void SetMapMoved(int moved) { mapMoved_ = moved; }

    // Skins.
    void ApplyAlignmentSkin();
    void ApplySkin(const char* book);
    const char* QuerySkin() const { return skin_; }

    // Status texts.
    void UpdateStatusTexts();
    void UpdateTreasuryText(int refresh);
    void SetZoomText(float percentage);
    int UpdateSectorText();
    // Posts the influence of every living civilization on the current sector as a message.
    void ShowSectorInfluence();
    const char* QueryDateText() const { return dateText_; }
    const char* QueryTreasuryText() const { return treasuryText_; }
    const char* QueryPopulationText() const { return populationText_; }
    const char* QuerySectorText() const { return sectorText_; }
    const char* QueryCaptionText() const { return captionText_; }
    const char* QueryTreasuryFont() const { return treasuryFont_; }
    // The map pixel at the centre of the view (the sector map reports each move); the sector text
    // follows it.
    void SetViewPosition(int32_t x, int32_t y);
    // Brings a map point into view (the battle display's request): the view moves to it when it
    // lies near the view's edge or outside.
    void BringIntoView(int32_t x, int32_t y);
    void ScrollToIfNearEdge(int32_t x, int32_t y);
    // The screen shows a game from ShowGameScreen on; until then the status texts stay empty.
    void SetShownForGame(int shown) { shownForGame_ = shown; }
    int QueryShownForGame() const { return shownForGame_; }

    // The toolbar.
    void TurnButtonPressed();
    void ShowTurnButton(int shown);
    int IsTurnButtonShown() const;
    void ShowSkipButton(int shown);

    // The selection: the turn sequence keeps the selected ship; the screen follows it.
    classStarship* QuerySelectedShip() const;
    // The selected ship when it is the player's own, else null.
    classStarship* QueryOwnSelectedShip() const;
    int IsSelectedShipOwn() const;
    // A dead ship or a trade ship is refused.
    void SelectShip(classStarship* ship, int centre);
    // The turn sequence's report of a new selection (from any thread).
    void ShipSelected(classStarship* ship);
    void SelectionChanged();
    void ApplyPendingSelection();
    void ReleaseShip(classStarship* ship);
    classStarship* SelectNextShip(int32_t owner, int mark);
    classStarship* FindNextShipWithMoves(int32_t owner);
    void FindNextShip();
    int IsSelectedShipReady();
    // The next own ship on auto pilot that awaits orders, selected and shown when the player
    // watches such ships (the mark flag is the callers'; the map's search for it keeps no marks).
    classStarship* SelectNextAutoPilotShip(int mark);
    // The player's turn begins: a ship of his is selected and in view, or the view is on his own
    // star nearest to it when it looks into the fog.
    void BeginPlayerTurn();
    // The ships are done moving: ends the turn by itself, when the options want it and the player
    // has nothing left to do with the selected ship; 1 when it did.
    int CheckAutoTurnEnd();
    void KeepSelectedShipInView(int flag);
    // The ship mover's ships the player watches (game_screen_watch.cpp).
    int IsShipWatched(const classStarship* ship) const;
    void WatchMovingShip(classStarship* ship);
    void FollowMovingShip();
    void FollowSteeredShip();
    void CentreOnSelectedShip();
    void CentreOnNearestOwnStar();
    int32_t QueryViewX() const { return viewX_; }
    int32_t QueryViewY() const { return viewY_; }
    int32_t QueryViewWidth();
    int32_t QueryViewHeight();

    // Orders to the selected ship (the player's own only).
    void SkipSelectedShip();
    void SentrySelectedShip(int guard);
    void DisbandShip(classStarship* ship);
    void BuildOrUpgradeStarbase();
    void GiveStandingOrder(uint32_t command);

    // The stacked-ship strip and the fleet buttons.
    void UpdateStackedShips();
    void ClearStackedShips();
    void ScrollStackedShips(int32_t direction);
    void ClickStackSlot(uint16_t key);
    ModelMWin* QueryStackSlot(int32_t slot);
    const std::vector<classStarship*>& QueryStackedShips() const { return stacked_; }
    int32_t QueryFirstStacked() const { return firstStacked_; }
    void JoinFleet();
    void BreakFleet();

    // Input.
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2);
    void PressButton(uint16_t key);
    void KeyCommand(uint32_t command, int down);
    int HotKey(uint16_t key);

    // Music controls.
    void UpdateSongTitle();
    void ShowMusicControls();
    void HideMusicControls();
    const char* QuerySongTitle() const { return songTitle_; }

    // The civilization graphs (0 population, 1 military, 2 economy, 3 technology, 4
    // manufacturing, 5 influence) and the spending chart.
    void SetUpCharts();
    void ShowGraph(int32_t graph);
    void UpdateSpendingChart();
    int32_t QueryCurrentGraph() const { return currentGraph_; }
    classLineGraph* QueryGraph(int32_t graph) const {
        return graph >= 0 && graph < kGraphCount ? graphs_[graph] : nullptr;
    }
    classPieChart* QuerySpendingChart() const { return spendingChart_; }

    // The mini map's layers and the buttons that show them.
    MiniMapLayers& QueryLayers() { return layers_; }
    void SyncLayerButtons();

    // The event list.
    void UpdateEventList();
    // The month advanced, or a game was started or loaded: the event list, the spending chart,
    // the shown graph, the selected ship's range and the status texts follow the galaxy.
    void RefreshForMonth();
    void UpdateShipRange();
    void LogMonthFigures();
    void GoToSelectedEvent();
    EFListBox* QueryEventList();

    void ClosePanels();
    MWin* QueryControl(uint16_t key);
    MWinEditFields& QueryFields() { return fields_; }

    OVObject* QuerySelectedObject() const { return selectedObject_; }

    // The map (game_screen_map.cpp): the view the sector map reports, edge scrolling, the pointer
    // over the map, the zoom buttons, and the clicks and orders the sector map hands on.
    void FollowView(int32_t x, int32_t y);
    void EdgeScroll(float seconds);
    uint32_t TrackMouseOverMap(int16_t x, int16_t y);
    void ReleaseOverMap(int16_t x, int16_t y);
    void ZoomMiniMap(int in);
    void AttachMiniMaps();
    void SelectObject(OVObject* object, int context);
    void RefreshBrackets();
    void ClickShip(classStarship* ship);
    void PostShipTutorials(const classStarship& ship);
    void ClickStar(classStar* star);
    void OpenStarColony(classStar* star);
    void ShowShipData(classStarship* ship);
    int SetShipDestination(int32_t x, int32_t y);
    void MoveSelectedShipTo(int32_t x, int32_t y);
    void TargetShip(classStarship* target);
    void TargetStar(classStar* star);
    void TargetObject(OVObject* object);
    void LaunchFromOrbit();
    // The mini maps draw the layers the buttons show.
    void ShowLayers();
    // Escape in the tactical map, the arrows over the main map while no ship is selected.
    uint32_t HandleMapKey(uint16_t key, uint16_t code);

private:
    static uint32_t Callback(void* window, uint32_t message, MWinValue value, uint32_t value2);
    void BindTexts();
    void SetFieldLook(uint16_t key, const char* font, uint32_t colour, int16_t dx, int16_t dy);
    void SetButtonTexts();
    void FirstGameSetUp();
    void LoadCaptions();
    void SkinButton(uint16_t book, uint16_t key, const char* name);
    void SkinFrame(uint16_t book, uint16_t key, const char* name);
    void PlayClick(const char* sound);
    void ToggleLayer(uint16_t key);
    void ShowSlotFace(ModelMWin* window, const char* tag);
    uint32_t HandleEventListMessage(uint16_t code);
    void RequestEventIcons();

    MemManager* pool_;
    SpriteManager* sprites_;
    FTDataManager* fonts_;
    MWinLink** timerList_;
    uint32_t edgeScroll_ = 0;
    classPieChart* spendingChart_ = nullptr;
    MWinLink link_;
    // The ship that carries the selected flag (by serial), and a selection reported off the
    // user-interface thread that the key maps and the strip have yet to follow.
    int32_t flaggedShip_ = -1;
    // Set while CentreOnSelectedShip runs: choosing another ship centres again only once.
    bool centring_ = false;
    std::atomic<int> selectionDirty_{0};
    OVObject* selectedObject_ = nullptr;
    GameScreenModes modes_;
    char dateText_[255] = "";
    char treasuryText_[255] = "";
    char populationText_[255] = "";
    char sectorText_[255] = "";
    char moneyCaption_[50] = "";
    char populationCaption_[50] = "";
    char captionText_[50] = "";
    char stackTitle_[50] = "";
    int mapMoved_ = 0;
    classLineGraph* graphs_[kGraphCount] = {};
    std::vector<classStarship*> stacked_;
    uint16_t stackBook_ = 0xFFFF;
    int32_t firstStacked_ = 0;
    MWin* turnButton_ = nullptr;
    MWin* skipButton_ = nullptr;
    int popup_ = 0;
    int32_t currentGraph_ = 0;
    int messageShowing_ = 0;
    int setUp_ = 0;
    int32_t seriesIndex_[6] = {36, 36, 36, 36, 36, 36};
    MWinEditFields fields_;
    MWinFieldGroup group_;
    int32_t sectorX_ = 0, sectorY_ = 0, previousSectorX_ = 0, previousSectorY_ = 0;
    char songTitle_[100] = "";
    char treasuryFont_[32] = "VerdanaOrange12";
    int32_t viewX_ = 0, viewY_ = 0;
    int shownForGame_ = 0;
    MiniMapLayers layers_;
    uint16_t eventIcons_[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    char skin_[32] = "";

    friend class GameScreenTestAccess;
};

// The planet data screen shows a colony the map opened (a double click on an own star), and the
// extended ship data window a ship (a double click on a ship); each registers when it installs.
void SetPlanetScreenShower(void (*show)(classColony* colony, classPlanet* planet));
void SetShipDataShower(void (*show)(classStarship* ship));
// The ship of the ship list's current row, or null; the ship list registers it when it installs.
void SetShipListChoice(classStarship* (*choice)());
// The registered choice now, or null without one.
classStarship* QueryShipListChoice();

// The skin book of a player's alignment (0-100).
const char* GameScreenSkinForAlignment(int32_t alignment);
// The galaxy's game map, or null before there is one.
OVTileMap* GameScreenMap();
// A trade ship (type "Decoration") follows its route and is never selected.
int IsTradeShip(const classStarship* ship);

// The one game screen, or null before it is made (and in the tools).
classGameScreen* QueryGameScreen();
// The program's registration: the game shell makes, shows and asks the screen through its hooks,
// and the turn sequence reports to it. Called once by the program before the shell starts.
void InstallGameScreen();
// The shell's step: makes the screen on the root window (hidden) and registers its links.
void CreateGameScreen();
void DestroyGameScreen();
// The links the screen gives the game model while it exists (the turn sequence's buttons and
// refresh, the battle display); made and taken off with the screen.
void RegisterGameScreenLinks();
void UnregisterGameScreenLinks();
// The event windows' and the invasion screen's links to the screen (game_screen_event_links.cpp).
void RegisterGameScreenEventLinks();
void UnregisterGameScreenEventLinks();
// The research window of the research mode, filled for the player first when asked (entering the
// mode), then refreshed; nothing before the game has its map.
void RefreshGameScreenResearch(int fill);
// The game screen's part of the monthly refresh (registered with AddMonthRefresh).
void RefreshGameScreenForMonth();
// A new or loaded game: the news screen forgets its items, the random-event window its queue.
void ResetGameScreenEventWindows();
