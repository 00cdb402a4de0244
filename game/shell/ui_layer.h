#pragma once
// The user-interface layer: the one library, palette manager, sprite manager, string table and
// key-map list that every screen of the game draws and reads through, and the memory pool the
// screens allocate from. Beside them, the glue between the game model and the screens that no one
// screen owns: resetting the galaxy, showing the game screen and the between-turns sequence.
#include <cstdint>

class BookStringTable;
class FTDataManager;
class Font;
class KeyMapList;
class Library;
class MemManager;
class Model2DManager;
class PaletteManager;
class SpriteManager;

void CreateUILayer();
void DestroyUILayer();

Library* QueryUILibrary();
PaletteManager* QueryUIPaletteManager();
SpriteManager* QueryUISpriteManager();
// The models of the map objects and the model windows, made with the UI layer's sprite manager:
// the set-up models ("Setup\*.mdl") at start, and the model libraries ("Gfx\*.mdl": ships,
// weapons, damage) once the loader scans them.
Model2DManager* QueryMapModels();
void LoadSetupModels();
void LoadMapModels();
BookStringTable* QueryStringTable();
KeyMapList* QueryKeyMapList();
MemManager& QueryUIGamePool();
// Fonts and colours by name, and the layer's plain-text font.
FTDataManager& QueryFontManager();
Font* QueryUIFont();

// The small font for black text on the white boxes (the frame-rate figure, the tool tips). The
// data set's fonts carry their own colour and "Arial10" is white, so the black cut of the same
// face, "Arial10Black", when the font manager has it; else "Arial10".
const char* QuerySmallBlackFont();

// A string of the table, or its "not found" text.
const char* QueryUIString(const char* book, const char* key);

// Galaxy glue. Until the game model is there these are named no-ops that log once.
void ResetGalaxy();
void ShowGameScreen();
// The next ShowGameScreen shows the galaxy's game afresh, as for a new game (after a load).
void ForgetShownGame();
void UpdateGameScreen();
void RefreshStarWindows();
void PrepareBetweenTurnsSequence();
void RunBetweenTurnsSequence();
// The windows of the turn (the random events, the research news, the news) are a screen folder's:
// it registers what puts them up, one after another, when the sequence runs. Null withdraws it.
void SetBetweenTurnsWindows(void (*show)());
// What opens the player's election when one is due (the senate's window); null withdraws it.
void SetElectionWindow(void (*open)());
// What holds a due United Planets meeting in the council's window: it clears the galaxy's mark
// when it opens the meeting (1) and leaves it while another window blocks (0). Null withdraws it.
void SetCouncilWindow(int (*open)());
// A meeting the month advance made due, offered by the between-turns sequence: 1 when the
// council's window opened it; without a window the meeting is held at once (the player voting by
// the rule for computer members), 0.
int OfferCouncilMeeting();
// True while a game exists that the player can return to (and its end type is 0).
bool IsGameInProgress();
// True when the galaxy and its game map exist.
bool HasGalaxyMap();
// True while the game screen is shown.
bool IsGameScreenVisible();

// Logs "<what> is not available yet." the first time it is asked for.
void LogUnavailableOnce(const char* what);
