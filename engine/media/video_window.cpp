/*
 * Plays one movie at a time by way of a frame buffer of the window's size. Open finds the file and
 * places the picture, Paint decodes a frame into the buffer when it is due, and CopyToScreen
 * transfers the visible part. The sound output and the display modes are shared by all windows and
 * are read when a movie opens, so both must be set before then. A non-null movie_ means that a
 * movie is open, and it stays open after its last frame until Close.
 */
#include "engine/media/video_window.h"

#include <atomic>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/missing_art_log.h"
#include "engine/core/string_utils.h"
#include "engine/media/digi_mix.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {
// Set by the shell at its start and cleared at its end, on the user-interface thread that opens movies.
VideoWindow::DisplayModes displayModes;
// Not owned: it points into the audio object of the mixer given last, so it must be cleared before
// that mixer goes. Null opens movies without a mixer.
std::atomic<platform::AudioMixer*> movieSound{nullptr};

// Lets each display query be left unset on its own, with the fallback in its place.
int32_t Query(int32_t (*query)(), int32_t fallback) {
    return query != nullptr ? query() : fallback;
}

// Returns 0 on success, like the installed function. The queries run at each call, so a changed
// option counts at the next switch.
int SwitchDisplay(int32_t (*queryWidth)(), int32_t (*queryHeight)()) {
    if (displayModes.setDisplayMode == nullptr)
        return 1;
    return displayModes.setDisplayMode(Query(displayModes.queryFullScreen, 1),
                                       Query(queryWidth, VideoWindow::kMovieWidth),
                                       Query(queryHeight, VideoWindow::kMovieHeight));
}
} // namespace

void SetBinkSoundSystem(DigiMix* mixer) {
    platform::Audio* audio = mixer != nullptr ? mixer->QueryDirectSound() : nullptr;
    movieSound = audio != nullptr ? &audio->Mixer() : nullptr;
}

void VideoWindow::SetDisplayModes(const DisplayModes& modes) {
    displayModes = modes;
}

// A depth of 32 decides alone; otherwise only the red and green widths count, so 5 and 6 choose
// kRgb565. On failure the format is left untouched.
bool VideoWindow::ChooseCopyFormat(uint32_t depth, uint32_t redBits, uint32_t greenBits,
                                   platform::VideoPixelFormat& format) {
    if (depth == 32) {
        format = platform::VideoPixelFormat::kArgb8888;
    } else if (redBits == 5 && greenBits == 5) {
        format = platform::VideoPixelFormat::kRgb555;
    } else if (redBits == 5 && greenBits == 6) {
        format = platform::VideoPixelFormat::kRgb565;
    } else if (redBits == 6 && greenBits == 5) {
        format = platform::VideoPixelFormat::kRgb655;
    } else {
        ENGINE_ASSERT();
        return false;
    }
    return true;
}

VideoWindow::VideoWindow(uint32_t width, uint32_t height, uint32_t depth, uint32_t redBits, uint32_t greenBits)
    : width_(width), height_(height) {
    // After an unknown combination the buffer still gets its default two-byte layout, and
    // formatKnown_ keeps Paint from copying frames into it.
    formatKnown_ = ChooseCopyFormat(depth, redBits, greenBits, format_);
    bytesPerPixel_ = format_ == platform::VideoPixelFormat::kArgb8888 ? 4 : 2;
    // Rows follow each other without padding: 640 pixels at 2 bytes give a pitch of 1280, and 480
    // rows take 614400 bytes.
    pitch_ = static_cast<int32_t>(width_ * bytesPerPixel_);
    frame_.assign(static_cast<size_t>(pitch_) * height_, 0);
}

VideoWindow::~VideoWindow() {
    if (closed_ == 0) {
        Close();
    }
}

void VideoWindow::SetScreenPosition(int16_t x, int16_t y) {
    screenX_ = x;
    screenY_ = y;
}

int VideoWindow::Open(const char* path, uint32_t frameRate, int loop, int fullScreen) {
    movieX_ = screenX_;
    movieY_ = screenY_;
    if (movie_) {
        return 1;
    }
    loop_ = loop;
    SafeStrNCpy(fileName_, path == nullptr ? "" : path, sizeof fileName_);
    frameRate_ = frameRate;
    std::filesystem::path real;
    // Only a well-formed name with no file behind it counts as missing art; other failures are
    // just logged below.
    if (path != nullptr && platform::Files::IsSafeName(path) && !platform::GameFiles().Exists(path))
        ReportMissingArt(MissingArt::kMovie, fileName_);
    if (path == nullptr || !platform::GameFiles().Resolve(path, real)) {
        DebugErrorF("Unable to open movie %s", fileName_);
        return 1;
    }
    // The sound output is read once here, so a later change of mixer does not reach a movie
    // already open.
    movie_ = platform::Video::Open(real, frameRate, movieSound.load());
    if (!movie_) {
        DebugErrorF("Unable to open movie %s", fileName_);
        return 1;
    }
    summary_ = movie_->Summary();
    switchFailed_ = 0;
    if (fullScreen) {
        // A failed switch does not stop the movie: it is noted for the caller, and the window's
        // corner moves to (0, 0).
        if (SwitchDisplay(displayModes.queryMovieWidth, displayModes.queryMovieHeight) != 0) {
            switchFailed_ = 1;
            screenX_ = screenY_ = 0;
        }
        const int32_t modeWidth = Query(displayModes.queryMovieWidth, kMovieWidth);
        const int32_t modeHeight = Query(displayModes.queryMovieHeight, kMovieHeight);
        // Centres the movie in the mode: 320 by 240 in 640 by 480 starts at (160, 120). A movie
        // larger than the mode gets a negative position, which CopyToScreen crops.
        movieX_ = static_cast<int16_t>((modeWidth - static_cast<int32_t>(summary_.width)) / 2);
        movieY_ = static_cast<int16_t>((modeHeight - static_cast<int32_t>(summary_.height)) / 2);
    }
    // Removes the last picture of an earlier movie, which would otherwise show until the first
    // frame is decoded.
    std::fill(frame_.begin(), frame_.end(), 0);
    closed_ = 0;
    return 0;
}

// May be called repeatedly. The display mode stays as it is; CloseAndRestore is the call that
// switches it back.
void VideoWindow::Close() {
    loop_ = 0;
    if (movie_ && closed_ == 0) {
        movie_.reset();
        closed_ = 1;
    }
}

void VideoWindow::CloseAndRestore() {
    Close();
    SwitchDisplay(displayModes.queryScreenWidth, displayModes.queryScreenHeight);
}

// The comparison is exact, so case and slashes must match the path given to Open.
int VideoWindow::IsPlaying(const char* path) const {
    return movie_ && path != nullptr && std::strcmp(path, fileName_) == 0 ? 1 : 0;
}

uint32_t VideoWindow::QueryFrameNumber() const {
    return movie_ ? movie_->FrameNumber() : 0;
}

uint32_t VideoWindow::QueryFrameCount() const {
    return movie_ ? movie_->FrameCount() : 0;
}

void VideoWindow::Rewind() {
    if (movie_) {
        movie_->Goto(1);
    }
}

void VideoWindow::SkipFrames(int32_t count) {
    if (!movie_) {
        return;
    }
    // The sum is formed in 64 bits so that a large or negative count cannot wrap. Targets from 1
    // to one below the frame count are taken and others go to frame 1: at frame 95 of 100, a skip
    // of 4 reaches 99 and a skip of 5 starts over.
    const int64_t target = static_cast<int64_t>(movie_->FrameNumber()) + count;
    if (target < 1 || target > static_cast<int64_t>(movie_->FrameCount()) - 1) {
        movie_->Goto(1);
    } else {
        movie_->Goto(static_cast<uint32_t>(target));
    }
}

void VideoWindow::ClearToBlack() {
    std::fill(frame_.begin(), frame_.end(), 0);
}

int VideoWindow::Paint() {
    if (!movie_) {
        return 0;
    }
    bool ended = false;
    if (movie_->IsFrameDue()) {
        // The last frame stays up for its own time; the end comes after it.
        if (movie_->FrameNumber() > movie_->FrameCount()) {
            if (loop_) {
                // The rewind falls through to the decoding below, so frame 1 appears in this same
                // paint with no gap.
                movie_->Goto(1);
            } else {
                ended = true;
            }
        }
        if (!ended && movie_->DoFrame()) {
            if (formatKnown_) {
                movie_->CopyToBuffer(frame_.data(), pitch_, width_, height_, 0, 0, format_);
            }
            movie_->NextFrame();
        } else if (!ended) {
            ended = true; // a frame that cannot be decoded ends the movie
            // Moves the number past the last frame, the same state that a movie played to its end
            // reaches.
            while (movie_->FrameNumber() <= movie_->FrameCount()) {
                movie_->NextFrame();
            }
        }
    }
    if (ended) {
        DebugMessage("Clearing buffer to black.");
        ClearToBlack();
        DebugMessage("Buffer cleared.");
        if (platform::Shell* shell = platform::CurrentShell()) {
            // The movie is not closed here; that is left to whoever handles the message.
            shell->PostUser(kMovieEndMessage, 0);
        }
        return 1;
    }
    return 0;
}

int VideoWindow::CopyToScreen(void* pixels, int32_t pitch, uint32_t width, uint32_t height) const {
    if (!movie_ || pixels == nullptr) {
        return 0;
    }
    // The frame buffer has the window's size: a larger movie is cut to it, and the copy is cut
    // to the screen.
    const int32_t w = static_cast<int32_t>(std::min(summary_.width, width_));
    const int32_t h = static_cast<int32_t>(std::min(summary_.height, height_));
    // The bounds are in movie pixels. With an 800-wide movie and window at x = -80 on a 640-wide
    // screen, left is 80 and right is min(800, 720) = 720, which fills all 640 columns.
    const int32_t left = std::max<int32_t>(0, -movieX_);
    const int32_t top = std::max<int32_t>(0, -movieY_);
    const int32_t right = std::min<int32_t>(w, static_cast<int32_t>(width) - movieX_);
    const int32_t bottom = std::min<int32_t>(h, static_cast<int32_t>(height) - movieY_);
    if (left >= right || top >= bottom) {
        return 0;
    }
    for (int32_t row = top; row < bottom; ++row) {
        // Rows are copied as raw bytes without conversion, so the screen must have the frame
        // buffer's pixel format. The two pitches may differ.
        std::memcpy(static_cast<uint8_t*>(pixels) + static_cast<int64_t>(row + movieY_) * pitch +
                        static_cast<int64_t>(movieX_ + left) * bytesPerPixel_,
                    frame_.data() + static_cast<size_t>(row) * pitch_ + static_cast<size_t>(left) * bytesPerPixel_,
                    static_cast<size_t>(right - left) * bytesPerPixel_);
    }
    return 1;
}

int VideoWindow::KeyCallback(uint32_t message, uint32_t value) {
    // The first message closes only for Escape, the second for any key, whatever its value.
    if ((message == kKeyEvent && value == kEscape) || message == kRawKeyDown) {
        Close();
        return 1;
    }
    return 0;
}
