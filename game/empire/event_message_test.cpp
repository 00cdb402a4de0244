/*
 * Posts messages with and without an open modal window, from the test's own thread and from
 * workers, and compares the resulting dialog calls with an expected list. RecordingDialog turns
 * its overrides into strings in one vector, so a single comparison checks the calls, their
 * arguments and their order. The interface thread, the queue and the installed dialog are shared
 * by the whole program, so each test sets them up itself before it posts.
 */
#include "game/empire/event_message.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Records what it is asked to do and on which thread; the test opens and closes its modal window.
class RecordingDialog : public EventMessageDialog {
public:
    RecordingDialog() {
        SetInterfaceThread();
        // Messages left in the queue by an earlier test would otherwise spoil the counts checked
        // here.
        QueryEventMessages().Drain();
        SetEventMessageDialog(this);
    }
    ~RecordingDialog() override {
        // The pointer goes before the object does, so a later post cannot reach a destroyed
        // dialog.
        SetEventMessageDialog(nullptr);
        QueryEventMessages().Drain();
    }

    int IsModalWindowOpen() override { return modal; }
    void ShowMessage(const EventMessage& message) override { Note("show " + message.text + " " + message.picture); }
    void PlaySound(const char* name) override { Note(std::string("sound ") + name); }
    void CentreMapOn(int32_t x, int32_t y) override { Note("centre " + std::to_string(x) + "," + std::to_string(y)); }
    void SetUserValue(int32_t value) override { Note("value " + std::to_string(value)); }
    void HoldEventMusic() override { Note("hold music"); }

    void Note(const std::string& what) {
        done.push_back(what);
        // The flag is never set back, so one call from a foreign thread is still visible at the
        // end of the test.
        if (std::this_thread::get_id() != ui)
            offThread = true;
    }

    int modal = 0;
    bool offThread = false;
    // This initializer runs on the thread that constructs the dialog, the same one the constructor
    // registers as the interface thread.
    std::thread::id ui = std::this_thread::get_id();
    std::vector<std::string> done;
};

using Done = std::vector<std::string>;

TEST(EventMessageTest, OnTheInterfaceThreadAMessageIsShownAtOnceWithItsSoundAndPosition) {
    RecordingDialog dialog;
    EXPECT_EQ(PostEventMessage("gfx\\a.pcx", "Hello", "", 10, 20, 0, 7), 7);
    EXPECT_EQ(dialog.done, (Done{"show Hello gfx\\a.pcx", "sound EventWin_Default", "centre 10,20", "value 7"}));
    dialog.done.clear();
    // An x of -1 alone suppresses the centring, although y is a valid 20.
    PostEventMessage("gfx\\a.pcx", "Again", "Beep", -1, 20, 0, 8);
    EXPECT_EQ(dialog.done, (Done{"show Again gfx\\a.pcx", "sound Beep", "value 8"}));
}

TEST(EventMessageTest, WhileAModalWindowIsOpenOrWhenAskedMessagesAreQueued) {
    RecordingDialog dialog;
    dialog.modal = 1;
    PostEventMessage("p", "First", nullptr, 1, 1, 0, 1);
    dialog.modal = 0;
    // The sixth argument, 1, forces queueing even though the modal window is closed again.
    PostEventMessage("p", "Second", nullptr, 1, 1, 1, 2);
    // Without text nothing is queued; without a picture the message waits with the dialog's own.
    PostEventMessage("", "No picture", nullptr, 1, 1, 1, 3);
    PostEventMessage("p", nullptr, nullptr, 1, 1, 1, 4);
    // First, Second and No picture count; the post with null text does not.
    EXPECT_EQ(QueryEventMessages().QueryCount(), 3u);
    // A queued message's first-time kind waits with it: the message on screen keeps its own.
    EXPECT_TRUE(dialog.done.empty());
    EXPECT_EQ(ShowNextEventMessage(), 1);
    EXPECT_EQ(dialog.done, (Done{"show First p", "sound EventWin_Default", "centre 1,1", "hold music", "value 1"}));
}

TEST(EventMessageTest, AWorkerOnlyQueuesAndTheInterfaceThreadShowsAfterTheModalWindowInOrder) {
    RecordingDialog dialog;
    dialog.modal = 1;
    std::thread worker([] {
        PostEventMessage("p1", "One", "S1", 3, 4, 0, 11);
        PostEventMessage("p2", "Two", nullptr, -1, -1, 0, 12);
    });
    // Joining first makes sure both posts are finished before the queue and the list are read.
    worker.join();
    EXPECT_EQ(QueryEventMessages().QueryCount(), 2u);
    EXPECT_TRUE(dialog.done.empty());
    EXPECT_EQ(ShowNextEventMessage(), 0); // the modal window is still open
    dialog.modal = 0;
    EXPECT_EQ(ShowNextEventMessage(), 1);
    EXPECT_EQ(ShowNextEventMessage(), 1);
    EXPECT_EQ(ShowNextEventMessage(), 0);
    EXPECT_EQ(dialog.done, (Done{"show One p1", "sound S1", "centre 3,4", "hold music", "value 11", "show Two p2",
                                 "sound EventWin_Default", "hold music", "value 12"}));
    EXPECT_FALSE(dialog.offThread);

    // Even with no modal window open a worker never shows anything itself.
    std::thread again([] { PostEventMessage("p3", "Three", nullptr, -1, -1, 0, 13); });
    again.join();
    EXPECT_EQ(QueryEventMessages().QueryCount(), 1u);
    // One message waits and no modal window is open, so the 0 comes only from asking on the wrong
    // thread.
    std::thread drainer([] { EXPECT_EQ(ShowNextEventMessage(), 0); });
    drainer.join();
    EXPECT_FALSE(dialog.offThread);
}

TEST(EventMessageTest, WithoutADialogMessagesAreDropped) {
    SetInterfaceThread();
    QueryEventMessages().Drain();
    // The value still comes back as 5 when the message is dropped, so the result does not tell
    // whether it was shown.
    EXPECT_EQ(PostEventMessage("p", "Nobody", nullptr, 0, 0, 1, 5), 5);
    EXPECT_EQ(QueryEventMessages().QueryCount(), 0u);
}

} // namespace
