// The labels of the game map and the printer that draws them through the shared formatted text.
#include "game/map/map_labels.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/render/ft_data_manager.h"
#include "engine/render/gfx_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/ft_text.h"
#include "game/empire/civilization.h"
#include "game/map/ov_tile_map.h"
#include "game/map/starship.h"

namespace {

// The shared text, laid out as the labels need it: no markup (names are the player's own
// words), one copy centred for the order labels.
class FTTextLabelPrinter : public MapLabelPrinter {
public:
    // Both texts get the same settings here once, and Prepare later changes just the font, the
    // text and the position. The font manager is used right away, whereas the sprite manager may
    // be null, as Print checks it.
    FTTextLabelPrinter(SpriteManager* sprites, FTDataManager* fonts) : sprites_(sprites) {
        for (FTText* text : {&plain_, &centred_}) {
            text->SetDataManager(fonts);
            text->SetTagsEnabled(0);
            text->SetDefaultColour("WHITE");
            text->SetDefaultFont("Verdana05Race11");
            text->SetSelectColour("YELLOW");
            text->ResetColour();
            text->ResetFont();
        }
        // Centring is a flag on the text object, so a second object carries it and plain labels
        // need no switching back and forth.
        centred_.SetFlags(FTText::kCentred);
    }

    // Measuring loads the string into plain_ and so replaces what it held. Print therefore
    // prepares its text again instead of relying on an earlier measurement.
    int32_t QueryLineHeight(const char* font, const char* text) override {
        Prepare(&plain_, font, text);
        return plain_.QueryLineHeight(std::strlen(text), 1, nullptr);
    }
    int32_t QueryWidth(const char* font, const char* text) override {
        Prepare(&plain_, font, text);
        return plain_.QueryLineWidth(std::strlen(text));
    }
    void Print(Canvas* canvas, const MapLabel& label) override {
        // The sprite manager is shared, so its canvas is swapped for this one label and put back
        // below.
        Canvas* previous = sprites_ ? sprites_->AssociateCanvas(canvas) : nullptr;
        FTText* text = label.centred ? &centred_ : &plain_;
        Prepare(text, label.font, label.text);
        // DrawLine starts at x, while Draw takes the left edge of a box: a centred label at x 100
        // gets a box from 50 to 150.
        if (label.centred)
            text->Draw(label.x - kCentredWidth / 2, label.y, -1, 0, 65, kCentredWidth, 0xFFFF);
        else
            text->DrawLine(label.x, label.y, 0xFFFF, 0);
        if (sprites_)
            sprites_->AssociateCanvas(previous);
    }

private:
    // The default font is set before ResetFont, because the reset goes back to whatever the
    // default is at that moment.
    static void Prepare(FTText* text, const char* font, const char* line) {
        text->SetDefaultFont(font);
        text->ResetFont();
        text->SetText(line, -1);
        text->SetPosition(0);
    }

    SpriteManager* sprites_;
    FTText plain_;
    FTText centred_;
};

// Owns the standard printer. g_printer merely points to the printer in use, which may be this one,
// a caller's own or null.
std::unique_ptr<FTTextLabelPrinter> g_labelText;
FTDataManager* g_labelFonts = nullptr;
MapLabelPrinter* g_printer = nullptr;

// The owner's label font: "Verdana%02luRace11".
void RaceFont(char* font, size_t size, int32_t owner) {
    // Owner 3 gives "Verdana03Race11". The cast through uint32_t keeps -1 at ten digits even where
    // long has 64 bits, so the name still fits the callers' 32 bytes.
    std::snprintf(font, size, "Verdana%02luRace11", static_cast<unsigned long>(uint32_t(owner)));
}

// The number of a stack under its first object: "%lu" at (x + width / 2 - 32, y - height / 2 + 32).
void PrintCount(MapLabelPrinter* printer, Canvas* canvas, const char* font, int32_t count, int32_t x, int32_t y) {
    char number[16];
    std::snprintf(number, sizeof(number), "%lu", static_cast<unsigned long>(count));
    const int32_t width = printer->QueryWidth(font, number);
    const int32_t height = printer->QueryLineHeight(font, number);
    // A number 6 wide and 10 high for an object at (100, 200) lands at x 100 + 3 - 32 = 71 and y
    // 200 - 5 + 32 = 227.
    printer->Print(canvas, {font, number, x + width / 2 - 32, y - height / 2 + 32, 0});
}

// The standing order a ship's label names, "" for none.
const char* OrderKey(const classStarship* ship) {
    // The order of these tests is the priority: a guarding ship that also has its autopilot on is
    // labelled "Guard".
    if (ship->QueryGuard())
        return "Guard";
    if (ship->QuerySentry())
        return "Sentry";
    // The automatic orders count once they have a target; until then the search goes on to the
    // orders below.
    if (ship->QueryAutoSurvey() && ship->QueryTargetAnomaly())
        return "AutoSurvey";
    if (ship->QueryAutoAttack() && ship->QueryTargetShip())
        return "AutoAttack";
    if (ship->QueryAutoRetreat() && ship->QueryTargetStar())
        return "AutoRetreat";
    if (ship->QuerySectorSweep())
        return "SectorSweep";
    if (ship->QueryAutoPilot() && !ship->IsTradeShip())
        return "AutoPilot";
    // Null tells DrawShipLabel to use an empty label without looking up a game text.
    return nullptr;
}

} // namespace

void CreateShipLabelText(SpriteManager* sprites, FTDataManager* fonts) {
    // A second call frees the former printer, and the next line replaces whatever printer was set,
    // including one from SetMapLabelPrinter.
    g_labelText = std::make_unique<FTTextLabelPrinter>(sprites, fonts);
    g_printer = g_labelText.get();
    g_labelFonts = fonts;
}

void ApplyMapLabelFont(GfxManager* gfx) {
    // Does nothing before CreateShipLabelText or after DestroyShipLabelText, since g_labelFonts is
    // null then.
    if (gfx && g_labelFonts)
        gfx->SetFontByName(g_labelFonts, "Verdana00Race11");
}

void DestroyShipLabelText() {
    // Compared before the reset below, while the pointer can still be recognised. A printer set by
    // someone else stays in use.
    if (g_printer == g_labelText.get())
        g_printer = nullptr;
    g_labelText.reset();
    g_labelFonts = nullptr;
}

void SetMapLabelPrinter(MapLabelPrinter* printer) {
    // The pointer is kept as it is, so the caller must set another printer or null before
    // destroying this one.
    g_printer = printer;
}

MapLabelPrinter* QueryMapLabelPrinter() {
    return g_printer;
}

void DrawShipLabel(void* object, Canvas* canvas, int32_t x, int32_t y) {
    MapLabelPrinter* printer = g_printer;
    const classStarship* ship = static_cast<const classStarship*>(object);
    if (!printer || !ship)
        return;
    char font[32];
    RaceFont(font, sizeof(font), ship->QueryOwner());
    // A ship without an order still prints an empty line, so the label's Print call comes before
    // the stack count in either case.
    const char* key = OrderKey(ship);
    const char* label = key ? QueryGameText("ShipStr", key) : "";
    const int32_t height = printer->QueryLineHeight(font, label);
    printer->Print(canvas, {font, label, x, y + height + 32, 1});

    // Only the first ship of a stack to be rendered prints the count; counting marks the others.
    const OVTileMap* map = ship->QueryOwnerMap();
    // A marked ship was already counted with an earlier one of its stack. The marks must be
    // cleared before each rendering, or the count would be missing from then on.
    if (!map || ship->QuerySearchMark(OVObject::kInterfaceSearch) != 0)
        return;
    int32_t n = 0;
    map->FindShipAt(ship->QueryPosition(), &n, 1, OVObject::kInterfaceSearch);
    // A lone ship gets no number.
    if (n > 1)
        PrintCount(printer, canvas, font, n, x, y);
}

void DrawStarLabel(void* object, Canvas* canvas, int32_t x, int32_t y) {
    MapLabelPrinter* printer = g_printer;
    const OVObject* star = static_cast<const OVObject*>(object);
    if (!printer || !star)
        return;
    char font[32];
    // Minor races and stars without an owner (-1 taken unsigned) share the green font.
    if (uint32_t(star->QueryOwner()) >= 6)
        std::snprintf(font, sizeof(font), "VerdanaGreen11");
    else
        RaceFont(font, sizeof(font), star->QueryOwner());
    // The text is centred by hand from its measured width and printed uncentred, so a long name is
    // not bound to the 100 pixel box.
    const int32_t width = printer->QueryWidth(font, star->QueryName());
    const int32_t height = printer->QueryLineHeight(font, star->QueryName());
    printer->Print(canvas, {font, star->QueryName(), x - width / 2, y + height + 32, 0});
}

void DrawCursorCount(void* object, Canvas* canvas, int32_t x, int32_t y) {
    MapLabelPrinter* printer = g_printer;
    OVObject* cursor = static_cast<OVObject*>(object);
    if (!printer || !cursor || !cursor->QueryOwnerMap())
        return;
    const int32_t count = cursor->QueryOwnerMap()->CountCursorsAt(cursor);
    // The number's font is fixed, whoever owns the marker.
    if (count >= 2)
        PrintCount(printer, canvas, "Verdana00Race11", count, x, y);
}
