#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/tile_grid.h"
#include "tests/support/scoped_log.h"

namespace {

constexpr uint32_t kWall = 1;
constexpr uint32_t kMax = 0xFFFF;

// A grid drawn as text: '#' a wall, a digit a height, anything else open ground at height 0.
// Cell 0 is the square code, cell 1 the cost (16 bits), cell 2 the height.
class Grid : public TileGrid {
public:
    explicit Grid(const std::vector<std::string>& rows) {
        cellsPerSquare_ = 3;
        EXPECT_EQ(AllocateSquares(int32_t(rows[0].size()), int32_t(rows.size())), ERRORSTATUS_OK);
        for (int32_t y = 0; y < height_; ++y) {
            for (int32_t x = 0; x < width_; ++x) {
                uint32_t* s = QuerySquare(x, y);
                const char c = rows[size_t(y)][size_t(x)];
                s[0] = c == '#' ? kWall : 0;
                s[1] = 0;
                s[2] = c >= '0' && c <= '9' ? uint32_t(c - '0') : 0;
            }
        }
        SetAStarFields(2, 0xFF, 0, 1, 0xFFFF, 0);
        ResetCostField();
    }
    Grid(int32_t w, int32_t h) : Grid(std::vector<std::string>(size_t(h), std::string(size_t(w), '.'))) {}
    ~Grid() override { FreeSquares(); }

    uint32_t Cost(int32_t x, int32_t y) const { return QueryCostField(QuerySquare(x, y)); }

    // The caller's walk back from the goal: always to the cheapest reached neighbour, the first
    // in neighbour order on a tie, until the start's cost 0.
    std::vector<std::pair<int, int>> Trace(int32_t x, int32_t y) const {
        std::vector<std::pair<int, int>> path{{x, y}};
        while (Cost(x, y) != 0 && path.size() < 1000) {
            uint32_t best = kMax - 1;
            int bx = -1, by = -1;
            for (int i = 0; i < 8; ++i) {
                const int nx = x + kNeighbourDx[i], ny = y + kNeighbourDy[i];
                if (IsInside(nx, ny) && Cost(nx, ny) < best) {
                    best = Cost(nx, ny);
                    bx = nx;
                    by = ny;
                }
            }
            if (bx < 0)
                break;
            x = bx;
            y = by;
            path.insert(path.begin(), {x, y});
        }
        return path;
    }

    bool AllUnreached() const {
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                if (Cost(x, y) != kMax)
                    return false;
        return true;
    }
};

struct Step {
    int x, y, direction;
    uint32_t flags;
    bool operator==(const Step&) const = default;
};

// Straight steps cost 2 and diagonal ones 3; climbing costs 2 a level and descending 1.
struct Costs {
    std::vector<Step> steps;
    uint32_t straight = 2;
    uint32_t diagonal = 3;
    uint32_t firstRefusalAt = 0; // squares expanded when a wall was first refused

    static uint32_t Call(void* context, TileGrid* map, uint32_t* from, uint32_t* to, int32_t x, int32_t y,
                         int32_t direction, uint32_t flags) {
        auto* self = static_cast<Costs*>(context);
        EXPECT_NE(map, nullptr);
        self->steps.push_back({x, y, direction, flags});
        if (to[0] & kWall) {
            if (!self->firstRefusalAt)
                self->firstRefusalAt = map->QueryNodesExpanded();
            return TileGrid::kStepImpossible;
        }
        const int32_t dh = int32_t(to[2]) - int32_t(from[2]);
        const uint32_t height = dh > 0 ? uint32_t(dh) * 2 : uint32_t(-dh);
        // Odd neighbour indexes are the straight ones.
        return ((direction / 45) % 2 ? self->straight : self->diagonal) + height;
    }
};

using Path = std::vector<std::pair<int, int>>;

class AStarTest : public ::testing::Test {
protected:
    testing_support::ScopedLog log_;
    Costs costs_;
    AStarNode result_;
};

TEST_F(AStarTest, EstimateWeighsStraightDiagonalAndHeight) {
    Grid grid(1, 1);
    struct Case {
        int dx, dy, dh;
        uint32_t flags;
        int expected;
    } cases[] = {
        {0, 0, 0, 0, 0},     {4, 1, 0, 0, 3 * 2 + 3}, {-1, -4, 0, 0, 3 * 2 + 3}, {2, 2, 0, 0, 6},
        {3, 0, 2, 0, 6 + 6}, {0, 3, -2, 0, 6 + 2},    {5, 5, 5, 0x40, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.AStarEstimate(c.dx, c.dy, c.dh, c.flags), c.expected) << c.dx << "," << c.dy << "," << c.dh;
    grid.SetAStarWeights(1, 1, 2, 2, 3);
    EXPECT_EQ(grid.AStarEstimate(0, 3, 2, 0), 2 + 6);
}

TEST_F(AStarTest, StartEqualToGoalIsFoundAtOnceAndMarked) {
    Grid grid(3, 3);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 1, 1, Costs::Call, 1, 1, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    EXPECT_TRUE(costs_.steps.empty());
    EXPECT_EQ(result_.x, 1);
    EXPECT_EQ(result_.y, 1);
    EXPECT_EQ(result_.g, 0u);
    EXPECT_EQ(result_.steps, 0);
    EXPECT_EQ(result_.next, nullptr);
    EXPECT_EQ(grid.QuerySquare(1, 1)[0] & TileGrid::kGoalMark, TileGrid::kGoalMark);
    // The start holds cost 0 with no touched neighbour; clearing still resets it.
    grid.ClearAStarSearch(1, 1);
    EXPECT_TRUE(grid.AllUnreached());
}

TEST_F(AStarTest, ExpandsInNeighbourOrderAndOpenListOrder) {
    Grid grid(3, 3);
    ASSERT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 2, 2, 0x100, &result_, 0, 1000), ERRORSTATUS_OK);
    const uint32_t first = 0x100 | 0x08 | 0x10, later = 0x100 | 0x08;
    const std::vector<Step> expected = {
        {1, 0, 135, first}, {1, 1, 180, first}, {0, 1, 225, first}, // the start
        {2, 0, 90, later},  {2, 1, 135, later}, {2, 2, 180, later}, // then (1, 1), f 6
        {1, 2, 225, later}, {0, 2, 270, later},
    };
    EXPECT_EQ(costs_.steps, expected);
    EXPECT_EQ(grid.QueryNodesExpanded(), 2u);
    EXPECT_EQ(result_.x, 1);
    EXPECT_EQ(result_.y, 1);
    EXPECT_EQ(result_.g, 3u);
    EXPECT_EQ(result_.f, 6u);
    EXPECT_EQ(result_.steps, 1);
    EXPECT_EQ(grid.Cost(2, 2), 6u);
    EXPECT_EQ(grid.Trace(2, 2), (Path{{0, 0}, {1, 1}, {2, 2}}));
}

TEST_F(AStarTest, NewestOfEqualNodesIsExpandedFirstAroundAHill) {
    // Straight over the hill costs 10 + 6; round it 3 + 3 either way. Both sides reach f 6, and
    // the south side, inserted last, is expanded first.
    Grid grid({"...", ".4.", "..."});
    ASSERT_EQ(grid.CalcAStarPath(&costs_, 0, 1, Costs::Call, 2, 1, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    EXPECT_EQ(result_.x, 1);
    EXPECT_EQ(result_.y, 2);
    EXPECT_EQ(grid.Cost(1, 1), 10u);
    EXPECT_EQ(grid.Cost(2, 1), 6u);
    EXPECT_EQ(grid.Trace(2, 1), (Path{{0, 1}, {1, 0}, {2, 1}}));
}

TEST_F(AStarTest, ClimbsAndDescentsShapeThePath) {
    // A ridge of height 3 with a low pass at its bottom; the climb costs more than the detour.
    Grid grid({
        "..9...",
        "..9...",
        "..9...",
        "..1...",
    });
    ASSERT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 5, 0, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    // 20 through the pass against 37 over the top.
    EXPECT_EQ(grid.Trace(5, 0), (Path{{0, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}));
    EXPECT_EQ(grid.Cost(5, 0), 20u);
    EXPECT_EQ(grid.Cost(2, 0), 22u); // climbing 9 from (1, 0)
}

TEST_F(AStarTest, WallsAreWalkedRound) {
    Grid grid({
        ".#...",
        ".#.#.",
        ".#.#.",
        "...#.",
    });
    ASSERT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 4, 3, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    EXPECT_EQ(grid.Trace(4, 3), (Path{{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 2}, {2, 1}, {3, 0}, {4, 1}, {4, 2}, {4, 3}}));
    EXPECT_EQ(grid.Cost(1, 0), kMax - 1); // refused walls are marked blocked
    EXPECT_EQ(grid.Cost(4, 3), 22u);
    grid.ClearAStarSearch(0, 0);
    EXPECT_TRUE(grid.AllUnreached());
}

TEST_F(AStarTest, GoalNextToStartWithStopBesideGoal) {
    Grid grid(3, 3);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 1, 0, TileGrid::kStopBesideGoal, &result_, 0, 1000),
              ERRORSTATUS_OK);
    EXPECT_TRUE(costs_.steps.empty());
    EXPECT_EQ(result_.x, 0);
    EXPECT_EQ(result_.y, 0);
    EXPECT_EQ(grid.QuerySquare(1, 0)[0] & TileGrid::kGoalMark, TileGrid::kGoalMark);
}

TEST_F(AStarTest, GoalInsideWallsIsNotReached) {
    Grid grid({
        ".....",
        ".###.",
        ".#.#.",
        ".###.",
    });
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 2, 2, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("No path from 0,0 to 2,2"));
    EXPECT_EQ(grid.Cost(2, 2), kMax);
    EXPECT_EQ(grid.QuerySquare(2, 2)[0] & TileGrid::kGoalMark, TileGrid::kGoalMark);
    // The nearest approach: the square from which the best-estimated square was reached.
    EXPECT_TRUE(result_.y <= 1 || result_.x == 0 || result_.x == 4);
    log_.Clear();
    grid.ClearAStarSearch(0, 0);
    EXPECT_TRUE(grid.AllUnreached());
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 2, 2, TileGrid::kQuietNoPath, &result_, 0, 1000),
              ERRORSTATUS_FAILED);
    EXPECT_FALSE(log_.Contains("No path"));
}

TEST_F(AStarTest, RefusedGoalEndsTheSearchEightSquaresLater) {
    // A wall goal in an open field: after its first refusal the search takes 8 more squares
    // from the open list and gives up on the 8th.
    Grid grid({
        "........",
        "........",
        "........",
        "......#.",
        "........",
        "........",
    });
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 6, 3, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    ASSERT_GT(costs_.firstRefusalAt, 0u);
    EXPECT_EQ(grid.QueryNodesExpanded(), costs_.firstRefusalAt + 7);
    EXPECT_EQ(grid.Cost(6, 3), kMax - 1);
    EXPECT_FALSE(log_.Contains("No path"));
    grid.ClearAStarSearch(0, 0);
    EXPECT_TRUE(grid.AllUnreached());
}

TEST_F(AStarTest, IterationAndNodeLimits) {
    Grid grid(40, 40);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 39, 39, 0, &result_, 0, 1), ERRORSTATUS_FAILED);
    EXPECT_TRUE(costs_.steps.empty());
    EXPECT_EQ(grid.QuerySquare(39, 39)[0] & TileGrid::kGoalMark, TileGrid::kGoalMark);
    grid.ClearAStarSearch(0, 0);

    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 39, 39, 0, &result_, 0, 5), ERRORSTATUS_FAILED);
    EXPECT_EQ(grid.QueryNodesExpanded(), 4u);
    grid.ClearAStarSearch(0, 0);
    EXPECT_TRUE(grid.AllUnreached());

    grid.QueryAStarPool().SetNodeLimit(6);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 39, 39, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("AStar no path found."));
    grid.ClearAStarSearch(0, 0);
    EXPECT_TRUE(grid.AllUnreached());
}

TEST_F(AStarTest, TheClearingFloodGoesBeyondTheNodeLimit) {
    // A uniform-cost search fills the pool with its open front; the flood that clears it runs
    // deeper than the limit and must still reach every touched square.
    Grid grid(60, 60);
    EXPECT_EQ(grid.QueryAStarPool().QueryNodeLimit(), 1200u);
    grid.QueryAStarPool().SetNodeLimit(100);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 30, 30, Costs::Call, 59, 0, TileGrid::kNoEstimate, &result_, 0, 100000),
              ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("AStar no path found."));
    grid.ClearAStarSearch(30, 30);
    EXPECT_TRUE(grid.AllUnreached());
    EXPECT_EQ(grid.QueryAStarPool().QueryNodesInUse(), 0u);
}

TEST_F(AStarTest, SecondSearchWithoutClearingCannotEnterReachedSquares) {
    Grid grid(4, 1);
    ASSERT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 3, 0, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 3, 0, TileGrid::kQuietNoPath, &result_, 0, 1000),
              ERRORSTATUS_FAILED);
    grid.ClearAStarSearch(0, 0);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 3, 0, 0, &result_, 0, 1000), ERRORSTATUS_OK);
    grid.ResetCostField();
    EXPECT_TRUE(grid.AllUnreached());
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 3, 0, 0, &result_, 0, 1000), ERRORSTATUS_OK);
}

TEST_F(AStarTest, CostLimitStopsWithSuccess) {
    Grid grid(20, 1);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 19, 0, TileGrid::kStopAboveCostLimit, &result_, 6, 1000),
              ERRORSTATUS_OK);
    // Squares at g 2, 4, 6 are expanded; the one at g 8 stops the search.
    EXPECT_EQ(grid.QueryNodesExpanded(), 4u);
    EXPECT_EQ(grid.Cost(4, 0), 8u);
    EXPECT_EQ(grid.Cost(5, 0), kMax);
}

TEST_F(AStarTest, PathCostNeverReachesTheMarkerValues) {
    // An 8-bit cost field: 254 and 255 are the markers, so a path of three 100-steps must fail.
    Grid grid(10, 1);
    for (int x = 0; x < 10; ++x)
        grid.QuerySquare(x, 0)[1] = 0x5A;
    grid.SetAStarFields(2, 0xFF, 0, 1, 0xFF00, 8);
    grid.ResetCostField();
    EXPECT_EQ(grid.QueryCostFieldMax(), 255u);
    costs_.straight = 100;
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 9, 0, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("AStar path cost out of range."));
    EXPECT_EQ(grid.Cost(1, 0), 100u);
    EXPECT_EQ(grid.Cost(2, 0), 200u);
    EXPECT_EQ(grid.Cost(3, 0), 255u);
    // The field keeps the other bits of its cell.
    EXPECT_EQ(grid.QuerySquare(5, 0)[1], 0xFF5Au);
    EXPECT_EQ(grid.QuerySquare(2, 0)[1], 0xC85Au);
}

TEST_F(AStarTest, UnconfiguredOrOutsideSearchesFail) {
    Grid grid(3, 3);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, -1, 0, Costs::Call, 2, 2, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 3, 2, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_EQ(grid.QuerySquare(2, 2)[0], 0u);
    EXPECT_TRUE(log_.Lines().empty());
    grid.SetAStarFields(-1, 0, 0, -1, 0, 0);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 2, 2, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("TileMap::CalcAStarPath - Values for AStar are not yet set."));
    // A cost cell beyond the square is not a configuration either.
    log_.Clear();
    grid.SetAStarFields(-1, 0, 0, 3, 0xFFFF, 0);
    EXPECT_EQ(grid.CalcAStarPath(&costs_, 0, 0, Costs::Call, 2, 2, 0, &result_, 0, 1000), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log_.Contains("Values for AStar are not yet set."));
}

TEST(AStarNodePoolTest, OpenListOrderLimitAndBlocks) {
    AStarNodePool pool(&TileGrid::Pool());
    EXPECT_EQ(pool.QueryBlockCount(), 1u);
    pool.SetNodeLimit(3);
    AStarNode* a = pool.AllocNode();
    AStarNode* b = pool.AllocNode();
    AStarNode* c = pool.AllocNode();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pool.AllocNode(), nullptr);
    a->f = 5;
    b->f = 5;
    c->f = 2;
    pool.InsertOpen(a);
    pool.InsertOpen(b);
    pool.InsertOpen(c);
    EXPECT_EQ(pool.PopOpen(), c);
    EXPECT_EQ(pool.PopOpen(), b); // newest of the equal ones first
    pool.PushOpen(c);
    EXPECT_EQ(pool.QueryOpenList(), c);
    pool.ReleaseNode(b);
    EXPECT_EQ(pool.QueryNodesInUse(), 2u);
    pool.ResetPool();
    EXPECT_EQ(pool.QueryNodesInUse(), 0u);
    EXPECT_EQ(pool.QueryOpenList(), nullptr);
    pool.SetNodeLimit(120);
    for (int i = 0; i < 120; ++i)
        ASSERT_NE(pool.AllocNode(), nullptr);
    EXPECT_EQ(pool.QueryBlockCount(), 3u);
}

} // namespace
