/*
 * Checks map labels in two stages: which requests a map puts on its display list, and what the
 * label callbacks print when called directly. The first stage draws a small map and inspects the
 * requests' depth, position and user data. The second installs a recording printer with fixed text
 * sizes, so expected positions can be worked out by hand. That printer registers itself for its
 * own lifetime, so it has to exist before a callback is called.
 */
#include "game/map/map_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx_manager.h"
#include "game/map/ship_test_fixture.h"

namespace {

// Records what the labels print: 10 pixels a line, 6 a character.
class RecordingPrinter : public MapLabelPrinter {
public:
    // The strings are copies because a label's font and number sit in local buffers that are gone
    // when the callback returns.
    struct Line {
        std::string font, text;
        int32_t x, y;
        int centred;
    };
    RecordingPrinter() { SetMapLabelPrinter(this); }
    // Puts back null rather than the former printer, so recording printers must not be nested.
    ~RecordingPrinter() override { SetMapLabelPrinter(nullptr); }

    int32_t QueryLineHeight(const char*, const char*) override { return 10; }
    int32_t QueryWidth(const char*, const char* text) override { return 6 * int32_t(std::string(text).size()); }
    void Print(Canvas*, const MapLabel& label) override {
        lines.push_back({label.font, label.text, label.x, label.y, label.centred});
    }

    std::vector<Line> lines;
};

// The requests of the display list, bottom first.
std::vector<GfxDrawRequest> Requests(GfxManager* gfx) {
    // Requests are copied, so a later Draw, which clears the list, leaves the collected ones
    // intact.
    std::vector<GfxDrawRequest> out;
    for (GfxDrawRequest* r = gfx->First(); r; r = gfx->Next())
        out.push_back(*r);
    return out;
}

// Everything on the human player's side (never hidden by fog) and in view.
class MapDrawTest : public map_test::ShipFixture {
protected:
    // The view is far larger than the positions used here, so no object drops out for being off
    // screen.
    MapDrawTest() { map_.SetViewSize(10000, 10000); }
    void Draw() {
        map_.UpdateVisibleObjects(0.0f);
        // Clearing between the two passes keeps requests of an earlier Draw out of the counts.
        map_.QueryGfxManager()->Clear();
        map_.AddObjectsToDisplayList(0, 0, 0, 0);
    }
    OVObject* Marker(int32_t x, int32_t y) {
        OVObject* marker = map_.CreatePlainObject("cursor01");
        marker->SetKind(map_kind::kCursor);
        // The centre of the square: square 4 gives 4 * 64 + 32 = 288.
        marker->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 5);
        return marker;
    }
};

TEST_F(MapDrawTest, ThreeMarkersOnASquareGiveOneNumberUnderTheFirst) {
    OVObject* first = Marker(4, 4);
    Marker(4, 4);
    Marker(4, 4);
    Marker(6, 4);
    Draw();
    int sprites = 0;
    std::vector<GfxDrawRequest> labels;
    // Labels are collected and the rest merely counted. The cast to void gives both branches the
    // same type, as push_back returns nothing.
    for (const GfxDrawRequest& r : Requests(map_.QueryGfxManager()))
        (r.flags & GfxManager::kLabel) ? labels.push_back(r) : void(++sprites);
    EXPECT_EQ(sprites, 2); // the first of the stack and the lone marker
    ASSERT_EQ(labels.size(), 1u);
    // A label request carries the stack's size in its first slot.
    EXPECT_EQ(labels[0].slots[0], 3);
    EXPECT_EQ(labels[0].userData, first);
    EXPECT_EQ(labels[0].x, 4 * 64 + 32);
    EXPECT_EQ(labels[0].y, 4 * 64 + 32 + 32);
    EXPECT_EQ(labels[0].depth, 7u); // above the next free depth
    // The pass clears its marks.
    for (OVObject* o = map_.QueryFirstPlainObject(); o; o = o->QueryNext())
        EXPECT_FALSE(o->IsMarked());
}

TEST_F(MapDrawTest, ASelectedShipGetsABracketOnlyWhenTheMapWindowHasOne) {
    classStarship* ship = ShipAt(3, 3, 0);
    ship->SetSelected(1);
    Draw();
    std::vector<GfxDrawRequest> requests = Requests(map_.QueryGfxManager());
    // A selected ship without a bracket source still yields its own request and nothing more.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].userData, ship);
    EXPECT_EQ(requests[0].callback, &DrawShipLabel);
    EXPECT_EQ(requests[0].depth, 1u); // one above the ship's depth while selected

    map_.SetBracketSource([](const OVObject*, int32_t kind, uint16_t* book, uint16_t* frame) {
        *book = uint16_t(40 + kind);
        *frame = 7;
        return true;
    });
    Draw();
    requests = Requests(map_.QueryGfxManager());
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].books[0], 41);
    EXPECT_EQ(requests[1].slots[0], 7);
    EXPECT_EQ(requests[1].flags & ~GfxManager::kNoSprites, 1u);
    EXPECT_EQ(requests[1].depth, 3u);
    EXPECT_EQ(requests[1].x, 3 * 64 + 32);

    OVObject* star = map_.CreateStar("Probe", 1);
    star->SetPosition(600, 600, 10);
    star->PlayAnimation("Default", Model2DInstance::kLoop, 0);
    map_.AddStar(star);
    star->SetSelected(1);
    // With the ship deselected, the one bracket expected is the star's, last in the list.
    ship->SetSelected(0);
    Draw();
    requests = Requests(map_.QueryGfxManager());
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].books[0], 42);
    EXPECT_EQ(requests[2].depth, 12u); // the star's next depth + 1
}

TEST_F(MapDrawTest, TheShipLabelNamesTheFirstStandingOrderInTheOwnersFont) {
    RecordingPrinter printer;
    classStarship* ship = ShipAt(3, 3, 3);
    ship->SetAutoPilot(1);
    DrawShipLabel(ship, nullptr, 100, 200);
    // The autopilot stays on, so this shows that "Guard" takes precedence over it.
    ship->SetGuard(1);
    DrawShipLabel(ship, nullptr, 100, 200);
    ship->SetGuard(0);
    ship->SetAutoPilot(0);
    ship->SetAutoSurvey(1); // without a target anomaly it says nothing
    DrawShipLabel(ship, nullptr, 100, 200);
    ASSERT_EQ(printer.lines.size(), 3u);
    EXPECT_EQ(printer.lines[0].text, "AutoPilot");
    EXPECT_EQ(printer.lines[1].text, "Guard");
    EXPECT_EQ(printer.lines[2].text, "");
    EXPECT_EQ(printer.lines[0].font, "Verdana03Race11");
    EXPECT_EQ(printer.lines[0].x, 100);
    // The anchor's 200 plus the line height 10 plus 32 gives 242.
    EXPECT_EQ(printer.lines[0].y, 200 + 10 + 32);
    EXPECT_EQ(printer.lines[0].centred, 1);
}

TEST_F(MapDrawTest, OnlyTheFirstShipOfAStackRenderedPrintsTheCount) {
    RecordingPrinter printer;
    classStarship* first = ShipAt(3, 3, 0);
    classStarship* second = ShipAt(3, 3, 4);
    // Both ships must start unmarked, or the first would skip its count.
    Draw(); // clears the stack-count marks
    DrawShipLabel(first, nullptr, 100, 200);
    DrawShipLabel(second, nullptr, 100, 200);
    // The first ship prints its label and then the count, the second just its empty label.
    ASSERT_EQ(printer.lines.size(), 3u);
    EXPECT_EQ(printer.lines[1].text, "2");
    EXPECT_EQ(printer.lines[1].x, 100 + 6 / 2 - 32);
    EXPECT_EQ(printer.lines[1].y, 200 - 10 / 2 + 32);
    EXPECT_EQ(printer.lines[2].font, "Verdana04Race11");
    EXPECT_EQ(printer.lines[2].text, "");
}

TEST_F(MapDrawTest, StarsAreLabelledInTheirOwnersFontOrInGreen) {
    RecordingPrinter printer;
    struct OwnedStar : OVObject {
        int32_t owner;
        int32_t QueryOwner() const override { return owner; }
    };
    OwnedStar star;
    star.SetName("Vega");
    // 3 has a race font, 6 is the first owner past those fonts, and -1 becomes a huge number when
    // taken unsigned.
    for (int32_t owner : {-1, 3, 6}) {
        star.owner = owner;
        DrawStarLabel(&star, nullptr, 300, 50);
    }
    ASSERT_EQ(printer.lines.size(), 3u);
    EXPECT_EQ(printer.lines[0].font, "VerdanaGreen11");
    EXPECT_EQ(printer.lines[1].font, "Verdana03Race11");
    EXPECT_EQ(printer.lines[2].font, "VerdanaGreen11");
    EXPECT_EQ(printer.lines[1].text, "Vega");
    // "Vega" is 4 * 6 = 24 pixels wide, so it starts at 288.
    EXPECT_EQ(printer.lines[1].x, 300 - 24 / 2);
    EXPECT_EQ(printer.lines[1].y, 50 + 10 + 32);
}

TEST_F(MapDrawTest, WithoutAPrinterLabelsPrintNothing) {
    classStarship* ship = ShipAt(3, 3, 0);
    DrawShipLabel(ship, nullptr, 0, 0); // nothing to check but that it is safe
    // Holds after the other tests too, because the recording printer clears the pointer when
    // destroyed.
    EXPECT_EQ(QueryMapLabelPrinter(), nullptr);
}

} // namespace
