#include "engine/windows/tmap.h"

#include <gtest/gtest.h>

#include "engine/render/tile_map.h"
#include "engine/render/tile_map_test_support.h"
#include "engine/render/tm_outline_list.h"
#include "engine/windows/control_test_fixture.h"
#include "tests/support/scoped_log.h"

namespace {

using tile_map_test::TestMap;

class TMapTest : public control_test::ControlTest {
protected:
    TMapTest() { TileMapStartup(); }
    ~TMapTest() override { TileMapShutdown(); }

    // A map of 20 × 20 squares of 16 pixels (320 × 320) with its base size, at a zoom.
    static void MakeMap(TestMap* map, int32_t zoom) {
        map->SetSquarePixelSize(16, 16);
        ASSERT_EQ(map->NewMap(20, 20), ERRORSTATUS_OK);
        map->SetBaseSize(20, 20);
        map->SetZoom(zoom);
    }
    uint32_t Send(TMap* window, uint16_t code, int16_t x, int16_t y) {
        return TMapCallback(window, MakeMessage(code, 0), 0, MakePosition(x, y));
    }
};

TEST_F(TMapTest, AnEmptyListPaintsTheWindowRed) {
    TMap window(&root_, 0, 0);
    window.SetPosition(20, 10);
    window.SetSize(100, 80);
    ASSERT_NE(window.QuerySubCanvas(), nullptr);
    Paint();
    const uint16_t red = Pixel(20, 10);
    EXPECT_EQ(red >> 11, 0x1F) << std::hex << red; // 0x2020FF is a 0xBBGGRR word: red
    EXPECT_LT(red & 0x1F, 0x08);
    for (auto [x, y] : {std::pair{20, 10}, {119, 10}, {20, 89}, {119, 89}, {70, 50}})
        EXPECT_EQ(Pixel(x, y), red) << x << "," << y;
    for (auto [x, y] : {std::pair{19, 10}, {120, 10}, {20, 9}, {20, 90}})
        EXPECT_EQ(Pixel(x, y), 0) << x << "," << y;
}

TEST_F(TMapTest, TheSubCanvasFollowsACanvasMadeAgainAtAnotherSize) {
    // A full-screen movie switches the display to its own size and back; the window was laid
    // out while the canvas was small.
    canvas_.Unlock();
    canvas_.Create(64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    TMap window(&root_, 0, 0);
    window.SetSize(180, 140);
    TestMap map;
    MakeMap(&map, 100);
    window.SetMapList(&map);
    window.SetView(0, 0);
    EXPECT_EQ(window.QuerySubCanvas()->QueryWidth(), 64);
    canvas_.Create(200, 150, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    canvas_.Lock(nullptr);
    canvas_.Clear(0);
    Paint();
    EXPECT_EQ(window.QuerySubCanvas()->QueryWidth(), 180);
    EXPECT_EQ(window.QuerySubCanvas()->QueryHeight(), 140);
    // The view is bounded again for the larger window: its centre keeps the map's corner in view.
    EXPECT_EQ(window.QueryViewX(), 90);
    EXPECT_EQ(window.QueryViewY(), 70);
    EXPECT_EQ(map.QueryViewCentreX(), 90);
}

TEST_F(TMapTest, ConstructionDefaultsAndOwnOutlines) {
    TMap window(&root_, 0, 0);
    EXPECT_EQ(window.QueryMapFlags(), TMap::kDragsAllowed);
    EXPECT_EQ(window.QueryMode(), 1);
    EXPECT_EQ(window.QueryEditMode(), 0);
    EXPECT_TRUE(window.QueryFlags() & MWin::kAlwaysRedraw);
    // The sub-canvas is the default 640 × 480 cut to the 200 × 150 screen.
    EXPECT_EQ(window.QuerySubCanvas()->QueryWidth(), 200);
    const TMOutlineList* rule = window.QueryOwnOutlines();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->key, 3);
    EXPECT_EQ(rule->colour, 0xFF2020u);
    ASSERT_NE(rule->QueryNext(), nullptr);
    EXPECT_EQ(rule->QueryNext()->key, 2);
    EXPECT_EQ(rule->QueryNext()->QueryNext(), nullptr);
}

TEST_F(TMapTest, ARightDragScrollsByTheDraggedAmount) {
    TMap window(&root_, 0, 0);
    window.SetSize(100, 80);
    TestMap map;
    MakeMap(&map, 100);
    window.SetMapList(&map);
    EXPECT_EQ(map.QueryCanvas(), window.QuerySubCanvas());
    window.SetView(160, 160);

    // Outside edit mode the window takes no mouse messages.
    EXPECT_EQ(Send(&window, kEventRightDown, 50, 40), 0u);
    window.SetEditMode(1);
    EXPECT_EQ(Send(&window, kEventRightDown, 50, 40), 1u);
    EXPECT_EQ(MWinQueryModalWindow(), &window);
    // The press itself does not scroll.
    EXPECT_EQ(window.QueryViewX(), 160);
    EXPECT_EQ(window.QueryViewY(), 160);
    Send(&window, kEventMouseMove, 40, 30);
    EXPECT_EQ(window.QueryViewX(), 170);
    EXPECT_EQ(window.QueryViewY(), 170);
    Send(&window, kEventMouseMove + 1, 45, 50); // outside variant, still dragging
    EXPECT_EQ(window.QueryViewX(), 165);
    EXPECT_EQ(window.QueryViewY(), 150);
    EXPECT_EQ(map.QueryViewCentreX(), 165);
    // A second press while dragging starts nothing new.
    EXPECT_EQ(Send(&window, kEventLeftDown, 0, 0), 1u);
    EXPECT_FALSE(window.QueryMapFlags() & TMap::kPaintDrag);
    // Any button's release ends the drag.
    EXPECT_EQ(Send(&window, kEventLeftUp, 45, 50), 1u);
    EXPECT_FALSE(window.QueryMapFlags() & (TMap::kDragging | TMap::kScrollDrag));
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    Send(&window, kEventMouseMove, 0, 0);
    EXPECT_EQ(window.QueryViewX(), 165);
    // Codes of the range the window does not act on.
    EXPECT_EQ(Send(&window, kEventLeftClick, 0, 0), 0u);
}

TEST_F(TMapTest, DragsNeedTheirFlagAndTheModalWindowComesBack) {
    TMap window(&root_, 0, 0);
    window.SetEditMode(1);
    window.SetMapFlags(window.QueryMapFlags() & ~TMap::kDragsAllowed);
    EXPECT_EQ(Send(&window, kEventLeftDown, 5, 5), 1u);
    EXPECT_FALSE(window.QueryMapFlags() & TMap::kDragging);

    window.SetMapFlags(window.QueryMapFlags() | TMap::kDragsAllowed);
    owner_.LockFocus();
    EXPECT_EQ(Send(&window, kEventRightDown, 5, 5), 1u);
    EXPECT_EQ(MWinQueryModalWindow(), &window);
    Send(&window, kEventRightUp, 5, 5);
    EXPECT_EQ(MWinQueryModalWindow(), &owner_);
    owner_.UnlockFocus();
}

TEST_F(TMapTest, TheFirstOneToOneLayerBoundsTheSharedView) {
    TMap window(&root_, 0, 0);
    window.SetSize(100, 80);
    TestMap a, b, half;
    MakeMap(&a, 100);
    MakeMap(&b, 100);
    MakeMap(&half, 50);
    TileMap* list = nullptr;
    a.AddToList(&list);
    half.AddToList(&list);
    b.AddToList(&list);
    window.SetMapList(list);
    // Past the right and bottom edges: the view stops where a 100 × 80 view still fits on 320 × 320.
    window.SetView(1000, 1000);
    EXPECT_EQ(window.QueryViewX(), 320 - 50 - 1);
    EXPECT_EQ(window.QueryViewY(), 320 - 40 - 1);
    EXPECT_EQ(b.QueryViewCentreX(), 269);
    EXPECT_EQ(half.QueryViewCentreX(), 160 + (269 - 160) / 2);
    // Two 1:1 layers whose sizes differ from their base sizes push the view to two different
    // edges (269 and 429) after every restart; the pass still ends, on one of them.
    a.SetBaseSize(0, 0);
    ASSERT_EQ(b.ResizeMap(30, 20), ERRORSTATUS_OK);
    b.SetBaseSize(0, 0);
    window.SetView(200, 100);
    EXPECT_TRUE(window.QueryViewX() == 269 || window.QueryViewX() == 429) << window.QueryViewX();
    for (TileMap* m = list; m;) {
        TileMap* next = m->QueryNext();
        m->RemoveFromList(&list);
        m = next;
    }
}

TEST_F(TMapTest, CreateTMapSizesToTheFirstSizingSprite) {
    testing_support::ScopedLog log;
    const int32_t first[2] = {3, 0};
    const int32_t second[2] = {-1, 0};
    const int32_t none[2] = {-1, -1};
    std::unique_ptr<MWin> a(CreateTMap(&root_, &sprites_, book_, 0, 7, first, "map"));
    std::unique_ptr<MWin> b(CreateTMap(&root_, &sprites_, book_, 0, 8, second, "map"));
    std::unique_ptr<MWin> c(CreateTMap(&root_, &sprites_, book_, 0, 9, none, "Galaxy"));
    EXPECT_EQ(a->QueryID(), 7);
    EXPECT_EQ(a->QueryWidth(), 20);
    EXPECT_EQ(a->QueryHeight(), 12);
    EXPECT_EQ(b->QueryWidth(), 10);
    EXPECT_EQ(c->QueryWidth(), 640);
    EXPECT_EQ(c->QueryHeight(), 480);
    EXPECT_TRUE(log.Contains("CreateTMap - Unable to find sprite sizing graphic for Galaxy"));
}

} // namespace
