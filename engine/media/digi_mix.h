#pragma once
// The engine's sound-effect mixer. It keeps a table of loaded sounds (static PCM, streaming
// sounds refilled half by half from a file or memory, and MIDI songs), a small set of channels
// that track plays for stopping, queueing and volume, and a pool of voices. Every play gets its
// own duplicate of the sound's buffer, so a sound can overlap itself. The mixer is a Library: its
// sounds are blocks of its own directory (plain files such as "sfx\*.wav" or blocks of library
// files) and a sound is loaded by its block name. Output goes through platform::Audio; MIDI songs
// play through a platform::MidiStream on the same mixer.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/error_status.h"
#include "engine/core/event_sem.h"
#include "engine/core/library.h"
#include "engine/core/mem_manager.h"
#include "engine/media/midi_converter.h"
#include "engine/core/mutex_sem.h"
#include "platform/audio.h"
#include "platform/midi_stream.h"

class MemBuffer;

// Holds the mixer's voice-list mutex for a scope.
class MixLock {
public:
    explicit MixLock(MutexSem& mutex) : mutex_(mutex) { mutex_.Request(); }
    ~MixLock() { mutex_.Release(); }
    MixLock(const MixLock&) = delete;
    MixLock& operator=(const MixLock&) = delete;

private:
    MutexSem& mutex_;
};

// Where a streaming sound's data comes from.
struct DigiMixStreamSource {
    static constexpr uint32_t kLoop = 0x1;
    static constexpr uint32_t kMemory = 0x10000;
    static constexpr uint32_t kOpenFile = 0x20000;
    static constexpr uint32_t kOwnedName = 0x40000;

    const uint8_t* memory = nullptr; // kMemory
    std::FILE* file = nullptr;       // kOpenFile
    char* fileName = nullptr;        // kOwnedName: a game file name, owned by the sound
    uint32_t base = 0;
    uint32_t position = 0;
    uint32_t length = 0; // 0: silence
    uint32_t flags = 0;
};

// Fills `bytes` of destination; 1 while data continues, 0 once the source has ended.
using DigiMixStreamCallback = int (*)(uint8_t* destination, uint32_t bytes, uint16_t bits, DigiMixStreamSource* source);
int StreamSourceCallback(uint8_t* destination, uint32_t bytes, uint16_t bits, DigiMixStreamSource* source);

struct DigiMixSound {
    static constexpr uint32_t kStatic = 0x2;
    static constexpr uint32_t kStreamPlaying = 0x100;
    static constexpr uint32_t kStreaming = 0x400;
    static constexpr uint32_t kMidi = 0x2000;

    uint8_t* data = nullptr;   // static PCM (pool)
    MemBuffer* song = nullptr; // MIDI file bytes
    uint32_t size = 0;
    int32_t index = -1;
    uint32_t flags = 0;
    DigiMixStreamCallback callback = nullptr;
    DigiMixStreamSource source;
    std::shared_ptr<platform::SoundBuffer> buffer;
};

struct DigiMixVoice {
    static constexpr uint32_t kLoop = 0x1;
    static constexpr uint32_t kGroups = 0xF0;
    static constexpr uint32_t kOnChannel = 0x100;
    static constexpr uint32_t kFinished = 0x200;
    static constexpr uint32_t kLastData = 0x800;
    static constexpr uint32_t kSourceEnded = 0x1000;

    std::shared_ptr<platform::SoundBuffer> buffer;
    DigiMixSound* sound = nullptr;
    uint16_t half = 0;
    const void* data = nullptr;
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t position = 0;
    uint32_t remaining = 0;
    uint32_t flags = 0;
    uint16_t channel = 0;
    uint16_t pan = 0xFFFF;
    uint16_t step = 0xFFFF;
    int32_t handle = 0;
    DigiMixVoice* next = nullptr;
};

struct DigiMixChannel {
    DigiMixVoice* voices = nullptr;
    uint32_t groups = 0xF0;
    uint16_t pan = 64;
    uint16_t step = 64;
    uint16_t number = 0;
    DigiMixChannel* next = nullptr;
};

class DigiMix : public Library {
public:
    static constexpr uint16_t kErrorNoMemory = 1001;
    static constexpr uint16_t kErrorRead = 1007;
    static constexpr uint16_t kErrorNotWave = 2001;
    static constexpr uint16_t kErrorUnsupported = 2002;
    static constexpr uint32_t kLoadWhole = 1;
    static constexpr uint32_t kLoadStream = 2;
    static constexpr int32_t kMidiRunning = 0;
    static constexpr int32_t kMidiStopRequested = 100;
    static constexpr int32_t kMidiFinished = 200;
    static constexpr int32_t kMidiLastBuffer = 300;

    DigiMix();
    ~DigiMix();
    DigiMix(const DigiMix&) = delete;
    DigiMix& operator=(const DigiMix&) = delete;

    ERRORSTATUS Init(void* window, uint32_t rate, uint32_t channels, uint32_t bits);
    ERRORSTATUS SetFormat(uint32_t rate, uint32_t channels, uint32_t bits);
    ERRORSTATUS SetNumChannels(uint32_t count);
    ERRORSTATUS SetChannelGroups(uint16_t channel, uint32_t groups);
    // Registers the files of a game-folder mask ("sfx\*.wav") in the mixer's directory as
    // plain-file blocks of that type, named by their upper-cased titles.
    void RegisterSoundFiles(const char* mask, uint32_t type);
    ERRORSTATUS LoadSound(const char* name, uint32_t mode, int32_t* index);
    int32_t CreateSound(const void* data, uint32_t size, uint32_t flags, DigiMixStreamCallback callback,
                        const DigiMixStreamSource* source);
    int32_t PlaySound(int32_t index, uint32_t flags, uint16_t channel, uint16_t pan, uint16_t step);
    // 0 when a play was stopped, 1 when none was found.
    int StopSound(int32_t index);
    void ReleaseSound(int32_t index);
    void ReleaseAllSounds();
    ERRORSTATUS Update();
    ERRORSTATUS SetMasterVolume(int32_t volume);
    ERRORSTATUS AdjustMasterVolume(int32_t step);
    ERRORSTATUS SetVoiceVolume(int32_t handle, uint16_t pan, uint16_t step);
    ERRORSTATUS SetChannelVolume(uint16_t channel, uint16_t pan, uint16_t step);
    void MuteGroups(uint32_t groups, int unmute);
    int32_t SetStreamSource(int32_t index, const DigiMixStreamSource* source);
    void Shutdown();

    platform::Audio* QueryDirectSound() { return audio_.get(); }
    int32_t QueryMasterVolume() const { return masterVolume_; }
    int IsActive() const { return active_; }
    uint32_t QueryRate() const { return rate_; }
    // The mixer's own error code; the directory's is Library::QueryError().
    uint16_t QueryError() const { return error_; }
    uint32_t QuerySoundCapacity() const { return capacity_; }
    DigiMixSound* QuerySound(int32_t index) const;
    // The voices a channel tracks, head first (for inspection).
    std::vector<int32_t> QueryChannelHandles(uint16_t channel);
    uint32_t QueryUntrackedCount();
    static int32_t QueryVolumeTableEntry(uint32_t step);

    // MIDI playback.
    ERRORSTATUS StreamBufferSetup(MemBuffer* song);
    void StopMidi();
    ERRORSTATUS OpenMidiChannel(uint16_t channel);
    ERRORSTATUS CloseMidiChannel();
    int32_t QueryMidiStatus() const { return midiStatus_.load(); }
    bool IsMidiLoaded() const { return currentSong_ != nullptr; }
    platform::MidiStream* QueryMidiStream() { return midiStream_.get(); }

private:
    ERRORSTATUS FillSoundBuffer(DigiMixSound* sound, DigiMixVoice* voice, uint32_t offset, uint32_t bytes);
    DigiMixVoice* AllocVoice();
    void FreeVoice(DigiMixVoice* voice);
    void QueueVoice(DigiMixVoice* voice);
    int AssignPendingVoices();
    void PlaceOnChannel(DigiMixChannel* channel, DigiMixVoice* voice, bool head);
    void UpdateStatus();
    void UpdateStreams();
    ERRORSTATUS FinishChannelVoice(DigiMixChannel* channel, int all);
    void FinishVoice(DigiMixVoice* voice);
    void FreeChannels();
    DigiMixChannel* FindChannel(uint16_t number);
    int32_t AddSoundToTable(DigiMixSound* sound);
    void FreeSoundRecord(DigiMixSound* sound);
    void StartMidiVoice(DigiMixVoice* voice);
    void MidiDone(platform::MidiStreamBuffer* buffer);
    static void MidiProc(void* instance, platform::MidiStreamBuffer* buffer);
    void FreeStreamBuffers();
    void UpdateMidi();

    MemManager pool_{"DigiMix3"};
    int active_ = 0;
    uint32_t rate_ = 8000;
    uint32_t channels_ = 1;
    uint8_t bits_ = 8;
    uint8_t channelExponent_ = 0;
    DigiMixChannel* channelList_ = nullptr;
    MutexSem mutex_;
    DigiMixVoice* pending_ = nullptr;
    DigiMixVoice* voicePool_ = nullptr;
    DigiMixVoice* untracked_ = nullptr;
    int32_t nextHandle_ = 1;
    uint16_t error_ = 0;
    DigiMixSound** table_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t mutedGroups_ = 0;
    std::unique_ptr<platform::Audio> audio_;
    int32_t masterVolume_ = 0;
    EventSem midiEvent_;

    // MIDI player state.
    std::unique_ptr<platform::MidiStream> midiStream_;
    std::atomic<int32_t> midiStatus_{0};
    std::atomic<int32_t> midiPlaying_{0};
    int midiHeadersPrepared_ = 0;
    DigiMixStreamBuffer streamBuffers_[2];
    uint32_t currentBuffer_ = 0;
    uint32_t returnedCount_ = 0;
    MemBuffer* currentSong_ = nullptr;
    DigiMixVoice* midiVoice_ = nullptr;
    std::atomic<bool> songEnded_{false};
    std::mutex midiLock_; // the converter and the stream buffers, shared with the MIDI thread
    MidiConverter converter_{pool_};
    DigiMixChannel* midiChannel_ = nullptr;
};
