/*
 * Exercises the talk table from outside: the order in which talks come out, replacement within a
 * slot, refused slots, and posting and taking from two threads at once. The table outlives each
 * test, so the fixture empties it before and after.
 */
#include "game/empire/pending_talks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class PendingTalksTest : public testing::Test {
protected:
    void SetUp() override { ClearAllPendingTalks(); }
    void TearDown() override { ClearAllPendingTalks(); }
};

std::vector<PendingTalk> TakeAll() {
    std::vector<PendingTalk> taken;
    PendingTalk talk;
    // The loop ends because each successful take empties one slot; with no poster running, at most
    // 35 talks come out.
    while (TakePendingTalk(&talk))
        taken.push_back(talk);
    return taken;
}

TEST_F(PendingTalksTest, TalksComeOutInSlotOrderAndALaterPostReplacesTheSlotsTalk) {
    EXPECT_EQ(1, PostPendingTalk(35, 12));
    EXPECT_EQ(1, PostPendingTalk(3, 9));
    // This overwrites the talk of mode 9 posted just before, which is why four posts yield three
    // talks.
    EXPECT_EQ(1, PostPendingTalk(3, 17, 4711));
    EXPECT_EQ(1, PostPendingTalk(1, 8));
    EXPECT_EQ(1, FindPendingTalkSlot());
    EXPECT_EQ(17, QueryPendingTalkMode(3));
    EXPECT_EQ(4711, QueryPendingTalkSubject(3));
    const std::vector<PendingTalk> taken = TakeAll();
    ASSERT_EQ(3u, taken.size());
    EXPECT_EQ(1, taken[0].civilization);
    EXPECT_EQ(8, taken[0].mode);
    EXPECT_EQ(-1, taken[0].subjectSerial);
    EXPECT_EQ(3, taken[1].civilization);
    EXPECT_EQ(17, taken[1].mode);
    EXPECT_EQ(4711, taken[1].subjectSerial);
    EXPECT_EQ(35, taken[2].civilization);
    EXPECT_EQ(0, HasPendingTalk());
    EXPECT_EQ(-1, FindPendingTalkSlot());
}

TEST_F(PendingTalksTest, SlotsOutsideTheTableAreRefusedAndThePlayersOwnEntryIsNeverFound) {
    EXPECT_EQ(0, PostPendingTalk(36, 8));
    EXPECT_EQ(0, PostPendingTalk(-1, 8));
    EXPECT_EQ(0, QueryPendingTalkMode(36));
    EXPECT_EQ(-1, QueryPendingTalkSubject(-1));
    // Slot 0 accepts a post, but the search starts at slot 1, so nothing is reported as waiting.
    EXPECT_EQ(1, PostPendingTalk(0, 1));
    EXPECT_EQ(0, HasPendingTalk());
    EXPECT_EQ(1, PostPendingTalk(4, 13));
    EXPECT_EQ(1, PostPendingTalk(4, 0));
    EXPECT_EQ(0, HasPendingTalk());
    EXPECT_EQ(-1, QueryPendingTalkSubject(4));
}

// The planning thread posts while the interface thread takes; under ThreadSanitizer this shows
// that the table is only touched under its lock, and no talk is taken twice or half written.
TEST_F(PendingTalksTest, APostingWorkerAndATakingInterfaceThreadNeverMeetInTheTable) {
    constexpr int kRounds = 2000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The round number travels as the subject, so the slot can be worked out again from the
        // talk: round 71 goes to slot 1 + 71 % 35 = 2.
        for (int i = 0; i < kRounds; ++i)
            PostPendingTalk(1 + i % 35, 11, i);
        done = true;
    });
    int taken = 0;
    PendingTalk talk;
    while (!done.load()) {
        if (TakePendingTalk(&talk)) {
            ++taken;
            EXPECT_EQ(11, talk.mode);
            // An entry mixed from two posts would most likely break this relation between slot and
            // subject.
            EXPECT_EQ(talk.civilization, 1 + talk.subjectSerial % 35);
        }
    }
    worker.join();
    // The worker may finish with talks still waiting, so the rest is drained after the join and
    // added to the count.
    taken += static_cast<int>(TakeAll().size());
    // A post replaces its slot's waiting talk: at most every post comes out, at least the last 35.
    EXPECT_LE(taken, kRounds);
    EXPECT_GE(taken, 35);
}

} // namespace
