/*
 * Draws the senate's seats as coloured bars over two side areas, and a block in the ruling party's
 * colour in a third. Shares and areas are stored by the setters and read at the next paint, when
 * LayOutSeats turns the shares into rectangles relative to an area and DrawSeats moves them to the
 * screen and clips them.
 */
#include "game/screens/domestic/galactic_senate_overlay.h"

#include <algorithm>

#include "engine/graphics/canvas.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/senate.h"
#include "game/rules/political_party_type.h"
#include "game/rules/type_database.h"

namespace {

// Returns 0 and leaves the colour untouched when there is no galaxy or no such party, so callers
// must test the result before drawing.
int PartyColour(int32_t party, uint32_t* colour) {
    classGalaxy* galaxy = QueryGalaxy();
    const classPoliticalPartyType* type = galaxy ? galaxy->FindPoliticalParty(party) : nullptr;
    if (!type)
        return 0;
    *colour = type->QueryColor();
    return 1;
}

uint32_t OverlayMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

} // namespace

GalacticSenateOverlay::GalacticSenateOverlay(MWin* parent) : MWin(parent) {
    SetName("Galactic Senate Overlay");
    SetRGBColours(1);
    SetDrawStyle(0);
    SetAlwaysRedraw(0);
    SetMessageCallback(OverlayMessages);
    SetPaintCallback(Paint);
}

// The two ends are treated differently: 101 is refused and the old share kept, while -5 is stored
// as 0.
void GalacticSenateOverlay::SetPartyShare(int32_t index, int32_t share) {
    if (index < 0 || index >= kParties || share > 100)
        return;
    shares_[index] = static_cast<int16_t>(share < 0 ? 0 : share);
    Invalidate();
}

void GalacticSenateOverlay::SetAreas(const Area& left, const Area& right, const Area& top) {
    areas_[0] = left;
    areas_[1] = right;
    areas_[2] = top;
}

std::vector<GalacticSenateOverlay::Segment>
GalacticSenateOverlay::LayOutSeats(const int16_t* shares, int32_t partyCount,
                                   int (*colourOf)(int32_t party, uint32_t* colour), int width) {
    std::vector<Segment> segments;
    if (width <= 0)
        return segments;
    // Each area has its own cursor that carries over between parties, so a party begins in the
    // middle of a row where the last one stopped.
    int cursorX[2] = {0, 0}, cursorY[2] = {0, 0};
    const int32_t parties = std::min<int32_t>(partyCount, kParties);
    for (int32_t party = 0; party < parties; ++party) {
        uint32_t colour = 0;
        // A party without a colour is passed over without moving the cursors, so it leaves no gap.
        if (!colourOf(party, &colour))
            continue;
        int length = shares[party] * kPixelsPerSeat;
        // The first area is filled down to its last row before the second is used; whatever
        // remains when both are full is dropped. With width 10 and the cursor at 4, a length of 25
        // becomes pieces of 6, 10 and 9.
        for (int area = 0; area < 2; ++area) {
            while (length > 0 && cursorY[area] < kRowsEnd) {
                const int segment = std::min(length, width - cursorX[area]);
                segments.push_back({area, cursorX[area], cursorY[area], cursorX[area] + segment,
                                    cursorY[area] + kRowHeight, colour});
                length -= segment;
                cursorX[area] += segment;
                if (cursorX[area] >= width) {
                    cursorX[area] = 0;
                    cursorY[area] += kRowHeight;
                }
            }
        }
    }
    return segments;
}

void GalacticSenateOverlay::Paint(MWin* window) {
    // The default painting comes first so that the bars lie on top of it.
    DefaultPaint(window);
    static_cast<GalacticSenateOverlay*>(window)->DrawSeats();
}

void GalacticSenateOverlay::DrawSeats() {
    Canvas* canvas = QueryCanvas();
    classGalaxy* galaxy = QueryGalaxy();
    if (!canvas || !galaxy)
        return;
    int16_t x = 0, y = 0;
    QueryScreenPosition(QueryX(), QueryY(), &x, &y);
    const classCivilization* player = galaxy->FindCivilization(0);
    const classSenate* senate = player ? player->QuerySenate() : nullptr;
    // Without a player or senate this falls back to party 0, whose colour then fills the top
    // block.
    const int32_t ruling = senate ? senate->QueryRulingParty() : 0;
    const int32_t partyCount = galaxy->QueryTypes().QueryPoliticalPartyCount();
    for (const Segment& s : LayOutSeats(shares_, partyCount, PartyColour, areas_[0].width)) {
        const Area& area = areas_[s.area];
        // The bars stay inside their area, whatever its height.
        const int bottom = std::min<int>(s.y2, area.height);
        // A row that starts at or below the area's height has nothing left to draw after clipping.
        if (s.y1 >= bottom)
            continue;
        SetDrawColour(s.colour);
        // Segment ends are exclusive and the rectangle's far corner is inclusive, hence the -1: a
        // segment from 0 to 10 covers columns 0 to 9, and neighbours do not overlap.
        canvas->FillRect(x + area.x + s.x1, y + area.y + s.y1, x + area.x + s.x2 - 1, y + area.y + bottom - 1);
    }
    uint32_t colour = 0;
    const Area& top = areas_[2];
    if (PartyColour(ruling, &colour) && top.width > 0 && top.height > 0) {
        SetDrawColour(colour);
        canvas->FillRect(x + top.x, y + top.y, x + top.x + top.width - 1, y + top.y + top.height - 1);
    }
}
