#pragma once
// Turns a Standard MIDI File into MIDI stream buffers: the tracks are read through small read
// buffers, merged in time order, and their channel messages and tempo changes written as 12-byte
// stream events (delta ticks, stream id 0, event). SysEx and other meta events produce nothing;
// their time is carried into the next event written. A buffer closes when it is full or when it
// spans more than its time limit (60 quarter notes' worth of ticks once a tempo is known), so the
// stream is fed in small steps. Every length in the file is checked against the file.
#include <cstdint>

#include "engine/core/error_status.h"
#include "platform/midi_stream.h"

#include "engine/core/mem_manager.h"

// Frees a pool block when there is one (the pool reports a free of null as an error).
template <class T> void FreeHeld(MemManager& pool, T** address) {
    if (*address != nullptr) {
        pool.Free(address);
    }
}

struct DigiMixMidiTrack {
    uint32_t flags = 0; // bit 0: the track has ended
    uint32_t length = 0;
    uint32_t buffered = 0;
    uint8_t* readBuffer = nullptr;
    const uint8_t* readPointer = nullptr;
    uint32_t nextTick = 0;
    uint8_t runningStatus = 0;
    uint32_t start = 0;
    uint32_t nextReadOffset = 0;
    uint32_t bytesNotRead = 0;
};

struct DigiMixMidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0; // the type of a meta event
    uint32_t length = 0;
    uint8_t* data = nullptr; // SysEx or meta data, from the general heap
};

struct DigiMixStreamBuffer {
    static constexpr uint32_t kBytes = 1024;
    platform::MidiStreamBuffer header;
    uint8_t* data = nullptr;
    uint32_t startOffset = 0;
    uint32_t maxLength = kBytes;
    uint32_t bytesRecorded = 0;
    uint32_t startTick = 0;
    uint32_t timesUp = 0;

    void ResetConversion() {
        startOffset = 0;
        maxLength = kBytes;
        startTick = 0;
        bytesRecorded = 0;
        timesUp = 0;
    }
};

class MidiConverter {
public:
    static constexpr int32_t kTrackUnreadable = -101;
    static constexpr int32_t kStuck = -102;
    static constexpr int32_t kSongDone = -103;
    static constexpr int32_t kBufferFull = -104;
    static constexpr int32_t kMetaSkipped = -105;
    static constexpr uint32_t kTrackBytes = 1024;

    explicit MidiConverter(MemManager& pool) : pool_(pool) {}
    ~MidiConverter();
    MidiConverter(const MidiConverter&) = delete;
    MidiConverter& operator=(const MidiConverter&) = delete;

    // Reads the header and every track chunk of a song (borrowed, must outlive the converter's use).
    ERRORSTATUS ConverterInit(const uint8_t* song, uint32_t size);
    // Reads every track again from its start; the song must have the same layout.
    ERRORSTATUS RewindTracks();
    void FreeTracks();
    bool HasTracks() const { return tracks_ != nullptr; }

    // Fills a stream buffer: 0, or kSongDone, kStuck, kTrackUnreadable.
    int32_t ConvertEvents(bool first, DigiMixStreamBuffer& buffer);
    int32_t AddEventToStreamBuffer(DigiMixMidiEvent& event, DigiMixStreamBuffer& buffer);
    // 0 when an event was read.
    int ReadTrackEvent(DigiMixMidiTrack& track, DigiMixMidiEvent& event);
    int ReadTrackVarLength(DigiMixMidiTrack& track, uint32_t& value);
    int ReadTrackByte(DigiMixMidiTrack& track, uint8_t& byte);

    uint32_t QueryTimeDivision() const { return division_; }
    uint32_t QueryFormat() const { return format_; }
    uint32_t QueryTrackCount() const { return trackCount_; }
    uint32_t QueryCurrentTick() const { return currentTick_; }
    uint32_t QueryBufferTimeLimit() const { return bufferTimeLimit_; }
    uint32_t QueryLongEventCount() const { return longEvents_; }

private:
    bool RefillTrackBuffer(DigiMixMidiTrack& track);
    bool LoadTrack(DigiMixMidiTrack& track);
    void FreeEventData(DigiMixMidiEvent& event);
    uint32_t BytesLeft(const DigiMixMidiTrack& track) const { return track.buffered + track.bytesNotRead; }
    bool ReadData(DigiMixMidiTrack& track, DigiMixMidiEvent& event);

    MemManager& pool_;
    const uint8_t* song_ = nullptr;
    uint32_t size_ = 0;
    uint32_t division_ = 0;
    uint32_t format_ = 0;
    uint32_t trackCount_ = 0;
    DigiMixMidiTrack* tracks_ = nullptr;
    uint32_t currentTick_ = 0;
    uint32_t bufferTimeLimit_ = 0;
    uint32_t tempoConstant_ = 1000;
    uint32_t longEvents_ = 0;
    uint32_t state_ = 0; // bit 0 every track ended, bit 1 stuck, bit 2 event held over
    DigiMixMidiEvent pending_;
};
