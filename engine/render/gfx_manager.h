#pragma once
// The display list of a tile map. Each frame the map empties it, its objects add draw requests
// (up to four sprites at a map position, a number label or a small bar) kept sorted by depth, the
// list is rendered onto a canvas at the map's scroll position, and between frames it answers
// which request lies under a map point. Requests come from pools of 40 that are kept until the
// manager goes, so a frame allocates nothing once the pools are large enough.
#include <cstdint>

#include "engine/render/font.h"

class Canvas;
class FTDataManager;
class Light;
class MemManager;
class SpriteManager;

using GfxDrawCallback = void (*)(void* userData, Canvas* canvas, int32_t x, int32_t y);

struct GfxDrawRequest {
    uint32_t depth;
    int32_t x, y;      // map pixels
    uint16_t books[4]; // 0xFFFF ends the sprites
    uint16_t slots[4];
    uint32_t spriteFlags[4];
    uint32_t flags;
    uint32_t colour; // 0xBBGGRR
    void* userData;
    int32_t value1;
    GfxDrawCallback callback;
    int32_t value2;
    GfxDrawRequest* prev;
    GfxDrawRequest* next;
};

class GfxManager {
public:
    static constexpr uint32_t kRequestsPerPool = 40;
    static constexpr uint16_t kNone = 0xFFFF;

    // Request flags.
    static constexpr uint32_t kSelected = 0x4, kHitTestable = 0x10000, kNoSprites = 0x80000, kNoHighlight = 0x400000,
                              kLabel = 0x1000000, kBar = 0x2000000, kSecondChoice = 0x10000000, kCallback = 0x20000000,
                              kHighlightColourShift = 29;
    // Sprite flags, in the order they are tested.
    static constexpr uint32_t kSpriteBlack = 0x100000, kSpriteShaded = 0x400000, kSpriteLit = 0x800000,
                              kSpriteColoured = 0x200000, kSpriteBoxHit = 0x40000000, kSpriteFullLight = 0x4;
    // FindRequestAt's mode bit: prefer requests without kSecondChoice.
    static constexpr uint32_t kHitPreferFirstChoice = 0x2;
    // The bar's geometry and colours.
    static constexpr int32_t kBarWidth = 40, kBarHeight = 4, kBarDrop = 20, kBarBorder = 1;
    static constexpr uint32_t kBarBorderColour = 0, kBarBackColour = 0x5050500, kBarFillColour = 0xFF000000;

    GfxManager(MemManager* memManager, SpriteManager* spriteManager);
    GfxManager(const GfxManager&) = delete;
    GfxManager& operator=(const GfxManager&) = delete;
    ~GfxManager();

    // Every request back to the free list at once.
    void Clear();
    // 0, or 1 when no request can be had (logged). The arrays are copied; null sprite flags are 0.
    int AddDrawRequest(uint32_t depth, int32_t x, int32_t y, const uint16_t books[4], const uint16_t slots[4],
                       uint32_t flags, void* userData, int32_t value1, uint32_t colour, int32_t value2,
                       GfxDrawRequest** out, GfxDrawCallback callback, const uint32_t spriteFlags[4]);
    // Draws the list onto the canvas, (left, top) being the map pixel of its origin. Shaded sprites
    // take their level from the lights (or the ambient level).
    void Render(Canvas* canvas, int32_t left, int32_t top, const Light* lights, int32_t ambient);
    // The request whose sprite (by pixel, or by a box of the given size) holds the map point.
    GfxDrawRequest* FindRequestAt(int32_t x, int32_t y, uint32_t mode, int32_t boxWidth, int32_t boxHeight);

    // The font of the number labels: "GaraBW14B" when the font manager knows it.
    void SetLabelFont(SpriteManager* spriteManager, const FTDataManager* fontManager);
    void SetFontByName(const FTDataManager* fontManager, const char* name);
    Font* QueryFont() { return &font_; }
    void SetSpriteManager(SpriteManager* spriteManager) { spriteManager_ = spriteManager; }
    SpriteManager* QuerySpriteManager() const { return spriteManager_; }

    // Iteration through the cursor, from the bottom (First, Next) or the top (Last, Prev); each
    // gives null at the end markers.
    GfxDrawRequest* First();
    GfxDrawRequest* Next();
    GfxDrawRequest* Last();
    GfxDrawRequest* Prev();
    GfxDrawRequest* QueryHead() { return &head_; }
    GfxDrawRequest* QueryTail() { return &tail_; }
    uint32_t QueryPoolCount() const { return poolCount_; }

private:
    struct Pool;

    int AddPool();
    void DrawSprites(const GfxDrawRequest& request, int32_t sx, int32_t sy, const Light* lights, int32_t ambient);
    void DrawLabel(const GfxDrawRequest& request, int32_t sx, int32_t sy);
    void DrawBar(Canvas* canvas, const GfxDrawRequest& request, int32_t sx, int32_t sy);

    MemManager* memManager_;
    SpriteManager* spriteManager_;
    GfxDrawRequest* freeList_ = nullptr;
    GfxDrawRequest head_{};
    GfxDrawRequest tail_{};
    GfxDrawRequest* cursor_ = nullptr;
    GfxDrawRequest* lastInserted_ = nullptr;
    Pool* pools_ = nullptr;
    uint32_t poolCount_ = 0;
    Font font_;
};
