#pragma once
// The game's hooks into the engine shell: start-up with the command line, the idle step that
// initialises the game on its first call and then runs frames, and the shutdown; plus the
// configuration the shell asks for (screen size and depth, window class and title).
#include <cstdint>

void GameStartup(const char* commandLine);
void GameIdle();
void GameUninitialize();

int32_t QueryScreenWidth();
int32_t QueryScreenHeight();
int32_t QueryScreenDepth();
uint32_t QueryCanvasFlags();
int32_t QueryDisplayWidth();
int32_t QueryDisplayHeight();
// The display size while a full-screen movie plays.
int32_t QueryMovieWidth();
int32_t QueryMovieHeight();
const char* QueryWindowClassName();
const char* QueryWindowTitle();

// Hands all of the above to the engine shell.
void InstallGameShellHooks();
// Frames run so far (each idle call that found a tick pending).
uint32_t QueryGameFrameCount();
