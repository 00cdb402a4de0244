/*
 * Decides whether a message to the player is shown now, queued or dropped. Posting takes the
 * message lock, looks at the registered dialog and either shows the message or hands it to the
 * queue; ShowNextEventMessage later takes queued ones out, one window per call. The queue has a
 * mutex of its own, taken after the message lock where both are held, and that order must stay.
 * Neither lock is recursive, so a dialog's ShowMessage must not call back into the functions here
 * that take the message lock.
 */
#include "game/empire/event_message.h"

#include <thread>
#include <utility>

#include "engine/core/debug_log.h"

namespace {

// Guards the dialog while a message is shown or queued.
std::mutex& MessageLock() {
    static std::mutex lock;
    return lock;
}

// Not owned: whoever registers a dialog must register null before destroying it.
EventMessageDialog* g_dialog = nullptr;
std::thread::id g_interfaceThread;

// The caller holds the message lock and runs on the user-interface thread. Tile 0 is a valid
// coordinate, so only a negative one leaves the map where it is.
void Show(EventMessageDialog* dialog, const EventMessage& message) {
    dialog->ShowMessage(message);
    dialog->PlaySound(message.sound.empty() ? EventMessageDialog::kDefaultSound : message.sound.c_str());
    if (message.x >= 0 && message.y >= 0)
        dialog->CentreMapOn(message.x, message.y);
}

} // namespace

void EventMessageQueue::Post(EventMessage message) {
    std::lock_guard<std::mutex> hold(mutex_);
    messages_.push_back(std::move(message));
}

std::vector<EventMessage> EventMessageQueue::Drain() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<EventMessage> out;
    // The swap leaves the queue empty and keeps the time under the lock short.
    out.swap(messages_);
    return out;
}

int EventMessageQueue::PopFront(EventMessage* message) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (messages_.empty())
        return 0;
    *message = std::move(messages_.front());
    messages_.erase(messages_.begin());
    return 1;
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
    const bool here = IsInterfaceThread();
    // Copied first, because the message may be moved into the queue before the value is used.
    const int32_t value = message.value;
    EventMessageDialog* dialog = nullptr;
    bool shown = false;
    {
        std::lock_guard<std::mutex> hold(MessageLock());
        dialog = g_dialog;
        if (!dialog)
            return;
        // A worker never touches the dialog: what it posts waits for the user-interface thread.
        if (here && !dialog->IsModalWindowOpen()) {
            Show(dialog, message);
            shown = true;
        } else if (!message.text.empty()) {
            QueryEventMessages().Post(std::move(message));
        }
    }
    // The first-time kind goes with its message: a queued one brings it when it is shown, so it
    // never lands on the message on screen now (nor is given twice).
    if (shown)
        dialog->SetUserValue(value);
}

int QueueEventMessage(EventMessage message) {
    std::lock_guard<std::mutex> hold(MessageLock());
    if (!g_dialog || message.text.empty())
        return 0;
    QueryEventMessages().Post(std::move(message));
    return 1;
}

void ClearEventMessages() {
    QueryEventMessages().Drain();
}

int IsModalWindowOpen() {
    std::lock_guard<std::mutex> hold(MessageLock());
    return g_dialog ? g_dialog->IsModalWindowOpen() : 0;
}

void SetEventMessageDialog(EventMessageDialog* dialog) {
    std::lock_guard<std::mutex> hold(MessageLock());
    g_dialog = dialog;
}

EventMessageDialog* QueryEventMessageDialog() {
    return g_dialog;
}

// Until this is called the stored ID matches no running thread, so IsInterfaceThread gives 0
// everywhere and posted messages are queued at most.
void SetInterfaceThread() {
    g_interfaceThread = std::this_thread::get_id();
}

int IsInterfaceThread() {
    return std::this_thread::get_id() == g_interfaceThread ? 1 : 0;
}

int32_t PostEventMessage(const char* picture, const char* text, const char* sound, int32_t x, int32_t y, int queue,
                         int32_t value) {
    EventMessage message;
    // A std::string must not be built from a null pointer, so null becomes empty text.
    message.picture = picture ? picture : "";
    message.text = text ? text : "";
    message.sound = sound ? sound : "";
    message.x = x;
    message.y = y;
    message.value = value;
    if (queue) {
        // The lock lives only inside this branch; held any longer, it would deadlock with the one
        // the other PostEventMessage takes.
        std::lock_guard<std::mutex> hold(MessageLock());
        if (g_dialog && !message.text.empty())
            QueryEventMessages().Post(std::move(message));
        return value;
    }
    PostEventMessage(std::move(message));
    return value;
}

int ShowNextEventMessage() {
    if (!IsInterfaceThread())
        return 0;
    std::lock_guard<std::mutex> hold(MessageLock());
    EventMessageDialog* dialog = g_dialog;
    EventMessage message;
    if (!dialog || dialog->IsModalWindowOpen())
        return 0;
    // Stale messages are used up in the same call, and the loop ends at the first valid one, so
    // the next waits for another call.
    while (QueryEventMessages().PopFront(&message)) {
        if (!dialog->IsMessageValid(message)) {
            DebugMessageF("Event message skipped: what it names is gone (%.60s)", message.text.c_str());
            continue;
        }
        Show(dialog, message);
        // A message that waited keeps the music it finds (the soundtrack leaves it alone).
        dialog->HoldEventMusic();
        dialog->SetUserValue(message.value);
        return 1;
    }
    return 0;
}
