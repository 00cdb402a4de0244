#pragma once
// A message for the player, raised by the galaxy and the empires' operations, which may run on a
// worker thread. Only the user-interface thread shows anything: a message posted there while no
// modal window is open is shown at once through the message dialog; every other message is queued
// under the message lock, and the user-interface thread shows the queued ones in order once no
// modal window is open any more. With no dialog registered (the tools, the model's tests) a message
// is dropped, and the questions of the model keep their headless answers.
//
// Records name the objects their action works on by index, never by pointer, so a record that
// outlives its star or civilization is recognised and skipped; starting or loading a game empties
// the queue.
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
    // The dialog's user value while the message is shown (the kind of first-time hint to give
    // when it is closed; -1 for none).
    int32_t value = 0;

    // What the dialog does when the player closes the message (its action codes); 0 for a notice.
    int32_t action = 0;
    // 1: a yes/no question.
    int32_t isQuestion = 0;
    // The star the action works on, by star slot; -1 for none.
    int32_t star = -1;
    // The two civilizations of an alliance question, by index; -1 for none.
    int32_t ally = -1;
    int32_t enemy = -1;
    // A question whose answer goes to a callback: it gets (callbackArgument, answer 1 yes / 0 no).
    // callbackArgument -1 means there is no callback.
    int32_t callbackArgument = -1;
    void (*callback)(int32_t value, int32_t answer) = nullptr;
    // The yearly report's advisor (the poll its window shows), 0..8; -1 for other messages.
    int32_t advisor = -1;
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
// Posts a message by the rule of PostEventMessage below (shown at once or queued); the record's
// action, question and objects go with it.
void PostEventMessage(EventMessage message);
// Puts a record at the end of the queue whatever is open (questions that must wait their turn).
// 0 when there is no dialog to show it one day, or no text.
int QueueEventMessage(EventMessage message);
// Empties the queue: a game is started or loaded.
void ClearEventMessages();

// The message dialog as the posting code sees it; the screens register theirs. Its operations are
// called on the user-interface thread only, under the message lock.
class EventMessageDialog {
public:
    static constexpr const char* kDefaultSound = "EventWin_Default";

    virtual ~EventMessageDialog() = default;
    virtual int IsModalWindowOpen() = 0;
    // Picture, text and the record's action, shown.
    virtual void ShowMessage(const EventMessage& message) = 0;
    // 0 when an object the record names is gone by the time it comes up: it is skipped.
    virtual int IsMessageValid(const EventMessage&) { return 1; }
    virtual void PlaySound(const char* name) = 0;
    // Centres the map on the map square (x, y) the message names.
    virtual void CentreMapOn(int32_t x, int32_t y) = 0;
    virtual void SetUserValue(int32_t value) = 0;
    // A message from the queue is up: the soundtrack keeps its hands off the music meanwhile.
    virtual void HoldEventMusic() {}
};

// Null when there is none: posted messages are then dropped.
void SetEventMessageDialog(EventMessageDialog* dialog);
EventMessageDialog* QueryEventMessageDialog();
// The calling thread becomes the user-interface thread (the shell calls it at start-up).
void SetInterfaceThread();
int IsInterfaceThread();

// Posts a message for the dialog: shown at once on the user-interface thread when `queue` is 0
// and no modal window is open (with its sound, "EventWin_Default" when none is named, and the map
// centred on (x, y) when both are 0 or more); queued otherwise, unless it has no text (a message
// without a picture shows the dialog's own). Gives `value`, which becomes the dialog's user value.
int32_t PostEventMessage(const char* picture, const char* text, const char* sound, int32_t x, int32_t y, int queue,
                         int32_t value);
// On the user-interface thread, while no modal window is open: shows the oldest queued message
// (skipping, with a log line, those whose objects are gone); 1 when one was shown.
int ShowNextEventMessage();
// The registered dialog's answer, 0 without one (headless: nothing ever blocks).
int IsModalWindowOpen();
