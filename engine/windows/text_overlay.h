#pragma once
#include <cstdint>

#include "engine/windows/ft_text.h"

class Canvas;

// A formatted text drawn straight onto a canvas outside the window tree (the frame-rate figure in
// the corner), or a short log whose oldest line is dropped at a fixed rate.
class TextOverlay {
public:
    TextOverlay();

    void SetDataManager(FTDataManager* data) { text_.SetDataManager(data); }
    FTText* QueryFTText() { return &text_; }
    void SetText(const char* text) { text_.SetText(text, -1); }
    void Draw(Canvas* canvas);
    void AppendLine(const char* text) { text_.AppendLine(text); }
    void Tick();
    void SetInterval(uint32_t ticks) { interval_ = countdown_ = ticks; }

private:
    uint32_t interval_ = 50, countdown_ = 50;
    FTText text_;
};
