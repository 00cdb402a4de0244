#include "engine/windows/mwin_slider.h"

#include <gtest/gtest.h>

#include "engine/windows/control_test_fixture.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_link.h"
#include "engine/windows/mwin_scroll_bar.h"

namespace {

using control_test::ControlTest;
using control_test::TakeHeard;
using Strings = std::vector<std::string>;

class SliderTest : public ControlTest {
protected:
    SliderTest() {
        slider_.SetPosition(0, 100);
        slider_.SetSize(200, 10);
        slider_.SetNotifyWindow(&owner_);
        slider_.SetRange(100);
        slider_.SetPosition(0);
        TakeHeard();
    }
    uint32_t Send(uint16_t code, MWinValue p1, uint32_t p2) {
        return slider_.SendMessage(MakeMessage(code, slider_.QueryID()), p1, p2);
    }
    MWinSlider slider_{&owner_, &sprites_, 4};
};

TEST_F(SliderTest, TheDragMappingKeepsAMarginOfHalfTheGrabArea) {
    // T = 200, H = 20: below 10 is 0, above 190 the range, else (p - 5) * 100 / 180.
    const struct {
        int32_t p, value;
    } cases[] = {{-5, 0}, {9, 0}, {10, 2}, {100, 52}, {190, 100}, {191, 100}, {400, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(slider_.DragValue(c.p), c.value) << c.p;
        EXPECT_EQ(slider_.ReleaseValue(c.p), c.value) << c.p;
    }
    // A horizontal slider with no thumb maps the track straight onto the range.
    slider_.SetZeroThumb(1);
    EXPECT_EQ(slider_.DragValue(50), 25);
    EXPECT_EQ(slider_.ReleaseValue(50), 25); // the release keeps its margins
}

TEST_F(SliderTest, ShortTracksMapToOneEndOrTheOtherWithoutDividing) {
    for (int16_t length : {20, 15, 1}) {
        slider_.SetSize(length, 5);
        for (int32_t p = -2; p < length + 2; ++p) {
            const int32_t value = slider_.DragValue(p);
            EXPECT_TRUE(value == 0 || value == 100) << length << " " << p;
        }
    }
}

TEST_F(SliderTest, KeysStepTheSliderAndAlwaysReport) {
    slider_.SetMovesItself(1);
    slider_.SetRange(10);
    slider_.SetPosition(10);
    TakeHeard();
    const struct {
        uint32_t key;
        uint32_t result;
        int32_t position;
        const char* heard; // or null
    } cases[] = {
        {kKeyRight, 1, 10, "8023 4 32809 0"}, // at the end: no move, still a report (kind 0x8029)
        {kKeyLeft, 1, 9, "8023 4 32808 0"},   // 0x8028
        {kKeyUp, 1, 9, nullptr},              // not on a horizontal slider
        {kKeyEnter, 1, 9, nullptr},
        {kKeyLeft | kKeyCtrlOffset, 0, 9, nullptr}, // Ctrl arrows are not the slider's
        {'x', 0, 9, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Send(kEventKeyPress, c.key, 0), c.result) << c.key;
        EXPECT_EQ(slider_.QueryPosition(), c.position) << c.key;
        const Strings heard = TakeHeard();
        EXPECT_EQ(heard, c.heard ? Strings{c.heard} : Strings{}) << c.key;
    }
}

TEST_F(SliderTest, ADragReportsEveryMoveUnlessASelfMovingSliderStaysPut) {
    // Thumb at offset 0, grab area [0, 20).
    Mouse(kEventLeftDown, 5, 105);
    EXPECT_EQ(MWinQueryModalWindow(), &slider_);
    Mouse(kEventMouseMove, 100, 105);
    Mouse(kEventMouseMove, 100, 105);
    Mouse(kEventLeftUp, 100, 105);
    EXPECT_EQ(TakeHeard(), Strings({"8023 4 32820 52", "8023 4 32820 52", "8023 4 32821 52"}));
    EXPECT_EQ(slider_.QueryPosition(), 0); // the owner moves a slider that does not move itself
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);

    slider_.SetMovesItself(1);
    Mouse(kEventLeftDown, 5, 105);
    Mouse(kEventMouseMove, 100, 105);
    Mouse(kEventMouseMove, 100, 105); // the same value: nothing
    Mouse(kEventLeftUp, 100, 105);    // the release maps to the same value too
    EXPECT_EQ(TakeHeard(), Strings({"8023 4 32820 52"}));
    EXPECT_EQ(slider_.QueryPosition(), 52);
}

TEST_F(SliderTest, ClicksBesideTheThumbPageAndAClickReachesTheOwner) {
    slider_.SetMovesItself(1);
    slider_.SetSteps(10, 1);
    Mouse(kEventLeftDown, 150, 105);
    EXPECT_EQ(slider_.QueryPosition(), 10);
    EXPECT_EQ(TakeHeard(), Strings({"8023 4 32811 0"})); // page right
    EXPECT_EQ(MWinQueryModalWindow(), nullptr);
    // Disabled: no thumb, no press, no wheel; the click still reports.
    slider_.SetEnabled(0);
    EXPECT_EQ(Send(kEventLeftDown, 0, MakePosition(150, 5)), 0u);
    EXPECT_EQ(slider_.QueryAcceptsWheel(), 0);
    EXPECT_EQ(Send(kEventLeftClick, 0, MakePosition(150, 5)), 0u);
    EXPECT_EQ(TakeHeard(), Strings({"8036 4 0 0"}));
}

TEST_F(SliderTest, GoingOutOfReachEndsTheDragAndGivesTheLockBack) {
    MWin popUp(&owner_);
    popUp.SetSize(200, 150);
    popUp.AddChild(&slider_, 1);
    slider_.SetNotifyWindow(&owner_);
    popUp.LockFocus();
    slider_.SetMovesItself(1);
    Mouse(kEventLeftDown, 5, 105);
    EXPECT_EQ(MWinQueryModalWindow(), &slider_);
    Mouse(kEventMouseMove, 100, 10); // 90 pixels above the slider
    EXPECT_EQ(MWinQueryModalWindow(), &popUp);
    EXPECT_FALSE(slider_.QueryFlags() & MWinSlider::kDragging);
    TakeHeard();
    Mouse(kEventMouseMove, 100, 105);
    EXPECT_TRUE(TakeHeard().empty());
    popUp.UnlockFocus();
    popUp.RemoveChild(&slider_);
}

TEST_F(SliderTest, RangeOneAndThumbOffsets) {
    slider_.SetPosition(50);
    EXPECT_EQ(slider_.QueryThumbOffset(), 90); // (200 - 20) * 50 / 100
    slider_.SetRange(1);
    EXPECT_EQ(slider_.QueryPosition(), 0);
    slider_.SetPosition(1);
    EXPECT_EQ(slider_.QueryThumbOffset(), 180);
    slider_.SetRange(0);
    slider_.SetPosition(5);
    EXPECT_EQ(slider_.QueryPosition(), 0);
    // A slider as wide as high is vertical.
    slider_.SetSize(30, 30);
    EXPECT_TRUE(slider_.QueryFlags() & MWinSlider::kVertical);
}

TEST_F(SliderTest, TheWheelMovesTheSliderByWholeNotches) {
    MWinSetWheelDelta(-240);
    slider_.SetPosition(50);
    EXPECT_EQ(Send(kEventWheel, 0, 0), 1u);
    EXPECT_EQ(slider_.QueryPosition(), 48); // horizontal: position + steps
    MWinSetWheelDelta(0);
}

TEST_F(SliderTest, TheFillSpriteFollowsThePosition) {
    slider_.SetFillSprite(book_, 3); // 20x12 white, hot spot (10, 6)
    slider_.SetBuiltFromTable(1);    // drawn from the top-left corner
    slider_.SetSize(20, 10);
    slider_.SetThumbVisible(0);
    const struct {
        int32_t position;
        int lastLit;                         // rightmost white column, -1 for none
    } cases[] = {{0, -1}, {5, 8}, {10, 19}}; // d = 20 * (10 - 5) / 10: the right edge moves in by 11
    slider_.SetRange(10);
    for (const auto& c : cases) {
        canvas_.Clear(0);
        slider_.SetPosition(c.position);
        slider_.Paint();
        int last = -1;
        for (int x = 0; x < 20; ++x)
            if (Pixel(x, 105) == SpriteColour(3))
                last = x;
        EXPECT_EQ(last, c.lastLit) << c.position;
    }
}

class ScrollBarTest : public ControlTest {
protected:
    ScrollBarTest() {
        bar_.SetPosition(180, 0);
        bar_.SetSize(20, 100);
        bar_.SetNotifyWindow(&owner_);
        bar_.SetRange(20);
        bar_.SetMovesItself(1);
        TakeHeard();
    }
    MWinScrollBar bar_{&owner_, &sprites_, 9};
};

TEST_F(ScrollBarTest, TheChildrenAreLaidOutAlongTheLongerSide) {
    const struct {
        int16_t w, h;
        int16_t secondX, secondY, sliderW, sliderH;
    } cases[] = {{20, 100, 0, 90, 20, 80}, {100, 20, 90, 0, 80, 20}};
    for (const auto& c : cases) {
        bar_.SetSize(c.w, c.h);
        EXPECT_EQ(bar_.QuerySecondArrow()->QueryX(), c.secondX);
        EXPECT_EQ(bar_.QuerySecondArrow()->QueryY(), c.secondY);
        EXPECT_EQ(bar_.QuerySlider()->QueryWidth(), c.sliderW);
        EXPECT_EQ(bar_.QuerySlider()->QueryHeight(), c.sliderH);
    }
    // The arrow length follows the first arrow's sprite: sprite 0 is 8 high.
    bar_.SetSize(20, 100);
    bar_.SetSprites(book_, 0, 0, 0, 0, MWin::kNoSprite);
    EXPECT_EQ(bar_.QueryArrowLength(), 8);
    EXPECT_EQ(bar_.QuerySlider()->QueryHeight(), 84);
}

TEST_F(ScrollBarTest, ArrowClicksStepTheSliderAndTheOwnerHearsTheScrollBar) {
    MWin list(&owner_);
    list.SetMessageCallback([](void*, uint32_t message, MWinValue p1, uint32_t p2) -> uint32_t {
        char line[64];
        std::snprintf(line, sizeof line, "list %04X %u %lu %u", MessageCode(message), message & 0xFFFF,
                      static_cast<unsigned long>(p1), p2);
        control_test::Heard().push_back(line);
        return 1;
    });
    bar_.AddLinkedWindow(&list);
    // A press and release on the second (down) arrow.
    Mouse(kEventLeftDown, 190, 95);
    Mouse(kEventLeftUp, 190, 95);
    EXPECT_EQ(bar_.QueryPosition(), 1);
    EXPECT_EQ(TakeHeard(), Strings({"list 8023 9 32805 0", "8023 9 32805 0"}));
    // A key goes to the slider, whose linked window hears the slider's id (2).
    bar_.SendMessage(MakeMessage(kEventKeyPress, 9), kKeyUp, 0);
    EXPECT_EQ(bar_.QueryPosition(), 0);
    EXPECT_EQ(TakeHeard(), Strings({"list 8023 2 32804 0", "8023 9 32804 0"}));
    // Ignored arrows do nothing.
    bar_.SetIgnoreMouse(1);
    Mouse(kEventLeftDown, 190, 95);
    Mouse(kEventLeftUp, 190, 95);
    EXPECT_EQ(bar_.QueryPosition(), 0);
    bar_.ClearLinkedWindows();
}

TEST_F(ScrollBarTest, TheWheelOverTheBarScrollsIt) {
    MWinSetWheelDelta(-120);
    EXPECT_EQ(bar_.QueryAcceptsWheel(), 1);
    Mouse(kEventMouseMove, 190, 50);
    TakeHeard();
    Mouse(kEventWheel, 190, 50);
    EXPECT_EQ(bar_.QueryPosition(), 1); // vertical: position - steps
    EXPECT_EQ(TakeHeard(), Strings({"8023 9 32820 1"}));
    MWinSetWheelDelta(0);
}

} // namespace
