#pragma once
// The video window: an engine window that plays one movie at a time. Each paint lets the movie
// logic (VideoWindow) decode the frame that is due into the window's own frame buffer and copies
// it onto the window's drawing canvas at the movie's position; at the end of a movie that does not
// loop the shell gets the application message 0x0402 at every paint until the game closes it.
// Escape or any key closes the movie.
#include <cstdint>

#include "engine/media/video_window.h"
#include "engine/windows/mwin.h"

class MemManager;
struct MWinFieldDef;

class BinkWindow : public MWin {
public:
    BinkWindow(MWin* parent, uint32_t flags, uint16_t id, int16_t width, int16_t height);
    ~BinkWindow() override;

    int Open(const char* path, uint32_t frameRate, int loop, int fullScreen);
    void Close();
    void CloseAndRestore();
    int IsOpen() const { return movie_.IsOpen(); }
    int IsPlaying(const char* path) const { return movie_.IsPlaying(path); }
    const char* QueryFileName() const { return movie_.QueryFileName(); }
    uint32_t QueryFrameNumber() const { return movie_.QueryFrameNumber(); }
    uint32_t QueryFrameCount() const { return movie_.QueryFrameCount(); }
    void Rewind() { movie_.Rewind(); }
    void SkipFrames(int32_t count) { movie_.SkipFrames(count); }
    void Show() override;

    static void PaintCallback(MWin* window);
    static uint32_t KeyCallback(void* window, uint32_t message, MWinValue value, uint32_t value2);

    VideoWindow& QueryMovie() { return movie_; }

private:
    VideoWindow movie_;
};

// The field-table window type of a movie window in a layout (registered by screens as custom type
// kBinkWindowFieldType with empty update and message callbacks): a movie window sized and placed by
// the row's sizing sprite, or its background sprite when it has none. Without either it keeps no
// size and is logged.
inline constexpr int32_t kBinkWindowFieldType = static_cast<int32_t>(0x80000010u);
MWin* CreateBinkWindow(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager* pool, uint16_t id,
                       const int16_t* states, MWinFieldDef* row, int16_t* nextId);
void BinkWindowUpdateCallback(MWin* control, void* value, MWinFieldDef* row);
void BinkWindowMessageCallback(MWin* control, uint32_t* message, MWinValue* p1, uint32_t* p2, void* value,
                               MWinFieldDef* row, int* changed, uint32_t* result);
