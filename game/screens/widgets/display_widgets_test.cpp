// The small display windows: gauges, troop icons, planet rows, the treaty diagram and the
// word-wrapping text window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/canvas.h"
#include "game/screens/widgets/gauge.h"
#include "game/screens/widgets/gauge_pie.h"
#include "game/screens/widgets/pie_chart.h"
#include "game/screens/widgets/planet_picture.h"
#include "game/screens/widgets/treaty_diagram.h"
#include "game/screens/widgets/troop_icons.h"
#include "game/screens/widgets/wrap_text_win.h"
#include "tests/support/scoped_log.h"

namespace {

struct DisplayTest : ::testing::Test {
    testing_support::ScopedLog log;
    Canvas canvas{200, 100, 1, Canvas::kOwnBuffer | Canvas::kDepth32};
    MWin root;

    void SetUp() override {
        canvas.Clear(0);
        root.SetCanvas(&canvas);
        root.SetSize(200, 100);
    }
    uint32_t At(int x, int y) const { return canvas.QueryPixel(x, y) & 0xFFFFFF; }
};

TEST_F(DisplayTest, GaugeBarClimbsOneUnitPerPaintAndCapsAtTheMaximum) {
    classGauge gauge(&root, &canvas, nullptr, nullptr);
    gauge.SetRGBColours(1);
    gauge.SetPosition(10, 10);
    gauge.SetSize(101, 12);
    gauge.SetColours(0x202020, 0x00C0FF);
    gauge.SetRunningText("Building");
    gauge.SetFinishedText("Done");
    gauge.SetValue(3);
    for (int i = 1; i <= 5; ++i) {
        gauge.Draw(0);
        EXPECT_EQ(gauge.QueryShownValue(), std::min(i, 3)) << "paint " << i;
    }
    EXPECT_EQ(gauge.QueryBarLength(), 3);
    EXPECT_EQ(At(10, 15), 0x00C0FFu);
    EXPECT_EQ(At(12, 15), 0x00C0FFu);
    EXPECT_EQ(At(13, 15), 0x202020u);
    EXPECT_STREQ(gauge.QueryCaption(), "Building");
    // Past the maximum the bar stays full and the finished text shows.
    gauge.SetValue(250);
    gauge.SkipAnimation();
    EXPECT_EQ(gauge.QueryBarLength(), 100);
    EXPECT_STREQ(gauge.QueryCaption(), "Done");
    gauge.SetVertical(1);
    EXPECT_EQ(gauge.QueryBarLength(), 11);
    // A maximum of 0 gives an empty bar, never a division by zero.
    gauge.SetMaximum(0);
    EXPECT_EQ(gauge.QueryBarLength(), 0);
    gauge.SetRunningText(std::string(400, 'x').c_str());
    gauge.SetMaximum(1000);
    EXPECT_EQ(std::string(gauge.QueryCaption()).size(), classGauge::kTextSize - 1);
}

TEST_F(DisplayTest, GaugePieHoldsEightEqualSlicesAndFormatsItsAmount) {
    classGaugePie gauge(&root, &canvas, nullptr);
    EXPECT_EQ(gauge.QueryX(), 28);
    EXPECT_EQ(gauge.QueryY(), 498);
    EXPECT_EQ(gauge.QueryWidth(), 60);
    ASSERT_NE(gauge.QueryPie(), nullptr);
    EXPECT_EQ(gauge.QueryPie()->QuerySliceCount(), 8);
    int32_t start = 0, end = 0;
    ASSERT_TRUE(gauge.QueryPie()->QuerySliceAngles(7, &start, &end));
    EXPECT_EQ(start, 315);
    EXPECT_EQ(end, 360);
    gauge.SetAmount(12345);
    gauge.Draw(0);
    EXPECT_EQ(gauge.QueryAmountText(), "$1,234,500");
}

TEST_F(DisplayTest, TroopIconsCountFullIconsAndQuarters) {
    const struct {
        int32_t troops;
        int32_t full, partial, columns, step;
    } cases[] = {
        {0, 0, -1, 10, 0},    {1, 0, 3, 10, 19},
        {750, 0, 1, 10, 19},  {1000, 1, -1, 10, 19},
        {1001, 1, 3, 10, 19}, {2500, 2, 2, 10, 19},
        {9001, 9, 3, 10, 19}, {12000, 12, -1, 13, 14},
        {-40, 0, -1, 10, 0},  {2147483647, 2147483, 1, 2147484, 0},
    };
    classTroopIcons row(&root, nullptr, classTroopIcons::kAttacker);
    for (const auto& c : cases) {
        row.SetTroops({0, 3}, c.troops);
        const auto layout = row.ComputeLayout(20);
        EXPECT_EQ(layout.full, c.full) << c.troops;
        EXPECT_EQ(layout.partialFrame, c.partial) << c.troops;
        EXPECT_EQ(layout.columns, c.columns) << c.troops;
        EXPECT_EQ(layout.step, c.step) << c.troops;
    }
    // An icon of width 0 draws nothing rather than dividing by it.
    row.SetTroops({0, 3}, 5000);
    EXPECT_EQ(row.ComputeLayout(0).full, 0);
    EXPECT_EQ(row.ComputeLayout(0).partialFrame, -1);
    EXPECT_STREQ(row.QueryBookName(), "TroopAtt03");
    // The defender's row runs from the right, and pictures above 5 share one book.
    classTroopIcons defender(&root, nullptr, classTroopIcons::kDefender);
    defender.SetTroops({0, 9}, 1001);
    EXPECT_STREQ(defender.QueryBookName(), "TroopDef35");
    const auto layout = defender.ComputeLayout(20);
    EXPECT_EQ(defender.PlaceX(layout, 0), 171);
    EXPECT_EQ(defender.PlaceX(layout, 1), 152);
    EXPECT_EQ(row.PlaceX(layout, 1), 19);
}

TEST_F(DisplayTest, PlanetRowOverlapsLargePicturesThatDoNotFitAndFollowsWithSmallOnes) {
    classPlanetPicture row(&root, nullptr, nullptr);
    std::vector<classPlanetPicture::Place> none = row.ComputePlaces(40, 40, 20, 20);
    EXPECT_TRUE(none.empty()); // no name
    row.SetPlanetName("Terran");
    EXPECT_TRUE(row.ComputePlaces(40, 40, 20, 20).empty()); // no counts
    row.SetCounts(3, 2);
    auto places = row.ComputePlaces(40, 40, 20, 20);
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[0].x, 5);
    EXPECT_EQ(places[1].x, 46);
    EXPECT_EQ(places[2].x, 87);
    // Small ones sit lower by half the difference in heights, less half the top margin.
    EXPECT_EQ(places[3].x, 128);
    EXPECT_EQ(places[3].y, 5 + 10 - 2);
    EXPECT_EQ(places[4].x, 138);
    EXPECT_FALSE(places[4].large);
    // Six large pictures of 40 do not fit into 200 pixels at full step: they overlap by half.
    row.SetCounts(6, 0);
    places = row.ComputePlaces(40, 40, 20, 20);
    ASSERT_EQ(places.size(), 6u);
    EXPECT_EQ(places[1].x - places[0].x, 21);
    // A row that runs past the right margin wraps; past the bottom it ends.
    row.SetCounts(100, 0);
    places = row.ComputePlaces(40, 40, 20, 20);
    EXPECT_EQ(places.back().y <= 100, true);
    EXPECT_LT(places.size(), 100u);
    EXPECT_GT(places.size(), 9u);
    // Pictures of width 0 still move on, so the row ends.
    EXPECT_FALSE(row.ComputePlaces(0, 0, 0, 0).empty());
    // A long name is cut with room for its suffix's bound.
    row.SetPlanetName(std::string(600, 'p').c_str());
    row.LoadPictures();
    EXPECT_EQ(row.QueryLargeName().size(), classPlanetPicture::kNameSize - 1);
}

TEST_F(DisplayTest, TreatyLinesJoinShownEmpiresOfSignedKindsOnly) {
    classTreatyDiagram diagram(&root, &canvas, nullptr);
    diagram.SetEmpireShown(1, 1);
    diagram.SetLinePoints(0, 1, 0, 20, 30, classTreatyDiagram::kSpreadDown);
    diagram.SetLinePoints(1, 0, 0, 120, 30, classTreatyDiagram::kSpreadDown);
    diagram.SetTreaty(0, 1, 0, 1);
    diagram.SetTreaty(0, 1, 2, 1);
    diagram.SetTreaty(0, 2, 0, 1); // empire 2 is not shown
    auto lines = diagram.ComputeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, 0xFF2020u);
    EXPECT_EQ(lines[1].y1, 34); // kind 2 lies 4 pixels below kind 0
    EXPECT_EQ(lines[1].x2, 120);
    EXPECT_EQ(lines[1].colour, 0x2096FFu);
    diagram.SetKindShown(2, 0);
    EXPECT_EQ(diagram.ComputeLines().size(), 1u);
    // A stored end point with a 0 coordinate leaves the line out.
    diagram.SetLinePoints(1, 0, 0, 0, 30, classTreatyDiagram::kSpreadNone);
    EXPECT_TRUE(diagram.ComputeLines().empty());
    diagram.SetLinePoints(1, 0, 0, 120, 30, classTreatyDiagram::kSpreadNone);
    diagram.SetLinePoints(9, 0, 0, 5, 5, 0); // out of range: ignored
    diagram.SetTreaty(0, 7, 0, 1);
    canvas.Lock(nullptr);
    diagram.DrawLines();
    canvas.Unlock();
    EXPECT_EQ(At(70, 30), 0xFF2020u);
    EXPECT_EQ(At(70, 34), 0u);
}

int Five(const void*, unsigned char) {
    return 5;
}

std::vector<std::string> Wrapped(const std::string& text, int width) {
    std::vector<std::string> lines;
    for (const auto& piece : classWrapTextWin::BreakLines(text, width, Five, nullptr))
        lines.push_back(text.substr(piece.offset, piece.length));
    return lines;
}

TEST(WrapTextWin, BreaksAtBlanksAndLineFeedsAndStopsAtAWordWiderThanTheWindow) {
    using Lines = std::vector<std::string>;
    // Ten characters of five pixels fill fifty; the one that reaches the width still counts.
    EXPECT_EQ(Wrapped("one two three four", 50), (Lines{"one two", "three four"}));
    EXPECT_EQ(Wrapped("short", 50), (Lines{"short"}));
    EXPECT_EQ(Wrapped("ab\ncd ef", 50), (Lines{"ab", "cd ef"}));
    EXPECT_EQ(Wrapped("a\x01"
                      "bcdefghijkl",
                      50),
              (Lines{"a"}));
    EXPECT_EQ(Wrapped("fine start\nunbreakablewordhere then", 50), (Lines{"fine start"}));
    EXPECT_TRUE(Wrapped("", 50).empty());
    EXPECT_TRUE(Wrapped("anything", 0).empty());
    // A rest far longer than any fixed buffer is wrapped all the same.
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "word ";
    EXPECT_EQ(Wrapped(many, 50).size(), 200u);
}

TEST_F(DisplayTest, WrapTextWindowKeepsItsTextAndWarnsWithoutItsManagers) {
    classWrapTextWin win(&root, nullptr, nullptr, 12, classWrapTextWin::kShadowText);
    EXPECT_TRUE(log.Contains("classWrapTextWin - made without a memory manager or a sprite manager"));
    EXPECT_EQ(win.QueryID(), 12);
    win.SetText(std::string(3000, 'q').c_str());
    EXPECT_EQ(win.QueryText().size(), 3000u);
    win.SetText(nullptr);
    EXPECT_TRUE(win.QueryText().empty());
    win.Draw(0); // no font: nothing drawn, nothing read
}

} // namespace
