#pragma once
// A message for the player raised by the empires' own operations, which may run on a worker
// thread: it is queued under a lock and the user-interface thread drains the queue to show the
// event windows.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct EventMessage {
    std::string text;
    std::string text2;
    std::string picture;
    std::string sound;
    // Map tile the window points at; -1 for none.
    int32_t x = -1;
    int32_t y = -1;
    // 1 when the window is shown whatever the player's event filters say.
    int32_t forced = 0;
    // 1 for the random-event window, shown at once rather than in the turn's list.
    int32_t immediate = 0;
};

class EventMessageQueue {
public:
    void Post(EventMessage message);
    // Moves every queued message out, oldest first.
    std::vector<EventMessage> Drain();
    size_t QueryCount();

private:
    std::mutex mutex_;
    std::vector<EventMessage> messages_;
};

// The one queue of the running game.
EventMessageQueue& QueryEventMessages();
void PostEventMessage(EventMessage message);
