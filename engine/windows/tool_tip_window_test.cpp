#include "engine/windows/tool_tip_window.h"

#include <gtest/gtest.h>

#include "engine/windows/control_test_fixture.h"
#include "engine/windows/event_codes.h"
#include "platform/clock.h"
#include "tests/support/scoped_log.h"

namespace {

class ToolTipTest : public control_test::ControlTest {
protected:
    ToolTipTest() { platform::SetClock(&clock_); }
    ~ToolTipTest() override {
        DeleteToolTipWindow();
        platform::SetClock(nullptr);
    }
    static MWin* LastChild(MWin* parent) {
        MWin* last = parent->QueryFirstChild();
        while (last && last->QueryNextSibling())
            last = last->QueryNextSibling();
        return last;
    }
    // Every window is painted as often as there are display buffers before it counts as clean.
    void PaintUntilClean() {
        for (int pass = 0; pass < 4; ++pass)
            root_.Draw(0);
    }
    platform::VirtualClock clock_{1000000};
};

// The game makes the window once, early; screens made later must not cover the tip, and the tip
// must not take the pointer from the control it explains.
TEST_F(ToolTipTest, GameWindowShowsOverLaterScreensAndLetsThePointerThrough) {
    ToolTipWindow* tip = CreateToolTipWindow(&root_, nullptr, &sprites_);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(QueryToolTipWindow(), tip);
    EXPECT_EQ(tip->QueryID(), kToolTipWindowId);
    EXPECT_EQ(tip->QueryParent(), &root_);
    EXPECT_TRUE(tip->QueryHidden());
    SetToolTipDelay(1.0f);

    MWin later(&root_);
    later.SetSize(200, 150);
    later.SetZOrder(1);
    later.SetMessageCallback(control_test::Recorder);
    ASSERT_EQ(LastChild(&root_), &later);

    EXPECT_EQ(ShowToolTip("Leave the galaxy", 60, 80), 1);
    clock_.AdvanceMilliseconds(400);
    EXPECT_EQ(PollToolTip(), 0) << "still within the delay";
    EXPECT_TRUE(tip->QueryHidden());
    clock_.AdvanceMilliseconds(700);
    EXPECT_EQ(PollToolTip(), 1);
    EXPECT_FALSE(tip->QueryHidden());
    EXPECT_EQ(LastChild(&root_), tip) << "painted after the later screen";
    EXPECT_EQ(PollToolTip(), 0) << "shown once";

    control_test::TakeHeard();
    Mouse(kEventMouseMove, static_cast<int16_t>(tip->QueryX() + 1), static_cast<int16_t>(tip->QueryY() + 1));
    const auto heard = control_test::TakeHeard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front().substr(0, 4), "8001") << "the screen under the tip gets the pointer";

    // Hiding a tip that was showing repaints what it covered.
    PaintUntilClean();
    ASSERT_FALSE(root_.QueryFlags() & MWin::kDirty);
    EXPECT_EQ(ShowToolTip(nullptr, 0, 0), 1);
    EXPECT_TRUE(tip->QueryHidden());
    EXPECT_TRUE(root_.QueryFlags() & MWin::kDirty);

    // A new text replaces a showing tip the same way, and waits for the delay again.
    ShowToolTip("Start a new game", 60, 80);
    clock_.AdvanceMilliseconds(1100);
    ASSERT_EQ(PollToolTip(), 1);
    PaintUntilClean();
    ShowToolTip("Load a game", 60, 100);
    EXPECT_TRUE(tip->QueryHidden());
    EXPECT_TRUE(root_.QueryFlags() & MWin::kDirty);
    EXPECT_EQ(PollToolTip(), 0);
}

// Controls along the edges of the screen (200 x 150 here): the tip is placed on the screen, and
// while it is measured it never asks for a canvas outside it.
TEST_F(ToolTipTest, TipsOfControlsAtTheEdgesStayOnTheScreen) {
    ToolTipWindow* tip = CreateToolTipWindow(&root_, nullptr, &sprites_);
    ASSERT_NE(tip, nullptr);
    const char* text = "Our relations with the other empires and the minor races";
    const struct {
        const char* where;
        int16_t x, y;
    } cases[] = {
        {"a button at the top edge", 60, 4},
        {"the top left corner", 0, 0},
        {"reaching past the top", 60, -6},
        {"reaching past the left", -8, 60},
        {"the top right corner", 195, 2},
        {"the bottom right corner", 199, 149},
        {"the middle", 80, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testing_support::ScopedLog log;
        ShowToolTip(nullptr, 0, 0);
        ShowToolTip(text, c.x, c.y);
        EXPECT_FALSE(log.Contains("out of bounds")) << log.Text();
        EXPECT_GE(tip->QueryX(), 0);
        EXPECT_GE(tip->QueryY(), 0);
        EXPECT_LE(tip->QueryX() + tip->QueryWidth(), 200);
        EXPECT_LE(tip->QueryY() + tip->QueryHeight(), 150);
    }
    // Away from the top the tip stands 25 pixels above the control.
    ShowToolTip(nullptr, 0, 0);
    ShowToolTip(text, 80, 70);
    EXPECT_EQ(tip->QueryX(), 80);
    EXPECT_EQ(tip->QueryY(), 45);
}

// A control at the top edge (the game screen's top bar) has no room for its tip above it: the tip
// goes under the control instead of over it; one without room below either stays at the top, and
// a caller that does not give the height gets the tip on the control's corner as before.
TEST_F(ToolTipTest, TheTipOfAControlAtTheTopGoesUnderItNotOverIt) {
    ToolTipWindow* tip = CreateToolTipWindow(&root_, nullptr, &sprites_);
    ASSERT_NE(tip, nullptr);
    const struct {
        const char* where;
        int16_t y, height, tipY;
    } cases[] = {
        {"a top-bar button", 5, 30, 37},
        {"a button at the very top", 0, 20, 22},
        {"a control as tall as the screen", 0, 150, 0},
        {"no height given", 5, 0, 5},
        {"room above", 70, 30, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ShowToolTip(nullptr, 0, 0);
        ShowToolTip("Research", 60, c.y, c.height);
        EXPECT_EQ(tip->QueryY(), c.tipY);
        if (c.height > 0 && c.tipY > c.y) {
            EXPECT_GE(tip->QueryY(), c.y + c.height) << "the tip covers its control";
        }
    }
}

TEST_F(ToolTipTest, MakingAgainReplacesTheWindowAndDeletingTwiceIsHarmless) {
    ToolTipWindow* first = CreateToolTipWindow(&root_, nullptr, &sprites_);
    ASSERT_NE(first, nullptr);
    ToolTipWindow* second = CreateToolTipWindow(&root_, nullptr, &sprites_);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(QueryToolTipWindow(), second);
    int children = 0;
    for (MWin* c = root_.QueryFirstChild(); c; c = c->QueryNextSibling())
        ++children;
    EXPECT_EQ(children, 2) << "the owner and the second window: the first one is gone";
    DeleteToolTipWindow();
    EXPECT_EQ(QueryToolTipWindow(), nullptr);
    DeleteToolTipWindow();
    EXPECT_EQ(PollToolTip(), 0);
    EXPECT_EQ(ShowToolTip("x", 0, 0), 0);

    // Shutdown may delete the root's children before the tool tips.
    CreateToolTipWindow(&root_, nullptr, &sprites_);
    root_.RemoveChild(&owner_);
    root_.DeleteAllChildren();
    EXPECT_EQ(QueryToolTipWindow(), nullptr);
    DeleteToolTipWindow();
    EXPECT_EQ(CreateToolTipWindow(nullptr, nullptr, &sprites_), nullptr);
    root_.AddChild(&owner_, 0);
}

} // namespace
