#pragma once
// The combined values of a fleet: the pace of its slowest member, its shortest range and its
// widest sensor range. A record is made the first time a fleet's values are computed and kept
// until the map is emptied.
#include <cstdint>

struct FleetRecord {
    static constexpr uint32_t kNameSize = 255;

    int32_t speed = 0;
    int32_t range = 0;
    int32_t sensorRange = 0;
    char name[kNameSize] = {};
    // Set when a member leaves; cleared when the values are computed over the members again.
    int32_t needsRefresh = 0;
};
