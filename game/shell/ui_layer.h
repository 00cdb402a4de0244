#pragma once
// The user-interface layer: the one library, palette manager, sprite manager, string table and
// key-map list that every screen of the game draws and reads through, and the memory pool the
// screens allocate from. Beside them, the glue between the game model and the screens that no one
// screen owns: resetting the galaxy, showing the game screen and the between-turns sequence.
#include <cstdint>

#include "game/shell/between_turns_sequence.h"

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
// Whether a new or loaded game opens with the state of the empire (on unless switched off).
void SetOpeningReportShown(bool shown);
void UpdateGameScreen();
void RefreshStarWindows();
// True while a game exists that the player can return to (and its end type is 0).
bool IsGameInProgress();
// True when the galaxy and its game map exist.
bool HasGalaxyMap();
// True while the game screen is shown.
bool IsGameScreenVisible();

// Logs "<what> is not available yet." the first time it is asked for.
void LogUnavailableOnce(const char* what);
