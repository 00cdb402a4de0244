#include <gtest/gtest.h>

#include "engine/graphics/bitmap_test_pictures.h"
#include "engine/windows/control_test_fixture.h"
#include "engine/windows/mwin.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using control_test::ControlTest;

class WindowSprites : public ControlTest {};

TEST_F(WindowSprites, BackgroundStylesPaintTheirSprites) {
    MWin panel(&owner_);
    panel.SetSpriteManager(&sprites_);
    panel.SetPosition(20, 10);
    panel.SetSize(30, 20);
    struct Case {
        const char* what;
        uint16_t style;
        uint16_t sprite;
        int x, y;           // a pixel that must show the sprite
        int clearX, clearY; // a pixel that must stay clear
    } cases[] = {
        // Top-left at the window's origin, no hot-spot placement.
        {"sprite at origin", MWin::kStyleSprite, 0, 20, 10, 30, 10},
        // Hot spot on the parent's centre: (199 / 2, 149 / 2) = (99, 74); sprite 0 spans 94..103.
        {"centred sprite", MWin::kStyleSpriteCentred, 0, 94, 70, 93, 70},
        // Sprite 1 (4x4) repeated over the whole window and clipped to it.
        {"tiled fill", MWin::kStyleTile, 1, 49, 29, 50, 29},
    };
    for (const Case& c : cases) {
        canvas_.Clear(0);
        panel.SetDrawStyle(0);
        if (c.style == MWin::kStyleTile)
            panel.SetFillSprite(book_, c.sprite);
        else
            panel.SetBackgroundSprite(book_, c.sprite);
        panel.SetDrawStyle(c.style);
        DefaultPaint(&panel);
        EXPECT_NE(Pixel(c.x, c.y), 0) << c.what;
        EXPECT_EQ(Pixel(c.clearX, c.clearY), 0) << c.what;
        EXPECT_TRUE(panel.QueryFlags() & MWin::kRepaintChildren) << c.what;
        panel.SetFlags(panel.QueryFlags() & ~MWin::kRepaintChildren);
    }
}

TEST_F(WindowSprites, AWindowWithoutSpriteManagerOrSpriteDrawsOnlyItsFill) {
    MWin panel(&owner_);
    panel.SetPosition(0, 0);
    panel.SetSize(10, 10);
    panel.SetBackgroundSprite(book_, 0);
    DefaultPaint(&panel); // no sprite manager
    EXPECT_EQ(Pixel(0, 0), 0);
    panel.SetSpriteManager(&sprites_);
    panel.SetBackgroundSprite(book_, MWin::kNoSprite);
    DefaultPaint(&panel);
    EXPECT_EQ(Pixel(0, 0), 0);
}

TEST_F(WindowSprites, SizeToSpriteTakesTheSpritesSizeAndCentresItsHotSpot) {
    MWin panel(&owner_);
    panel.SetSpriteManager(&sprites_);
    EXPECT_EQ(panel.SizeToSprite(book_, 3, nullptr, 1), 0);
    EXPECT_EQ(panel.QueryWidth(), 20);
    EXPECT_EQ(panel.QueryHeight(), 12);
    EXPECT_EQ(panel.QueryX(), 99 - 10);
    EXPECT_EQ(panel.QueryY(), 74 - 6);
    // The hot spot is the sizing hot spot that self-centred sprites use.
    panel.SetSelfCentred(1);
    int16_t cx = 0, cy = 0;
    panel.CalcCentre(&cx, &cy, 0);
    EXPECT_EQ(cx, 99 + 9 - 10);
    EXPECT_EQ(cy, 74 + 5 - 6);

    // A missing sprite changes nothing and says so with 1.
    MWin other(&owner_);
    other.SetPosition(7, 8);
    other.SetSize(30, 40);
    EXPECT_EQ(other.SizeToSprite(book_, 99, &sprites_, 1), 1);
    EXPECT_EQ(other.SizeToSprite(book_, 0, nullptr, 1), 1); // no sprite manager at all
    EXPECT_EQ(other.QueryWidth(), 30);
    EXPECT_EQ(other.QueryX(), 7);
}

TEST_F(WindowSprites, TheFocusCursorIsDrawnOnlyWhileTheWindowHasTheFocus) {
    struct Focusable : MWin {
        using MWin::MWin;
    } field(&owner_);
    field.SetSpriteManager(&sprites_);
    field.SetMessageCallback(control_test::Recorder);
    field.SetPosition(40, 40);
    field.SetSize(20, 10);
    field.SetCursorSprite(book_, 2);
    field.SetCursorAlignment(16); // right: (width, (height - 1) / 2)
    Paint();
    EXPECT_EQ(Pixel(60, 44), 0);
    field.SetFocus();
    Paint();
    // Sprite 2 is 6x6 with its hot spot at (3, 3), placed at (60, 44).
    EXPECT_EQ(Pixel(57, 41), SpriteColour(2));
    EXPECT_EQ(Pixel(62, 46), SpriteColour(2));
    EXPECT_EQ(Pixel(56, 41), 0);
}

TEST_F(WindowSprites, TheMouseSpriteIsDrawnOnTheWindowsCanvasAndTheManagerIsGivenBack) {
    Canvas other(8, 8, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    SpriteManager cursors;
    const auto block = control_test::RectBook({{3, 3, 1, 1, ControlTest::kGreen}});
    uint16_t cursorBook = 0;
    ASSERT_EQ(cursors.LoadBook("Cursors", block.data(), static_cast<uint32_t>(block.size()), &cursorBook), 0);
    cursors.AssociateCanvas(&other);
    MWinSetMouseSpriteManager(&cursors);
    MWinSetMouseSprite(MWin::kNoSprite, 0);
    EXPECT_EQ(MWinQueryMouseSprite(), MWin::kNoSprite);
    root_.DrawMouseSprite();
    EXPECT_EQ(Pixel(10, 10), 0);
    MWinSetMouseSprite(cursorBook, 0);
    MWinSetMousePosition(10, 10);
    root_.DrawMouseSprite();
    EXPECT_EQ(Pixel(9, 9), SpriteColour(1));
    EXPECT_EQ(Pixel(11, 11), SpriteColour(1));
    EXPECT_EQ(Pixel(12, 12), 0);
    EXPECT_EQ(cursors.QueryCanvas(), &other);
    MWinSetMouseSprite(MWin::kNoSprite, MWin::kNoSprite);
    MWinSetMouseSpriteManager(nullptr);
}

TEST_F(WindowSprites, TheBaseFontSlotsReportThatTheyWereNotOverridden) {
    testing_support::ScopedLog log;
    MWin plain(&owner_);
    plain.SetName("Plain");
    MWin* window = &plain;
    window->SetFont(nullptr);
    window->SetHLFont("Arial10");
    EXPECT_TRUE(log.Contains("Plain Called MWin::SetFont, but this routine should have been overridden"));
    EXPECT_TRUE(log.Contains("Plain Called MWin::SetHLFont, but this routine should have been overridden"));
}

TEST_F(WindowSprites, FrameSpritesSitOnTheCornersAndTheBuiltFromTableMarkStartsClear) {
    MWin panel(&owner_);
    EXPECT_EQ(panel.QueryBuiltFromTable(), 0u);
    panel.SetSpriteManager(&sprites_);
    panel.SetPosition(100, 100);
    panel.SetSize(21, 11);
    const uint16_t frame[9] = {2,
                               MWin::kNoSprite,
                               MWin::kNoSprite,
                               MWin::kNoSprite,
                               2,
                               MWin::kNoSprite,
                               MWin::kNoSprite,
                               MWin::kNoSprite,
                               MWin::kNoSprite};
    // Book slot 0 means no frame book: the frames come from a second book.
    const auto block = control_test::RectBook({{1, 1, 0, 0, 1}, {1, 1, 0, 0, 1}, {6, 6, 3, 3, kBlue}});
    uint16_t frames = 0;
    ASSERT_EQ(sprites_.LoadBook("Frames", block.data(), static_cast<uint32_t>(block.size()), &frames), 0);
    ASSERT_NE(frames, 0);
    panel.SetFrameSprites(0, frame);
    panel.DrawFrame();
    EXPECT_EQ(Pixel(97, 97), 0);
    panel.SetFrameSprites(frames, frame);
    panel.DrawFrame();
    EXPECT_EQ(Pixel(97, 97), SpriteColour(2));   // corner 0 at (100, 100), hot spot (3, 3)
    EXPECT_EQ(Pixel(122, 112), SpriteColour(2)); // corner 4 at (120, 110)
    EXPECT_EQ(Pixel(110, 97), 0);                // entry 1 skipped
}

TEST_F(WindowSprites, AnOwnedPictureIsDrawnAtTheWindowsOrigin) {
    testing_support::TempDir dir;
    const auto previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    const auto tga = bitmap_test::Tga(2, 2, {{0, 0, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}});
    dir.Write("Gfx/pic.tga", std::string(tga.begin(), tga.end()));
    platform::GameFiles().Forget();
    {
        MWin panel(&owner_);
        panel.SetPosition(30, 20);
        panel.SetSize(10, 10);
        panel.SetDrawStyle(MWin::kStyleFill | MWin::kStyleSprite);
        EXPECT_EQ(panel.SetBitmap("Gfx\\pic.tga"), ERRORSTATUS_OK);
        EXPECT_EQ(panel.QueryDrawStyle(), MWin::kStylePicture);
        EXPECT_TRUE(panel.QueryFlags() & MWin::kOwnsPicture);
        DefaultPaint(&panel);
        EXPECT_NE(Pixel(30, 20), 0);
        EXPECT_NE(Pixel(31, 21), 0);
        EXPECT_NE(Pixel(30, 20), Pixel(30, 21)); // two rows of two colours
        EXPECT_EQ(Pixel(32, 20), 0);
        // A second load replaces the picture; a missing file is the load's failure.
        EXPECT_NE(panel.SetBitmap("Gfx\\missing.tga"), ERRORSTATUS_OK);
    }
    platform::GameFiles().SetRoot(previous);
    platform::GameFiles().Forget();
}

// A window whose paint leaves the shared sprite manager aimed at its own off-screen canvas (as the
// sector map does) must not take the sprites of the windows drawn after it onto that canvas.
TEST_F(WindowSprites, EachWindowPaintsOnItsOwnCanvasWhateverThePaintBeforeLeftTheSpritesAimedAt) {
    static Canvas offscreen(40, 40, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    static SpriteManager* shared = nullptr;
    shared = &sprites_;
    offscreen.Lock(nullptr);
    offscreen.Clear(0);
    MWin frame(&owner_);
    frame.SetSpriteManager(&sprites_);
    frame.SetPosition(20, 10);
    frame.SetSize(30, 20);
    frame.SetBackgroundSprite(book_, 0);
    frame.SetDrawStyle(MWin::kStyleSprite);
    // Children join at the front: the map, made last, paints first.
    MWin map(&owner_);
    map.SetSpriteManager(&sprites_);
    map.SetSize(10, 10);
    map.SetPaintCallback([](MWin*) { shared->AssociateCanvas(&offscreen); });
    root_.SetCanvas(&canvas_);
    Paint();
    EXPECT_NE(Pixel(20, 10), 0) << "the frame's sprite is on the screen";
    EXPECT_EQ(Raw(offscreen, 20, 10), 0) << "and not on the map's canvas";
    offscreen.Unlock();
}

} // namespace
