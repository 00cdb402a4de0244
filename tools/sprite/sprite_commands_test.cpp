/*
 * Runs the sprite tool's functions end to end on files in a temporary folder. The round trip packs
 * one generated picture and two drawn ones, dumps the books and compares the PPM files with the
 * pictures they came from. The other test feeds in broken inputs and looks for the reason in the
 * error text. Ramp supplies the generated picture, and ExpectSame with Near compares, allowing for
 * trimming and lost colour bits.
 */
#include "tools/sprite/sprite_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tools/sprite/drawn_pictures.h"
#include "tools/sprite/picture.h"

namespace {

using namespace sprite_tool;

std::string Path(const testing_support::TempDir& dir, const std::string& name) {
    return (dir.Path() / name).string();
}

// A picture with a magenta key border, a ramp of colours exact in 5-6-5 and a few equal runs.
Picture Ramp() {
    Picture p(9, 5);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = p.Index(x, y);
            // The top row and left column are transparent, which leaves 8 x 4 opaque pixels. Their
            // red peaks at 24 of 31, so none of them can equal the magenta key.
            const bool border = x == 0 || y == 0;
            // Channels as 5-6-5 expands them again.
            const uint32_t r5 = (x * 3) & 31, g6 = (y * 12) & 63, b5 = x < 5 ? 16 : 1;
            // For x = 2, r5 is 6 and red becomes 48 | 1 = 49.
            const uint32_t r = r5 << 3 | r5 >> 2, g = g6 << 2 | g6 >> 4, b = b5 << 3 | b5 >> 2;
            p.colors[i] = border ? 0xFF00FF : (r | g << 8 | b << 16);
            p.mask[i] = border ? 0 : 255;
        }
    return p;
}

// Colours compare per channel within `slack`: books keep five bits a channel, so white comes back
// with the lowest green bit of 5-6-5 clear.
bool Near(uint32_t a, uint32_t b, int slack) {
    // For white, green 63 comes back as 62, which widens to 248 | 3 = 251: 4 off, just within the
    // slack the round trip uses.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > slack)
            return false;
    return true;
}

// dx and dy say where the top left corner of got lies in want; a pixel of want beyond got must be
// transparent. The ASSERT macros return from this function only, so the caller goes on with its
// next slot.
void ExpectSame(const Picture& want, const Picture& got, int dx, int dy, int slack) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            const size_t i = want.Index(x, y);
            const int gx = x - dx, gy = y - dy;
            const bool inside = gx >= 0 && gy >= 0 && gx < got.width && gy < got.height;
            const uint8_t mask = inside ? got.mask[got.Index(gx, gy)] : 0;
            ASSERT_EQ(mask != 0, want.mask[i] != 0) << x << "," << y;
            if (want.mask[i]) {
                // The mask check has passed, so an opaque pixel lies inside got and its index is
                // valid.
                ASSERT_TRUE(Near(got.colors[got.Index(gx, gy)], want.colors[i], slack))
                    << x << "," << y << ": " << got.colors[got.Index(gx, gy)] << " for " << want.colors[i];
            }
        }
}

TEST(SpriteTool, PackedBooksDumpBackToTheirPictures) {
    testing_support::TempDir dir;
    const std::string library = Path(dir, "Test.zkl");
    WritePpm(Path(dir, "ramp.ppm"), Ramp(), 0xFF00FF);
    PackInput ramp, arrow, wait;
    ASSERT_TRUE(ParsePackInput("ramp=" + Path(dir, "ramp.ppm") + "@4,2", &ramp));
    ASSERT_TRUE(ParsePackInput("draw:arrow", &arrow));
    ASSERT_TRUE(ParsePackInput("busy=draw:wait", &wait));
    std::ostringstream errors;
    for (int format : {8, 10}) {
        PackOptions options{library, "Book" + std::to_string(format), format, 0xFF00FF};
        // The ramp stays out of format 10, whose palette is too coarse for a slack of 4: red 49
        // would become level 1 of 7, which is 36.
        const std::vector<PackInput> inputs =
            format == 8 ? std::vector<PackInput>{ramp, arrow, wait} : std::vector<PackInput>{arrow, wait};
        ASSERT_EQ(PackBook(options, inputs, errors), 0) << errors.str();
    }
    for (int format : {8, 10}) {
        const std::string book = "Book" + std::to_string(format);
        std::ostringstream out;
        ASSERT_EQ(DumpBook(library, book, dir.Path().string(), out, errors), 0) << errors.str();
        SCOPED_TRACE(out.str());
        std::vector<std::pair<std::string, Picture>> expected;
        if (format == 8)
            expected.push_back({"ramp", Ramp()});
        for (const char* name : {"arrow", "wait"}) {
            Picture p;
            ASSERT_TRUE(DrawPicture(name, &p));
            expected.push_back({name, p});
        }
        for (size_t slot = 0; slot < expected.size(); ++slot) {
            Picture got;
            std::string reason;
            ASSERT_TRUE(ReadPpm(Path(dir, book + "_" + std::to_string(slot) + ".ppm"), 0xFF00FF, &got, &reason))
                << reason;
            // The ramp's empty border is trimmed away; the drawn cursors start at their corner.
            const int trim = expected[slot].first == "ramp" ? 1 : 0;
            ExpectSame(expected[slot].second, got, trim, trim, 4);
        }
        if (format == 8) {
            // Trimming one row and one column turns 9 x 5 into 8 x 4 and moves the hot spot from
            // 4,2 to 3,1.
            EXPECT_NE(out.str().find("0: 8 x 4, hot spot 3,1, tag ramp"), std::string::npos);
            EXPECT_NE(out.str().find("2: 11 x 16, hot spot 5,8, tag busy"), std::string::npos);
        }
    }
}

TEST(SpriteTool, BadInputIsRefusedWithAReason) {
    testing_support::TempDir dir;
    // The header promises 4 * 4 * 3 = 48 bytes of pixels, and 3 follow.
    std::ofstream(Path(dir, "short.ppm"), std::ios::binary) << "P6\n4 4\n255\nabc";
    std::ofstream(Path(dir, "text.ppm"), std::ios::binary) << "P3\n1 1\n255\n0 0 0\n";
    Picture blank(3, 3);
    // With every pixel transparent, the file reads back but has nothing to compress.
    WritePpm(Path(dir, "blank.ppm"), blank, 0xFF00FF);
    struct Case {
        std::string source;
        int format;
        const char* reason;
    } cases[] = {
        {Path(dir, "short.ppm"), 8, "cut short"},       {Path(dir, "text.ppm"), 8, "not a binary PPM"},
        {Path(dir, "missing.ppm"), 8, "cannot open"},   {"draw:nothing", 8, "no picture is drawn"},
        {Path(dir, "blank.ppm"), 9, "cannot compress"}, {"draw:arrow", 6, "not made by this tool"},
    };
    for (const Case& c : cases) {
        std::ostringstream errors;
        PackInput input;
        // Each source is well formed as text, so it is PackBook that has to refuse it.
        ASSERT_TRUE(ParsePackInput(c.source, &input));
        EXPECT_EQ(PackBook({Path(dir, "Bad.zkl"), "Bad", c.format, 0xFF00FF}, {input}, errors), 1) << c.source;
        EXPECT_NE(errors.str().find(c.reason), std::string::npos) << errors.str();
    }
    PackInput input;
    // The three hot spots lack a comma, a y and a numeric x, in that order.
    EXPECT_FALSE(ParsePackInput("a.ppm@3", &input));
    EXPECT_FALSE(ParsePackInput("a.ppm@3,", &input));
    EXPECT_FALSE(ParsePackInput("a.ppm@x,2", &input));
}

} // namespace
