// The standard colour sets and the colour effects of Palette. Every effect works on 8-bit
// red-green-blue triples and puts the palette back into the format it had.
#include <algorithm>
#include <cstring>

#include "engine/graphics/palette.h"

namespace {

// An effect may leave the byte range: Darken at 150 percent turns 200 into -100, which is stored
// as 0 here instead of wrapping round.
uint8_t Clamp255(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

// Hands each colour to the effect as three ints, with an index counted from the start of the
// range. A bad table or a refused range returns before any conversion, so the palette is
// untouched.
template <class Effect> void Palette::ApplyEffect(uint32_t table, uint32_t first, uint32_t count, Effect effect) {
    if (table >= tableCount_ || !ClampRange(&first, &count))
        return;
    const uint16_t previous = format_;
    // The loop steps in threes, so the entries must be triples before they are read.
    Convert(kFormatRGB);
    uint8_t* entries = QueryTable(table);
    for (uint32_t i = first; i < first + count; ++i) {
        int c[3] = {entries[i * 3], entries[i * 3 + 1], entries[i * 3 + 2]};
        effect(c, i - first);
        for (int k = 0; k < 3; ++k)
            entries[i * 3 + k] = Clamp255(c[k]);
    }
    Convert(previous);
}

void Palette::Desaturate(uint32_t table, int percent, uint32_t first, uint32_t count) {
    ApplyEffect(table, first, count, [percent](int* c, uint32_t) {
        // At 50 percent (200, 100, 30) has grey 110 and becomes (155, 105, 70).
        const int grey = (c[0] + c[1] + c[2]) / 3;
        for (int k = 0; k < 3; ++k)
            c[k] = percent * grey / 100 + (100 - percent) * c[k] / 100;
    });
}

void Palette::Lighten(uint32_t table, int percent, uint32_t first, uint32_t count) {
    ApplyEffect(table, first, count, [percent](int* c, uint32_t) {
        // Moves a channel by a share of its distance to 255: 100 at 50 percent gains 77 and
        // becomes 177.
        for (int k = 0; k < 3; ++k)
            c[k] = c[k] + percent * (255 - c[k]) / 100;
    });
}

void Palette::Darken(uint32_t table, int percent, uint32_t first, uint32_t count) {
    ApplyEffect(table, first, count, [percent](int* c, uint32_t) {
        for (int k = 0; k < 3; ++k)
            c[k] = (100 - percent) * c[k] / 100;
    });
}

void Palette::Colorize(uint32_t table, int percent, int red, int green, int blue, uint32_t first, uint32_t count) {
    const int target[3] = {red, green, blue};
    ApplyEffect(table, first, count, [&](int* c, uint32_t) {
        const int lightness = (c[0] + c[1] + c[2]) / 3;
        for (int k = 0; k < 3; ++k) {
            const int t = target[k];
            // Below 128 the target is scaled down towards black, above it is raised towards white,
            // and 127 and 128 both give the target itself. Lightness 64 gives 50 percent, so a
            // target of 200 becomes 100.
            const int v = lightness < 128 ? t * (lightness * 100 / 127) / 100
                                          : t + (255 - t) * ((lightness * 100 - 12800) / 128) / 100;
            c[k] = percent * v / 100 + (100 - percent) * c[k] / 100;
        }
    });
}

void Palette::Gradient(uint32_t table, uint32_t first, uint32_t count, int red1, int green1, int blue1, int red2,
                       int green2, int blue2) {
    // One colour would make steps zero, and the effect divides by it.
    if (count <= 1)
        return;
    const int from[3] = {red1, green1, blue1};
    const int to[3] = {red2, green2, blue2};
    const int steps = static_cast<int>(count) - 1;
    ApplyEffect(table, first, count, [&](int* c, uint32_t i) {
        // The cast keeps the sum signed, as a falling channel has a negative difference. From 0 to
        // 100 over five colours gives 0, 25, 50, 75, 100.
        for (int k = 0; k < 3; ++k)
            c[k] = from[k] + (to[k] - from[k]) * static_cast<int>(i) / steps;
    });
}

void Palette::Default16(uint32_t table) {
    static const uint8_t kStandard[16][3] = {
        {0, 0, 0},          {0, 0, 0xAB},       {0, 0xAB, 0},       {0, 0xAB, 0xAB},
        {0xAB, 0, 0},       {0xAB, 0, 0xAB},    {0xAB, 0x55, 0},    {0xAB, 0xAB, 0xAB},
        {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
    };
    if (table >= tableCount_)
        return;
    // The palette stays in this format; unlike the effects, nothing converts it back.
    Convert(kFormatRGB);
    uint8_t* entries = QueryTable(table);
    std::memcpy(entries, kStandard, sizeof(kStandard));
    // Entries 16 to 31 become a grey ramp in steps of 17, from 0 to 255; later entries keep their
    // colours.
    for (int i = 0; i < 16; ++i)
        std::memset(entries + (16 + i) * 3, i * 255 / 15, 3);
}

void Palette::Black(uint32_t table) {
    if (table >= tableCount_)
        return;
    uint8_t* entries = QueryTable(table);
    std::memset(entries, 0, kTableBytes);
    // The whole palette is then read as triples; other tables keep their bytes as they are.
    format_ = kFormatRGB;
    std::memset(entries + 255 * 3, 255, 3);
}
