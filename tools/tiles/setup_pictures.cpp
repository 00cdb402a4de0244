#include "tools/tiles/setup_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace tile_art {

namespace {

// Eight ramps of 32 levels, each from near-black to its colour at full light.
constexpr int kRamps = 8, kLevels = 32;

struct Ramp {
    int r, g, b;
};

class Painter {
public:
    Painter(int width, int height, const Ramp (&ramps)[kRamps]) {
        picture.width = width;
        picture.height = height;
        picture.pixels.assign(size_t(width) * height, 0);
        picture.palette.assign(256, 0);
        for (int i = 0; i < kRamps; ++i)
            for (int l = 0; l < kLevels; ++l) {
                const float t = float(l) / (kLevels - 1);
                picture.palette[size_t(i * kLevels + l)] = uint32_t(std::lround(ramps[i].b * t)) << 16 |
                                                           uint32_t(std::lround(ramps[i].g * t)) << 8 |
                                                           uint32_t(std::lround(ramps[i].r * t));
            }
    }

    void Put(int x, int y, int ramp, float light) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
            return;
        const int level = std::clamp(int(light * (kLevels - 1) + 0.5f), 0, kLevels - 1);
        picture.pixels[size_t(y) * picture.width + x] = uint8_t(ramp * kLevels + level);
    }

    // A vertical gradient with a little dither against banding.
    void Gradient(int x0, int y0, int w, int h, int ramp, float top, float bottom) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const float t = h > 1 ? float(y - y0) / float(h - 1) : 0.0f;
                const float noise = (((x * 7 + y * 13) % 5) - 2) * 0.004f;
                Put(x, y, ramp, top + (bottom - top) * t + noise);
            }
    }

    // A framed panel: its surface, a light edge on top and left, a shadow on bottom and right, and
    // a thin inner line in the accent ramp.
    void Panel(int x0, int y0, int w, int h, int surface, int accent) {
        Gradient(x0, y0, w, h, surface, 0.36f, 0.2f);
        for (int x = x0; x < x0 + w; ++x) {
            Put(x, y0, surface, 0.85f);
            Put(x, y0 + h - 1, surface, 0.02f);
            Put(x, y0 + 3, accent, 0.8f);
            Put(x, y0 + h - 4, accent, 0.55f);
        }
        for (int y = y0; y < y0 + h; ++y) {
            Put(x0, y, surface, 0.85f);
            Put(x0 + w - 1, y, surface, 0.02f);
            Put(x0 + 3, y, accent, 0.8f);
            Put(x0 + w - 4, y, accent, 0.55f);
        }
    }

    void Disc(float cx, float cy, float radius, int ramp, float centre, float edge) {
        for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
            for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
                const float d = std::hypot(x - cx, y - cy);
                if (d <= radius)
                    Put(x, y, ramp, centre + (edge - centre) * d / radius);
            }
    }

    // An ellipse lit from the upper left like the planets.
    void Lit(float cx, float cy, float rx, float ry, int ramp, float light) {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                const float u = (x - cx) / rx, v = (y - cy) / ry;
                const float d = u * u + v * v;
                if (d > 1.0f)
                    continue;
                const float shade = std::clamp(0.55f - 0.35f * u - 0.35f * v + 0.25f * std::sqrt(1.0f - d), 0.1f, 1.0f);
                Put(x, y, ramp, shade * light);
            }
    }

    void Star(float cx, float cy, float outer, float inner, int points, float turn, int ramp, float light) {
        for (int y = int(cy - outer) - 1; y <= int(cy + outer) + 1; ++y)
            for (int x = int(cx - outer) - 1; x <= int(cx + outer) + 1; ++x) {
                const float a = std::atan2(y - cy, x - cx) - turn;
                const float sector = 6.2831853f / float(points);
                const float f = std::fabs(std::fmod(a + 62.831853f, sector) - sector / 2) / (sector / 2);
                if (std::hypot(x - cx, y - cy) <= inner + (outer - inner) * f)
                    Put(x, y, ramp, light);
            }
    }

    Picture picture;
};

// Ramps: 0 navy, 1 gold, 2 cyan, 3 orange, 4 white, then three free for a colour.
Ramp BaseRamp(int i) {
    static constexpr Ramp kBase[5] = {{60, 90, 150}, {206, 198, 25}, {51, 138, 165}, {223, 149, 25}, {235, 240, 255}};
    return kBase[i];
}

void StarField(Painter& p, int w, int h, unsigned seed) {
    p.Gradient(0, 0, w, h, 0, 0.16f, 0.07f);
    for (int i = 0; i < w * h / 900; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % unsigned(w));
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % unsigned(h));
        p.Put(x, y, 4, 0.4f + float((seed >> 4) % 60) / 100.0f);
    }
}

Picture Background(bool race) {
    Ramp ramps[kRamps] = {BaseRamp(0), BaseRamp(1), BaseRamp(2), BaseRamp(3), BaseRamp(4)};
    Painter p(1024, 768, ramps);
    StarField(p, 1024, 768, race ? 7u : 3u);
    // The title band.
    p.Panel(292, 10, 440, 46, 0, 1);
    if (race) {
        p.Panel(12, 56, 1000, 444, 0, 2);
        p.Panel(24, 500, 976, 196, 0, 2);
    } else {
        p.Panel(24, 60, 496, 630, 0, 2);
        p.Panel(532, 60, 468, 630, 0, 2);
    }
    return p.picture;
}

// The empires' colours, in slot order.
constexpr Ramp kEmpireColours[5] = {{255, 40, 40}, {40, 230, 255}, {255, 240, 40}, {50, 240, 70}, {210, 50, 225}};

// A bust on a vignette in the colour; the crest of shape 0..4 tells the races apart, a shape below
// 0 is the empty seat of a switched-off opponent.
Picture Portrait(int slot, Ramp colour) {
    const bool off = slot < 0;
    Ramp ramps[kRamps] = {BaseRamp(0),
                          BaseRamp(1),
                          BaseRamp(2),
                          BaseRamp(3),
                          BaseRamp(4),
                          colour,
                          {colour.r / 2 + 90, colour.g / 2 + 90, colour.b / 2 + 90},
                          {170, 150, 130}};
    const int w = 188, h = 220;
    Painter p(w, h, ramps);
    // A dark vignette in the race's colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot((x - w / 2.0f) / w, (y - h * 0.45f) / h);
            p.Put(x, y, 5, std::clamp(0.42f - d * 0.9f, 0.04f, 1.0f));
        }
    if (off) {
        // An empty seat: the bust's outline only, dimmed.
        p.Lit(w / 2.0f, 200, 80, 50, 0, 0.3f);
        p.Lit(w / 2.0f, 92, 38, 46, 0, 0.3f);
        return p.picture;
    }
    // Shoulders and collar, the head, and a crest that tells the races apart.
    p.Lit(w / 2.0f, 204, 84, 54, 6, 0.9f);
    p.Lit(w / 2.0f, 156, 26, 14, 5, 1.0f);
    const float headW = 32.0f + 4.0f * float(slot % 3), headH = 44.0f - 3.0f * float(slot % 2);
    p.Lit(w / 2.0f, 96, headW, headH, 7, 1.0f);
    switch (slot) {
    case 0: // horns
        for (int side : {-1, 1})
            for (int i = 0; i < 30; ++i)
                p.Disc(w / 2.0f + side * (headW - 4 + i * 0.7f), 70 - i * 1.2f, 5.0f - i * 0.12f, 5, 0.9f, 0.6f);
        break;
    case 1: // a tall cranial ridge
        p.Lit(w / 2.0f, 54, 10, 26, 6, 1.0f);
        break;
    case 2: // a crown of spines
        for (int i = -2; i <= 2; ++i)
            p.Lit(w / 2.0f + i * 14.0f, 56 - (2 - std::abs(i)) * 6.0f, 5, 14, 5, 1.0f);
        break;
    case 3: // wide frills
        for (int side : {-1, 1})
            p.Lit(w / 2.0f + side * (headW + 10), 96, 16, 30, 5, 0.9f);
        break;
    default: // an antenna with a glowing tip
        p.Lit(w / 2.0f, 46, 3, 16, 6, 1.0f);
        p.Disc(w / 2.0f, 28, 7, 4, 1.0f, 0.6f);
        break;
    }
    // The eyes glow in the race's colour.
    for (int side : {-1, 1})
        p.Disc(w / 2.0f + side * headW * 0.42f, 92, 5.0f, 5, 1.0f, 0.7f);
    return p.picture;
}

Picture Portrait(int slot) {
    return Portrait(slot, slot < 0 ? Ramp{120, 120, 130} : kEmpireColours[slot]);
}

// The message dialog's square picture of a civilization: the race setup's bust, its empty top and
// bottom rows cut away. The five empires (1..5) in their colours; the minor races (6 and above) in
// a muted green, with the crests taking turns.
constexpr int kMessagePortraitSize = 188;
Picture MessagePortrait(int civilization) {
    const Picture bust =
        civilization <= 5 ? Portrait(civilization - 1) : Portrait((civilization - 6) % 5, Ramp{110, 150, 100});
    const int top = 20;
    Picture square;
    square.width = square.height = kMessagePortraitSize;
    square.palette = bust.palette;
    square.pixels.assign(size_t(kMessagePortraitSize) * kMessagePortraitSize, 0);
    for (int y = 0; y < kMessagePortraitSize; ++y)
        for (int x = 0; x < kMessagePortraitSize; ++x)
            square.pixels[size_t(y) * kMessagePortraitSize + x] = bust.pixels[size_t(y + top) * bust.width + x];
    return square;
}

// A seat of the United Planets council: the empire's bust (or the empty seat of one not met)
// behind a navy lectern with a gold rim and the council's cyan emblem.
Picture CouncilSeat(int slot) {
    Picture seat = Portrait(slot);
    auto put = [&seat](int x, int y, int ramp, float light) {
        if (x < 0 || y < 0 || x >= seat.width || y >= seat.height)
            return;
        const int level = std::clamp(int(light * (kLevels - 1) + 0.5f), 0, kLevels - 1);
        seat.pixels[size_t(y) * seat.width + x] = uint8_t(ramp * kLevels + level);
    };
    const int top = seat.height - 34;
    for (int y = top; y < seat.height; ++y)
        for (int x = 10; x < seat.width - 10; ++x) {
            const float t = float(y - top) / float(seat.height - top);
            const bool rim = y == top || y == top + 1 || x == 10 || x == seat.width - 11;
            put(x, y, rim ? 1 : 0, rim ? 0.85f - 0.3f * t : 0.3f - 0.18f * t + (((x * 7 + y * 13) % 5) - 2) * 0.004f);
        }
    const float cx = seat.width / 2.0f, cy = top + 17.0f;
    for (int y = top + 6; y < seat.height - 4; ++y)
        for (int x = int(cx) - 12; x <= int(cx) + 12; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            if (d <= 10.0f && d >= 7.5f)
                put(x, y, 2, 0.9f);
            else if (d <= 3.0f)
                put(x, y, 1, 1.0f);
        }
    return seat;
}

// The stills that stand in for the event movies and pictures: a star field with a lit world whose
// colour, size and place follow the name, a gold star beside it, and a thin frame.
constexpr int kStillWidth = 360, kStillHeight = 300;
Picture EventStill(const std::string& name, int width = kStillWidth, int height = kStillHeight) {
    unsigned seed = 2166136261u;
    for (char c : name)
        seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    static constexpr Ramp kWorlds[6] = {{200, 120, 60}, {70, 160, 210},  {120, 200, 90},
                                        {210, 80, 70},  {190, 170, 120}, {150, 110, 210}};
    Ramp ramps[kRamps] = {BaseRamp(0), BaseRamp(1), BaseRamp(2), BaseRamp(3), BaseRamp(4), kWorlds[seed % 6]};
    Painter p(width, height, ramps);
    StarField(p, width, height, seed);
    // The world and its star keep their place and size in proportion to the still's.
    const float scale = float(std::min(width, height)) / float(kStillHeight);
    const float radius = (60.0f + float((seed >> 4) % 40)) * scale;
    const float cx = (130.0f + float((seed >> 9) % 100)) * float(width) / float(kStillWidth);
    const float cy = (140.0f + float((seed >> 13) % 40)) * float(height) / float(kStillHeight);
    p.Lit(cx, cy, radius, radius, 5, 1.0f);
    p.Star(cx + radius + 40.0f * scale, cy - radius * 0.6f, std::max(6.0f, 14.0f * scale), 4, 4, 0.3f, 1, 1.0f);
    for (int x = 0; x < width; ++x) {
        p.Put(x, 0, 1, 0.7f);
        p.Put(x, height - 1, 1, 0.5f);
    }
    for (int y = 0; y < height; ++y) {
        p.Put(0, y, 1, 0.7f);
        p.Put(width - 1, y, 1, 0.5f);
    }
    return p.picture;
}

Picture GalaxyMap(int size) {
    Ramp ramps[kRamps] = {BaseRamp(0), BaseRamp(1), BaseRamp(2), BaseRamp(3), BaseRamp(4)};
    const int w = 104, h = 104;
    Painter p(w, h, ramps);
    p.Gradient(0, 0, w, h, 0, 0.14f, 0.08f);
    // A spiral with more stars for a bigger galaxy.
    const int stars = 20 + size * 28;
    for (int i = 0; i < stars; ++i) {
        const float t = float(i) / float(stars);
        const float arm = float(i % 2) * 3.14159f;
        const float r = 6.0f + t * 42.0f;
        const float a = arm + t * 5.5f;
        p.Disc(w / 2.0f + r * std::cos(a), h / 2.0f + r * std::sin(a), 1.4f, i % 3 == 0 ? 1 : 4, 1.0f, 0.5f);
    }
    p.Disc(w / 2.0f, h / 2.0f, 7, 1, 1.0f, 0.4f);
    return p.picture;
}

struct PartyArt {
    const char* model;
    Ramp colour;
    int sign;
};
constexpr PartyArt kParties[] = {
    {"party_unity", {200, 200, 200}, 0},  {"party_liberty", {60, 160, 255}, 1}, {"party_industry", {220, 140, 40}, 2},
    {"party_green", {60, 200, 80}, 3},    {"party_vanguard", {220, 50, 50}, 4}, {"party_concord", {200, 170, 255}, 5},
    {"party_seekers", {230, 220, 80}, 6},
};

Picture PartyLogo(const PartyArt& party, int size) {
    Ramp ramps[kRamps] = {BaseRamp(0), BaseRamp(1), BaseRamp(2), BaseRamp(3), BaseRamp(4), party.colour};
    Painter p(size, size, ramps);
    const float c = size / 2.0f, s = size / 132.0f;
    p.Gradient(0, 0, size, size, 0, 0.1f, 0.05f);
    p.Disc(c, c, 62 * s, 5, 0.5f, 0.25f);
    p.Disc(c, c, 56 * s, 0, 0.18f, 0.1f);
    switch (party.sign) {
    case 0: // rings
        for (float r : {40.0f, 26.0f}) {
            p.Disc(c, c, r * s, 5, 1.0f, 0.8f);
            p.Disc(c, c, (r - 7) * s, 0, 0.18f, 0.12f);
        }
        break;
    case 1: // a rising star
        p.Star(c, c, 42 * s, 17 * s, 5, -1.5708f, 5, 1.0f);
        break;
    case 2: // a gear
        p.Star(c, c, 42 * s, 32 * s, 10, 0.0f, 5, 0.95f);
        p.Disc(c, c, 14 * s, 0, 0.18f, 0.12f);
        break;
    case 3: // a leaf of two arcs
        p.Lit(c, c, 22 * s, 42 * s, 5, 1.0f);
        break;
    default: // chevrons
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < int(12 * s); ++y)
                for (int x = -int(36 * s); x <= int(36 * s); ++x)
                    p.Put(int(c) + x, int(c - 30 * s + i * 22 * s + std::abs(x) * 0.5f) + y, 5,
                          party.sign == 5 ? 0.8f : 1.0f);
        break;
    }
    return p.picture;
}

} // namespace

Picture DrawSetupPicture(const std::string& name) {
    if (name == "PlayerSetupBG")
        return Background(false);
    if (name == "RaceSetupBG")
        return Background(true);
    if (name == "racesetup_disabled")
        return Portrait(-1);
    for (int i = 0; i < 5; ++i)
        if (name == "racesetup_image" + std::to_string(i))
            return Portrait(i);
    // The trade screen shows the same busts, by the partner's slot 1..5.
    for (int i = 1; i <= 5; ++i)
        if (name == "TradeImage0" + std::to_string(i))
            return Portrait(i - 1);
    if (name == "TradeImage_default")
        return Portrait(-1);
    if (name == "resnews_default")
        return Portrait(4, Ramp{90, 170, 230});
    // The council's seats by empire 1..5: its delegate, or the empty seat of an empire not met.
    for (char i = '1'; i <= '5'; ++i) {
        if (name == std::string("UPRace0") + i + "_00")
            return CouncilSeat(i - '1');
        if (name == std::string("UPEmpty0") + i)
            return CouncilSeat(-1);
    }
    for (const char* still : kEventStills)
        if (name == still)
            return EventStill(name);
    for (const char* still : kMessageStills)
        if (name == still)
            return EventStill(name, kMessagePortraitSize, kMessagePortraitSize);
    // An anomaly's picture is shown by the message dialog that reports it; the rules name them.
    if ((name.rfind("anomaly_", 0) == 0 && name.size() > 8) || name.rfind("Anomaly_Data", 0) == 0)
        return EventStill(name, kMessagePortraitSize, kMessagePortraitSize);
    for (int i = 0; i < int(std::size(kRaceWarPortraits)); ++i)
        if (name == kRaceWarPortraits[i])
            return MessagePortrait(i + 1);
    for (int i = 1; i < kMessagePortraits; ++i) {
        char message[32];
        std::snprintf(message, sizeof message, "Message_RaceImage%02d", i);
        if (name == message)
            return MessagePortrait(i);
    }
    // The trade screen's summary shows its partner's message picture as the partner's sign.
    for (int i = 0; i < kMessagePortraits; ++i) {
        char logo[32];
        std::snprintf(logo, sizeof logo, "Trade_Logo%02d", i);
        if (name == logo)
            return MessagePortrait(i);
    }
    // The foreign policy screen's picture of each civilization is its message picture.
    for (int i = 0; i < kMessagePortraits; ++i) {
        char foreign[32];
        std::snprintf(foreign, sizeof foreign, "Foreign_Image%02d", i);
        if (name == foreign)
            return MessagePortrait(i);
    }
    if (name == "Foreign_Image_Default")
        return MessagePortrait(0);
    for (int i = 0; i <= 5; ++i)
        if (name == "galaxy_map_" + std::to_string(i))
            return GalaxyMap(i);
    for (const PartyArt& party : kParties) {
        if (name == std::string(party.model) + "_Large")
            return PartyLogo(party, 132);
        if (name == std::string(party.model) + "_Small")
            return PartyLogo(party, 32);
    }
    return {};
}

} // namespace tile_art
