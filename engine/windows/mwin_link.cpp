/*
 * Delivers one message along a linked list of windows, reading each successor first so a node may
 * unlink itself meanwhile.
 */
#include "engine/windows/mwin_link.h"

void MWinBroadcast(MWinLink* head, uint32_t message, MWinValue p1, uint32_t p2) {
    for (MWinLink* node = head; node;) {
        MWinLink* next = node->QueryNext();
        if (node->window && node->window->QueryMessageCallback() && !node->window->QueryHidden())
            node->window->SendMessage(message, p1, p2);
        node = next;
    }
}
