// The per-sector grids the worker threads recompute every month: influence, owners and the
// player's exploration.
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

// Below this much influence a sector belongs to nobody.
constexpr uint32_t kOwnerThreshold = 30;

} // namespace

// Stores each counted civilization's influence on the sector: six times its influence there plus
// that of up to eight neighbouring sectors. With 1 everywhere, a corner sector gets 6 + 3 = 9 and
// an inner one 6 + 8 = 14.
void classGalaxy::CalcSectorInfluence(int32_t x, int32_t y) {
    if (!InGrid(x, y))
        return;
    const int32_t side = sectorsPerSide_;
    // The leader needs strictly more than this, so a tie goes to the civilization met first, and
    // with no influence at all the previous leader stays.
    float best = 0.0f;
    for (const classCivilization* civilization : civilizations_) {
        if (!civilization)
            continue;
        const int32_t civClass = civilization->QueryClass();
        // Skipped classes keep the influence already stored for them, which FindSectorOwner still
        // reads.
        if (civClass != kCivMajorEmpire && civClass != kCivEventRace)
            continue;
        const int32_t index = civilization->QueryIndex();
        if (index < 0 || index >= kMaxCivilizations)
            continue;
        float sum = 0.0f;
        // An eliminated civilization is not skipped: its sum stays 0 and is written below, which
        // wipes its old influence.
        if (!civilization->QueryEliminated()) {
            sum += 6.0f * civilization->CalcInfluenceInSector(x, y);
            for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
                for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
                    if ((nx != x || ny != y) && nx >= 0 && ny >= 0 && nx < side && ny < side)
                        sum += civilization->CalcInfluenceInSector(nx, ny);
                }
            }
        }
        // The fraction is cut off here, so 29.9 is stored as 29 and misses the ownership
        // threshold, while the leader is chosen by the uncut sum.
        sectorInfluence_[x][y][index] = static_cast<uint32_t>(sum);
        if (sum > best) {
            best = sum;
            sectorInfluenceLeader_[x][y] = index;
        }
    }
}

int32_t classGalaxy::QuerySectorInfluenceLeader(int32_t x, int32_t y) const {
    return InGrid(x, y) ? sectorInfluenceLeader_[x][y] : -1;
}

// Looks at the stored influence of all slots, so the owner can differ from the leader: a minor
// race holding 77 owns the sector although an empire with 70 leads it. Returns -1 outside the grid
// or when no slot reaches the threshold.
int32_t classGalaxy::FindSectorOwner(int32_t x, int32_t y) const {
    if (!InGrid(x, y))
        return -1;
    int32_t owner = -1;
    uint32_t best = 0;
    for (int32_t c = 0; c < kMaxCivilizations; ++c) {
        const uint32_t influence = sectorInfluence_[x][y][c];
        // Exactly 30 is enough, and at equal influence the lower slot wins.
        if (influence >= kOwnerThreshold && influence > best) {
            best = influence;
            owner = c;
        }
    }
    return owner;
}

void classGalaxy::UpdateSectorExploration(int32_t x, int32_t y) {
    if (!InGrid(x, y))
        return;
    // This also removes an earlier frontier mark of 3, so MarkExplorationFrontier has to run again
    // after the sectors are updated.
    sectorExploration_[x][y] = 0;
    for (int32_t& value : sectorValues_[x][y])
        value = 0;
    GalaxyMapLinks& links = QueryMapLinks();
    for (int32_t sy = 0; sy < kSquaresPerSector; ++sy) {
        for (int32_t sx = 0; sx < kSquaresPerSector; ++sx) {
            // One square with a fog byte other than 255 explores the whole sector, so the search
            // stops there.
            if (links.QueryFogByte(x * kSquaresPerSector + sx, y * kSquaresPerSector + sy) != 255) {
                sectorExploration_[x][y] = 1;
                return;
            }
        }
    }
}

// Marks the unexplored sectors that share a side with an explored one; diagonal contact does not
// count. It needs the exploration of the whole grid to be up to date.
void classGalaxy::MarkExplorationFrontier() {
    const int32_t side = sectorsPerSide_;
    auto explored = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < side && y < side && sectorExploration_[x][y] == 1;
    };
    for (int32_t x = 0; x < side; ++x) {
        for (int32_t y = 0; y < side; ++y) {
            // Working in place is fine because a fresh mark is 3 and explored() accepts just 1, so
            // the frontier stays one sector deep.
            if (sectorExploration_[x][y] == 0 &&
                (explored(x - 1, y) || explored(x + 1, y) || explored(x, y - 1) || explored(x, y + 1)))
                sectorExploration_[x][y] = 3;
        }
    }
}

int32_t classGalaxy::QueryShipRange(int32_t x, int32_t y) const {
    return InGrid(x, y) ? shipRangeGrid_[x][y] : 0;
}

void classGalaxy::SetShipRange(int32_t x, int32_t y, int32_t inRange) {
    if (InGrid(x, y))
        shipRangeGrid_[x][y] = inRange;
}
