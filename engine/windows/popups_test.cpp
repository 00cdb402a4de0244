/*
 * Drives the pop-ups and the tool tip without real input: events go straight to a pop-up's own
 * message callback, and the answers come back through the owner window's callback. That callback
 * turns each answer into a line of text in one shared list, so a test compares both the content
 * and the order of what the owner was told. The tool tip test installs a virtual clock instead, so
 * delays pass in explicit steps rather than by waiting.
 */
#include "engine/windows/popups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/control_test_fixture.h"
#include "engine/windows/ft_display_window.h"
#include "engine/windows/mwin_button.h"
#include "engine/windows/mwin_edit_fields.h"
#include "engine/windows/mwin_list_box.h"
#include "engine/windows/mwin_text_entry.h"
#include "engine/windows/tool_tip_window.h"
#include "platform/clock.h"

namespace {

std::vector<std::string> gAnswers;
uint32_t Owner(void*, uint32_t message, MWinValue p1, uint32_t p2) {
    char line[128];
    const uint16_t code = MessageCode(message);
    if (code < 0x8200 || code > 0x82FF)
        return 0; // the pointer's own traffic
    // The code decides what p1 is: a text pointer, a list item pointer or a plain number.
    // Formatting it at once means no pointer is kept after the callback returns.
    if (code == kEventFileAccepted || code == kEventNameAccepted)
        std::snprintf(line, sizeof line, "%04X '%s' %u", code, reinterpret_cast<const char*>(p1), p2);
    else if (code == kEventLibraryChosen)
        std::snprintf(line, sizeof line, "%04X key %u %u", code, reinterpret_cast<MWinListItem*>(p1)->key, p2);
    else
        std::snprintf(line, sizeof line, "%04X %lu %u", code, static_cast<unsigned long>(p1), p2);
    gAnswers.push_back(line);
    return 0;
}

class PopupTest : public control_test::ControlTest {
protected:
    PopupTest() {
        root_.SetSize(800, 600);
        owner_.SetMessageCallback(Owner);
        gAnswers.clear();
    }
    uint32_t Send(MWin* popup, uint16_t code, uint16_t id) {
        // The call skips delivery through the window tree, so the id must be the one the pop-up
        // knows its control by: here 0 and 1 are the buttons, 2 the text entry and 5 the list.
        return popup->QueryMessageCallback()(popup, MakeMessage(code, id), 0, 0);
    }
};

TEST_F(PopupTest, TextEntryDialogsCloseFirstAndAcceptTextWithoutLeadingBlanks) {
    classFileDialog file(&root_, &sprites_, nullptr, nullptr, 9);
    classNameEntry name(&root_, &sprites_, nullptr, nullptr, 10);
    EXPECT_TRUE(file.QueryHidden());
    // Only leading blanks go: "  my file " is answered as 'my file ' with its last blank. A text
    // of blanks alone, or the second button, gives the close event and no accept event.
    struct Case {
        classTextPopup* popup;
        const char* text;
        uint16_t code, id;
        std::vector<std::string> answers;
    } cases[] = {
        {&file, "  my file ", kEventActivated, 0, {"8205 0 7", "8201 'my file ' 7"}},
        {&file, "   ", kEventActivated, 0, {"8205 0 7"}},
        {&file, "x", kEventActivated, 1, {"8205 0 7"}},
        {&name, "Lib", kEventEntryEnter, 2, {"8206 0 7", "8202 'Lib' 7"}},
    };
    for (const Case& c : cases) {
        gAnswers.clear();
        c.popup->SetText(c.text);
        c.popup->Activate(&owner_, 7);
        EXPECT_FALSE(c.popup->QueryHidden());
        EXPECT_EQ(MWinQueryModalWindow(), c.popup);
        EXPECT_EQ(Send(c.popup, c.code, c.id), 1u);
        EXPECT_TRUE(c.popup->QueryHidden());
        EXPECT_NE(MWinQueryModalWindow(), c.popup);
        EXPECT_EQ(gAnswers, c.answers) << c.text;
    }
    EXPECT_EQ(name.QueryEntry()->QueryMaxLength(), 40u);
    EXPECT_EQ(file.QueryEntry()->QueryMaxLength(), 256u);
}

TEST_F(PopupTest, LibrarySelectionReportsTheSelectedItemAfterClosing) {
    classLibrarySelect select(&root_, &sprites_, nullptr, nullptr, 11);
    // Centred in the 800-wide root: a pop-up 214 wide starts at x 293.
    EXPECT_EQ(select.QueryX(), (800 - 214) / 2);
    select.Activate(&owner_, 3);
    EXPECT_EQ(Send(&select, kEventActivated, 0), 1u);
    EXPECT_EQ(gAnswers, std::vector<std::string>({"8207 0 3"})) << "an empty list chooses nothing";

    select.AddItem("alpha", 21, MWinListBox::kAtTail);
    select.AddItem("beta", 22, MWinListBox::kAtTail);
    // The selection is read from the item's flag, so marking item 1, counted from 0, stands for
    // picking "beta".
    select.QueryList()->QueryItem(1)->flags |= MWinListItem::kSelected;
    select.Activate(&owner_, 4);
    // Moving to a row only copies the selected text into the entry; the pop-up stays open, so the
    // next event can still choose.
    EXPECT_EQ(Send(&select, kEventRowCurrent, 5), 0u);
    EXPECT_STREQ(select.QueryEntry()->QueryText(), "beta");
    gAnswers.clear();
    EXPECT_EQ(Send(&select, kEventRowChosen, 5), 1u);
    EXPECT_EQ(gAnswers, std::vector<std::string>({"8207 0 4", "8203 key 22 4"}));
}

TEST_F(PopupTest, MessageBoxLaysOutItsButtonsAndAnswersInOrder) {
    classMessageBox box(&root_, &sprites_, 12, nullptr, nullptr, nullptr);
    box.SetButtons(classMessageBox::kModeOk);
    EXPECT_TRUE(box.QueryButton(1)->QueryFlags() & MWin::kHidden);
    EXPECT_STREQ(box.QueryButton(0)->QueryText(), "Ok");
    EXPECT_EQ(box.QueryButton(0)->QueryX() + box.QueryButton(0)->QueryWidth(), box.QueryWidth() - 10)
        << "one button at the right edge";
    box.SetButtons(classMessageBox::kModeYesNo);
    EXPECT_STREQ(box.QueryButton(0)->QueryText(), "Yes");
    EXPECT_STREQ(box.QueryButton(1)->QueryText(), "No");
    // With buttons 79 wide, a margin of 10 and a gap of 5, the second starts 89 from the box's
    // right edge and the first 173.
    EXPECT_EQ(box.QueryButton(1)->QueryX(), box.QueryWidth() - 10 - 79);
    EXPECT_EQ(box.QueryButton(0)->QueryX(), box.QueryWidth() - 10 - 79 - 5 - 79);

    box.Activate(&owner_, 5, 0);
    EXPECT_EQ(Send(&box, kEventActivated, 0), 1u);
    EXPECT_EQ(gAnswers, std::vector<std::string>({"8206 0 5", "8204 0 5"}));
    gAnswers.clear();
    box.Activate(&owner_, 6, 0);
    EXPECT_EQ(Send(&box, kEventActivated, 1), 1u);
    EXPECT_EQ(gAnswers, std::vector<std::string>({"8206 0 6"}));
}

TEST_F(PopupTest, ToolTipShowsAfterItsDelayAndHidesOnNull) {
    platform::VirtualClock clock{1000000};
    platform::SetClock(&clock);
    {
        // The inner scope destroys the tip while the virtual clock is still installed, and lets
        // the checks after it see that no tip window is registered any more.
        ToolTipWindow tip(&root_, nullptr, &sprites_, 40);
        SetToolTipDelay(1.0f);
        EXPECT_EQ(QueryToolTipWindow(), &tip);
        EXPECT_EQ(ShowToolTip("Press to accept", 790, 590), 1);
        EXPECT_TRUE(tip.QueryHidden());
        EXPECT_LE(tip.QueryX() + tip.QueryWidth(), 800) << "kept on the screen";
        clock.AdvanceMilliseconds(500);
        EXPECT_EQ(PollToolTip(), 0);
        // Hovering the same control again does not restart the delay.
        EXPECT_EQ(ShowToolTip("Press to accept", 790, 590), 1);
        // 500 + 600 = 1100 ms since the first request passes the 1000 ms delay. Had the second
        // request restarted it, only 600 ms would have gone by and the tip would still be hidden.
        clock.AdvanceMilliseconds(600);
        EXPECT_EQ(PollToolTip(), 1);
        EXPECT_FALSE(tip.QueryHidden());
        EXPECT_EQ(ShowToolTip(nullptr, 0, 0), 1);
        EXPECT_TRUE(tip.QueryHidden());
        EXPECT_EQ(PollToolTip(), 0);

        // A field's hover hands its tip to the window, which shows it after the delay.
        MWinEditFields fields;
        MWinFieldDef table[2] = {};
        table[0].type = kFieldButton;
        table[0].key = 3;
        table[1].type = kFieldEnd;
        MWinFieldGroup group;
        group.parent = &owner_;
        group.table = table;
        int16_t y = 0, next = 60;
        ASSERT_EQ(fields.Create(&group, 0, &y, 100, 100, &next, nullptr, 0), 0);
        fields.QueryFieldWindow(3)->SetToolTipText("Go on");
        uint32_t message = MakeMessage(kEventHover, fields.QueryFieldID(3));
        MWinValue p1 = 0;
        uint32_t p2 = 0;
        EXPECT_EQ(fields.ProcessMessage(&group, &message, &p1, &p2), 1u);
        EXPECT_EQ(tip.QueryPending(), 1u);
        EXPECT_EQ(PollToolTip(), 0);
        clock.AdvanceMilliseconds(1100);
        EXPECT_EQ(PollToolTip(), 1);
        EXPECT_FALSE(tip.QueryHidden());
        owner_.DeleteAllChildren();
    }
    EXPECT_EQ(QueryToolTipWindow(), nullptr);
    EXPECT_EQ(ShowToolTip("x", 0, 0), 0);
    // The clock is a local object, so it is uninstalled before it goes out of scope.
    platform::SetClock(nullptr);
}

} // namespace
