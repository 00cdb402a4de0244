/*
 * Holds the state that the shell's functions share, reached through one State object that Get()
 * returns by reference. The size, title and idle functions answer from the game's hooks, and the
 * cursor functions hand out the sprites and save buffers used for drawing. The defaults describe a
 * shell before its start: active, not quitting, no cursor registered.
 */
#pragma once
// The shell's module state, shared by its files.
#include <cstdint>

#include "engine/shell/shell.h"

class SpriteManager;

namespace shell_state {

struct CursorSlot {
    uint32_t id = 0;
    // 0xFFFF marks the slot as free.
    uint16_t book = 0xFFFF;
    uint16_t item = 0xFFFF;
};

struct State {
    ShellGameHooks hooks;
    void (*observer)(uint32_t, uint32_t) = nullptr;
    char commandLine[256] = {};
    bool windowAlive = false;
    int32_t active = 1;
    int32_t quitting = 0;
    int32_t fullScreen = 1;
    int32_t width = -1, height = -1;
    int16_t mouseX = 0, mouseY = 0;
    uint16_t mouseKeyFlags = 0;
    int32_t captureCount = 0;
    int16_t wheelDelta = 0;
    uint32_t wheelKeys = 0;
    int spriteCursorMode = 0;
    CursorSlot cursors[kCursorSlots];
    uint32_t currentCursor = kArrowCursor;
    int currentSlot = -1;
    int16_t cursorWidth = 0, cursorHeight = 0, cursorHotX = 0, cursorHotY = 0;
    // Starts at 1, so the first HideSystemCursor call reaches the platform.
    int systemCursorShown = 1;
};

State& Get();

int32_t ScreenWidth();
int32_t ScreenHeight();
int32_t ScreenDepth();
uint32_t CanvasFlags();
int32_t DisplayWidth();
int32_t DisplayHeight();
int32_t MovieWidth();
int32_t MovieHeight();
const char* WindowTitle();
void GameIdle();

// The shell's own sprites (the cursor books) and the save-under buffers of the sprite cursor.
SpriteManager* CursorSprites();
Canvas* CursorBuffer(int index);
struct SavedPosition {
    int16_t x = 0, y = 0;
};
SavedPosition& CursorBufferPosition(int index);
void RotateCursorBufferObjects();

} // namespace shell_state
