#pragma once
// A message for the player, raised by the galaxy and the empires' operations, which may run on a
// worker thread. Only the user-interface thread shows anything: a message posted there while no
// modal window is open is shown at once through the message dialog; every other message is queued
// under the message lock, and the user-interface thread shows the queued ones in order once no
// modal window is open any more.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct EventMessage {
    // The record kind of a message posted for the message dialog.
    static constexpr int32_t kKindMessage = 8;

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
    int32_t kind = kKindMessage;
    // The dialog's user value while the message is shown.
    int32_t value = 0;
};

class EventMessageQueue {
public:
    void Post(EventMessage message);
    // Moves every queued message out, oldest first.
    std::vector<EventMessage> Drain();
    // Takes the oldest message out; 0 when there is none.
    int PopFront(EventMessage* message);
    size_t QueryCount();

private:
    std::mutex mutex_;
    std::vector<EventMessage> messages_;
};

// The one queue of the running game.
EventMessageQueue& QueryEventMessages();
void PostEventMessage(EventMessage message);

// The message dialog as the posting code sees it; the screens register theirs. Its operations are
// called on the user-interface thread only, under the message lock.
class EventMessageDialog {
public:
    static constexpr const char* kDefaultSound = "EventWin_Default";

    virtual ~EventMessageDialog() = default;
    virtual int IsModalWindowOpen() = 0;
    // Picture and text, nothing to do on close, shown.
    virtual void ShowMessage(const EventMessage& message) = 0;
    virtual void PlaySound(const char* name) = 0;
    virtual void CentreMapOn(int32_t x, int32_t y) = 0;
    virtual void SetUserValue(int32_t value) = 0;
};

// Null when there is none: posted messages are then dropped.
void SetEventMessageDialog(EventMessageDialog* dialog);
EventMessageDialog* QueryEventMessageDialog();
// The calling thread becomes the user-interface thread (the shell calls it at start-up).
void SetInterfaceThread();
int IsInterfaceThread();

// Posts a message for the dialog: shown at once on the user-interface thread when `queue` is 0
// and no modal window is open (with its sound, "EventWin_Default" when none is named, and the map
// centred on (x, y) when both are 0 or more); queued otherwise, unless it has no text or no
// picture. Gives `value`, which becomes the dialog's user value.
int32_t PostEventMessage(const char* picture, const char* text, const char* sound, int32_t x, int32_t y, int queue,
                         int32_t value);
// On the user-interface thread, while no modal window is open: shows the oldest queued message;
// 1 when one was shown.
int ShowNextEventMessage();
