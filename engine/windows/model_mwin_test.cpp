/*
 * Checks the model window without a real model: the calls must cope with a missing one, events
 * must reach the parent, and the fixed sprite must land on the centre. The fixture supplies the
 * owner window, sprites, canvas and a record of the messages the owner hears.
 */
#include "engine/windows/model_mwin.h"

#include <gtest/gtest.h>

#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/windows/control_test_fixture.h"
#include "engine/windows/mwin_edit_fields.h"

namespace {

class ModelMWinTest : public control_test::ControlTest {};

TEST_F(ModelMWinTest, NotifiesItsParentAndDrawsItsSpriteCentred) {
    Model2DManager models(&sprites_);
    ModelMWinSetModelManager(&models);
    MWinLink* list = nullptr;
    {
        // The inner scope destroys the window before the list is checked again, which tests that
        // the destructor unlinks it.
        ModelMWin window(&owner_, &sprites_, 17, 0, &list);
        ASSERT_NE(list, nullptr);
        window.SetPosition(50, 40);
        window.SetSize(21, 21);
        EXPECT_EQ(window.SetModel("NoSuchModel"), 1);
        EXPECT_EQ(window.QueryModel(), nullptr);
        EXPECT_EQ(window.Advance(0.1f), Model2DInstance::kStatusNothing);
        EXPECT_EQ(window.PlayAnimation("Idle", 0), 1);

        struct Case {
            uint16_t code, notify;
        } cases[] = {{kEventLeftClick, ModelMWin::kClicked},
                     {kEventLeftDoubleClick, ModelMWin::kDoubleClicked},
                     {kEventRightClick, ModelMWin::kRightClicked},
                     {kEventEnter, ModelMWin::kEntered},
                     {kEventLeave, ModelMWin::kLeft},
                     {kEventFocusLost, ModelMWin::kFocusLost}};
        for (const Case& c : cases) {
            // Empties the record, so that only this case's message is counted below.
            control_test::TakeHeard();
            EXPECT_EQ(ModelMWinCallback(&window, MakeMessage(c.code, 17), 5, 6), 1u);
            const auto heard = control_test::TakeHeard();
            ASSERT_EQ(heard.size(), 1u) << c.code;
            char expected[32];
            // The parts are code, window id and two arguments. The 5 and 6 sent in must arrive as
            // 0 and 0.
            std::snprintf(expected, sizeof expected, "%04X 17 0 0", c.notify);
            EXPECT_EQ(heard[0], expected);
        }
        EXPECT_EQ(ModelMWinCallback(&window, MakeMessage(kEventKeyPress, 17), 0, 0), 0u);

        window.SetSprite(book_, 2); // 6 x 6 blue, hot spot (3, 3)
        Paint();
        // The 21 x 21 window at (50, 40) has its centre at (60, 50). With hot spot (3, 3) the
        // sprite starts at (57, 47), so (56, 46) lies just outside.
        EXPECT_EQ(Pixel(50 + 10, 40 + 10), SpriteColour(2)) << "the hot spot at the window's centre";
        EXPECT_EQ(Pixel(50 + 7, 40 + 7), SpriteColour(2));
        EXPECT_NE(Pixel(50 + 6, 40 + 6), SpriteColour(2));
    }
    EXPECT_EQ(list, nullptr) << "left the list";
    // The manager is a local of this test, so the shared pointer must not outlive it.
    ModelMWinSetModelManager(nullptr);
}

TEST_F(ModelMWinTest, RegistersAsTheModelFieldType) {
    MWinEditFields fields;
    EXPECT_EQ(RegisterModelMWinType(&fields), 0);
    // A type can be registered once per set of fields; the second attempt is refused.
    EXPECT_EQ(RegisterModelMWinType(&fields), 1);
}

} // namespace
