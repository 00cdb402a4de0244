#include "platform/headless/headless_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using platform::InputEvent;
using platform::InputKind;

TEST(HeadlessShell, ScriptEventsArriveWhenTheClockReachesThem) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock, 10);
    std::string error;
    ASSERT_TRUE(shell.LoadScript("# a comment\n"
                                 "0 move 10 20\n"
                                 "25 click left 10 20   # both halves at once\n"
                                 "\n"
                                 "40 user 0x400 5\n",
                                 &error))
        << error;
    ASSERT_TRUE(shell.Peek());
    EXPECT_EQ(shell.Get().kind, InputKind::MouseMove);
    EXPECT_FALSE(shell.Peek());
    shell.Idle();
    shell.Idle();
    EXPECT_FALSE(shell.Peek()); // 20 ms
    shell.Idle();
    ASSERT_TRUE(shell.Peek()); // 30 ms
    InputEvent down = shell.Get();
    EXPECT_EQ(down.kind, InputKind::ButtonDown);
    EXPECT_EQ(down.time, 25u);
    EXPECT_EQ(shell.Get().kind, InputKind::ButtonUp);
    // A waiting get jumps the clock to the next scripted event.
    InputEvent user = shell.Get();
    EXPECT_EQ(user.kind, InputKind::User);
    EXPECT_EQ(user.message, 0x400u);
    EXPECT_EQ(user.value, 5u);
    EXPECT_EQ(clock.QueryTickCount(), 40u);
}

TEST(HeadlessShell, KeysCarryTheModifiersHeldInTheScript) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    std::string error;
    ASSERT_TRUE(shell.LoadScript("0 keydown ctrl\n0 key f\n0 keyup ctrl\n0 text a\n0 text 0xE9\n0 key F5\n", &error))
        << error;
    std::vector<InputEvent> events;
    while (shell.Peek())
        events.push_back(shell.Get());
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].key, platform::key::kCtrl);
    EXPECT_EQ(events[1].kind, InputKind::KeyDown);
    EXPECT_EQ(events[1].key, uint32_t('F'));
    EXPECT_EQ(events[1].modifiers, platform::kModCtrl);
    EXPECT_EQ(events[2].kind, InputKind::Text);
    EXPECT_EQ(events[2].character, 6);
    EXPECT_EQ(events[3].kind, InputKind::KeyUp);
    EXPECT_EQ(events[4].kind, InputKind::KeyUp);
    EXPECT_EQ(events[4].modifiers, 0);
    EXPECT_EQ(events[5].character, 'a');
    EXPECT_EQ(events[6].character, 0xE9);
    EXPECT_EQ(events[7].key, platform::key::kF1 + 4);
    EXPECT_EQ(events[8].kind, InputKind::KeyUp);
}

TEST(HeadlessShell, BadScriptsAreRefusedWithTheirLine) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"0 move 10\n", "line 1"},        {"0 move 1 2\nx move 1 2\n", "line 2"}, {"0 jump 1 2\n", "unknown command"},
        {"0 down thumb 1 2\n", "BUTTON"}, {"0 key nosuchkey\n", "unknown key"},   {"0 move 1 2 3\n", "unexpected"},
        {"0 move 40000 2\n", "line 1"},   {"10 paint\n5 paint\n", "go back"},     {"0 activate 2\n", "activate"},
    };
    for (const auto& c : cases) {
        platform::VirtualClock clock;
        platform::HeadlessShell shell(&clock);
        std::string error;
        EXPECT_FALSE(shell.LoadScript(c.script, &error)) << c.script;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.script << " -> " << error;
        EXPECT_EQ(shell.QueryPendingScriptEvents(), 0u);
    }
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock);
    std::string error;
    EXPECT_FALSE(shell.LoadScriptFile("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

} // namespace

namespace {

// A wait holds the events after it until the hook answers yes, and they keep their distances from
// it; a shot is handed over when its time comes; a wait or shot without a text is refused.
TEST(HeadlessShell, AWaitHoldsTheScriptAndTheTimesAfterItCountOnFromItsEnd) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock, 10);
    bool come = false;
    std::vector<std::string> asked, shots;
    shell.SetStepHooks({[&](const std::string& text) {
                            asked.push_back(text);
                            return come;
                        },
                        [&](const std::string& name) { shots.push_back(name); }});
    std::string error;
    ASSERT_TRUE(shell.LoadScript("0 move 1 1\n100 wait The game screen shows the game.  \n"
                                 "100 shot menu\n150 key enter\n",
                                 &error))
        << error;
    ASSERT_TRUE(shell.Peek());
    EXPECT_EQ(shell.Get().kind, InputKind::MouseMove);
    for (int i = 0; i < 30; ++i) {
        shell.Idle();
        EXPECT_FALSE(shell.Peek());
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), "The game screen shows the game.");
    ASSERT_NE(shell.QueryWaitingFor(), nullptr);
    EXPECT_TRUE(shots.empty());
    come = true;
    shell.Idle(); // 310 ms: the wait ends, the shot is taken, the key is due 50 ms on
    EXPECT_FALSE(shell.Peek());
    EXPECT_EQ(shots, std::vector<std::string>{"menu"});
    EXPECT_EQ(shell.QueryWaitingFor(), nullptr);
    for (int i = 0; i < 4; ++i) {
        shell.Idle();
        EXPECT_FALSE(shell.Peek()) << clock.QueryTickCount();
    }
    shell.Idle();
    ASSERT_TRUE(shell.Peek());
    EXPECT_EQ(shell.Get().kind, InputKind::KeyDown);
    EXPECT_EQ(clock.QueryTickCount(), 360u);

    EXPECT_FALSE(shell.LoadScript("0 wait\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(shell.LoadScript("50 key a\n20 shot late\n", &error));
}

} // namespace

namespace {

// A wait that tries again posts the events of the lines before it anew while it holds, at its
// pace, and stops once the text has come; the lines it names must be there.
TEST(HeadlessShell, AWaitThatTriesAgainPostsTheLinesBeforeItAgainWhileItHolds) {
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock, 10);
    bool come = false;
    shell.SetStepHooks({[&](const std::string&) { return come; }, nullptr});
    std::string error;
    ASSERT_TRUE(
        shell.LoadScript("0 move 5 5\n10 click left 1 2\n20 key escape\n30 again 2 1000 the date\n40 key a\n", &error))
        << error;
    std::vector<InputEvent> events;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            while (shell.Peek())
                events.push_back(shell.Get());
            shell.Idle();
        }
    };
    run(250);
    // The move once; the click and the key at first, then again at 1030 and 2030 ms.
    std::vector<uint32_t> presses, keys;
    for (const InputEvent& e : events) {
        if (e.kind == InputKind::ButtonDown && e.x == 1)
            presses.push_back(e.time);
        if (e.kind == InputKind::KeyDown && e.key == platform::key::kEscape)
            keys.push_back(e.time);
    }
    EXPECT_EQ(events.front().kind, InputKind::MouseMove);
    EXPECT_EQ(
        std::count_if(events.begin(), events.end(), [](const InputEvent& e) { return e.kind == InputKind::MouseMove; }),
        1);
    EXPECT_EQ(presses, (std::vector<uint32_t>{10, 1030, 2030}));
    EXPECT_EQ(keys, (std::vector<uint32_t>{20, 1030, 2030}));
    come = true;
    events.clear();
    run(20);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().key, uint32_t('A'));
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const InputEvent& e) { return e.kind == InputKind::ButtonDown; }));

    for (const char* bad : {"0 key a\n10 again 2 100 the date\n", "0 key a\n10 again 1 0 the date\n",
                            "0 key a\n10 again 1 100\n", "0 key a\n10 again x 100 the date\n"})
        EXPECT_FALSE(shell.LoadScript(bad, &error)) << bad;
}

// A followed file is read on as it grows: only whole lines, each timed from when it was read, a
// shot handed to the hook, and a line that is not understood left out without stopping the rest.
TEST(HeadlessShell, AFollowedFileIsReadOnAsItGrowsWithTimesFromWhenEachLineCame) {
    testing_support::TempDir dir;
    const std::string path = dir.Write("follow.txt", "").string();
    platform::VirtualClock clock;
    platform::HeadlessShell shell(&clock, 10);
    std::vector<std::string> shots;
    shell.SetStepHooks({nullptr, [&](const std::string& name) { shots.push_back(name); }});
    shell.FollowScriptFile(path);
    auto append = [&](const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << text;
    };
    auto drain = [&] {
        std::vector<InputEvent> events;
        while (shell.Peek())
            events.push_back(shell.Get());
        return events;
    };
    EXPECT_TRUE(drain().empty());
    for (int i = 0; i < 50; ++i)
        shell.Idle(); // 500 ms pass before the player answers
    append("0 key escape\n20 click left 5 6\n0 key ent");
    std::vector<InputEvent> events = drain();
    ASSERT_EQ(events.size(), 3u); // Escape's down, its character and its up; the click waits for its time
    EXPECT_EQ(events[0].key, platform::key::kEscape);
    EXPECT_EQ(events[0].time, 500u);
    shell.Idle();
    shell.Idle();
    events = drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, InputKind::ButtonDown);
    EXPECT_EQ(events[0].time, 520u);
    // The unfinished line is taken once it ends; a bad line is skipped, a shot comes in its turn.
    append("er\n0 fly away\n0 shot year_1\n0 text y\n");
    events = drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].key, platform::key::kEnter);
    EXPECT_EQ(events[3].kind, InputKind::Text);
    EXPECT_EQ(events[3].character, 'y');
    EXPECT_EQ(shots, (std::vector<std::string>{"year_1"}));
}

} // namespace
