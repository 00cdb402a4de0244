#pragma once
// The movie logic of the engine's video window: one movie at a time, decoded frame by frame into
// the window's own frame buffer (window-sized, in the display's pixel format) when the frame is
// due, then copied to the screen at the movie position. At the end a looping movie starts again
// from frame 1; any other is cleared to black and reported to the shell as the application
// message 0x0402, again at every paint, until the game closes it. Escape or any key closes it.
// The window system's video window type draws through this class; the display-mode switch of
// full-screen movies goes through the shell's display modes, which the shell installs.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/error_status.h"
#include "platform/video.h"

class DigiMix;

// Gives movie sound to the mixer's output; the sound system calls it once.
void SetBinkSoundSystem(DigiMix* mixer);

class VideoWindow {
public:
    static constexpr uint32_t kMovieEndMessage = 0x0402;
    static constexpr uint32_t kKeyEvent = 0x8022;
    static constexpr uint32_t kRawKeyDown = 0x8033;
    static constexpr uint32_t kEscape = 0x100;
    static constexpr uint32_t kMovieWidth = 640;
    static constexpr uint32_t kMovieHeight = 480;

    // How full-screen movies switch the display: to the movie size at the current full-screen
    // flag while the movie plays, back to the game's screen size on CloseAndRestore. Without
    // setDisplayMode the switch fails; unset sizes are the movie size of 640 by 480.
    struct DisplayModes {
        int (*setDisplayMode)(int fullScreen, int width, int height) = nullptr; // 0 on success
        int32_t (*queryFullScreen)() = nullptr;
        int32_t (*queryMovieWidth)() = nullptr;
        int32_t (*queryMovieHeight)() = nullptr;
        int32_t (*queryScreenWidth)() = nullptr;
        int32_t (*queryScreenHeight)() = nullptr;
    };
    static void SetDisplayModes(const DisplayModes& modes);

    // The frame buffer's format from the display's depth and channel widths; false (reported)
    // for a combination movies cannot be copied into.
    static bool ChooseCopyFormat(uint32_t depth, uint32_t redBits, uint32_t greenBits,
                                 platform::VideoPixelFormat& format);

    VideoWindow(uint32_t width, uint32_t height, uint32_t depth = 16, uint32_t redBits = 5, uint32_t greenBits = 6);
    ~VideoWindow();
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    // The window's top-left corner on the screen, the movie's default position.
    void SetScreenPosition(int16_t x, int16_t y);
    // 0 when the movie opened; 1 when it did not or when one is already open.
    int Open(const char* path, uint32_t frameRate, int loop, int fullScreen);
    void Close();
    void CloseAndRestore();
    int IsOpen() const { return movie_ != nullptr ? 1 : 0; }
    int IsPlaying(const char* path) const;
    const char* QueryFileName() const { return fileName_; }
    uint32_t QueryFrameNumber() const;
    uint32_t QueryFrameCount() const;
    void Rewind();
    void SkipFrames(int32_t count);
    // One paint: decodes the frame when due and handles the end. 1 when the movie has ended.
    int Paint();
    // Copies the frame buffer (movie width by height, clipped) to a screen buffer at the movie
    // position; returns 0 when nothing was drawn.
    int CopyToScreen(void* pixels, int32_t pitch, uint32_t width, uint32_t height) const;
    // 1 when the key closed the movie.
    int KeyCallback(uint32_t message, uint32_t value);

    // 1 when the last full-screen Open could not switch the display: the window belongs at (0, 0).
    int QuerySwitchFailed() const { return switchFailed_; }
    int16_t QueryMovieX() const { return movieX_; }
    int16_t QueryMovieY() const { return movieY_; }
    const uint8_t* QueryFrameBuffer() const { return frame_.data(); }
    int32_t QueryFramePitch() const { return pitch_; }
    const platform::VideoSummary& QuerySummary() const { return summary_; }
    int QueryLoop() const { return loop_; }

private:
    void ClearToBlack();

    std::unique_ptr<platform::Video> movie_;
    uint32_t width_;
    uint32_t height_;
    uint32_t bytesPerPixel_;
    int32_t pitch_;
    std::vector<uint8_t> frame_;
    bool formatKnown_;
    platform::VideoPixelFormat format_ = platform::VideoPixelFormat::kRgb565;
    int loop_ = 0;
    char fileName_[256] = {};
    uint32_t frameRate_ = 30;
    int closed_ = 1;
    int switchFailed_ = 0;
    int16_t screenX_ = 0;
    int16_t screenY_ = 0;
    int16_t movieX_ = 0;
    int16_t movieY_ = 0;
    platform::VideoSummary summary_;
};
