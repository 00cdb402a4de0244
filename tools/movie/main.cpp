// movie: renders the default data set's movies frame by frame as uncompressed YUV4MPEG2 (4:2:0),
// which the data build encodes with the ffmpeg command-line tool.
//   movie <scene> <output.y4m> [seconds] [frames a second]
// Scenes: intro (a slow drift over the starfield towards a turning planet), credits (the
// starfield alone, drifting upwards). Frames are 640 x 480, 30 a second unless given (the small
// looping clips of the screens' frames need fewer), fading in and out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Width and height must stay even, because Write averages whole 2 x 2 blocks for the colour
// planes.
constexpr int kWidth = 640, kHeight = 480, kDefaultRate = 30;

struct Colour {
    double r, g, b;
};

// The engine's 15-bit generator, so every build draws the same stars.
struct Random {
    uint32_t seed;
    int Next() {
        // Relies on uint32_t wrapping modulo 2^32. From seed 2178 the new seed is 468651325, whose
        // upper bits give 7151 as the first draw.
        seed = seed * 214013 + 2531011;
        return static_cast<int>((seed >> 16) & 0x7FFF);
    }
    // Both ends, 0 and 1, can occur, so a star may be placed at exactly 640; the wrap in Stars
    // brings it back to 0.
    double Unit() { return Next() / 32767.0; }
};

struct Star {
    double x, y, brightness, layer;
    Colour tint;
};

// Builds the fixed star field. Changing the number or the order of the draws for one star shifts
// every star after it.
std::vector<Star> MakeStars() {
    Random random{2178};
    std::vector<Star> stars;
    const Colour tints[] = {{1, 1, 1}, {1, 0.95, 0.8}, {0.8, 0.88, 1}, {1, 0.85, 0.7}};
    for (int i = 0; i < 900; ++i) {
        // The layer, 1 to 3, is a distance: drift and the random part of brightness are divided by
        // it, so far stars are slower and dimmer. The first draw, 7151, leaves 2 when divided by 3
        // and gives layer 3.
        const double layer = 1 + random.Next() % 3;
        // Values in a braced list are evaluated left to right, so the draws keep this order with
        // every compiler. Function arguments would not promise that.
        stars.push_back({random.Unit() * kWidth, random.Unit() * kHeight, 0.3 + 0.7 * random.Unit() / layer, layer,
                         tints[random.Next() % 4]});
    }
    return stars;
}

// One picture in floating-point RGB where 1.0 is full level. Sums may go above 1 while drawing,
// and are limited only when Write converts them to bytes.
class Frame {
public:
    Frame() : pixels_(size_t(kWidth) * kHeight) {}

    // Has no bounds check, so callers must stay inside the frame. Add is the one to use where a
    // position may fall outside.
    Colour& At(int x, int y) { return pixels_[size_t(y) * kWidth + x]; }

    void Add(int x, int y, Colour c, double amount) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
            return;
        Colour& p = At(x, y);
        p.r += c.r * amount;
        p.g += c.g * amount;
        p.b += c.b * amount;
    }

    // The deck's blue-black with a faint nebula wash drifting with the camera.
    void Background(double drift) {
        // Sets every pixel instead of adding, which also wipes the previous picture. It therefore
        // has to be the first step of each frame.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double u = (x + drift * 0.3) / kWidth, v = double(y) / kHeight;
                const double wash =
                    0.5 + 0.5 * std::sin(u * 5.1 + std::sin(v * 3.7) * 1.3) * std::cos(v * 4.3 - u * 1.7);
                At(x, y) = {8 / 255.0 + wash * 18 / 255.0, 12 / 255.0 + wash * 10 / 255.0,
                            22 / 255.0 + wash * 34 / 255.0};
            }
    }

    void Stars(const std::vector<Star>& stars, double dx, double dy) {
        for (const Star& s : stars) {
            // fmod keeps the sign of its first operand, so a star that has drifted past the left
            // edge comes out negative and needs the width added: 10 - 14 = -4 becomes 636.
            double x = std::fmod(s.x - dx / s.layer, kWidth), y = std::fmod(s.y - dy / s.layer, kHeight);
            x += x < 0 ? kWidth : 0;
            y += y < 0 ? kHeight : 0;
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            Add(ix, iy, s.tint, s.brightness);
            if (s.layer == 1 && s.brightness > 0.7) {
                // Near, bright stars get a small cross at 35 percent. Arms that cross the border
                // are dropped by Add and do not wrap round.
                for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    Add(ix + ox, iy + oy, s.tint, s.brightness * 0.35);
            }
        }
    }

    // A shaded sphere lit from the upper left, with drifting bands of an ocean world and a thin
    // atmosphere rim.
    void Planet(double cx, double cy, double radius, double turn) {
        // The box reaches 3 pixels past the disc to leave room for the rim, and is cut to the
        // frame because the surface is written through At.
        const int top = std::max(0, int(cy - radius - 3)), bottom = std::min(kHeight - 1, int(cy + radius + 3));
        const int left = std::max(0, int(cx - radius - 3)), right = std::min(kWidth - 1, int(cx + radius + 3));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                // Position in units of the radius, so d2 is 1 on the edge of the disc.
                const double nx = (x - cx) / radius, ny = (y - cy) / radius, d2 = nx * nx + ny * ny;
                if (d2 > 1.0) {
                    // The exponent is the distance from the edge in pixels over 2.5. The glow is
                    // 0.5 at the edge and about 0.18 at 2.5 pixels out, added on top of the stars.
                    const double rim = std::exp(-(std::sqrt(d2) - 1.0) * radius / 2.5);
                    Add(x, y, {0.25, 0.55, 0.9}, 0.5 * rim);
                    continue;
                }
                // The third coordinate of the point on the unit sphere that faces the viewer. The
                // root is real because d2 is at most 1 here.
                const double nz = std::sqrt(1.0 - d2);
                // Dot product with a light direction of nearly unit length. Screen y grows
                // downwards, so the negative x and y factors put the light at the upper left, and
                // max cuts off the far side.
                const double light = std::max(0.0, -0.55 * nx - 0.6 * ny + 0.58 * nz);
                // Adding turn to the longitude rotates the pattern while the lighting stays in
                // place.
                const double longitude = std::atan2(nx, nz) + turn, latitude = std::asin(ny);
                const double land = std::sin(longitude * 3.0 + std::sin(latitude * 5.0) * 1.5) *
                                    std::cos(latitude * 4.0 + std::cos(longitude * 2.0));
                const Colour surface = land > 0.35 ? Colour{0.45, 0.55, 0.3} : Colour{0.1, 0.3, 0.6};
                // The longitude already contains turn, so the clouds' phase moves by 7 + 2 = 9
                // turns and they travel 9/7 as fast as the land below them.
                const double cloud = std::max(0.0, std::sin(longitude * 7.0 - latitude * 9.0 + turn * 2.0)) * 0.25;
                const double shade = 0.06 + 0.94 * light;
                // Replaces the pixel, so stars behind the planet are hidden. The shade's floor of
                // 0.06 keeps the night side from going fully black.
                At(x, y) = {(surface.r + cloud) * shade, (surface.g + cloud) * shade, (surface.b + cloud) * shade};
            }
    }

    void Fade(double level) {
        for (Colour& p : pixels_)
            p = {p.r * level, p.g * level, p.b * level};
    }

    // Writes one 4:2:0 frame in full-range (JPEG) Y'CbCr.
    void Write(std::FILE* out) {
        std::vector<uint8_t> y(size_t(kWidth) * kHeight), cb(size_t(kWidth / 2) * (kHeight / 2)), cr(cb.size());
        // Limiting before adding the half keeps the largest value at 255.5, which truncates to 255
        // and fits the byte.
        auto clamp = [](double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < kWidth; ++col) {
                const Colour& p = At(col, row);
                y[size_t(row) * kWidth + col] = clamp(255.0 * (0.299 * p.r + 0.587 * p.g + 0.114 * p.b));
            }
        for (int row = 0; row < kHeight / 2; ++row)
            for (int col = 0; col < kWidth / 2; ++col) {
                // One colour sample serves four pixels, so their average is taken before the
                // conversion. Grey gives 128 in both planes, since each row of factors sums to
                // zero.
                Colour sum{0, 0, 0};
                for (int oy = 0; oy < 2; ++oy)
                    for (int ox = 0; ox < 2; ++ox) {
                        const Colour& p = At(col * 2 + ox, row * 2 + oy);
                        sum = {sum.r + p.r / 4, sum.g + p.g / 4, sum.b + p.b / 4};
                    }
                cb[size_t(row) * (kWidth / 2) + col] =
                    clamp(128 + 255.0 * (-0.168736 * sum.r - 0.331264 * sum.g + 0.5 * sum.b));
                cr[size_t(row) * (kWidth / 2) + col] =
                    clamp(128 + 255.0 * (0.5 * sum.r - 0.418688 * sum.g - 0.081312 * sum.b));
            }
        // Each frame is this marker followed by the whole Y, Cb and Cr planes in that order:
        // 307200 + 76800 + 76800 bytes.
        std::fputs("FRAME\n", out);
        std::fwrite(y.data(), 1, y.size(), out);
        std::fwrite(cb.data(), 1, cb.size(), out);
        std::fwrite(cr.data(), 1, cr.size(), out);
    }

private:
    std::vector<Colour> pixels_;
};

int Usage() {
    std::fprintf(stderr, "usage: movie intro|credits <output.y4m> [seconds] [frames a second]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    const std::string scene = argv[1];
    if (scene != "intro" && scene != "credits")
        return Usage();
    const double seconds = argc > 3 ? std::atof(argv[3]) : 5.0;
    // Written as a negation so that NaN is refused too. Text that is not a number reads as 0 and
    // also fails.
    if (!(seconds > 0.0 && seconds <= 60.0))
        return Usage();
    const int rate = argc > 4 ? std::atoi(argv[4]) : kDefaultRate;
    if (rate < 1 || rate > 60)
        return Usage();
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::fprintf(stderr, "movie: cannot write %s\n", argv[2]);
        return 1;
    }
    // The stream header is written once: size, rate as a fraction, progressive frames, square
    // pixels and the 4:2:0 layout that Write produces.
    std::fprintf(out, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg\n", kWidth, kHeight, rate);
    const std::vector<Star> stars = MakeStars();
    const int frames = static_cast<int>(seconds * rate);
    Frame frame;
    for (int i = 0; i < frames; ++i) {
        // Time comes from the frame number, not from a running sum, so rounding errors do not
        // build up.
        const double t = double(i) / rate;
        frame.Background(t * 12.0);
        if (scene == "intro") {
            frame.Stars(stars, t * 14.0, t * 2.0);
            // The planet grows slowly as the camera closes in, and turns.
            frame.Planet(kWidth * 0.62 - t * 4.0, kHeight * 0.55, 120.0 + t * 6.0, t * 0.25);
        } else {
            frame.Stars(stars, t * 3.0, -t * 20.0);
        }
        // Rises over the first 0.8 seconds and falls over the last 0.8. A clip shorter than 1.6
        // seconds stays below full level: one of 1 second peaks at 0.5 / 0.8 = 0.625.
        const double fade = std::min({1.0, t / 0.8, (seconds - t) / 0.8});
        frame.Fade(std::max(0.0, fade));
        frame.Write(out);
    }
    // Closing flushes what is still buffered, so a failure at that point has to count in the exit
    // status.
    const bool ok = std::fclose(out) == 0;
    return ok ? 0 : 1;
}
