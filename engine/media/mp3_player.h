#pragma once
// Plays one music file at a time through a platform music stream: open, run, pause and resume,
// a volume in hundredths of dB, and at the end of the track either a restart from the beginning
// (loop) or a stop. The end of a track is noticed by ProcessEvents, which the owner calls once
// a frame on the user-interface thread.
#include <cstdint>
#include <memory>

#include "platform/audio_mixer.h"
#include "platform/music_stream.h"

class MP3Player {
public:
    static constexpr int32_t kDefaultVolume = -1000;

    // Without a mixer (no sound device) nothing plays.
    explicit MP3Player(platform::AudioMixer* mixer);
    virtual ~MP3Player();
    MP3Player(const MP3Player&) = delete;
    MP3Player& operator=(const MP3Player&) = delete;

    // A game file name ("Music\Theme.mp3"); 1 when the track runs.
    int Play(const char* path, int loop);
    int Stop();
    void StopAndForget();
    int Pause();
    int Resume();
    int SetVolume(int32_t volume);
    int32_t QueryVolume() const;
    int VolumeUp();
    int VolumeDown();
    void SetLoop(int loop) { loop_ = loop; }
    int QueryLoop() const { return loop_; }
    int IsPlaying() const { return playing_; }
    const char* QueryFileName() const { return fileName_; }
    // Handles the end of the track; 1 when it ended since the last call.
    int ProcessEvents();

private:
    int OpenFile(const char* path);
    int Run();
    int ApplyVolume();

    int paused_ = 0;
    int playing_ = 0;
    int loop_ = 1;
    int32_t volume_ = kDefaultVolume;
    platform::AudioMixer* mixer_;
    std::unique_ptr<platform::MusicStream> stream_;
    char fileName_[260] = {};
};
