/*
 * Drives the push button with pointer and key input and checks its flags, the focus and modal
 * windows, the messages its owner hears and the pixels on the canvas. The fixtures start with a
 * 40x20 button at (50, 50), so it covers columns 50 to 89 and rows 50 to 69, and the coordinates
 * in the tests follow from that. TakeHeard hands over the messages gathered since its last call,
 * so a test calls it once beforehand to drop the earlier ones. The modal lock and the sound mixer
 * are module state, so the tests that take them also release them.
 */
#include "engine/windows/mwin_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/media/digi_mix.h"
#include "engine/media/sound_test_files.h"
#include "engine/windows/control_test_fixture.h"
#include "engine/windows/text_test_fixture.h"
#include "platform/files.h"
#include "platform/headless/headless_audio_device.h"
#include "tests/support/temp_dir.h"

namespace {

using control_test::ControlTest;
using control_test::TakeHeard;
using Strings = std::vector<std::string>;

class ButtonTest : public ControlTest {
protected:
    ButtonTest() {
        button_.SetPosition(50, 50);
        button_.SetSize(40, 20);
        button_.SetNotifyWindow(&owner_);
    }
    // The id 7 is the second number in the heard strings, as in "8020 7 0 0".
    MWinButton button_{&owner_, &sprites_, 7};
};

TEST_F(ButtonTest, APressAndReleaseOverTheButtonActivatesItOnce) {
    Mouse(kEventMouseMove, 60, 60);
    Mouse(kEventLeftDown, 60, 60);
    // The press takes the modal lock and the focus together, before any release; the lock is what
    // lets the button hear the pointer once it has left the rectangle.
    EXPECT_EQ(MWinQueryModalWindow(), &button_);
    EXPECT_TRUE(button_.QueryFlags() & MWinButton::kPressed);
    EXPECT_EQ(MWinQueryFocusWindow(), &button_);
    // Within reach (10 pixels) of the button the press holds.
    Mouse(kEventMouseMove, 95, 60);
    // Column 95 is outside the button, whose last column is 89, but within the 10 pixels of reach,
    // so this release still counts as one over the button.
    Mouse(kEventLeftUp, 95, 60);
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    EXPECT_FALSE(button_.QueryFlags() & (MWinButton::kPressed | MWinButton::kHeld));
    const Strings heard = TakeHeard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "8020 7 0 0"), 1);
}

TEST_F(ButtonTest, DraggingAwayEndsThePressAndGivesTheLockBackToThePopUp) {
    MWin popUp(&owner_);
    popUp.SetPosition(40, 40);
    popUp.SetSize(80, 50);
    // Positions of a child count from its parent: 40 + 10 puts the button at (50, 50) again, so
    // the press at (60, 60) still lands on it.
    button_.SetPosition(10, 10);
    popUp.AddChild(&button_, 1);
    button_.SetNotifyWindow(&owner_);
    // The pop-up holds the lock before the press, so the button has an earlier holder to remember
    // and give it back to.
    popUp.LockFocus();
    Mouse(kEventLeftDown, 60, 60);
    EXPECT_EQ(MWinQueryModalWindow(), &button_);
    Mouse(kEventMouseMove, 150, 140); // far beyond the button's reach
    EXPECT_EQ(MWinQueryModalWindow(), &popUp);
    EXPECT_FALSE(button_.QueryFlags() & (MWinButton::kPressed | MWinButton::kHeld));
    // The release is over the button again, yet the press ended with the drag, so coming back must
    // not revive it.
    Mouse(kEventLeftUp, 60, 60);
    const Strings heard = TakeHeard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "8020 7 0 0"), 0); // no activation
    popUp.UnlockFocus();
    // The fixture's button outlives this local pop-up, so it is taken out before the pop-up is
    // destroyed.
    popUp.RemoveChild(&button_);
}

TEST_F(ButtonTest, KeysMoveTheFocusAndEnterActivatesWithoutAClick) {
    MWinButton next(&owner_, &sprites_, 8);
    next.SetFocusable(1);
    // Links 4 and 1 both lead to window 8, which serves the Enter and Right cases below; Left has
    // no link, so its key is consumed but the focus stays.
    button_.SetNextFocusID(8, 4);
    button_.SetNextFocusID(8, 1);
    button_.SetFocus();
    struct Case {
        uint32_t key;
        uint32_t result;
        MWin* focus;
    } cases[] = {
        {kKeyLeft, 1, &button_},                // no window to the left
        {kKeyRight | kKeyCtrlOffset, 1, &next}, // Ctrl is masked off
        {kKeyEnter, 1, &next},
        {'a', 0, &button_},
    };
    for (const Case& c : cases) {
        // A case may have moved the focus to the other button, so each one starts again from this
        // button.
        button_.SetFocus();
        TakeHeard();
        EXPECT_EQ(button_.SendMessage(MakeMessage(kEventKeyPress, 7), c.key, 0), c.result) << c.key;
        EXPECT_EQ(MWinQueryFocusWindow(), c.focus) << c.key;
    }
    button_.SetFocus();
    TakeHeard();
    button_.SendMessage(MakeMessage(kEventKeyPress, 7), kKeyEnter, 0);
    // Activation first, then the focus moves on (the owner is the parent of both buttons).
    EXPECT_EQ(TakeHeard(), Strings({"8020 7 0 0", "8039 7 0 0", "8038 8 0 0"}));
    // Enter has no release to end a pressed look, so it sets a flash flag instead, which the next
    // paint clears.
    EXPECT_TRUE(button_.QueryFlags() & MWinButton::kPressFlash);
    Paint(); // the flash lasts one pass
    EXPECT_FALSE(button_.QueryFlags() & MWinButton::kPressFlash);
}

TEST_F(ButtonTest, HoverHighlightFollowsEnterLeaveAndTheFocus) {
    const uint32_t hot = MWinButton::kHot;
    button_.SendMessage(MakeMessage(kEventEnter, 7), 0, 0);
    EXPECT_FALSE(button_.QueryFlags() & hot); // without hover highlight
    // Giving a highlighted up sprite (the fourth argument) is enough to turn hover highlighting
    // on; no separate SetHoverHighlight call is made.
    button_.SetFGSprites(book_, 0, 1, 2, MWin::kNoSprite);
    EXPECT_TRUE(button_.QueryFlags() & MWinButton::kHoverHighlight);
    button_.SendMessage(MakeMessage(kEventEnter, 7), 0, 0);
    EXPECT_TRUE(button_.QueryFlags() & hot);
    button_.SendMessage(MakeMessage(kEventLeave, 7), 0, 0);
    EXPECT_FALSE(button_.QueryFlags() & hot);
    // The focus makes it hot and tells the parent.
    TakeHeard();
    // The pointer has just left and the hot flag is clear, so only the focus can set it here.
    button_.SetFocus();
    EXPECT_TRUE(button_.QueryFlags() & hot);
    EXPECT_EQ(TakeHeard(), Strings({"8038 7 0 0"}));
}

TEST_F(ButtonTest, TheBevelWidensByOneWithTheHighlightFrame) {
    button_.SetBevelColours(0xF800, 0x001F, 0x07E0);
    button_.SetRGBColours(1);
    owner_.SetRGBColours(1);
    EXPECT_EQ(button_.QueryDrawStyle(), MWin::kStyleFill);
    button_.SetHighlightColour(0xFFFFFF, 1);
    // The default width of 2 grows to 3, since the frame takes the outermost ring and would
    // otherwise leave just one ring of bevel visible.
    EXPECT_EQ(button_.QueryBevelWidth(), 3);
    Paint();
    // With a width of 3 the rings on the left are columns 50, 51 and 52 and the face starts at 53;
    // on the right they are 89, 88 and 87. So 52 is the innermost light ring and 87 the innermost
    // shadow ring. Pixels are compared with one another, which keeps the test free of how the
    // canvas stores a colour.
    const uint16_t frame = Pixel(50, 50), light = Pixel(52, 52), face = Pixel(53, 60), shadow = Pixel(87, 60);
    EXPECT_NE(frame, light); // the frame covers the outermost ring
    EXPECT_EQ(Pixel(89, 69), frame);
    EXPECT_NE(light, face); // three light rows: 0, 1 (under the frame: 0) and 2
    EXPECT_EQ(Pixel(51, 51), light);
    EXPECT_NE(shadow, face);
    EXPECT_EQ(Pixel(88, 60), shadow);
    button_.SetHighlightColour(0, 0);
    EXPECT_EQ(button_.QueryBevelWidth(), 2);
}

TEST_F(ButtonTest, TheToggleStateChoosesTheBackgroundAndForegroundSprites) {
    button_.SetSize(10, 8);
    button_.SetBGSprites(book_, 0, MWin::kNoSprite);
    Paint();
    EXPECT_EQ(Pixel(50, 50), SpriteColour(0));
    // Down with no down sprite shows no background at all.
    canvas_.Clear(0);
    // The canvas was cleared first, because a button that draws no background would leave the
    // earlier sprite's pixels standing and hide the result.
    button_.SetDown(1);
    Paint();
    EXPECT_EQ(Pixel(50, 50), 0);
    // A selected button without highlighted sprites shows its plain up sprite.
    button_.SetDown(0);
    button_.SetDrawStyle(0);
    button_.SetFGSprites(book_, 1, 2, MWin::kNoSprite, MWin::kNoSprite);
    button_.SetSelected(1);
    canvas_.Clear(0);
    Paint();
    // Sprite 1 is 4x4, centred by size: (10 - 4 - 1) / 2 = 2, (8 - 4 - 1) / 2 = 1.
    EXPECT_EQ(Pixel(52, 51), SpriteColour(1));
    // Column 51 is one short of the sprite's left edge at 50 + 2 = 52, so this pins the offset and
    // not just the sprite's presence.
    EXPECT_EQ(Pixel(51, 51), 0);
}

// Buttons whose words the screen gives at run time: white text over the button's pictures.
class ButtonLabelTest : public control_test::TextTest {
protected:
    // White comes first among the defaults, so a button given no text colours of its own still
    // draws a label that LabelPixels can count.
    ButtonLabelTest() { MWinSetControlDefaults(0xFFFFFF, 0x000080, 0x202020, 0x808080, 0x00FFFF, 0); }
    std::unique_ptr<MWinButton> Made() {
        auto button = std::make_unique<MWinButton>(&owner_, &sprites_, 7);
        button->SetRGBColours(1);
        button->SetPosition(50, 50);
        button->SetSize(40, 20);
        button->SetFont(Def("Tiny10"));
        return button;
    }
    // Pixels of the label's colour on the button.
    int LabelPixels() {
        int count = 0;
        for (const std::string& row : Picture(50, 50, 40, 20))
            count += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        return count;
    }
};

TEST_F(ButtonLabelTest, ButtonsShowTheTextTheyAreGivenUnlessTheirPicturesCarryIt) {
    const struct {
        const char* what;
        std::function<void(MWinButton&)> make;
        bool shown;
    } cases[] = {
        // A layout's button without foreground sprites, and a text button of the flow layout.
        {"background sprites only", [&](MWinButton& b) { b.SetBGSprites(book_, 0, 0); }, true},
        {"a text button without colours of its own", [](MWinButton&) {}, true},
        {"foreground sprites at the centre point",
         [&](MWinButton& b) {
             b.SetBGSprites(book_, 0, 0);
             b.SetFGSprites(book_, 1, 2, 2, MWin::kNoSprite);
             // Moves the foreground sprite to the window's centre point, the mode that draws the
             // label after it. The last case leaves this call out and gets the sprite alone.
             b.SetSpriteCentred(1);
         },
         true},
        {"a bevelled text button",
         [&](MWinButton& b) {
             b.SetBevelColours(0x808080, 0x000080, 0x202020);
             b.SetTextColours(0xFFFFFF, 0x00FFFF, 0x000080);
         },
         true},
        // A face centred by its size (a skin's button) has its words in its sprites.
        {"foreground sprites centred by their size",
         [&](MWinButton& b) {
             b.SetBGSprites(book_, 0, 0);
             b.SetFGSprites(book_, 1, 2, MWin::kNoSprite, MWin::kNoSprite);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        canvas_.Clear(0);
        // A new button for each case keeps sprites and draw mode from carrying over to the next.
        auto button = Made();
        c.make(*button);
        Paint();
        // Shows that the pictures themselves hold no pixels of the label's colour, so those
        // counted after SetText come from the text.
        EXPECT_EQ(LabelPixels(), 0) << "no text yet";
        button->SetText("Send");
        button->Invalidate();
        Paint();
        EXPECT_EQ(LabelPixels() > 10, c.shown);
    }
}

TEST_F(ButtonTest, LabelsAreCutTo29Characters) {
    // The label buffer has kLabelSize = 30 characters: of the 40 given, the first 29 are kept and
    // the last place holds the terminating zero.
    button_.SetText("0123456789012345678901234567890123456789");
    EXPECT_STREQ(button_.QueryText(), "01234567890123456789012345678");
}

TEST_F(ButtonTest, APressPlaysTheClickSoundThroughTheModuleMixer) {
    testing_support::TempDir dir;
    const auto previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    // Each sample is 3000, so even the first one pulled after a click differs from silence.
    dir.Write("sfx/CLICK5.wav", sound_test::Wave(1, 8000, 16, std::vector<int32_t>(200, 3000)));
    platform::GameFiles().Forget();
    DigiMix mixer;
    ASSERT_EQ(mixer.Init(nullptr, 8000, 1, 16), 0);
    mixer.SetNumChannels(4);
    mixer.RegisterSoundFiles("sfx\\*.wav", 0);
    int32_t click = -1;
    ASSERT_EQ(mixer.LoadSound("CLICK5", DigiMix::kLoadWhole, &click), 0);
    // Takes output from the mixer by hand and returns its first sample: 0 while nothing plays,
    // something else once a sound has started.
    auto pull = [&mixer] {
        std::vector<int16_t> out(20);
        mixer.QueryDirectSound()->Pull(out.data(), 10);
        return out[0];
    };
    MWinSetSoundMixer(&mixer);
    button_.SetClickSound(click, 0xFFFF, 0xFFFF);
    // Enter goes first, while nothing has been played, so the silence below can only mean that it
    // started no click.
    button_.SendMessage(MakeMessage(kEventKeyPress, 7), kKeyEnter, 0); // Enter does not click
    EXPECT_EQ(pull(), 0);
    Mouse(kEventLeftDown, 60, 60);
    EXPECT_NE(pull(), 0);
    Mouse(kEventLeftUp, 60, 60);
    // The mixer is a local, so the module must let go of its pointer before the mixer is shut down
    // and destroyed.
    MWinSetSoundMixer(nullptr);
    mixer.Shutdown();
    // The file root is shared by the whole process; without this, later tests would look in the
    // deleted temporary directory.
    platform::GameFiles().SetRoot(previous);
    platform::GameFiles().Forget();
}

} // namespace
