// The galaxy's size and the counts of stars, planets, anomalies and resources that follow from it.
#include <cmath>

#include "engine/core/debug_log.h"
#include "game/empire/galaxy.h"

int classGalaxy::SetGalaxySize(int32_t sectorsPerSide) {
    switch (sectorsPerSide) {
    case 4:
    case 5:
    case 8:
    case 12:
    case 16:
    case 24:
        break;
    default:
        DebugMessageF("Galaxy: %d sectors a side is not a galaxy size; refused", sectorsPerSide);
        return 1;
    }
    // A refused size returns before this point, so the old map and the old size stay as they were.
    ClearMap();
    sectorsPerSide_ = sectorsPerSide;
    mapSquareWidth_ = sectorsPerSide * kSquaresPerSector;
    mapPixelWidth_ = mapSquareWidth_ * kPixelsPerSquare;
    // This call also works out the star count. Both follow from the sector count, so
    // sectorsPerSide_ must be set first.
    CalcPlanetCount();
    SetResourceCount(CalcResourceCount());
    QueryMapLinks().BuildMap(sectorsPerSide);
    return 0;
}

int32_t classGalaxy::CalcStarCount() {
    const float sectors = static_cast<float>(QueryNumSectors());
    // Five sectors a side make 25 sectors: 25 to the power 0.7 is about 9.52, times 3.5 is 33.3,
    // cut to 33 stars.
    int32_t count = static_cast<int32_t>(3.5f * std::pow(sectors, 0.7f));
    if (count > kMaxStars)
        count = kMaxStars - 1;
    starCount_ = count;
    return count;
}

int32_t classGalaxy::CalcPlanetCount() {
    CalcStarCount();
    int32_t count = 2 * starCount_;
    if (count > kMaxPlanets)
        count = kMaxPlanets - 1;
    planetCount_ = count;
    return count;
}

int32_t classGalaxy::CalcAnomalyCount() const {
    // Size 5 gives 4.2 * 18.1 + 1, cut to 77. Size 16 would give over 600 and is held at 400.
    const int32_t count = static_cast<int32_t>(4.2f * std::pow(static_cast<float>(sectorsPerSide_), 1.8f) + 1.0f);
    return count > 400 ? 400 : count;
}

int32_t classGalaxy::CalcResourceCount() const {
    return static_cast<int32_t>(static_cast<float>(sectorsPerSide_) * 1.5f + 2.0f);
}

void classGalaxy::SetResourceCount(int32_t count) {
    // Out-of-range counts are clamped to 0..kMaxResources, not refused.
    resourceCount_ = count < 0 ? 0 : (count > kMaxResources ? kMaxResources : count);
}

void classGalaxy::SetAnomalyCount(int32_t count) {
    anomalyCount_ = count < 0 ? 0 : (count > kMaxAnomalies ? kMaxAnomalies : count);
}
