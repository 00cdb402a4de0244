/*
 * Exercises the shared queue through the headless shell on a virtual clock. The tests post events
 * by hand, drain them and compare kinds, order and values; the presses carry explicit times, so
 * double-click results do not depend on how fast the test runs. Two tests use real threads to
 * check posting from outside and waking a blocked Get.
 */
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_shell.h"

namespace {

using platform::InputEvent;
using platform::InputKind;
using platform::MouseButton;

InputEvent Press(MouseButton button, uint32_t time, int16_t x, int16_t y) {
    InputEvent e;
    e.kind = InputKind::ButtonDown;
    e.button = button;
    e.time = time;
    e.x = x;
    e.y = y;
    return e;
}

// Peek guards each Get, which would otherwise block on an empty queue.
std::vector<InputEvent> Drain(platform::Shell& shell) {
    std::vector<InputEvent> out;
    while (shell.Peek())
        out.push_back(shell.Get());
    return out;
}

TEST(ShellQueue, DoubleClicksAreDecidedByTimeDistanceAndButton) {
    struct Case {
        const char* name;
        MouseButton second;
        uint32_t secondTime;
        int16_t secondX;
        bool doubleClick;
    };
    // The first press is at time 100, x 10. A second at 600 is exactly 500 ms later and still
    // counts, while 601 does not; x 13 is 3 away, beyond the limit of 2.
    const Case cases[] = {
        {"quick second press", MouseButton::Left, 400, 10, true},
        {"at the time limit", MouseButton::Left, 100 + platform::Shell::kDoubleClickMs, 10, true},
        {"too late", MouseButton::Left, 101 + platform::Shell::kDoubleClickMs, 10, false},
        {"moved too far", MouseButton::Left, 200, 13, false},
        {"other button", MouseButton::Right, 200, 10, false},
    };
    for (const Case& c : cases) {
        platform::VirtualClock clock;
        platform::HeadlessShell shell(&clock);
        shell.Post(Press(MouseButton::Left, 100, 10, 10));
        shell.Post(Press(c.second, c.secondTime, c.secondX, 10));
        auto events = Drain(shell);
        // A double click replaces its second press instead of adding an event, so the count is two
        // either way.
        ASSERT_EQ(events.size(), 2u) << c.name;
        EXPECT_EQ(events[0].kind, InputKind::ButtonDown) << c.name;
        EXPECT_EQ(events[1].kind == InputKind::ButtonDoubleClick, c.doubleClick) << c.name;
    }
}

TEST(ShellQueue, ThirdQuickPressStartsAFreshClick) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    // The press at 200 pairs with the one at 100 and clears the record, so 300 starts anew and 400
    // pairs with it.
    for (uint32_t t : {100u, 200u, 300u, 400u})
        shell.Post(Press(MouseButton::Left, t, 5, 5));
    auto events = Drain(shell);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, InputKind::ButtonDown);
    EXPECT_EQ(events[1].kind, InputKind::ButtonDoubleClick);
    EXPECT_EQ(events[2].kind, InputKind::ButtonDown);
    EXPECT_EQ(events[3].kind, InputKind::ButtonDoubleClick);
}

TEST(ShellQueue, KeysGiveTheirControlCharacters) {
    struct Case {
        uint32_t key;
        uint16_t modifiers;
        uint8_t character; // 0: no text follows
    };
    // Plain F and Space give no character here, since their text comes from the backend's text
    // input. Ctrl matters only for letters, so Ctrl+Left gives none either.
    const Case cases[] = {
        {'F', platform::kModCtrl, 6},       {'A', platform::kModCtrl, 1},   {'Z', platform::kModCtrl, 26},
        {platform::key::kEnter, 0, 13},      {platform::key::kEscape, 0, 27}, {platform::key::kBackspace, 0, 8},
        {platform::key::kTab, 0, 9},         {'F', 0, 0},                     {platform::key::kSpace, 0, 0},
        {platform::key::kLeft, platform::kModCtrl, 0},
    };
    for (const Case& c : cases) {
        platform::VirtualClock clock;
        platform::HeadlessShell shell(&clock);
        InputEvent e;
        e.kind = InputKind::KeyDown;
        e.key = c.key;
        e.modifiers = c.modifiers;
        shell.Post(e);
        auto events = Drain(shell);
        // The Text event, where there is one, comes right after its KeyDown, at index 1.
        ASSERT_EQ(events.size(), c.character ? 2u : 1u) << std::hex << c.key;
        if (c.character) {
            EXPECT_EQ(events[1].kind, InputKind::Text);
            EXPECT_EQ(events[1].character, c.character);
        }
    }
}

TEST(ShellQueue, KeyStateFollowsTheEventsTaken) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    InputEvent down;
    down.kind = InputKind::KeyDown;
    down.key = platform::key::kCtrl;
    InputEvent up = down;
    up.kind = InputKind::KeyUp;
    shell.Post(down);
    shell.Post(up);
    EXPECT_FALSE(shell.IsKeyDown(platform::key::kCtrl)); // still queued
    // Takes the KeyDown; the second Get takes the KeyUp, so the state changes once per event
    // taken.
    shell.Get();
    EXPECT_TRUE(shell.IsKeyDown(platform::key::kCtrl));
    shell.Get();
    EXPECT_FALSE(shell.IsKeyDown(platform::key::kCtrl));
    // A number beyond the key table reads as not down instead of indexing past the array.
    EXPECT_FALSE(shell.IsKeyDown(100000));
}

TEST(ShellQueue, PostsFromOtherThreadsArriveAndStopAfterQuit) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    std::vector<std::thread> threads;
    for (uint32_t t = 0; t < 4; ++t)
        threads.emplace_back([&shell, t] {
            for (uint32_t i = 0; i < 100; ++i)
                shell.PostUser(0x400 + t, i);
        });
    // Joining first makes sure that all 400 posts are queued ahead of the quit.
    for (auto& thread : threads)
        thread.join();
    shell.PostQuit(3);
    // A post after the quit is refused, which keeps the total at 400 messages plus one quit.
    EXPECT_FALSE(shell.PostUser(0x400, 99));
    auto events = Drain(shell);
    ASSERT_EQ(events.size(), 401u);
    // The message number identifies the sender. Threads may interleave freely, so a separate count
    // is kept for each of them.
    uint32_t expected[4] = {};
    for (size_t i = 0; i < 400; ++i) {
        ASSERT_EQ(events[i].kind, InputKind::User);
        const uint32_t t = events[i].message - 0x400;
        EXPECT_EQ(events[i].value, expected[t]++); // each sender's order is kept
    }
    // The quit was posted last and must also come out last, with its exit code as the value.
    EXPECT_EQ(events[400].kind, InputKind::Quit);
    EXPECT_EQ(events[400].value, 3u);
}

TEST(ShellQueue, AWaitingGetWakesOnAPostFromAnotherThread) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    // The post may land before or after Get starts waiting; Get has to return it in both cases.
    std::thread poster([&shell] { shell.PostUser(0x401, 7); });
    InputEvent e = shell.Get();
    poster.join();
    EXPECT_EQ(e.message, 0x401u);
    EXPECT_EQ(e.value, 7u);
}

TEST(ShellQueue, CaptureAndCursorDoNotNest) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    shell.SetCapture();
    // The repeated call must not count, so the single release below ends the capture.
    shell.SetCapture();
    EXPECT_TRUE(shell.HasCapture());
    shell.ReleaseCapture();
    EXPECT_FALSE(shell.HasCapture());
    shell.ShowCursor(false);
    // Hiding twice is likewise undone by showing once.
    shell.ShowCursor(false);
    EXPECT_FALSE(shell.IsCursorShown());
    shell.ShowCursor(true);
    EXPECT_TRUE(shell.IsCursorShown());
}

} // namespace
