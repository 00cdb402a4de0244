#pragma once
// A list entry naming one window, for lists of windows that receive a broadcast (the game's
// per-frame timer list, a slider's linked windows). The entry does not own its window.
#include "engine/core/list_node.h"
#include "engine/windows/mwin.h"

class MWinLink : public ListNode {
public:
    explicit MWinLink(MWin* window = nullptr) : window(window) {}
    MWinLink* QueryNext() const { return static_cast<MWinLink*>(next_); }

    MWin* window;
};

// Sends the message to every visible window of the list that has a callback; a window may leave
// the list from its callback.
void MWinBroadcast(MWinLink* head, uint32_t message, MWinValue p1, uint32_t p2);
