#pragma once
// The display's 16-bit layout as the sprite code uses it: the one the display set up, or 5-6-5
// before any display exists (tools and tests draw into memory canvases without one).
#include "engine/sprites/pixel_format16.h"

PixelFormat16 CurrentDisplayFormat16();
