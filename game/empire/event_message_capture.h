#pragma once
// For the model's tests: a stand-in for the message dialog behind an open modal window, so every
// message posted while it lives stays in the queue for the test to read.
#include "game/empire/event_message.h"

class EventMessageCapture : public EventMessageDialog {
public:
    EventMessageCapture() {
        ClearEventMessages();
        SetEventMessageDialog(this);
    }
    ~EventMessageCapture() override {
        SetEventMessageDialog(nullptr);
        ClearEventMessages();
    }
    EventMessageCapture(const EventMessageCapture&) = delete;
    EventMessageCapture& operator=(const EventMessageCapture&) = delete;

    int IsModalWindowOpen() override { return 1; }
    void ShowMessage(const EventMessage&) override {}
    void PlaySound(const char*) override {}
    void CentreMapOn(int32_t, int32_t) override {}
    void SetUserValue(int32_t) override {}
};
