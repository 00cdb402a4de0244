#pragma once
// The game's hooks into the engine shell: start-up with the command line, the idle step that
// initialises the game on its first call and then runs frames, and the shutdown; the configuration
// the shell asks for (screen size and depth, window class and title); and the steps of the start,
// the loader and the frame loop that the front end's screens call.
#include <cstdint>

#include "engine/windows/event_codes.h"

class MWin;

// Hooks.
void GameStartup(const char* commandLine);
void GameIdle();
void GameUninitialize();

// Configuration.
int32_t QueryScreenWidth();
int32_t QueryScreenHeight();
int32_t QueryScreenDepth();
uint32_t QueryCanvasFlags();
int32_t QueryDisplayWidth();
int32_t QueryDisplayHeight();
// The display size while a full-screen movie plays.
int32_t QueryMovieWidth();
int32_t QueryMovieHeight();
int32_t QueryWindowWidth();
int32_t QueryWindowHeight();
uint32_t QuerySoundRate();
const char* QueryWindowClassName();
const char* QueryWindowTitle();

// Hands the hooks and the configuration to the engine shell.
void InstallGameShellHooks();

// The start.
void ParseGameCommandLine(const char* commandLine);
void GameInitialize();
void InitGameSystems();
// Deletes the start-up font before the sprite manager it draws with goes.
void ReleaseStartupFont();
int RegisterSetupSprites();
void LoadFontsAndColors();
void CreateSetupScreens();
// A screen folder above the shell adds the making of its setup screen (the message dialog), run
// at the end of CreateSetupScreens in the order added.
void AddSetupScreenMaker(void (*maker)());
// The same for the windows of a game, run at the end of CreateOtherScreens.
void AddOtherScreenMaker(void (*maker)());
// What such a folder made is deleted by its remover at shutdown, while the user-interface layer
// still exists; removers run in the reverse order of adding.
void AddScreenRemover(void (*remover)());
void RemoveAddedScreens();

// The loader and the screens of a game.
uint32_t InitialLoadingThread(void* parameter);
void StartInitialLoadingThread();
// Stops a loader that still runs (the player quits early) and forgets it.
void StopInitialLoadingThread();
void EnsureGameScreens();
void CreateGalaxyAndScreens();
void CreateOtherScreens();
// A screen folder above the shell adds the making of a screen of a game whose pictures lie under
// Gfx\ (the invasion and end-of-game screens). The makers run first in CreateOtherScreens, in the
// order added, so their windows lie above the screens of a game made after them.
void AddOtherScreenMaker(void (*maker)());

// 1 when the machine is on a network, 0 when not (the score submission treats that as offline).
int CheckNetworkAlive();

// Further shutdown entry points that the shell does not call.
int GameShutdown();
int ClientLinkShutdown();

// The frame loop.
void GameFrameStep();
float QueryFrameTime();
void RedrawScreenNow();
void DrawFrameRate();
int ToggleFrameRateDisplay();

// Input and the worker threads' messages.
uint32_t GameInputCallback(void* window, uint32_t message, MWinValue value, uint32_t value2);
int GameHotkeys(uint16_t key);
MWin* FindWindowAt(MWin* window, int16_t x, int16_t y);
MWin* FindRootWindowAt(int16_t x, int16_t y);

// Frames stepped and frames drawn so far.
uint32_t QueryGameFrameCount();
uint32_t QueryGameDrawCount();
