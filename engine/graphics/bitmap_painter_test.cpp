/*
 * Checks the painter from file to canvas: choice of codec by extension or alias, what stays after
 * a failed or refused load, the mask buffer, and what is logged. The fixture writes tiny pictures
 * into a temporary folder and makes it the game's root, so loads go through the real file and
 * library code. Failures are judged by return codes, QueryError and the captured log together,
 * because a refused picture still counts as a successful Load.
 */
#include "engine/graphics/bitmap_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/graphics/bitmap_test_pictures.h"
#include "engine/graphics/canvas.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

class BitmapPainterTest : public ::testing::Test {
protected:
    // The old root is saved before the body replaces it, since the destructor has to put it back.
    BitmapPainterTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        Write("Gfx/Star05.pcx", bitmap_test::Pcx(3, {{4, 5, 6}, {7, 8, 9}}));
        Write("Gfx/glow.PCX", bitmap_test::Pcx(1, {{42}}));
        Write("Setup/Back.tga", bitmap_test::Tga(1, 1, {{1, 2, 3, 255}}));
        Write("Gfx/Odd.bmp", {'B', 'M', 0, 0});
    }
    ~BitmapPainterTest() override {
        // The library is global, so aliases left in it would carry over into the next test.
        // Painters are locals of the test bodies and are already gone here.
        BitmapShutdown();
        // Done while dir_ still exists: members are destroyed after this body, so the root does
        // not point at a deleted folder.
        platform::GameFiles().SetRoot(previous_);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static int CodecCount(const BitmapPainter& painter) {
        int count = 0;
        for (BitmapCodec* codec = painter.QueryCodecList(); codec; codec = codec->QueryNextCodec())
            ++count;
        return count;
    }

    TempDir dir_;
    ScopedLog log_;

private:
    std::filesystem::path previous_;
};

TEST_F(BitmapPainterTest, PathsChooseTheirCodecByExtensionAndCodecsAreKeptPerType) {
    BitmapPainter painter;
    EXPECT_TRUE(painter.IsTopDown());
    ASSERT_EQ(painter.Load("Gfx\\Star05.pcx", 0), 0);
    EXPECT_EQ(painter.QueryCodecType(), kBitmapTypePCX);
    EXPECT_EQ(painter.QueryWidth(), 3);
    EXPECT_EQ(painter.QueryHeight(), 2);
    ASSERT_EQ(painter.Load("Gfx\\glow.PCX", 0), 0) << "the type name in any case";
    // Two PCX files, one codec: the second load found the first one's codec in the list.
    EXPECT_EQ(CodecCount(painter), 1);

    ASSERT_EQ(painter.Load("Setup\\Back.tga", 0), 0);
    EXPECT_EQ(painter.QueryCodecType(), kBitmapTypeTGA);
    EXPECT_FALSE(painter.IsTopDown());
    ASSERT_EQ(painter.Load("Gfx\\Star05.pcx", 0), 0);
    EXPECT_EQ(CodecCount(painter), 2);
    EXPECT_FALSE(painter.IsTopDown()) << "stays clear until the painter is made again";

    Canvas canvas(4, 3, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 0);
    painter.SetCanvas(&canvas);
    painter.SetPosition(1, 1);
    ASSERT_EQ(painter.Draw(0, 1), 0);
    // With the picture at (1, 1), canvas pixel (3, 2) is column 2 of row 1, the 9 of {7, 8, 9}.
    // The second row is still drawn below the first although the top-down flag is clear.
    EXPECT_EQ(canvas.QueryPixel(3, 2), 9u);

    // The file exists, so this failure comes from the extension alone.
    EXPECT_EQ(painter.Load("Gfx\\Odd.bmp", 0), 1);
    EXPECT_TRUE(log_.Contains("Bitmap Painter does not have a codec for bmp bitmaps")) << log_.Text();
    EXPECT_EQ(painter.Load("Gfx\\Missing.pcx", 0), 1);
    EXPECT_TRUE(log_.Contains("Unable to open Bitmap file: Gfx\\Missing.pcx")) << log_.Text();
    // A picture the folder does not hold is missing from the data set, said once however often
    // it is asked for; one the folder holds but cannot be read is not.
    EXPECT_EQ(painter.Load("Gfx\\Missing.pcx", 0), 1);
    const std::string text = log_.Text();
    const size_t first = text.find("Missing picture: Gfx\\Missing.pcx");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("Missing picture: Gfx\\Missing.pcx", first + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("Missing picture: Gfx\\Odd.bmp"), std::string::npos) << text;
    EXPECT_EQ(painter.QueryCodecType(), kBitmapTypePCX) << "the previous picture stays";
    // The failed loads returned before changing codec_, so the picture from Star05.pcx can still
    // be drawn.
    ASSERT_EQ(painter.Draw(0, 1), 0);

    painter.ReleaseImage();
    // The codec is still selected after ReleaseImage; the error code shows that it was asked to
    // draw and had no bytes.
    EXPECT_EQ(painter.Draw(0, 1), 1);
    EXPECT_EQ(painter.QueryError(), BitmapPainter::kErrorNothingToDraw);
}

TEST_F(BitmapPainterTest, AliasesAreFileNamesWithoutExtensionInTheBitmapLibrary) {
    BitmapStartup();
    RegisterBitmapFiles("Gfx\\*.pcx", kBitmapTypePCX);
    RegisterBitmapFiles("Setup\\*.tga", kBitmapTypeTGA);
    BitmapPainter painter;
    // Star05.pcx is registered in capitals and without its extension, so the codec can come only
    // from the type code given above.
    ASSERT_EQ(painter.Load("STAR05", 1), 0);
    EXPECT_EQ(painter.QueryCodecType(), kBitmapTypePCX);
    EXPECT_EQ(painter.QueryWidth(), 3);
    ASSERT_EQ(painter.Load("BACK", 1), 0);
    EXPECT_EQ(painter.QueryCodecType(), kBitmapTypeTGA);
    EXPECT_EQ(painter.Load("NOSUCH", 1), 1);
    EXPECT_TRUE(log_.Contains("Unable to open Bitmap alias : NOSUCH")) << log_.Text();
}

TEST_F(BitmapPainterTest, ARefusedPictureIsGivenBackAndTheMaskFollowsThePicture) {
    // A broken file is refused by its codec; its bytes go back to the library (no leak under the
    // sanitizer) and the previous picture stays.
    Write("Gfx/Broken.pcx", std::vector<uint8_t>(40, 10));
    BitmapPainter painter;
    ASSERT_EQ(painter.Load("Gfx\\Star05.pcx", 0), 0);
    // Forty bytes are fewer than the 128 of a PCX header. Load still returns 0, and only
    // QueryError tells of the refusal.
    ASSERT_EQ(painter.Load("Gfx\\Broken.pcx", 0), 0);
    EXPECT_EQ(painter.QueryError(), BitmapPainter::kErrorTooShort);
    EXPECT_EQ(painter.QueryWidth(), 3);

    // No load follows, so the mask is made at once from the 3 x 2 size that the refused file left
    // alone.
    ASSERT_EQ(painter.SetKeepBuffer(1), 0);
    ASSERT_NE(painter.QueryMaskBuffer(), nullptr);
    EXPECT_EQ(painter.QueryMaskRow0(), painter.QueryMaskBuffer()) << "top-down rows";
    EXPECT_EQ(painter.QueryMaskPitch(), 3);

    // Created with its bytes: the second constructor.
    const auto bytes = bitmap_test::Pcx(2, {{1, 2}});
    Canvas canvas(2, 1, 1, Canvas::kOwnBuffer | Canvas::kDepth8);
    bitmap_test::Fill(canvas, 0);
    // The painter only borrows these bytes: they are not marked as library data, so the vector
    // must outlive it and frees them itself.
    BitmapPainter made(bytes.data(), static_cast<uint32_t>(bytes.size()), "PCX", &canvas);
    ASSERT_EQ(made.Draw(0, 1), 0);
    EXPECT_EQ(canvas.QueryPixel(1, 0), 2u);

    {
        // A painter that drew without keeping a mask goes without a word; one that kept one frees it.
        ScopedLog log;
        {
            BitmapPainter plain;
            ASSERT_EQ(plain.Load("Gfx\\Star05.pcx", 0), 0);
            BitmapPainter masked;
            ASSERT_EQ(masked.Load("Gfx\\Star05.pcx", 0), 0);
            ASSERT_EQ(masked.SetKeepBuffer(1), 0);
        }
        // Read after the inner scope has closed, so that messages from both destructors are
        // included. The front line is fetched only on failure, when there is at least one.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    {
        ScopedLog log;
        BitmapPainter none;
        none.SetCanvas(nullptr);
        EXPECT_TRUE(log.Contains("ASSERT ERROR"));
        // No codec has this type, so the call fails before the data or its size is looked at.
        EXPECT_EQ(none.LoadWithCodec(bytes.data(), 4, 0x1234), 1);
    }
}

} // namespace
