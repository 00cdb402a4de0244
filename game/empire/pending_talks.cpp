/*
 * Holds the waiting talks in one process-wide table with a fixed entry per civilization, guarded
 * by a single mutex. A post overwrites its slot, and taking a talk empties the lowest occupied
 * slot other than the player's. The search itself does not lock, because the mutex is not
 * recursive and its callers already hold it.
 */
#include "game/empire/pending_talks.h"

#include <mutex>

#include "game/empire/civilization.h"

namespace {

struct Table {
    std::mutex lock;
    PendingTalk talks[kCivSlots];
};

Table& Talks() {
    // Built on the first call; the language makes that initialisation thread-safe, so either
    // thread may come first.
    static Table table;
    return table;
}

bool IsSlot(int32_t civilization) {
    return civilization >= 0 && civilization < kCivSlots;
}

// Under the lock: the lowest waiting slot 1..35, -1 for none.
int32_t FirstWaiting(const Table& table) {
    for (int32_t slot = 1; slot < kCivSlots; ++slot) {
        if (table.talks[slot].mode != 0)
            return slot;
    }
    return -1;
}

} // namespace

int PostPendingTalk(int32_t civilization, int32_t mode, int32_t subjectSerial) {
    if (!IsSlot(civilization))
        return 0;
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    // Mode 0 stores a whole default entry, so the subject reads -1 again whatever serial was
    // passed.
    table.talks[civilization] = mode != 0 ? PendingTalk{civilization, mode, subjectSerial} : PendingTalk{};
    return 1;
}

int32_t QueryPendingTalkMode(int32_t civilization) {
    if (!IsSlot(civilization))
        return 0;
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.talks[civilization].mode;
}

int32_t QueryPendingTalkSubject(int32_t civilization) {
    if (!IsSlot(civilization))
        return -1;
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    return table.talks[civilization].subjectSerial;
}

int32_t FindPendingTalkSlot() {
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    return FirstWaiting(table);
}

// The lock is released before the answer returns, so another thread may change it; only
// TakePendingTalk finds and removes in one step.
int HasPendingTalk() {
    return FindPendingTalkSlot() >= 0 ? 1 : 0;
}

int TakePendingTalk(PendingTalk* talk) {
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    const int32_t slot = FirstWaiting(table);
    if (slot < 0)
        return 0;
    // With a null pointer the talk is still removed, only not handed over.
    if (talk)
        *talk = table.talks[slot];
    table.talks[slot] = PendingTalk{};
    return 1;
}

void ClearAllPendingTalks() {
    Table& table = Talks();
    std::lock_guard<std::mutex> hold(table.lock);
    for (PendingTalk& talk : table.talks)
        talk = PendingTalk{};
}
