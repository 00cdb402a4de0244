/*
 * Drives the shell with scripted input on a headless platform and compares the messages, log
 * lines, display modes and pixels that come out. The fixture installs a virtual clock, shell and
 * display; Run feeds a script through ShellWindowProc, and RootCallback records what reaches the
 * root window as text in g_events. The shell's state is global, so the fixture resets it around
 * each test, while within a test it carries over from one Run to the next. The later tests write a
 * cursor library or a movie into a temporary directory and make that the game file root for their
 * duration.
 */
#include "engine/shell/shell.h"

#include "engine/core/library.h"
#include "engine/graphics/canvas.h"
#include "engine/media/video_window.h"
#include "engine/sprites/pixel_format16.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/bink_window.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/headless_shell.h"
#include "platform/shell.h"
#include "tests/support/scoped_log.h"

namespace {

using platform::InputEvent;
using platform::InputKind;
using platform::MouseButton;

std::vector<std::string> g_events;
// What RootCallback answers to a key-down (0x8033); a nonzero value counts as handled.
uint32_t g_keyDownResult = 0;
int g_idleCalls = 0;

// Prints the upper half of the message and the whole value, so message 0x80120000 with value
// 0x00200010 reads "8012 00200010", the form used in the expected lists.
std::string Format(uint32_t message, uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%04X %08X", message >> 16, value);
    return text;
}

uint32_t RootCallback(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    const uint16_t code = MessageCode(message);
    // These three key messages carry their data in p1; for the rest, mouse and user messages among
    // them, the value recorded is p2.
    const bool key = code == 0x8022 || code == 0x8032 || code == 0x8033;
    g_events.push_back(Format(message, key ? static_cast<uint32_t>(p1) : p2));
    return code == 0x8033 ? g_keyDownResult : 0;
}

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        platform::SetClock(&clock);
        platform::SetShell(&shell);
        SetShellDisplay(&display);
        // The reset keeps the hooks and the observer, so the hooks are replaced separately below.
        // They hold just an idle function, which leaves the screen at its default 640 by 480 until
        // a test sets more.
        ResetShellForTests();
        ShellGameHooks hooks;
        hooks.idle = [] { ++g_idleCalls; };
        SetShellGameHooks(hooks);
        ShellRootWindow.SetMessageCallback(RootCallback);
        g_events.clear();
        g_keyDownResult = 0;
        g_idleCalls = 0;
    }
    ~ShellTest() override {
        // The root window and the shell state are globals that outlive the fixture, so the
        // callback and hooks go first, then the platform pointers, before the members they point
        // to are destroyed.
        ShellRootWindow.SetMessageCallback(nullptr);
        SetShellGameHooks(ShellGameHooks{});
        ResetShellForTests();
        platform::SetShell(nullptr);
        SetShellDisplay(nullptr);
        platform::SetClock(nullptr);
    }
    // Puts a script into the queue and runs every event through the window procedure.
    std::vector<std::string> Run(const std::string& script) {
        std::string error;
        EXPECT_TRUE(shell.LoadScript(script, &error)) << error;
        // Cleared after loading, so the result holds the events of this script alone. Held keys,
        // capture count and mouse position stay as the previous script left them.
        g_events.clear();
        // A get waits by moving the virtual clock on to the next scripted event.
        while (shell.QueryPendingScriptEvents() > 0 || shell.Peek())
            ShellWindowProc(shell.Get());
        return g_events;
    }

    // Must be declared before the shell, which is constructed with its address and is destroyed
    // before it.
    platform::VirtualClock clock;
    platform::HeadlessShell shell{&clock};
    platform::HeadlessDisplay display;
    testing_support::ScopedLog log;
};

// Mouse values pack y in the upper and x in the lower 16 bits: position 16, 32 gives 00200010, and
// x = -3 gives FFFD in "0005FFFD". The second press of a double click has its own code in place of
// the first press's opening one: 8008 instead of 8012 for left, 800C instead of 8014 for right,
// 8019 instead of 801D for middle. The wheel message carries the position; its delta is read
// through QueryWheelDelta.
TEST_F(ShellTest, MouseButtonsBecomeTheirEventSequences) {
    const struct {
        const char* name;
        const char* script;
        std::vector<std::string> expected;
    } cases[] = {
        {"left click",
         "0 down left 16 32\n0 up left 16 32\n",
         {"8012 00200010", "8004 00200010", "8006 00200010", "800E 00200010", "8004 00200010"}},
        {"left double click",
         "0 click left 1 2\n100 click left 1 2\n",
         {"8012 00020001", "8004 00020001", "8006 00020001", "800E 00020001", "8004 00020001", "8008 00020001",
          "8006 00020001", "8004 00020001", "8006 00020001", "800E 00020001", "8004 00020001"}},
        {"right double click",
         "0 click right 1 2\n100 down right 1 2\n",
         {"8014 00020001", "8004 00020001", "800A 00020001", "8010 00020001", "8004 00020001", "800C 00020001",
          "8004 00020001"}},
        {"middle click and double click",
         "0 click middle 0 0\n10 down middle 0 0\n",
         {"801D 00000000", "8004 00000000", "8017 00000000", "801B 00000000", "8004 00000000", "8019 00000000",
          "8017 00000000", "8004 00000000"}},
        {"negative position", "0 move -3 5\n", {"8004 0005FFFD"}},
        {"wheel", "0 wheel 7 8 -120\n", {"8016 00080007"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.script), c.expected) << c.name;
}

// Ctrl is released after the wheel turn, yet both key queries still report it: they give the keys
// as they were at the mouse event, not as they are now.
TEST_F(ShellTest, WheelAndModifiersAreKeptForTheirQueries) {
    Run("0 keydown ctrl\n0 wheel 7 8 -240\n0 keyup ctrl\n");
    EXPECT_EQ(QueryWheelDelta(), -240);
    EXPECT_EQ(QueryWheelKeys(), kWheelKeyCtrl);
    EXPECT_EQ(QueryMouseKeyFlags(), 0x4000);
    int16_t x, y;
    QueryMousePosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(ShellTest, CaptureIsHeldUntilTheLastButtonIsUpAndNeverCountsBelowZero) {
    // Two presses and one release leave a count of 1, so the capture stays although the button
    // pressed first is up.
    Run("0 down left 0 0\n0 down right 0 0\n0 up left 0 0\n");
    EXPECT_TRUE(shell.HasCapture());
    EXPECT_EQ(QueryCaptureCount(), 1);
    Run("0 up right 0 0\n");
    EXPECT_FALSE(shell.HasCapture());
    // Releases whose presses went elsewhere leave the count at zero, so the next press captures.
    Run("0 up left 0 0\n0 up middle 0 0\n");
    EXPECT_EQ(QueryCaptureCount(), 0);
    // Had the two stray releases taken the count to -2, this press would bring it to -1 and not to
    // 1.
    Run("1000 down left 0 0\n");
    EXPECT_TRUE(shell.HasCapture());
    EXPECT_EQ(QueryCaptureCount(), 1);
}

// A key gives 8033 on the way down, 8022 for the press and 8032 on the way up. With Ctrl held the
// value gains 0x40004000, and F (0x46) arrives in its press as the control character 6. The A case
// shows that 8033 and 8032 carry the key code 0x41 while the press carries the typed character
// 0x61. Key 0xBA has no press because no text event comes with it. Character 0xE9 must stay
// 000000E9 and not be sign-extended to FFFFFFE9.
TEST_F(ShellTest, KeysBecomeKeyDownPressAndUpWithTheirFlags) {
    const struct {
        const char* name;
        const char* script;
        std::vector<std::string> expected;
    } cases[] = {
        {"Ctrl+F",
         "0 keydown ctrl\n0 key f\n0 keyup ctrl\n",
         {"8033 0000011C", "8022 0000011C", "8033 40004046", "8022 40004006", "8032 40004046", "8032 0000011C"}},
        {"Shift alone", "0 key shift\n", {"8033 8000011D", "8022 8000011D", "8032 0000011D"}},
        {"A with its character",
         "0 keydown a\n0 text a\n0 keyup a\n",
         {"8033 00000041", "8022 00000061", "8032 00000041"}},
        {"Space", "0 keydown space\n0 text \" \"\n0 keyup space\n", {}},
        {"Escape also types its character",
         "0 key escape\n",
         {"8033 00000100", "8022 00000100", "8022 0000001B", "8032 00000100"}},
        {"Ctrl+Home",
         "0 keydown ctrl\n0 key home\n",
         {"8033 0000011C", "8022 0000011C", "8033 40004108", "8022 40004108", "8032 40004108"}},
        {"F5 and an untranslated key",
         "0 key f5\n0 key 0xBA\n",
         {"8033 00000114", "8022 00000114", "8032 00000114", "8033 000000BA", "8032 000000BA"}},
        {"a character from 0x80 up is unsigned", "0 text 0xE9\n", {"8022 000000E9"}},
        {"Alt+Enter is a system key", "0 keydown alt\n0 key enter\n", {}},
        {"Alt pressed and let go alone sends nothing", "0 key alt\n", {}},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "Space") {
            // The script tokenizer has no quoting; post the space character directly.
            g_events.clear();
            // No key-up is posted, so just the down and the press are expected. The text event is
            // a copy of the key-down with its kind and character changed.
            InputEvent down;
            down.kind = InputKind::KeyDown;
            down.key = platform::key::kSpace;
            InputEvent text = down;
            text.kind = InputKind::Text;
            text.character = ' ';
            shell.Post(down);
            shell.Post(text);
            while (shell.Peek())
                ShellWindowProc(shell.Get());
            EXPECT_EQ(g_events, (std::vector<std::string>{"8033 00000020", "8022 00000020"}));
            continue;
        }
        EXPECT_EQ(Run(c.script), c.expected) << c.name;
        // Some scripts leave Ctrl or Alt down, such as Ctrl+Home and Alt+Enter. Without these
        // releases the flags would show up in the values of the next case.
        Run("0 keyup ctrl\n0 keyup alt\n");
    }
    // Alt+Enter sends the root window nothing, so the log line is the evidence that it was seen.
    EXPECT_TRUE(log.Contains("Alt-Enter received."));
}

// A nonzero answer to 8033 drops the 8022 that would follow; the 8032 for the release still
// arrives.
TEST_F(ShellTest, AHandledKeyDownSuppressesItsPress) {
    g_keyDownResult = 1;
    EXPECT_EQ(Run("0 key left\n"), (std::vector<std::string>{"8033 00000109", "8032 00000109"}));
}

// With no callback set, the window procedure must still take each event off the queue without
// calling through the null pointer.
TEST_F(ShellTest, KeysGoNowhereWithoutARootCallback) {
    ShellRootWindow.SetMessageCallback(nullptr);
    EXPECT_TRUE(Run("0 key left\n0 text x\n").empty());
}

TEST_F(ShellTest, TheLoopRunsAnIdleStepAfterEvery39Messages) {
    // A game that keeps the queue full: every idle step sees 100 more messages waiting.
    static platform::HeadlessShell* s_shell;
    // Statics, because the lambdas below capture nothing. They keep their values if the test is
    // repeated in one process, hence the clearing.
    static std::vector<int> s_handledBetween;
    static int s_handled;
    s_shell = &shell;
    s_handledBetween.clear();
    s_handled = 0;
    // Replaces RootCallback, as the test needs just the number of messages handled since the last
    // idle step.
    ShellRootWindow.SetMessageCallback([](void*, uint32_t, MWinValue, uint32_t) -> uint32_t {
        ++s_handled;
        return 0;
    });
    ShellGameHooks hooks;
    hooks.idle = [] {
        s_handledBetween.push_back(s_handled);
        s_handled = 0;
        // The first step finds an empty queue and records 0. The next three each follow 39
        // messages, and the fourth asks the loop to end with code 9.
        if (s_handledBetween.size() == 4) {
            s_shell->PostQuit(9);
            return;
        }
        for (int i = 0; i < 100; ++i)
            PostShellMessage(0x400, static_cast<uint32_t>(i));
    };
    SetShellGameHooks(hooks);
    EXPECT_EQ(RunMessageLoop(), 9);
    // More than four steps are allowed, since the loop may go on until it reaches the quit; the
    // check below covers those too.
    ASSERT_GE(s_handledBetween.size(), 4u);
    EXPECT_EQ(s_handledBetween[0], 0); // the empty queue gives an idle step at once
    for (size_t i = 1; i < s_handledBetween.size(); ++i)
        EXPECT_EQ(s_handledBetween[i], 39) << i;
}

TEST_F(ShellTest, UserMessagesArriveUntilTheQuitIsRequested) {
    // Covers both ends of the accepted range: 0x400 and 0x7FFF arrive, while 0x3FF and 0x8000 are
    // dropped.
    const char* script = "0 user 0x400 5\n0 user 0x401 6\n0 user 0x7FFF 7\n0 user 0x8000 8\n0 user 0x3FF 9\n";
    EXPECT_EQ(Run(script), (std::vector<std::string>{"0400 00000005", "0401 00000006", "7FFF 00000007"}));
    EXPECT_EQ(RequestShellQuit(), 1);
    EXPECT_TRUE(log.Contains("Posting WM_CLOSE message."));
    EXPECT_TRUE(PostShellMessage(0x400, 5)); // queued, but no longer turned into an event
    g_events.clear();
    while (shell.Peek()) {
        InputEvent e = shell.Get();
        // The queue also holds the Close event that RequestShellQuit posted. It is taken off but
        // not handled, so the test checks the user message alone.
        if (e.kind == InputKind::User)
            ShellWindowProc(e);
    }
    EXPECT_TRUE(g_events.empty());
}

// Counts the calls through the sequence: the idle step while inactive adds none, the paint makes
// it 1, and a step after reactivation makes it 2. Once the quit is requested, the step logs "Game
// over." and returns before the hook, so the count stays at 2.
TEST_F(ShellTest, AnInactiveApplicationGetsNoIdleCallsButAPaintStillCallsOnce) {
    Run("0 activate 0\n");
    // The loop waits for a message instead of idling; the next scripted message is a paint.
    shell.LoadScript("500 paint\n", nullptr);
    ShellIdleStep();
    EXPECT_EQ(g_idleCalls, 0);
    ASSERT_TRUE(shell.Peek());
    ShellWindowProc(shell.Get());
    EXPECT_EQ(g_idleCalls, 1);
    Run("600 activate 1\n");
    ShellIdleStep();
    EXPECT_EQ(g_idleCalls, 2);
    RequestShellQuit();
    ShellIdleStep();
    EXPECT_EQ(g_idleCalls, 2);
    EXPECT_TRUE(log.Contains("Game over."));
}

// Repeats a mode that is already set and expects an empty log, then changes one flag at the same
// size and expects the switch to be made and logged.
TEST_F(ShellTest, SettingTheModeInForceChangesNothingAndLogsNothing) {
    ASSERT_EQ(SetDisplayMode(1, 1024, 768), 0);
    ASSERT_NE(QueryMainCanvas(), nullptr);
    EXPECT_EQ(QueryMainCanvas()->QueryWidth(), 1024);
    EXPECT_TRUE(display.QueryFullScreen());
    log.Clear();
    EXPECT_EQ(SetDisplayMode(1, 1024, 768), 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(QueryWindowed(), 0);
    EXPECT_EQ(SetDisplayMode(0, 1024, 768), 0);
    EXPECT_EQ(QueryWindowed(), 1);
    EXPECT_FALSE(display.QueryFullScreen());
    EXPECT_TRUE(log.Contains("Preparing to change display settings."));
    // SetFullScreen makes the same switch at the screen size, unlogged and unremembered.
    log.Clear();
    EXPECT_EQ(SetFullScreen(1), 0);
    EXPECT_EQ(QueryWindowed(), 0);
    EXPECT_TRUE(display.QueryFullScreen());
    EXPECT_FALSE(log.Contains("Preparing to change display settings."));
    // A second request for full screen succeeds as well, with nothing left to change.
    EXPECT_EQ(SetFullScreen(1), 0);
    EXPECT_EQ(SetDisplayMode(0, 1024, 768), 0) << "the size was not remembered: the mode changes";
    EXPECT_EQ(QueryWindowed(), 1);
    ShutdownShell();
    EXPECT_EQ(QueryMainCanvas(), nullptr);
}

TEST_F(ShellTest, ADisplayThatCannotBeMadeEndsTheStart) {
    // Enough failures are queued to cover repeated attempts at making a surface.
    display.FailNextSurfaces(10);
    // WinMain returns 0 for a failed start just as for a normal end, so the log lines below are
    // what tells them apart.
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_TRUE(log.Contains("Canvas Creation failed."));
    EXPECT_TRUE(log.Contains("Shell Initialization failed"));
}

TEST_F(ShellTest, TheCursorTable) {
    testing_support::ScopedLog cursorLog;
    SetSpriteCursorMode(1);
    for (int i = 0; i < kCursorSlots; ++i)
        EXPECT_EQ(RegisterShellCursor(0x100 + i, 1, static_cast<uint16_t>(i)), 0);
    // Every slot now has a book, so this one finds no room: it asserts and returns 1.
    EXPECT_EQ(RegisterShellCursor(0x200, 1, 0), 1);
    EXPECT_TRUE(cursorLog.Contains("ASSERT ERROR"));
    SetShellCursor(0x105);
    EXPECT_EQ(QueryShellCursor(), 0x105u);
    // Setting a cursor in sprite mode hides the system cursor.
    EXPECT_FALSE(shell.IsCursorShown());
    SetShellCursor(0x999); // no slot: the current cursor stays
    EXPECT_EQ(QueryShellCursor(), 0x105u);
    EXPECT_EQ(LoadShellCursor(0x12345), 0x12345u);
    SetSpriteCursorMode(0);
    EXPECT_EQ(LoadShellCursor(0x12345), 0x2345u);
    // Leaving sprite mode only changes the mode value, so the system cursor has to be shown again
    // by its own call.
    ShowSystemCursor();
    EXPECT_TRUE(shell.IsCursorShown());
    // A slot bound to no book (0xFFFF) is free: the next registration takes it.
    ClearCursorTable();
    // Returns 0 although the slot still counts as free. The loop below can therefore register
    // kCursorSlots more cursors, and the one after that fails.
    EXPECT_EQ(RegisterShellCursor(0x300, 0xFFFF, 0), 0);
    for (int i = 0; i < kCursorSlots; ++i)
        EXPECT_EQ(RegisterShellCursor(0x100 + i, 1, static_cast<uint16_t>(i)), 0) << i;
    EXPECT_EQ(RegisterShellCursor(0x200, 1, 0), 1);
}

TEST_F(ShellTest, FatalErrorWritesItsBannerAndAsksToQuit) {
    FatalError("out of ideas");
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "                      /**************===---");
    EXPECT_EQ(lines[2], "**** FATAL ERROR ********  out of ideas  ****");
    EXPECT_EQ(lines[3], "                      \\**************===---");
    EXPECT_EQ(lines[4], "");
    // The flag is set at once, while the Close event still waits in the queue: FatalError returns
    // to its caller and leaves the ending to the message loop.
    EXPECT_EQ(QueryShellQuitting(), 1);
    ASSERT_TRUE(shell.Peek());
    EXPECT_EQ(shell.Get().kind, InputKind::Close);
    // A long text is cut with the line.
    log.Clear();
    FatalError(std::string(400, 'x').c_str());
    // The whole text would be 27 + 400 + 6 = 433 characters; the 256-byte line keeps 255 and the
    // terminator.
    EXPECT_EQ(log.Lines().at(2).size(), 255u);
}

// Follows a run from the startup hook to the uninitialize hook, with the quit requested from
// inside an idle step.
TEST_F(ShellTest, WinMainRunsTheWholeLifeInOrder) {
    static std::string s_commandLine;
    static std::vector<std::string> s_calls;
    s_calls.clear();
    ShellGameHooks hooks;
    hooks.startup = [](const char* commandLine) {
        s_commandLine = commandLine;
        s_calls.push_back("startup");
    };
    hooks.idle = [] {
        s_calls.push_back("idle");
        // The calls so far are startup, idle, idle, so the second idle step asks to quit. The
        // expected list below shows that no third one follows.
        if (s_calls.size() == 3)
            RequestShellQuit();
    };
    hooks.uninitialize = [] { s_calls.push_back("uninitialize"); };
    hooks.queryScreenWidth = [] { return 1024; };
    hooks.queryScreenHeight = [] { return 768; };
    SetShellGameHooks(hooks);
    const std::string longLine(300, 'w');
    EXPECT_EQ(WinMain(longLine.c_str(), 1), 0);
    // The command line buffer has 256 bytes, so 255 of the 300 characters remain. The startup hook
    // gets the same cut text that QueryCommandLine returns.
    EXPECT_EQ(s_commandLine, longLine.substr(0, 255));
    EXPECT_EQ(std::string(QueryCommandLine()), longLine.substr(0, 255));
    EXPECT_EQ(s_calls, (std::vector<std::string>{"startup", "idle", "idle", "uninitialize"}));
    const auto lines = log.Lines();
    // "Entering WinMain" went to the previous log, which the start deleted.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Debug Message:  ******* Starting Game Shell *******");
    EXPECT_FALSE(log.Contains("Entering WinMain"));
    std::vector<std::string> order = {"Going Fullscreen",
                                      "Now Fullscreen",
                                      "Shell initialization complete",
                                      "Posting WM_CLOSE message.",
                                      "WM_CLOSE message received.",
                                      "Destroying Window.",
                                      "Main Shell terminating normally"};
    // Walks the log once and moves on only when the next expected phrase turns up. Other lines may
    // lie between, but a missing or early phrase stops the count, and the message names it.
    size_t at = 0;
    for (const std::string& line : lines)
        if (at < order.size() && line.find(order[at]) != std::string::npos)
            ++at;
    EXPECT_EQ(at, order.size()) << "missing or out of order: " << (at < order.size() ? order[at] : "");
    EXPECT_EQ(ShellRootWindow.QueryWidth(), 1024);
    EXPECT_EQ(ShellRootWindow.QueryHeight(), 768);
}

TEST_F(ShellTest, WithoutAWindowTheStartFails) {
    // The fixture's display is taken away again, so the start fails at the window and not at the
    // canvas.
    SetShellDisplay(nullptr);
    EXPECT_EQ(WinMain("", 1), 0);
    EXPECT_TRUE(log.Contains("Failed to create window"));
    EXPECT_TRUE(log.Contains("Shell Initialization failed"));
}

} // namespace

namespace {

// A cursor library with one 16-bit book holding a 4 by 4 white arrow whose hot spot is (1, 1).
void WriteCursorLibrary(const testing_support::TempDir& dir) {
    // Each pixel is opaque, so the drawn arrow is a solid square that can be checked by
    // coordinates alone.
    sprite_builder::Picture arrow(4, 4);
    arrow.hotX = 1;
    arrow.hotY = 1;
    for (auto& pixel : arrow.pixels)
        pixel = {sprite_builder::Cell::kOpaque, PixelFormat16::Rgb565().DisplayToFile(0xFFFF), 0, 0};
    sprite_builder::BookSource source;
    source.format = sprite_format::kType16Uncompressed;
    source.flags = sprite_format::kBook16Bit;
    source.sprites.push_back(
        sprite_builder::EncodeSprite(arrow, sprite_format::kType16Uncompressed, sprite_format::kBook16Bit));
    const std::vector<uint8_t> block = sprite_builder::BuildBlock(source);
    Library library;
    uint32_t stored = 0;
    // The ASSERT macros return from this helper only, not from the test that called it. The
    // library name is relative, so the file root must already be set to the directory.
    ASSERT_EQ(library.AddLibrary("Cursors.zkl", "DefaultCursors16", SpriteManager::kBlockType, block.data(),
                                 static_cast<uint32_t>(block.size()), &stored, Library::kCreate),
              0);
    ASSERT_TRUE(std::filesystem::exists(dir / "Cursors.zkl"));
}

// Reads two bytes per pixel, low byte first: x = 3 takes bytes 6 and 7 of the row. The caller
// keeps the canvas locked while reading.
uint16_t PixelAt(Canvas* canvas, int x, int y) {
    const uint8_t* row = canvas->QueryRowAddress(y);
    return static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
}

TEST_F(ShellTest, TheMouseWordDrawsTheCursorFromTheCursorBook) {
    testing_support::TempDir dir;
    const auto previousRoot = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    WriteCursorLibrary(dir);
    ShellGameHooks hooks;
    hooks.queryScreenWidth = [] { return 64; };
    hooks.queryScreenHeight = [] { return 48; };
    SetShellGameHooks(hooks);
    // Set before InitShell, which loads the cursor book in this mode and falls back to mode 0 when
    // it can't.
    SetSpriteCursorMode(1);
    ASSERT_EQ(InitShell(1), 0);
    EXPECT_FALSE(log.Contains("is not available"));
    EXPECT_EQ(QuerySpriteCursorMode(), 1);
    EXPECT_FALSE(shell.IsCursorShown()); // the system cursor is hidden while sprites draw it
    Run("0 move 10 20\n");
    Canvas* canvas = QueryMainCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->Lock(nullptr), 0);
    DrawSpriteCursor();
    // With the mouse at (10, 20) and the hot spot at (1, 1) the arrow covers x 9 to 12 and y 19 to
    // 22. The loops go one pixel further on each side to catch a cursor drawn too large or
    // shifted.
    for (int y = 18; y <= 23; ++y)
        for (int x = 8; x <= 13; ++x) {
            const bool inside = x >= 9 && x <= 12 && y >= 19 && y <= 22;
            // White in the book's 5-5-5 file layout shows as 0xFFDF.
            EXPECT_EQ(PixelAt(canvas, x, y), inside ? 0xFFDF : 0x0000) << x << "," << y;
        }
    // Must bring back the black pixels that DrawSpriteCursor saved before drawing.
    RestoreCursorBackground();
    for (int y = 19; y <= 22; ++y)
        for (int x = 9; x <= 12; ++x)
            EXPECT_EQ(PixelAt(canvas, x, y), 0x0000) << x << "," << y;
    canvas->Unlock();
    ShutdownShell();
    SetSpriteCursorMode(0);
    platform::GameFiles().SetRoot(previousRoot);
}

// The file exists but holds no library. The start must still succeed, with sprite mode switched
// off.
TEST_F(ShellTest, AMissingCursorBookKeepsTheSystemCursor) {
    testing_support::TempDir dir;
    const auto previousRoot = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    dir.Write("Cursors.zkl", "not a library at all");
    SetSpriteCursorMode(1);
    ASSERT_EQ(InitShell(1), 0);
    EXPECT_TRUE(log.Contains("Cursor book DefaultCursors16 is not available; using the system cursor."));
    EXPECT_EQ(QuerySpriteCursorMode(), 0);
    EXPECT_TRUE(shell.IsCursorShown());
    ShutdownShell();
    platform::GameFiles().SetRoot(previousRoot);
}

// A 16 by 16 movie of three grey frames in the YUV4MPEG2 format, written out byte by byte.
void WriteMovie(const testing_support::TempDir& dir) {
    std::string movie = "YUV4MPEG2 W16 H16 F10:1 Ip A1:1 C420jpeg\n";
    // Each frame has 16 * 16 = 256 brightness bytes and two 8 by 8 colour planes, 128 bytes in
    // all. Colour value 128 is neutral, so the frames are plain greys of 40, 80 and 120.
    for (int frame = 0; frame < 3; ++frame)
        movie += "FRAME\n" + std::string(256, char(40 + 40 * frame)) + std::string(128, char(128));
    dir.Write("Movies/Grey.y4m", movie);
    platform::GameFiles().Forget();
}

// Plays a 16 by 16 movie with the movie size set to 320 by 200 and the screen to 1024 by 768, from
// both display modes. It then covers an open that asks for no switch, a switch that fails, and an
// open after the shell is shut down.
TEST_F(ShellTest, FullScreenMoviesSwitchTheDisplayToTheMovieSizeAndBack) {
    testing_support::TempDir dir;
    const auto previousRoot = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    WriteMovie(dir);
    ShellGameHooks hooks;
    hooks.queryScreenWidth = [] { return 1024; };
    hooks.queryScreenHeight = [] { return 768; };
    hooks.queryMovieWidth = [] { return 320; };
    hooks.queryMovieHeight = [] { return 200; };
    SetShellGameHooks(hooks);
    ASSERT_EQ(InitShell(1), 0);
    ASSERT_EQ(QueryMainCanvas()->QueryWidth(), 1024);

    struct Case {
        const char* what;
        int fullScreen;
    } cases[] = {{"full screen", 1}, {"windowed", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(SetDisplayMode(c.fullScreen, 1024, 768), 0);
        {
            VideoWindow movie(16, 16);
            // The last argument asks for the full-screen switch. The path uses a backslash
            // although the file was written with a forward slash, so the lookup has to accept
            // both.
            ASSERT_EQ(movie.Open("Movies\\Grey.y4m", 10, 0, 1), 0);
            EXPECT_EQ(movie.QuerySwitchFailed(), 0);
            // The mode keeps the full-screen flag; the movie is centred in the movie size.
            EXPECT_EQ(QueryWindowed(), c.fullScreen ? 0 : 1);
            EXPECT_EQ(display.QueryFullScreen(), c.fullScreen == 1);
            if (c.fullScreen) {
                EXPECT_EQ(QueryMainCanvas()->QueryWidth(), 320);
                EXPECT_EQ(QueryMainCanvas()->QueryHeight(), 200);
            }
            // Centring gives x = 152 and y = 92 in both modes, as it uses the movie size and not
            // the 1024 by 768 screen.
            EXPECT_EQ(movie.QueryMovieX(), (320 - 16) / 2);
            EXPECT_EQ(movie.QueryMovieY(), (200 - 16) / 2);
            // Closes the movie and puts the earlier mode back, which the checks after the block
            // rely on.
            movie.CloseAndRestore();
            EXPECT_EQ(movie.IsOpen(), 0);
        }
        EXPECT_EQ(QueryWindowed(), c.fullScreen ? 0 : 1);
        EXPECT_EQ(QueryMainCanvas()->QueryWidth(), 1024);
        EXPECT_EQ(QueryMainCanvas()->QueryHeight(), 768);
    }

    // A movie opened other than full screen leaves the display alone.
    ASSERT_EQ(SetDisplayMode(1, 1024, 768), 0);
    {
        VideoWindow movie(16, 16);
        // Without the switch the movie stays where it was placed, at x = 30.
        movie.SetScreenPosition(30, 40);
        ASSERT_EQ(movie.Open("Movies\\Grey.y4m", 10, 0, 0), 0);
        EXPECT_EQ(QueryMainCanvas()->QueryWidth(), 1024);
        EXPECT_EQ(movie.QueryMovieX(), 30);
        movie.Close();
    }

    // When the switch fails the movie window is moved to the screen's corner.
    {
        BinkWindow window(&ShellRootWindow, 0, 9, 16, 16);
        window.SetPosition(100, 50);
        display.FailNextSurfaces(10);
        // A failed switch doesn't fail the open: it returns 0 and the movie reports the failure
        // through QuerySwitchFailed.
        ASSERT_EQ(window.Open("Movies\\Grey.y4m", 10, 0, 1), 0);
        EXPECT_EQ(window.QueryMovie().QuerySwitchFailed(), 1);
        EXPECT_EQ(window.QueryX(), 0);
        EXPECT_EQ(window.QueryY(), 0);
        // Clears what is left of the ten failures before the window closes.
        display.FailNextSurfaces(0);
        window.Close();
    }
    ShutdownShell();
    // Without the shell nothing switches, and full-screen opens report the failed switch.
    VideoWindow movie(16, 16);
    ASSERT_EQ(movie.Open("Movies\\Grey.y4m", 10, 0, 1), 0);
    EXPECT_EQ(movie.QuerySwitchFailed(), 1);
    movie.Close();
    platform::GameFiles().SetRoot(previousRoot);
}

} // namespace
