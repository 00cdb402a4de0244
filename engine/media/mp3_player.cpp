/*
 * Drives one music stream with a small state of playing, paused, loop and volume. Play opens a
 * file into a fresh stream and hands over to Run, which also serves Resume and the loop restart.
 * The volume lives in the player, so it can be set before a track exists and is offered to each
 * new stream. A track's natural end shows in playing_ only after ProcessEvents has been called.
 */
#include "engine/media/mp3_player.h"

#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/string_utils.h"
#include "platform/files.h"

MP3Player::MP3Player(platform::AudioMixer* mixer) : mixer_(mixer) {}

MP3Player::~MP3Player() {
    if (playing_ && stream_) {
        stream_->Stop();
    }
    stream_.reset();
}

int MP3Player::OpenFile(const char* path) {
    // The old stream goes before any check, so a failed open leaves no stream, and Run, Stop and
    // ApplyVolume then return 0.
    stream_.reset();
    std::filesystem::path real;
    if (path == nullptr || !platform::GameFiles().Resolve(path, real) || !platform::GameFiles().Exists(path)) {
        return 0;
    }
    SafeStrNCpy(fileName_, path, sizeof fileName_);
    if (mixer_ == nullptr) {
        return 0;
    }
    auto stream = std::make_unique<platform::MusicStream>(*mixer_);
    if (!stream->Open(real)) {
        DebugErrorF("RenderFile failure");
        return 0;
    }
    stream_ = std::move(stream);
    ApplyVolume();
    return 1;
}

int MP3Player::Play(const char* path, int loop) {
    if (path != nullptr && playing_ && std::strcmp(path, fileName_) == 0) {
        return 0;
    }
    if (OpenFile(path) == 0) {
        playing_ = 0;
        return 0;
    }
    const int ran = Run();
    if (ran) {
        loop_ = loop;
    }
    paused_ = 0;
    return ran;
}

int MP3Player::Run() {
    if (!stream_) {
        return 0;
    }
    if (stream_->Play()) {
        ApplyVolume();
        playing_ = 1;
        return 1;
    }
    playing_ = 0;
    return 0;
}

int MP3Player::Stop() {
    if (!stream_) {
        return 0;
    }
    stream_->Stop();
    playing_ = 0;
    return 1;
}

void MP3Player::StopAndForget() {
    fileName_[0] = '\0';
    paused_ = 0;
    Stop();
}

int MP3Player::Pause() {
    if (!playing_) {
        return 0;
    }
    // paused_ is what lets Resume run the stream again; Stop keeps the stream open and clears only
    // playing_.
    paused_ = 1;
    return Stop();
}

int MP3Player::Resume() {
    if (!paused_) {
        return 0;
    }
    paused_ = 0;
    return Run();
}

int MP3Player::ApplyVolume() {
    // A value out of range stays in volume_ but does not reach the stream, which keeps its level.
    if (!stream_ || volume_ < platform::kVolumeSilent || volume_ > platform::kVolumeFull) {
        return 0;
    }
    stream_->SetVolume(volume_);
    return 1;
}

int MP3Player::SetVolume(int32_t volume) {
    volume_ = volume;
    return ApplyVolume();
}

int32_t MP3Player::QueryVolume() const {
    // Without a stream the volume set last is the one the next track gets.
    return stream_ ? stream_->Volume() : volume_;
}

int MP3Player::VolumeUp() {
    return SetVolume(volume_ + 100);
}

int MP3Player::VolumeDown() {
    return SetVolume(volume_ - 100);
}

int MP3Player::ProcessEvents() {
    if (!stream_ || !stream_->TakeCompletion()) {
        return 0;
    }
    stream_->Stop();
    playing_ = 0;
    if (loop_) {
        stream_->Rewind();
        Run();
    }
    return 1;
}
