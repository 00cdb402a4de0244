// The debug text window on the data set's "debug" layout.
#include "game/screens/events/debug_event_dialog.h"

#include <string>

#include "engine/windows/mwin_button.h"
#include "game/screens/events/event_window_test_fixture.h"

namespace {

using events_test::EventWindowTest;
using DebugEventDialogTest = EventWindowTest;

// Follows one window from hidden creation to closing, on the real layout; the size checks are
// loose because the sprite decides the exact size.
TEST_F(DebugEventDialogTest, ItIsSizedByItsLayoutShowsItsTextAndDoneHidesIt) {
    classDebugEventDialog window(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
    EXPECT_TRUE(window.QueryHidden());
    EXPECT_STREQ(window.QueryName(), "Event dialog");
    EXPECT_EQ(window.QueryX(), 100);
    EXPECT_EQ(window.QueryY(), 200);
    EXPECT_GT(window.QueryWidth(), 100);
    EXPECT_GT(window.QueryHeight(), 50);
    ASSERT_NE(window.QueryControl(classDebugEventDialog::kKeyText), nullptr);
    auto* done = dynamic_cast<MWinButton*>(window.QueryControl(classDebugEventDialog::kKeyDone));
    ASSERT_NE(done, nullptr);
    EXPECT_STREQ(done->QueryText(), "Done");
    // 1500 characters go in and 999 remain, the last byte being kept for the terminator.
    window.SetText(std::string(1500, 'x').c_str());
    EXPECT_EQ(std::string(window.QueryText()).size(), classDebugEventDialog::kTextSize - 1);
    window.SetText("The fleet reached Vega.");
    window.Show();
    EXPECT_FALSE(window.QueryHidden());
    // The message goes through the window's own callback, as a real press of Done would.
    window.SendMessage(Activated(classDebugEventDialog::kKeyDone), 0, 0);
    EXPECT_TRUE(window.QueryHidden());
    // Hiding leaves the text alone, so a later Show would bring it back.
    EXPECT_STREQ(window.QueryText(), "The fleet reached Vega.");
}

} // namespace
