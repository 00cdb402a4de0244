#pragma once
// For movement tests: the ship fixture's galaxy and types on a game map set up for the path
// search as the galaxy's "GameLayer" is (three cells a square, the cost field in cell 1).
#include <string>

#include "engine/core/random.h"
#include "game/map/ship_path.h"
#include "game/map/ship_test_fixture.h"
#include "game/map/star.h"

namespace map_test {

class ShipMoveFixture : public ShipFixture {
protected:
    explicit ShipMoveFixture(int32_t w = 48, int32_t h = 48) {
        galaxy_->SetGalaxySize(4);
        map_.FreeMap();
        SetupSearchMap(map_, w, h);
        SeedRandom(7);
    }
    ~ShipMoveFixture() override {
        for (int32_t slot = 0; slot < kMaxStars; ++slot)
            if (galaxy_->QueryStar(slot))
                galaxy_->SetStar(slot, nullptr);
    }

    static void SetupSearchMap(OVTileMap& map, int32_t w, int32_t h) {
        map.SetSquarePixelSize(64, 64);
        map.SetSectorSize(12, 12);
        map.SetCellsPerSquare(3, 0xFFFFFFFF);
        map.NewMap(w, h);
        map.SetAStarWeights(1, 1, 2, 2, 3);
        map.SetAStarFields(0, 0, 0, 1, 0xFFFF, 0);
        const uint32_t cells[3] = {0x207FFFFF, 0x207FFFFF, 0x207FFFFF};
        map.FillMap(cells, 0);
        map.ResetCostField();
    }

    // The headings of the ship's path, as digits.
    static std::string Headings(const classStarship* ship) {
        std::string text;
        for (const ShipPathStep* step = ship->QueryPath(); step; step = step->next)
            text += char('0' + step->heading);
        return text;
    }

    // A star of `owner` (-1 none) in galaxy slot `slot` on square (x, y).
    classStar* StarAt(int32_t slot, int32_t x, int32_t y, int32_t owner) {
        classStar* star = map_.CreateStar("Probe", slot + 1);
        star->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
        star->SetStarPosition(x * 64 + 31, y * 64 + 31);
        map_.AddStar(star);
        galaxy_->SetStar(slot, star);
        if (owner >= 0)
            star->SetOwner(owner);
        return star;
    }
};

} // namespace map_test
