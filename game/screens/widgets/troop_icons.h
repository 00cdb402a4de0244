#pragma once
// One side of an invasion as a row of troop icons: each full icon (frame 0 of the side's book)
// stands for 1000 troops, a last partial icon for the quarters left (frames 3, 2, 1 for one, two
// and three quarters). The attacker's row runs from the left, the defender's from the right.
#include <cstdint>

#include "engine/windows/mwin.h"

// What the invasion screen says of one side's troops; picture chooses the icon book.
struct TroopRecord {
    uint32_t kind = 0;
    uint32_t picture = 0;
};

class classTroopIcons : public MWin {
public:
    enum Side : uint32_t { kAttacker = 0, kDefender = 1 };
    static constexpr uint32_t kTroopsPerQuarter = 250;

    // Where the paint puts the icons: full icons at x = i * step (mirrored for the defender), the
    // partial icon (frame, or -1 for none) at place `full`.
    struct Layout {
        int32_t full = 0, partialFrame = -1, columns = 10, step = 0;
    };

    classTroopIcons(MWin* parent, SpriteManager* sprites, uint32_t side);

    // Stores the record and count, requests the side's book ("TroopAtt03", "TroopDef35", ...)
    // and shows the row.
    void SetTroops(const TroopRecord& troops, int32_t count);
    const char* QueryBookName() const { return bookName_; }
    uint16_t QueryBook() const { return book_; }
    // The layout for an icon of width iconWidth; nothing to draw (full 0, no partial) for a width
    // of 0.
    Layout ComputeLayout(uint16_t iconWidth) const;
    // The x of place i (from 0) in the row.
    int32_t PlaceX(const Layout& layout, int32_t place) const;

private:
    static void Paint(MWin* window);

    int32_t count_ = 0;
    uint32_t side_ = kAttacker;
    uint16_t book_ = kNoSprite;
    TroopRecord troops_;
    char bookName_[16] = {};
};
