#pragma once
// The senate's seat picture on the domestic hub: every party's share of the 100 seats as bars in
// its colour, rows of 31 pixels filling a left and then a right area, 6 pixels of bar for each
// seat, and a strip above them in the colour of the ruling party.
#include <cstdint>
#include <vector>

#include "engine/windows/mwin.h"

class GalacticSenateOverlay : public MWin {
public:
    static constexpr int kParties = 50;
    static constexpr int kRowHeight = 31;
    static constexpr int kRowsEnd = 155;
    static constexpr int kPixelsPerSeat = 6;

    // One filled rectangle: area 0 left, 1 right; corners inclusive of x1, y1, exclusive of x2, y2.
    struct Segment {
        int area = 0;
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint32_t colour = 0;
    };
    struct Area {
        int16_t x = 0, y = 0, width = 0, height = 0;
    };

    explicit GalacticSenateOverlay(MWin* parent);

    // Stores the share of party `index` (0..49) when it is 0..100; a share of 0 or less (a party
    // that does not exist is written as -1 seats) counts as 0; anything else leaves it as it was.
    void SetPartyShare(int32_t index, int32_t share);
    int16_t QueryPartyShare(int32_t index) const { return index >= 0 && index < kParties ? shares_[index] : 0; }
    // The areas in the overlay's own coordinates.
    void SetAreas(const Area& left, const Area& right, const Area& top);
    const Area& QueryArea(int i) const { return areas_[i < 0 || i > 2 ? 0 : i]; }

    // The bars of the existing parties (the colour function answers 0 for none) for areas of the
    // given width, in party order: the left area fills first, then the right one.
    static std::vector<Segment> LayOutSeats(const int16_t* shares, int32_t partyCount,
                                            int (*colourOf)(int32_t party, uint32_t* colour), int width);

private:
    static void Paint(MWin* window);
    void DrawSeats();

    int16_t shares_[kParties] = {};
    Area areas_[3];
};
