#pragma once
// The labels the display list prints beside map objects when it is rendered: a ship's standing
// order with the number of ships stacked on its square, a star's name, the number of destination
// markers on one square. Every map label goes through one label printer, made at start-up over
// one formatted-text object; without it the labels print nothing. Tests put a recording printer
// in its place.
#include <cstdint>

class Canvas;
class FTDataManager;
class SpriteManager;

// One line of a label: centred on x in a box 100 pixels wide, or starting at x.
struct MapLabel {
    const char* font;
    const char* text;
    int32_t x, y;
    int centred;
};

class MapLabelPrinter {
public:
    static constexpr int32_t kCentredWidth = 100;

    virtual ~MapLabelPrinter() = default;
    virtual int32_t QueryLineHeight(const char* font, const char* text) = 0;
    virtual int32_t QueryWidth(const char* font, const char* text) = 0;
    // Prints onto the canvas; the canvas its sprite manager drew on before is restored.
    virtual void Print(Canvas* canvas, const MapLabel& label) = 0;
};

// The printer over the shared formatted text: default colour "WHITE", font "Verdana05Race11",
// select colour "YELLOW". Made at start-up, deleted at shutdown.
void CreateShipLabelText(SpriteManager* sprites, FTDataManager* fonts);
void DestroyShipLabelText();
// The display list's number font, "Verdana00Race11", from the font manager of the label text.
class GfxManager;
void ApplyMapLabelFont(GfxManager* gfx);
// Replaces the printer (null: labels print nothing); the caller keeps ownership.
void SetMapLabelPrinter(MapLabelPrinter* printer);
MapLabelPrinter* QueryMapLabelPrinter();

// The display list's callbacks, with the drawn object as user data and the request's screen
// position.
void DrawShipLabel(void* ship, Canvas* canvas, int32_t x, int32_t y);
void DrawStarLabel(void* star, Canvas* canvas, int32_t x, int32_t y);
void DrawCursorCount(void* object, Canvas* canvas, int32_t x, int32_t y);
