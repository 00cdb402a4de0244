#include "engine/windows/front_windows.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/windows/mwin.h"
#include "tests/support/scoped_log.h"

namespace {

// A root with three enrolled windows side by side under it, all hidden to begin with, and a plain
// window that is not enrolled.
class FrontWindowsTest : public ::testing::Test {
protected:
    FrontWindowsTest() {
        root_.SetSize(640, 480);
        for (auto& window : windows_) {
            window = std::make_unique<MWin>(&root_);
            window->SetSize(100, 100);
            window->Hide(0);
            FrontWindows::Enrol(window.get());
        }
    }
    ~FrontWindowsTest() override {
        for (auto& window : windows_)
            window.reset();
        plain_.reset();
    }
    MWin* Window(int index) { return windows_[index].get(); }
    MWin* LastChild() {
        MWin* last = root_.QueryFirstChild();
        while (last && last->QueryNextSibling())
            last = last->QueryNextSibling();
        return last;
    }

    testing_support::ScopedLog log_;
    MWin root_{nullptr};
    std::unique_ptr<MWin> windows_[3];
    std::unique_ptr<MWin> plain_ = std::make_unique<MWin>(&root_);
};

TEST_F(FrontWindowsTest, TheWindowShownLastIsOnTopAndHidingItGivesTheTopBack) {
    EXPECT_EQ(FrontWindows::QueryTop(), nullptr);
    Window(0)->Show();
    Window(1)->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), Window(1));
    EXPECT_EQ(FrontWindows::QueryVisibleCount(), 2);
    // The one under is shown again while up: it comes to the top.
    Window(0)->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), Window(0));
    Window(0)->Hide(0);
    EXPECT_EQ(FrontWindows::QueryTop(), Window(1));
    Window(1)->Hide(0);
    EXPECT_EQ(FrontWindows::QueryTop(), nullptr);
    // A window that is not enrolled never stands in front.
    plain_->Hide(0);
    plain_->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), nullptr);
}

// What takes the keys is also what is drawn last and hit first by the mouse.
TEST_F(FrontWindowsTest, AWindowShownIsRaisedOverItsSiblings) {
    Window(2)->Show();
    Window(0)->Show();
    EXPECT_EQ(LastChild(), Window(0));
    EXPECT_EQ(Window(0)->QueryParent(), &root_);
    MWin* ordered[3] = {};
    ASSERT_EQ(FrontWindows::QueryVisible(ordered, 3), 2);
    EXPECT_EQ(ordered[0], Window(2));
    EXPECT_EQ(ordered[1], Window(0));
}

// A window in front that lies inside another window comes over a window in front that does not,
// and the other comes back over it when it is hidden.
TEST_F(FrontWindowsTest, TheWindowOnTopIsDrawnOverEverythingWithTheWindowsItLiesIn) {
    Window(0)->Show();
    auto inner = std::make_unique<MWin>(Window(0));
    inner->Hide(0);
    FrontWindows::Enrol(inner.get());
    Window(1)->Show();
    EXPECT_EQ(LastChild(), Window(1));
    inner->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), inner.get());
    EXPECT_EQ(LastChild(), Window(0));
    inner->Hide(0);
    EXPECT_EQ(FrontWindows::QueryTop(), Window(1));
    EXPECT_EQ(LastChild(), Window(1));
}

// A window enrolled above all stays over the others, however late they are shown.
TEST_F(FrontWindowsTest, AWindowAboveAllStaysOverWindowsShownAfterIt) {
    auto above = std::make_unique<MWin>(&root_);
    FrontWindows::Enrol(above.get(), 1);
    Window(0)->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), above.get());
    EXPECT_EQ(LastChild(), above.get());
    above->Hide(0);
    EXPECT_EQ(FrontWindows::QueryTop(), Window(0));
    above->Show();
    Window(1)->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), above.get());
    MWin* ordered[3] = {};
    ASSERT_EQ(FrontWindows::QueryVisible(ordered, 3), 3);
    EXPECT_EQ(ordered[1], Window(1));
    EXPECT_EQ(LastChild(), above.get());
}

// A window whose parent is hidden is not seen, so it takes no keys; a deleted one leaves no pointer.
TEST_F(FrontWindowsTest, HiddenParentsAndDeletedWindowsLeaveTheTop) {
    Window(0)->Show();
    auto child = std::make_unique<MWin>(Window(0));
    FrontWindows::Enrol(child.get());
    EXPECT_EQ(FrontWindows::QueryTop(), child.get());
    Window(0)->Hide(0);
    EXPECT_EQ(FrontWindows::QueryTop(), nullptr);
    Window(0)->Show();
    Window(1)->Show();
    EXPECT_EQ(FrontWindows::QueryTop(), Window(1));
    windows_[1].reset();
    EXPECT_EQ(FrontWindows::QueryTop(), Window(0));
    child.reset();
    EXPECT_EQ(FrontWindows::IsEnrolled(child.get()), 0);
    EXPECT_EQ(FrontWindows::QueryTop(), Window(0));
}

} // namespace
