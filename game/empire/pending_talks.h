#pragma once
// The talks the computer players ask to hold with the human player: one talk mode per
// civilization slot (0 none). A computer player's diplomacy posts on the AI-planning thread; the
// trade screen takes the talks on the interface thread. Every call takes the table's own lock,
// so the two threads never meet in it, whatever else they hold.
//
// How a screen takes the talks: the bargaining table (TradeTable, game/ai) keeps its pending
// talks here, so the trade screen reads them through TradeTable::FindPendingTalk and
// QueryPendingTalk and clears a partner's with TradeTable::SetPendingTalk(partner, 0) when the
// talk closes; the between-turns sequence opens the screen on them through the shell's
// TradeTalkHooks::showPendingTalks. A talk the same empire posts while its talk is on the screen
// replaces the waiting entry. Until a screen is registered the talks simply wait here; the
// computer players log each one to "debug.err" as they post it.
#include <cstdint>

struct PendingTalk {
    int32_t civilization = -1;
    int32_t mode = 0;
    // The serial of the ship or starbase a starbase talk is about, -1 for none. A serial and not
    // the object itself: the object may be gone by the time the talk opens.
    int32_t subjectSerial = -1;
};

// Sets (mode 0: clears) the talk of a slot 0..35; other slots are refused (0). 1 when set.
int PostPendingTalk(int32_t civilization, int32_t mode, int32_t subjectSerial = -1);
// The slot's talk mode and subject (0 and -1 when none waits).
int32_t QueryPendingTalkMode(int32_t civilization);
int32_t QueryPendingTalkSubject(int32_t civilization);
// The lowest of slots 1..35 with a talk (the player's own entry is never read), -1 for none.
int32_t FindPendingTalkSlot();
int HasPendingTalk();
// The talk of that lowest slot, removed from the table; 0 when none waits.
int TakePendingTalk(PendingTalk* talk);
// Every waiting talk is dropped (a game starts or the galaxy goes).
void ClearAllPendingTalks();
