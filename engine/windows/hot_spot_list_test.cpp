/*
 * Exercises the hit-tester through real MWin windows: constructing a child with a parent puts its
 * spot into the parent's list, and the tests then send mouse events to that list. Events go in
 * either through MWinInputCallback or directly through ProcessMouseInput. The last test is about
 * the draw style of a single window and uses no list.
 */
#include "engine/windows/hot_spot_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/windows/mwin.h"

namespace {

// Global because the hook is a plain function pointer, so the lambda that fills this cannot
// capture anything.
std::vector<uint32_t> g_cursors;

TEST(HotSpotList, TheCursorHookRunsOnlyWhenTheCursorChanges) {
    g_cursors.clear();
    HotSpotSetMouseSet([](uint32_t cursor) { g_cursors.push_back(cursor); });
    MWin root(nullptr);
    root.SetSize(300, 100);
    MWin a(&root), b(&root), c(&root);
    // Joined first-in-list in reverse: c, b, a from left to right below.
    a.SetPosition(0, 0);
    b.SetPosition(100, 0);
    c.SetPosition(200, 0);
    for (MWin* w : {&a, &b, &c})
        w->SetSize(100, 100);
    a.QueryHotSpot()->cursor = 5;
    b.QueryHotSpot()->cursor = 5;
    c.QueryHotSpot()->cursor = 7;
    auto move = [&](int16_t x) { MWinInputCallback(&root, MakeMessage(kEventMouseMove, 0), 0, MakePosition(x, 50)); };
    move(10);  // from no spot (cursor 0) to 5
    move(150); // 5 to 5: no call
    move(250); // 5 to 7
    move(260); // same spot
    EXPECT_EQ(g_cursors, (std::vector<uint32_t>{5, 7}));
    // The hook outlives the test and serves all lists, so it is taken out again.
    HotSpotSetMouseSet(nullptr);
}

TEST(HotSpotList, TheSpotFollowsPositionAndSizeAtOnce) {
    MWin root(nullptr);
    root.SetSize(300, 300);
    MWin child(&root);
    child.SetPosition(10, 20);
    child.SetSize(30, 40);
    const _HotSpot* spot = child.QueryHotSpot();
    EXPECT_EQ(spot->left, 10);
    // Edges are inclusive: 10 + 30 - 1 = 39, and likewise 20 + 40 - 1 = 59 for the bottom.
    EXPECT_EQ(spot->right, 39);
    EXPECT_EQ(spot->top, 20);
    EXPECT_EQ(spot->bottom, 59);
    // Moving does not ask for a repaint by itself.
    for (int i = 0; i < 4; ++i)
        root.Draw(0);
    const uint8_t before = child.QueryDirtyCount();
    child.SetPosition(100, 100);
    EXPECT_EQ(child.QueryDirtyCount(), before);
    EXPECT_EQ(spot->left, 100);
    EXPECT_EQ(root.QueryChildList()->ProcessMouseInput(105, 105, kEventLeftClick), 0u); // no callback set
    // A click does not make the spot under it current; only the move below does, even with no
    // callback to tell.
    EXPECT_EQ(root.QueryChildList()->QueryCurrent(), nullptr);
    root.QueryChildList()->ProcessMouseInput(105, 105, kEventMouseMove);
    EXPECT_EQ(root.QueryChildList()->QueryCurrent(), spot);
}

TEST(HotSpotList, LockingNeedsACurrentSpotAndActivationClearsTheLock) {
    MWin root(nullptr);
    MWin child(&root);
    child.SetSize(10, 10);
    HotSpotList* list = root.QueryChildList();
    // No move has come in yet, so there is no spot to lock.
    EXPECT_EQ(list->LockFocus(), 0);
    list->ProcessMouseInput(5, 5, kEventMouseMove);
    EXPECT_EQ(list->LockFocus(), 1);
    EXPECT_EQ(list->QueryFocusLocked(), 1);
    MWin second(&root); // joining re-activates the list
    EXPECT_EQ(list->QueryFocusLocked(), 0);
    EXPECT_EQ(list->QueryCurrent(), nullptr);
}

TEST(MWinStyle, SpriteCentringReplacesTheWholeStyle) {
    MWin w(nullptr);
    w.SetDrawStyle(MWin::kStyleFill);
    w.SetSpriteCentred(1);
    EXPECT_EQ(w.QueryDrawStyle(), MWin::kStyleSpriteCentred);
    w.SetSpriteCentred(0);
    // Switching centring off gives the plain sprite style and does not bring back the fill style
    // set at the start.
    EXPECT_EQ(w.QueryDrawStyle(), MWin::kStyleSprite);
    w.SetBackgroundSprite(3, 4);
    w.SetFillSprite(5, 6);
    // The two bits stand together, so setting the fill sprite keeps the sprite style.
    EXPECT_EQ(w.QueryDrawStyle(), MWin::kStyleSprite | MWin::kStyleTile);
}

} // namespace
