#include "game/empire/event_message.h"

#include <utility>

void EventMessageQueue::Post(EventMessage message) {
    std::lock_guard<std::mutex> hold(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<EventMessage> EventMessageQueue::Drain() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<EventMessage> out;
    out.swap(messages_);
    return out;
}

size_t EventMessageQueue::QueryCount() {
    std::lock_guard<std::mutex> hold(mutex_);
    return messages_.size();
}

EventMessageQueue& QueryEventMessages() {
    static EventMessageQueue queue;
    return queue;
}

void PostEventMessage(EventMessage message) {
    QueryEventMessages().Post(std::move(message));
}
