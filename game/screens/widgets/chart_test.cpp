/*
 * Checks the line graph and the pie chart by drawing them on a small 32-bit canvas and by asking
 * them for their computed heights and angles. The fixture supplies a black canvas and a root
 * window for the charts, and each test builds its own chart on them. Drawn results are judged by
 * counting the pixels of a colour or by turning the canvas into text, so the tests give every
 * series or slice a colour of its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/graphics/canvas.h"
#include "game/screens/widgets/line_graph.h"
#include "game/screens/widgets/pie_chart.h"
#include "tests/support/scoped_log.h"

namespace {

struct ChartTest : ::testing::Test {
    testing_support::ScopedLog log;
    Canvas canvas{64, 48, 1, Canvas::kOwnBuffer | Canvas::kDepth32};
    // Declared after the canvas it points to, so it is destroyed before it.
    MWin root;

    void SetUp() override {
        canvas.Clear(0);
        root.SetCanvas(&canvas);
        root.SetSize(64, 48);
    }
    // The canvas as one letter per pixel: '.' for black, the letters of the colours given.
    std::string Picture(int x0, int y0, int w, int h, const std::map<uint32_t, char>& letters) {
        std::string out;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                // The top byte is masked off, so pixels compare as plain 24-bit colours.
                const uint32_t p = canvas.QueryPixel(x, y) & 0xFFFFFF;
                auto found = letters.find(p);
                // Black is tested before the map, so a letter given for colour 0 has no effect. A
                // colour missing from the map comes out as '?', which makes a stray shade visible
                // in the text.
                out += p == 0 ? '.' : found == letters.end() ? '?' : found->second;
            }
            out += '\n';
        }
        return out;
    }
    // The loop bounds repeat the canvas size of 64 x 48; a change to the fixture's canvas has to
    // be made here too.
    int Count(uint32_t colour) {
        int n = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                n += (canvas.QueryPixel(x, y) & 0xFFFFFF) == colour;
        return n;
    }
};

// A refused count returns -1 and leaves the count as it was. Indexes start at 0, so with 2 series
// and 3 points the first ones out of range are series 2 and point 3, while series 1 with point 2
// is the last valid slot.
TEST_F(ChartTest, LineGraphCountsAndIndexesAreChecked) {
    classLineGraph graph(&root, &canvas, nullptr);
    EXPECT_EQ(graph.SetSeriesCount(21), -1);
    EXPECT_EQ(graph.QuerySeriesCount(), 0);
    EXPECT_EQ(graph.SetPointCount(201), -1);
    EXPECT_EQ(graph.QueryPointCount(), 0);
    ASSERT_EQ(graph.SetSeriesCount(2), 0);
    ASSERT_EQ(graph.SetPointCount(3), 0);
    EXPECT_EQ(graph.SetValue(2, 0, 5), -1);
    EXPECT_EQ(graph.SetValue(0, 3, 5), -1);
    EXPECT_EQ(graph.SetSeriesColour(2, 1), -1);
    graph.SetSeriesHidden(20, 1); // ignored
    EXPECT_EQ(graph.SetValue(1, 2, 0xFFFFFFFFu), 0);
    EXPECT_EQ(graph.QueryMaximum(), 0xFFFFFFFFu);
    // Clearing also resets the maximum, and an empty graph reports 1 for it, not 0.
    graph.Clear();
    EXPECT_EQ(graph.QueryMaximum(), 1u);
    EXPECT_EQ(graph.QueryPointCount(), 0);
}

// The largest value fills the plot height of 30 and half of it gives 15. On the way 4000000000 *
// 30 = 120000000000 does not fit 32 bits, so a narrower product would give wrong heights.
TEST_F(ChartTest, LineGraphHeightsUseSixtyFourBitsAndASinglePointIsFlat) {
    classLineGraph graph(&root, &canvas, nullptr);
    graph.SetPosition(0, 0);
    graph.SetSize(60, 40); // plot 50 x 30
    graph.SetSeriesCount(2);
    graph.SetPointCount(1);
    graph.SetValue(0, 0, 4000000000u);
    graph.SetValue(1, 0, 2000000000u);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(graph.QueryColumnHeight(0, i), 30) << i;
        EXPECT_EQ(graph.QueryColumnHeight(1, i), 15) << i;
    }
    graph.SetSeriesColour(0, 0x00FF00);
    graph.SetSeriesColour(1, 0x0000FF);
    graph.Draw(0);
    // Three pixels a column for the flat line: 50 columns of each series.
    EXPECT_EQ(Count(0x00FF00), 150);
    EXPECT_EQ(Count(0x0000FF), 150);
    // The row works out as 40 - 30 - 8 = 2, near the top of the graph, where the series with the
    // largest value must lie.
    EXPECT_EQ(canvas.QueryPixel(10, 40 - 30 - 8) & 0xFFFFFF, 0x00FF00u);
}

// Ten points on ten columns leave no room between points to smooth over, so nothing is drawn and
// the height query answers -1. The value of 7 makes sure that the missing curve is not just a
// series of zeros.
TEST_F(ChartTest, LineGraphWithAsManyPointsAsColumnsDrawsNoCurve) {
    classLineGraph graph(&root, &canvas, nullptr);
    graph.SetSize(20, 20); // 10 columns
    graph.SetSeriesCount(1);
    graph.SetSeriesColour(0, 0x00FF00);
    graph.SetPointCount(10);
    graph.SetValue(0, 3, 7);
    graph.Draw(0);
    EXPECT_EQ(Count(0x00FF00), 0);
    EXPECT_EQ(graph.QueryColumnHeight(0, 0), -1);
}

TEST_F(ChartTest, LineGraphRisingSeriesSmoothsBetweenPoints) {
    classLineGraph graph(&root, &canvas, nullptr);
    graph.SetSize(30, 30); // plot 20 x 20
    graph.SetSeriesCount(1);
    graph.SetPointCount(2);
    graph.SetValue(0, 0, 0);
    graph.SetValue(0, 1, 20);
    // Column 0 sits on point 0 (weight 100 against 10 for the next), the last columns near point 1.
    EXPECT_EQ(graph.QueryColumnHeight(0, 0), 20 * 10 / 110);
    // Integer division gives 2000 / 110 = 18 here and 200 / 110 = 1 for column 0. The neighbouring
    // point still counts at both places, so the curve reaches neither 20 nor 0.
    EXPECT_EQ(graph.QueryColumnHeight(0, 10), 20 * 100 / 110); // on point 1, weight 10 for point 0
    const int mid = graph.QueryColumnHeight(0, 5);
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 20);
}

// The three values add up to 4000000000, which is more than a signed 32-bit sum can hold. The
// shares of a half, a quarter and a quarter must still give 180, 90 and 90 degrees, so the last
// slice runs from 270 to 360.
TEST_F(ChartTest, PieAnglesKeepTheirProportionsForLargeValues) {
    classPieChart pie(&root, &canvas, nullptr);
    EXPECT_EQ(pie.SetSliceCount(51), -1);
    EXPECT_EQ(pie.QuerySliceCount(), 0);
    ASSERT_EQ(pie.SetSliceCount(3), 0);
    EXPECT_EQ(pie.SetSliceValue(3, 1), -1);
    pie.SetSliceValue(0, 2000000000);
    pie.SetSliceValue(1, 1000000000);
    pie.SetSliceValue(2, 1000000000);
    int32_t s = 0, e = 0;
    ASSERT_TRUE(pie.QuerySliceAngles(0, &s, &e));
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 180);
    ASSERT_TRUE(pie.QuerySliceAngles(2, &s, &e));
    EXPECT_EQ(s, 270);
    EXPECT_EQ(e, 360);
    // A slice of value 0 has no angles to report, and the query says so by returning false.
    pie.SetSliceValue(1, 0);
    EXPECT_FALSE(pie.QuerySliceAngles(1, &s, &e));
}

TEST_F(ChartTest, PieOfZerosDrawsNothingAndAHugePieStaysOnTheCanvas) {
    classPieChart pie(&root, &canvas, nullptr);
    pie.SetSliceCount(2);
    pie.SetSliceColour(0, 0x00FF00);
    pie.SetSliceColour(1, 0x0000FF);
    // No values have been set yet, so the total is 0 and there are no shares to draw.
    pie.Draw(0);
    EXPECT_EQ(Count(0x00FF00) + Count(0x0000FF), 0);
    pie.SetSliceValue(0, 1);
    pie.SetSliceValue(1, 3);
    // A radius of 5000 reaches far beyond the 64 x 48 canvas, so the drawing has to be clipped;
    // the check asks just that some of the pie is visible.
    pie.SetRadius(5000);
    pie.SetAspect(3.0);
    pie.Invalidate();
    pie.Draw(0);
    EXPECT_GT(Count(0x00FF00) + Count(0x0000FF), 0);
}

TEST_F(ChartTest, PieOfTwoHalvesMatchesItsPicture) {
    // Checked by hand against the layout: the first slice runs from the left clockwise over the
    // top to the right (the upper half, 'A'), the second fills the lower half ('B'); the light
    // edge colour ('l') takes the upper-left rim and radial edges, the dark one ('d') the
    // lower-right.
    classPieChart pie(&root, &canvas, nullptr);
    pie.SetSize(15, 15);
    pie.SetRadius(6);
    pie.SetSliceCount(2);
    for (int i = 0; i < 2; ++i) {
        // Equal values give each slice 180 degrees, which puts the border between them on the
        // horizontal middle line.
        pie.SetSliceValue(i, 50);
        pie.SetSliceColour(i, i ? 0x0000FF : 0x00FF00);
        pie.SetSliceSideColour(i, 0xFFFFFF);
        pie.SetSliceEdgeColour(i, 0x808080);
    }
    pie.Draw(0);
    const std::string picture =
        Picture(0, 0, 15, 15, {{0x00FF00, 'A'}, {0x0000FF, 'B'}, {0xFFFFFF, 'l'}, {0x808080, 'd'}});
    // With radius 6 around column 7 the rim lies at columns 1 and 13 of the middle row.
    EXPECT_EQ(picture, "...............\n"
                       ".......l.......\n"
                       "....lAAAAAl....\n"
                       "...lAAAAAAAd...\n"
                       "..lAAAAAAAAAd..\n"
                       "..lAAAAAAAAAd..\n"
                       "..lAAAAllllll..\n"
                       ".ldddddddddddd.\n"
                       "..llllllBBBBd..\n"
                       "..lBBBBBBBBBd..\n"
                       "..lBBBBBBBBBd..\n"
                       "...dBBBBBBBd...\n"
                       "....dBBBBBd....\n"
                       "...............\n"
                       "...............\n")
        << picture;
}

} // namespace
