#pragma once
// The one object through which the game makes every sound: sound effects through the mixer,
// music and event music through two MP3 players, all found by name in one sorted table. It plays,
// stops, pauses and resumes by name or by kind, turns volume percentages into hundredths of dB,
// fades music out step by step, and plays music from play lists (".m3u" text files in the folder
// "PlayList"), one of which ("Default.m3u") it writes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/parse_buffer.h"
#include "engine/media/digi_mix.h"
#include "engine/media/mp3_player.h"

// The program-wide music volume in hundredths of dB (-1000 at start), changed by the game's keys
// and options; both MP3 players are set to it.
int32_t& GameMusicVolume();

struct SoundEntry {
    char name[255];
    uint32_t type;
    int32_t handle;
};

// The folders music and play lists may come from: "Music" or "PlayList" and the folders below
// them, each name of letters, digits, spaces, '-' and '_'. A play list's entries must lie in such
// a folder; the play-list folder the player types must be one.
bool IsMusicFolderName(std::string_view name);
bool IsMusicEntryName(std::string_view entry);

// Called with the mixer of each sound system made (and null when it goes), so that the window
// system's buttons click through it; the shell installs it.
void SetSoundSystemMixerHook(void (*hook)(DigiMix* mixer));

class SoundSystem {
public:
    static constexpr uint32_t kEffect = 1;
    static constexpr uint32_t kMusic = 2;
    static constexpr uint32_t kEventMusic = 4;
    static constexpr uint32_t kBothPlayers = 8;
    static constexpr uint32_t kEntryLength = 32000;

    explicit SoundSystem(void* window = nullptr, uint32_t rate = 44100);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    int32_t PlaySound(const char* name, int loop);
    int StopSound(uint32_t kind);
    int PauseSound(uint32_t kind);
    int ResumeSound(uint32_t kind);
    void CancelSound(uint32_t kind);
    int PauseAll();
    int ResumeAll();
    ERRORSTATUS Update();
    void FadeMusic();
    void FadeOutMusic(int on) { musicFadeOut_ = on; }
    void FadeOutEventMusic(int on) { eventFadeOut_ = on; }
    void SetMusicSuspended(int on);

    int SetMusicVolume(int32_t percent);
    int SetSoundVolume(int32_t percent);
    int SetVolume(int32_t percent);
    int MusicVolumeUp();
    int MusicVolumeDown();
    int SoundVolumeUp();
    int SoundVolumeDown();
    int VolumeUp();
    int VolumeDown();
    int32_t QueryMusicVolume() const;
    int32_t QueryMusicLevel() const;
    uint32_t QueryPlaying() const;
    int IsEventMusicPlaying() const { return eventPlayer_->IsPlaying(); }

    void WriteDefaultPlayList();
    int LoadPlayList(const char* name);
    int PlayNextTrack();
    int PlayPreviousTrack();
    void WriteRandomPlayList(const char* path);
    const char* QueryTrackTitle() const { return trackTitle_; }
    // The play-list folder and the current list's name, as the preferences keep them.
    void SetPlayListFolder(const char* folder);
    const char* QueryPlayListFolder() const { return playListFolder_; }
    void SetPlayListName(const char* name);
    const char* QueryPlayListName() const { return playListName_; }

    static int32_t PercentToVolume(int32_t percent) { return (percent - 100) * 100; }
    static int32_t VolumeToPercent(int32_t volume) { return 100 - (-volume * 100 / 10000); }

    DigiMix* QueryMixer() { return mixer_.get(); }
    MP3Player* QueryMusicPlayer() { return musicPlayer_.get(); }
    MP3Player* QueryEventPlayer() { return eventPlayer_.get(); }
    uint32_t QuerySoundCount() const { return static_cast<uint32_t>(sounds_.size()); }
    // The row of a name (upper-cased for the search), or -1.
    int32_t FindSound(const char* name) const;
    const SoundEntry& QueryEntry(uint32_t row) const { return sounds_[row]; }

    // Plain switches the game's options read and write.
    int playListActive_ = 0;
    uint32_t playListPosition_ = 0;
    int effectsOff_ = 0;
    int musicOff_ = 0;
    int eventMusicOff_ = 0;
    int resume_ = 1;

private:
    void RegisterSounds();
    void AddRow(const std::string& name, uint32_t type, int32_t handle);
    void SortSounds();
    // Takes the entry at the parser's line (trimmed), moves past it and plays it.
    int PlayEntryAtCursor();
    bool HasListText() const { return playList_.QueryLength() > 0; }
    void ForgetPlayList();

    std::unique_ptr<DigiMix> mixer_;
    std::unique_ptr<platform::AudioMixer> silentOutput_; // music's mixer when there is no device
    std::unique_ptr<MP3Player> musicPlayer_;
    std::unique_ptr<MP3Player> eventPlayer_;
    std::vector<SoundEntry> sounds_;
    int32_t lastEffect_ = -1;
    int32_t effectVolume_ = 0;
    int musicSuspended_ = 0;
    int musicFadeOut_ = 0;
    int eventFadeOut_ = 0;
    char playListName_[260] = {};
    ParseBuffer playList_;
    char playListFolder_[260] = "PlayList";
    char trackTitle_[260] = {};
};
