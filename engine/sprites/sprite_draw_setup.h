#pragma once
// What SpriteManager gathers before a draw (the target's view, the book as the blitters read it,
// the colours), shared by the files that hold its drawing entry points.
#include "engine/sprites/sprite_blit.h"
#include "engine/sprites/sprite_manager.h"

struct SpriteManager::DrawSetup {
    PixelView view;
    sprite_blit::BookView book;
    sprite_blit::DrawColors colors;
    PixelFormat16 format;
    uint32_t table32[256]; // the palette as 32-bit pixels, filled for 32-bit targets
};
