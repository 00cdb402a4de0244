/*
 * Checks the ring table against fixed figures, then the two ways of reading it: levels at single
 * points and cells raised in a 16-bit canvas. The expected values follow from squared distances
 * with rows counted double, so a change to the ring widths shifts the table test first and the
 * point and canvas tests with it.
 */
#include "engine/render/light.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/canvas.h"

namespace {

class LightTest : public ::testing::Test {
protected:
    // The table is global and refilled with the same values for each test, so the tests can run in
    // any order.
    void SetUp() override { InitLightTable(); }
};

TEST_F(LightTest, TheRingTableHoldsItsTellingRows) {
    struct Row {
        uint16_t radiusClass;
        std::vector<uint32_t> thresholds; // rings 15 down to 2
        uint32_t extent;
    } rows[] = {
        {0, {9, 25, 49, 81, 121, 169, 225, 289, 324, 361, 400, 441, 484, 529}, 24},
        {1, {25, 81, 169, 289, 400, 529, 676, 841, 961, 1089, 1225, 1369, 1444, 1521}, 40},
        {7, {289, 1024, 2116, 3481, 5041, 6724, 8464, 10201, 11881, 13456, 14884, 16129, 17161, 17956}, 136},
        {31,
         {4225, 15625, 32761, 54289, 78400, 104329, 131044, 157609, 182329, 205209, 225625, 243049, 256036, 265225},
         520},
    };
    for (const Row& row : rows) {
        // Ring k sits at entry 15 - k: ring 15 is entry 0 and ring 2 is entry 13. Ring 1 is
        // checked apart because it has no outer border.
        for (uint32_t k = 15; k >= 2; --k)
            EXPECT_EQ(QueryLightThreshold(row.radiusClass, k), row.thresholds[15 - k]) << row.radiusClass << " " << k;
        EXPECT_EQ(QueryLightThreshold(row.radiusClass, 1), 0xFFFFFFFFu);
        EXPECT_EQ(QueryLightThreshold(row.radiusClass, 0), 0xFFFFFFFFu);
        EXPECT_EQ(QueryLightThreshold(row.radiusClass, 16), 0u);
        EXPECT_EQ(QueryLightExtent(row.radiusClass), row.extent);
    }
}

TEST_F(LightTest, LevelsFallWithDistanceAndRowsCountDouble) {
    Light light;
    light.x = 100;
    light.y = 100;
    // Two pixels across is 4, under 9 and so level 14; two down is 16, under 25 and so level 13.
    // Both 24 across and 12 down give 576, past ring 2's 529, which leaves level 0.
    struct Case {
        int32_t x, y, level;
    } cases[] = {{100, 100, 14}, {102, 100, 14}, {100, 102, 13}, {103, 100, 13},
                 {124, 100, 0},  {100, 112, 0},  {110, 100, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(light.LevelAt(c.x, c.y), c.level) << c.x << "," << c.y;
    light.radiusClass = 200; // beyond the table: the largest class
    // 600 pixels across is 360000, past the largest class's ring 2 threshold of 265225.
    EXPECT_EQ(light.LevelAt(700, 100), 0);
    EXPECT_GT(light.LevelAt(200, 100), 0);
}

TEST_F(LightTest, TheLevelAtAPointIsTheBrightestOfAmbientAndLightsAtMost14) {
    Light near, far;
    near.x = 0;
    near.y = 0;
    far.x = 1000;
    far.y = 0;
    Light* list = nullptr;
    near.AddToList(&list);
    far.AddToList(&list);
    EXPECT_EQ(LightLevelAt(nullptr, 5, 5, 20), 14);
    EXPECT_EQ(LightLevelAt(nullptr, 5, 5, -3), 0);
    EXPECT_EQ(LightLevelAt(list, 0, 0, 3), 14);
    // The far light is 2 rows away and gives 13, which beats the ambient 3; the near one gives 0
    // there.
    EXPECT_EQ(LightLevelAt(list, 1000, 2, 3), far.LevelAt(1000, 2));
    EXPECT_EQ(LightLevelAt(list, 500, 500, 3), 3);
    EXPECT_EQ(LightLevelAt(list, 500, 500, 14), 14); // the lights are not asked
    // Both lights live on the stack, so they are unlinked and not deleted through the list.
    near.RemoveFromList(&list);
    far.RemoveFromList(&list);
}

// Copies the cells row by row into one vector, so the cell at column x, row y is found at y * 32 +
// x in the test below.
std::vector<uint16_t> Cells(const Canvas& canvas) {
    std::vector<uint16_t> cells;
    for (int y = 0; y < canvas.QueryHeight(); ++y) {
        const uint8_t* row = canvas.QueryRowAddress(y);
        for (int x = 0; x < canvas.QueryWidth(); ++x) {
            uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            cells.push_back(v);
        }
    }
    return cells;
}

TEST_F(LightTest, RaisingALightCanvasLightsCellsAroundTheLightOnlyOnce) {
    Canvas canvas(32, 32, 1, Canvas::kOwnBuffer | Canvas::kDepth16);
    FillLightCanvas(0, &canvas);
    Light light;
    light.x = 1000 + 64; // cell 8 of a canvas whose first cell is at map pixel (1000, 500)
    light.y = 500 + 48;  // cell row 12
    light.radiusClass = 1;
    RaiseLightLevels(&light, 1000, 500, &canvas);
    const std::vector<uint16_t> once = Cells(canvas);
    EXPECT_EQ(once[12 * 32 + 8], 15);
    EXPECT_EQ(once[0], 0); // beyond the reach
    EXPECT_EQ(once[12 * 32 + 31], 0);
    // 32 squared is 1024, under ring 6's 1089 in class 1, so this cell holds 6.
    EXPECT_GT(once[12 * 32 + 12], 0); // 32 pixels to the right, within the extent of 40
    EXPECT_EQ(once[12 * 32 + 14], 0); // 48 to the right: beyond it
    for (uint16_t v : once)
        EXPECT_LE(v, 15);
    // A lit cell is one more than the level at the sample it stands for.
    EXPECT_EQ(once[12 * 32 + 9], light.LevelAt(1000 + 64 + 8, 500 + 48) + 1);
    // A second pass over the same light must change nothing, since cells take the larger value and
    // do not add up.
    RaiseLightLevels(&light, 1000, 500, &canvas);
    EXPECT_EQ(Cells(canvas), once);
    // Cells are never lowered, and lights off the canvas write nothing.
    FillLightCanvas(15, &canvas);
    RaiseLightLevels(&light, 1000, 500, &canvas);
    for (uint16_t v : Cells(canvas))
        EXPECT_EQ(v, 15);
    FillLightCanvas(0, &canvas);
    // This origin puts the light about 6000 pixels right of the canvas, so each sample fails the
    // bounds tests.
    RaiseLightLevels(&light, -5000, -5000, &canvas);
    for (uint16_t v : Cells(canvas))
        EXPECT_EQ(v, 0);
}

} // namespace
