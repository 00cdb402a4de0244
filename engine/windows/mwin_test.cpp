/*
 * Builds small window trees, feeds them input messages or draw passes, and compares what the
 * windows received or painted with expected lists. Record, the callback of Win, turns a message
 * into a text line in g_log and answers with g_result, so a test can read who got what in which
 * order and decide whether a message counts as taken. Input enters at the root through
 * MWinInputCallback. Mouse position, focus, modal window and display buffer count belong to the
 * window module and outlive a test, so a test that changes them must put them back.
 */
#include "engine/windows/mwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/windows/mwin_link.h"
#include "tests/support/scoped_log.h"

namespace {

// One log for all recording windows, so the order of messages between different windows can be
// checked too.
std::vector<std::string> g_log;
uint32_t g_result = 1; // what every recording callback returns

// Writes name, message code in hex, the window ID from the low 16 bits of the message, and the
// position unpacked from p2. "C 8004 3 5,5" is code 0x8004 for ID 3 at local (5,5). The third
// argument is not recorded.
uint32_t Record(void* window, uint32_t message, MWinValue, uint32_t p2) {
    // A name can hold 255 characters, which leaves 65 for the numbers and the terminator; snprintf
    // cuts whatever would go beyond.
    char line[320];
    std::snprintf(line, sizeof(line), "%s %04X %u %d,%d", static_cast<MWin*>(window)->QueryName(), MessageCode(message),
                  message & 0xFFFF, PositionX(p2), PositionY(p2));
    g_log.push_back(line);
    return g_result;
}

// A window that records its messages.
struct Win : MWin {
    // The callback is installed last, so nothing the setters may send ends up in the log.
    Win(MWin* parent, const char* name, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t id = 0) : MWin(parent) {
        SetName(name);
        SetPosition(x, y);
        SetSize(w, h);
        SetID(id);
        SetMessageCallback(Record);
    }
};

// The members are built in declaration order and destroyed in reverse, so B and C go before the
// windows that hold them. A parent destroyed while it still has children would log them as not
// deleted.
class WindowTree : public ::testing::Test {
protected:
    // root 640x480; A at (0,0) 100x100 with child C at (10,10) 20x20; B at (50,50) 100x100 on top.
    WindowTree() {
        c.SetName("C");
        // Mouse position and buffer count are module state that an earlier test may have changed.
        MWinSetMousePosition(0, 0);
        MWinSetDisplayBufferCount(1);
        g_log.clear();
        g_result = 1; // the deepest window takes each message unless a test says otherwise
    }
    // The body runs before the members are destroyed, so the focus is given up while its window
    // still exists. The log is cleared second to drop any message the release itself sends.
    ~WindowTree() override {
        MWinReleaseFocus();
        g_log.clear();
    }
    // Sets the module's mouse position as well as the one packed in the message, because hiding a
    // window replays a move from the stored position. The message goes out with ID 0; the tree
    // fills in the receiver's ID and local coordinates.
    uint32_t Mouse(uint16_t code, int16_t x, int16_t y) {
        MWinSetMousePosition(x, y);
        return MWinInputCallback(&root, MakeMessage(code, 0), reinterpret_cast<MWinValue>(root.QueryHotSpot()),
                                 MakePosition(x, y));
    }
    // Swapping empties g_log, so the next comparison sees just the messages sent after this call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(g_log);
        return out;
    }

    Win root{nullptr, "root", 0, 0, 640, 480};
    Win a{&root, "A", 0, 0, 100, 100, 1};
    Win c{&a, "C", 10, 10, 20, 20, 3};
    Win b{nullptr, "B", 50, 50, 100, 100, 2};
    // A window built with a parent joins at the bottom of its siblings. B is therefore built
    // without one and added at position 1, which puts it above A; it needs root and b to exist, so
    // it is declared after them.
    struct Joined {
        Joined(MWin& root, MWin& b) { root.AddChild(&b, 1); }
    } joined{root, b};
};

// Coordinates are local to the receiver: screen (15,15) is (5,5) in C, which sits at (10,10) in A,
// and (20,20) is (-30,-30) in B. Code 8001 marks entering, 8002 leaving, 8004 a move, and 8500
// comes with entering as well as leaving.
TEST_F(WindowTree, MovesGiveEnterHoverAndLeaveDownTheTree) {
    const struct {
        int16_t x, y;
        std::vector<std::string> expected;
    } steps[] = {
        {15, 15, {"A 8001 1 15,15", "A 8500 1 15,15", "C 8001 3 5,5", "C 8500 3 5,5", "C 8004 3 5,5"}},
        {16, 15, {"C 8004 3 6,5"}},
        // Over no child of A: A takes it and C stays current until the pointer reaches another spot.
        {40, 40, {"A 8004 1 40,40"}},
        // A's leave travels down to C first.
        {60,
         60,
         {"C 8002 3 0,0", "A 8002 1 60,60", "A 8500 1 60,60", "B 8001 2 10,10", "B 8500 2 10,10", "B 8004 2 10,10"}},
        {300, 300, {"root 8004 0 300,300"}}, // over no child: the root itself, and B stays current
        {20,
         20,
         {"B 8002 2 -30,-30", "B 8500 2 -30,-30", "A 8001 1 20,20", "A 8500 1 20,20", "C 8001 3 10,10",
          "C 8500 3 10,10", "C 8004 3 10,10"}},
    };
    // The steps share one tree and each starts from the current windows the step before left
    // behind, so they cannot be reordered or run alone.
    for (const auto& step : steps) {
        Mouse(kEventMouseMove, step.x, step.y);
        EXPECT_EQ(Take(), step.expected) << step.x << "," << step.y;
    }
}

TEST_F(WindowTree, ClicksDoNotMoveTheCurrentSpotAndHandledMessagesStopAtTheChildren) {
    Mouse(kEventMouseMove, 15, 15);
    Take();
    Mouse(kEventLeftClick, 60, 60); // B is hit, but only a move makes it current
    EXPECT_EQ(Take(), std::vector<std::string>{"B 8006 2 10,10"});
    Mouse(kEventLeftClick, 15, 15);
    EXPECT_EQ(Take(), std::vector<std::string>{"C 8006 3 5,5"}); // A's own callback is not asked
    // A result of 0 means not taken, so the click climbs from C through A to the root, with the
    // position converted for each: (5,5), then (15,15) twice because A lies at the root's origin.
    g_result = 0;
    Mouse(kEventLeftClick, 15, 15);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C 8006 3 5,5", "A 8006 1 15,15", "root 8006 0 15,15"}));
    g_result = 1;
}

TEST_F(WindowTree, OverlappingSpotsTheTopOneWinsUntilHidden) {
    // The point (70,70) lies in both A (0 to 99) and B (50 to 149), so the order of the siblings
    // decides.
    Mouse(kEventMouseMove, 70, 70);
    EXPECT_EQ(Take().back(), "B 8004 2 20,20");
    b.Hide(0);
    // B gets its leave, then the replayed move enters A at once.
    EXPECT_EQ(Take(), (std::vector<std::string>{"B 8002 0 0,0", "A 8001 1 70,70", "A 8500 1 70,70", "A 8004 1 70,70"}));
    Mouse(kEventLeftClick, 70, 70);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A 8006 1 70,70"}));
    b.Show();
    Mouse(kEventMouseMove, 71, 70);
    EXPECT_EQ(Take().back(), "B 8004 2 21,20");
}

TEST_F(WindowTree, ApplicationMessagesGoStraightToTheRoot) {
    // Position 5 is read back as "5,0": x sits in the low 16 bits and y in the high ones.
    MWinInputCallback(&root, MakeMessage(0x0400, 0), 0, 5);
    EXPECT_EQ(Take(), std::vector<std::string>{"root 0400 0 5,0"});
}

// The tolerance is counted from B's edges: local x from -10 to 110 keeps the lock. One pixel
// further releases it, and B is told with code 8040 in the root's coordinates, (39,60) and not
// (-11,10).
TEST_F(WindowTree, TheModalLockHoldsWithinTenPixels) {
    const struct {
        int16_t x; // screen x; B spans 50..149, so local x = x - 50
        bool stillModal;
        std::string first;
    } cases[] = {
        {40, true, "B 8004 2 -10,10"},
        {160, true, "B 8004 2 110,10"},
        {39, false, "B 8040 2 39,60"},
        {161, false, "B 8040 2 161,60"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(b.LockFocus(), nullptr);
        Take();
        Mouse(kEventMouseMove, c.x, 60);
        auto log = Take();
        // Stops the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.first) << c.x;
        EXPECT_EQ(MWinQueryModalWindow() == &b, c.stillModal) << c.x;
        // Also called where the move has already ended the lock, so that the next case starts
        // unlocked either way.
        b.UnlockFocus();
    }
}

TEST_F(WindowTree, ALockGivenBackInTheOutsideHandlerSurvives) {
    static MWin* relock;
    // A static can be used in the lambda without a capture, and a lambda without captures still
    // converts to a plain function pointer like Record. It is assigned on each run because a
    // static keeps its old value.
    relock = &a;
    b.SetMessageCallback([](void* w, uint32_t m, MWinValue p1, uint32_t p2) -> uint32_t {
        if (MessageCode(m) == kEventOutsideModal)
            relock->LockFocus();
        return Record(w, m, p1, p2);
    });
    b.LockFocus();
    // (400,400) is far outside B, so B's lock ends and its handler locks A during the same call.
    // Clearing the modal window after the handler returned would wipe out A's new lock.
    Mouse(kEventMouseMove, 400, 400);
    EXPECT_EQ(MWinQueryModalWindow(), &a);
    // The fixture's destructor gives back the focus but not the modal lock, so it is released
    // here.
    a.UnlockFocus();
}

TEST_F(WindowTree, HidingTheModalWindowKeepsTheLockAndLockingAHiddenOneFails) {
    testing_support::ScopedLog log;
    b.LockFocus();
    MWinSetMousePosition(60, 60); // the replayed move lands inside the hidden modal window
    b.Hide(0);
    EXPECT_EQ(MWinQueryModalWindow(), &b);
    // This move is more than ten pixels outside B and ends the lock, although B is hidden. The
    // LockFocus that follows is refused for a hidden window and leaves no modal window.
    Mouse(kEventMouseMove, 300, 300);
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    EXPECT_EQ(b.LockFocus(), nullptr);
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    EXPECT_TRUE(log.Contains("Unable to lock focus for hidden windows."));
}

TEST_F(WindowTree, ALockedListSendsOutsideVariantsToTheLockedSpot) {
    Mouse(kEventMouseMove, 15, 15); // C current in A's list
    Take();
    // The lock holds the list's current spot, which is C thanks to the move above.
    a.QueryChildList()->LockFocus();
    // (5,2) is over A but outside C. C still gets it, as 8005 in place of 8004, at local (5 - 10,
    // 2 - 10) = (-5,-8).
    Mouse(kEventMouseMove, 5, 2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C 8005 3 -5,-8", "C 8500 3 -5,-8"}));
    // This point is inside C again, at local (2,2).
    Mouse(kEventLeftDown, 12, 12);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C 8012 3 2,2"}));
    a.QueryChildList()->UnlockFocus();
}

// Code 8030 tells a window that it gained the focus and 8031 that it lost it. SetFocus returns the
// window that held the focus before the call.
TEST_F(WindowTree, FocusMovesWithMessagesAndFollowsHideAndShow) {
    Win plain(&a, "plain", 40, 40, 10, 10, 4);
    plain.SetMessageCallback(nullptr);
    c.SetFocus();
    EXPECT_EQ(Take(), std::vector<std::string>{"C 8030 3 0,0"});
    EXPECT_TRUE(c.QueryFlags() & MWin::kHasFocus);
    EXPECT_EQ(plain.SetFocus(), &c);
    EXPECT_EQ(Take(), std::vector<std::string>{"C 8031 3 0,0"});
    EXPECT_EQ(MWinQueryFocusWindow(), &plain);
    EXPECT_FALSE(plain.QueryFlags() & MWin::kHasFocus); // no callback: no flag

    // With kNeverFocus the call changes nothing and returns the holder, which is still plain.
    b.SetFlags(b.QueryFlags() | MWin::kNeverFocus);
    EXPECT_EQ(b.SetFocus(), &plain);
    EXPECT_EQ(MWinQueryFocusWindow(), &plain);

    // Lets C take the focus back when it is shown again, here through its parent A.
    c.SetFocusOnShow(1);
    c.SetFocus();
    Take();
    a.Hide(0);
    EXPECT_EQ(MWinQueryFocusWindow(), nullptr);
    auto log = Take();
    // Searched for rather than compared as a whole, because hiding A can log other messages
    // besides the loss of focus.
    EXPECT_NE(std::find(log.begin(), log.end(), "C 8031 3 0,0"), log.end());
    a.Show();
    EXPECT_EQ(MWinQueryFocusWindow(), &c);
}

// The search starts at the window's parent, and each step of search depth allows one level higher:
// depth 0 looks in C, depth 1 also reaches A and depth 2 the root. The number given to MoveFocus
// picks which of the stored next IDs is looked up.
TEST_F(WindowTree, MoveFocusLooksUpTheNextIdAtTheSearchDepth) {
    Win inner(&c, "inner", 0, 0, 5, 5, 7);
    Win sibling(&a, "sibling", 60, 0, 10, 10, 8); // child of A, found from C's parent
    Win far(&root, "far", 300, 0, 10, 10, 9);     // child of root, found only one level higher
    sibling.SetFocusable(1);
    far.SetFocusable(1);
    inner.SetNextFocusID(8, 1);
    inner.SetNextFocusID(9, 3);
    inner.MoveFocus(1); // parent C has no child 8
    EXPECT_EQ(MWinQueryFocusWindow(), nullptr);
    inner.SetFocusSearchDepth(1);
    inner.MoveFocus(1); // A finds sibling
    EXPECT_EQ(MWinQueryFocusWindow(), &sibling);
    inner.MoveFocus(3); // A finds nothing with id 9
    EXPECT_EQ(MWinQueryFocusWindow(), &sibling);
    inner.SetFocusSearchDepth(2);
    inner.MoveFocus(3);
    EXPECT_EQ(MWinQueryFocusWindow(), &far);
    far.Hide(0);
    // The focus is placed on sibling first, so that a refused move can be told from one that drops
    // the focus.
    sibling.SetFocus();
    inner.MoveFocus(3); // hidden windows take no focus
    EXPECT_EQ(MWinQueryFocusWindow(), &sibling);
}

// A wheel message need not go to the window under the pointer: a sibling that accepts the wheel
// comes first, even when it is covered or the pointer is beside it. Without such a window shown,
// the one under the pointer gets it.
TEST(MWinWheel, TheWheelGoesToTheNearestChildThatTakesIt) {
    struct WheelWin : Win {
        using Win::Win;
        int QueryAcceptsWheel() override { return 1; }
    };
    g_log.clear();
    Win root(nullptr, "root", 0, 0, 640, 480);
    Win panel(&root, "panel", 0, 0, 200, 200, 1);
    WheelWin scroller(&root, "scroller", 300, 0, 100, 100, 5);
    Win button(&panel, "button", 0, 0, 200, 200, 2); // joins at the bottom, under the two bars
    WheelWin farBar(&panel, "far", 150, 150, 20, 20, 3);
    WheelWin nearBar(&panel, "near", 10, 10, 20, 20, 4);
    button.SetZOrder(1); // on top of the bars: the pointer is over the button, not over a bar
    auto wheelAt = [&](int16_t x, int16_t y) {
        // The move makes the window under the pointer current before the wheel turns; its messages
        // are then cleared so that the result holds the wheel message alone.
        MWinSetMousePosition(x, y);
        MWinInputCallback(&root, MakeMessage(kEventMouseMove, 0), 0, MakePosition(x, y));
        g_log.clear();
        MWinInputCallback(&root, MakeMessage(kEventWheel, 0), 0, MakePosition(x, y));
        return g_log;
    };
    EXPECT_EQ(wheelAt(20, 20), std::vector<std::string>{"near 8016 4 10,10"});
    // The pointer is over neither bar. The far one starts at (150,150), ten pixels away, hence the
    // local position (-10,-10).
    EXPECT_EQ(wheelAt(140, 140), std::vector<std::string>{"far 8016 3 -10,-10"});
    EXPECT_EQ(wheelAt(320, 30), std::vector<std::string>{"scroller 8016 5 20,30"});
    nearBar.Hide(0);
    farBar.Hide(0);
    EXPECT_EQ(wheelAt(20, 20), std::vector<std::string>{"button 8016 2 20,20"});
}

TEST(MWinDraw, ChangesArePaintedOncePerBufferAndTransparentWindowsRepaintTheirParent) {
    // Static so that the paint lambda can reach it without a capture.
    static std::vector<std::string> painted;
    auto paint = [](MWin* w) {
        painted.push_back(w->QueryName());
        DefaultPaint(w);
    };
    const struct {
        const char* name;
        int buffers;
        uint16_t parentStyle;
        uint32_t childFlags;
        // A change is painted in one pass more than there are buffers: four passes with three
        // buffers, two with one, then none. A child that is not opaque to its parent makes the
        // parent repaint, and with it both children, which gives 3; an opaque one paints alone.
        std::vector<int> passesPainted; // how many windows paint in each pass after the child invalidates
    } cases[] = {
        {"transparent child, 3 buffers", 3, 0, 0, {3, 3, 3, 3, 0}},
        {"child opaque to parent", 1, 0, MWin::kOpaqueToParent, {1, 1, 0}},
        {"transparent child, opaque parent", 1, MWin::kStyleFill, 0, {3, 3, 0}},
    };
    for (const auto& c : cases) {
        MWinSetDisplayBufferCount(c.buffers);
        MWin parent(nullptr);
        parent.SetName("parent");
        parent.SetDrawStyle(c.parentStyle);
        MWin child(&parent), other(&parent);
        child.SetName("child");
        other.SetName("other");
        for (MWin* w : {&parent, &child, &other})
            w->SetPaintCallback(paint);
        child.SetFlags(child.QueryFlags() | c.childFlags);
        // Five passes outlast the four that three buffers need, so what is counted later comes
        // from Invalidate alone.
        for (int i = 0; i < 5; ++i)
            parent.Draw(0x40); // settle the creation's invalidation
        painted.clear();
        MWinSetScreenChanged(0);
        child.Invalidate();
        EXPECT_EQ(MWinQueryScreenChanged(), 1) << c.name;
        for (size_t pass = 0; pass < c.passesPainted.size(); ++pass) {
            painted.clear();
            parent.Draw(0x40);
            EXPECT_EQ(painted.size(), size_t(c.passesPainted[pass])) << c.name << " pass " << pass;
        }
    }
    // The buffer count is module state and would change the pass counts of later tests.
    MWinSetDisplayBufferCount(1);
}

TEST(MWinDraw, HiddenWindowsAndTheirSubtreesAreNotPaintedAndAlwaysRedrawPaintsEveryPass) {
    static int count;
    count = 0;
    MWin root(nullptr);
    MWin child(&root);
    MWin grandChild(&child);
    for (MWin* w : {&root, &child, &grandChild})
        w->SetPaintCallback([](MWin*) { ++count; });
    child.Hide(0);
    count = 0;
    root.Draw(1);
    // Just the root paints: the grandchild is not hidden itself but lies under a hidden window.
    EXPECT_EQ(count, 1);
    child.Show();
    grandChild.SetAlwaysRedraw(1);
    // Lets the repaint caused by Show run out, so that the last pass paints nothing but the window
    // set to redraw always.
    for (int i = 0; i < 3; ++i)
        root.Draw(0);
    count = 0;
    root.Draw(0);
    EXPECT_EQ(count, 1);
}

TEST(MWinTree, ZOrderAndFindChild) {
    g_log.clear();
    Win root(nullptr, "root", 0, 0, 100, 100);
    Win lower(&root, "lower", 0, 0, 50, 50, 1);
    Win upper(&root, "upper", 0, 0, 50, 50, 2);
    Win deep(&lower, "deep", 0, 0, 5, 5, 9);
    // Position 0 puts a window first (under its siblings): "upper" was added last, so lies lowest.
    MWinInputCallback(&root, MakeMessage(kEventMouseMove, 0), 0, MakePosition(20, 20));
    EXPECT_EQ(g_log.back(), "lower 8004 1 20,20");
    upper.SetZOrder(1);
    MWinInputCallback(&root, MakeMessage(kEventMouseMove, 0), 0, MakePosition(21, 20));
    EXPECT_EQ(g_log.back(), "upper 8004 2 21,20");
    // The search goes below the direct children: deep is a child of lower.
    EXPECT_EQ(root.FindChild(9), &deep);
    EXPECT_EQ(root.FindChild(2), &upper);
    EXPECT_EQ(root.FindChild(77), nullptr);
    int16_t sx, sy;
    deep.SetPosition(3, 4);
    lower.SetPosition(10, 20);
    // The point is taken in the parent's coordinates, so lower's offset is added: (3 + 10, 4 + 20)
    // = (13,24).
    deep.QueryScreenPosition(deep.QueryX(), deep.QueryY(), &sx, &sy);
    EXPECT_EQ(sx, 13);
    EXPECT_EQ(sy, 24);
    // Not the inverse of the call above: it also subtracts deep's own position, so its top left
    // corner comes out as (0,0) and not (3,4).
    deep.QueryLocalPosition(13, 24, &sx, &sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 0);
}

// Children are not owned: deleting the parent cuts their link to it and leaves them alive. The
// survivor is declared outside the block so that it outlives both parent and root.
TEST(MWinTree, DestroyingAWindowWithChildrenDetachesThemAndLogsThem) {
    testing_support::ScopedLog log;
    MWin survivor(nullptr);
    {
        MWin root(nullptr);
        auto* parent = new MWin(&root);
        parent->SetID(5);
        survivor.SetID(6);
        parent->AddChild(&survivor, 0);
        delete parent;
        EXPECT_EQ(survivor.QueryParent(), nullptr);
        EXPECT_EQ(root.QueryFirstChild(), nullptr);
    }
    // The survivor can still be used and destroyed without touching the dead parent.
    survivor.Invalidate();
    survivor.Hide(1);
    EXPECT_TRUE(log.Contains("Not all child windows deleted for window ID: 5, pos 0, 0, size 2, 2."));
    EXPECT_TRUE(log.Contains("Child with ID: 6, pos 0, 0, size 2, 2."));
}

// The module's focus and modal pointers must not outlast the window, nor may the parent's child
// list stay locked on it.
TEST(MWinTree, DeletingTheFocusOrModalWindowClearsThem) {
    MWin root(nullptr);
    auto* w = new MWin(&root);
    w->SetFocus();
    w->LockFocus();
    delete w;
    EXPECT_EQ(MWinQueryFocusWindow(), nullptr);
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    EXPECT_EQ(root.QueryChildList()->QueryFocusLocked(), 0);
}

TEST(MWinGeometry, CentresAndCursorAlignments) {
    MWin screen(nullptr);
    screen.SetSize(1024, 768);
    MWin panel(&screen);
    panel.SetID(4);
    panel.SetPosition(100, 50);
    panel.SetSize(201, 101);
    MWin child(&panel);
    // An even and an odd size, so that rounding shows: the middle is (40 - 1) / 2 = 19 across and
    // (21 - 1) / 2 = 10 down.
    child.SetSize(40, 21);
    const struct {
        uint16_t stopId;
        bool selfCentred;
        int16_t cx, cy;
    } centres[] = {
        {0, false, 100 + 100, 50 + 50}, // the parent's centre on the screen
        {4, false, 100, 50},            // stopping at the panel: in its own coordinates
        {0, true, 200 + 19 - 3, 100 + 10 - 2},
    };
    for (const auto& c : centres) {
        child.SetSelfCentred(c.selfCentred ? 1 : 0);
        child.SetSizingHotSpot(3, 2);
        int16_t cx = 0, cy = 0;
        child.CalcCentre(&cx, &cy, c.stopId);
        EXPECT_EQ(cx, c.cx) << c.stopId << c.selfCentred;
        EXPECT_EQ(cy, c.cy) << c.stopId << c.selfCentred;
    }
    // Starts from 9 to prove that a window without a parent has zeros written, not its arguments
    // left alone.
    int16_t cx = 9, cy = 9;
    screen.CalcCentre(&cx, &cy, 0);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);

    const struct {
        uint32_t alignment;
        int16_t dx, dy;
    } alignments[] = {{8, 0, 10}, {16, 40, 10}, {32, 19, 0}, {64, 19, 21}, {128, 19, 10}, {0, 0, 0}};
    // 8, 16, 32 and 64 give the middle of the left, right, top and bottom edge, and 128 the
    // centre. The far edges use the full size, 40 and 21. Alignment 0 matches none of them, so it
    // is logged and yields (0,0).
    for (const auto& a : alignments) {
        testing_support::ScopedLog log;
        child.SetCursorAlignment(a.alignment);
        int16_t dx = -1, dy = -1;
        child.CalcCursorAlignment(&dx, &dy, 40, 21);
        EXPECT_EQ(dx, a.dx) << a.alignment;
        EXPECT_EQ(dy, a.dy) << a.alignment;
        EXPECT_EQ(log.Contains("Invalid align type given to MWin::CalcCursorAlignment"), a.alignment == 0);
    }
}

TEST(MWinTree, LongNamesKeepTheirTerminator) {
    MWin w(nullptr);
    const std::string name(300, 'n');
    w.SetName(name.c_str());
    // 255 characters remain of 300, so the name's last place is kept for the terminator.
    EXPECT_EQ(std::string(w.QueryName()), name.substr(0, 255));
}

TEST(MWinTree, BroadcastSkipsHiddenWindowsAndWindowsWithoutACallback) {
    g_log.clear();
    Win shown(nullptr, "shown", 0, 0, 5, 5, 1);
    Win hidden(nullptr, "hidden", 0, 0, 5, 5, 2);
    MWin silent(nullptr);
    hidden.Hide(0);
    g_log.clear();
    MWinLink* head = nullptr;
    // The casts give the braced list a single element type, which the loop needs to deduce it. The
    // links are allocated here and freed by DeleteList below; the windows stay on the stack.
    for (MWin* w : {static_cast<MWin*>(&shown), static_cast<MWin*>(&hidden), &silent})
        (new MWinLink(w))->AddToList(&head);
    MWinBroadcast(head, MakeMessage(kEventGameTimer, 0), 16, 0);
    // The ID is 0 although the window's own is 1: the broadcast hands the message on as it was
    // built.
    EXPECT_EQ(g_log, std::vector<std::string>{"shown 0046 0 0,0"});
    head->DeleteList();
}

} // namespace
