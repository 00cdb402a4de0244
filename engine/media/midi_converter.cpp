/*
 * Merges the tracks of a song held in memory into a sequence of 12-byte stream events.
 * ConverterInit checks the header and gives each track its own read buffer; after that, repeated
 * ConvertEvents calls pick the earliest track, decode one event from it into pending_ and hand
 * that to AddEventToStreamBuffer. An event that finds no place stays in pending_ and goes first
 * into the next buffer. state_ carries the song's end, a failed read and the held-over event from
 * call to call, and currentTick_ holds the time of the last event written.
 */
#include "engine/media/midi_converter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"

namespace {

constexpr uint32_t kAllEnded = 0x1;
constexpr uint32_t kStuckFlag = 0x2;
constexpr uint32_t kHeldOver = 0x4;

// The casts come before the shifts because p[0] would otherwise be an int, and a value from 0x80
// up would be shifted into its sign bit.
uint32_t Be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Stream words go out low byte first, unlike the big-endian numbers in the file: 0x403C90 is
// stored as 90 3C 40 00.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

} // namespace

// pending_ can still own heap data if the last buffer closed on a tempo or SysEx event, so it is
// released as well as the tracks.
MidiConverter::~MidiConverter() {
    FreeEventData(pending_);
    FreeTracks();
}

// Nulling the pointer makes a second call on the same event do nothing. longEvents_ goes up in
// ReadData and down here, so it counts the data blocks still held.
void MidiConverter::FreeEventData(DigiMixMidiEvent& event) {
    if (event.data != nullptr) {
        std::free(event.data);
        event.data = nullptr;
        if (longEvents_ > 0) {
            --longEvents_;
        }
    }
}

// Also works on a half-built set, since tracks that have no read buffer yet are skipped.
// trackCount_ must still match the array when this runs.
void MidiConverter::FreeTracks() {
    if (tracks_ == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < trackCount_; ++i) {
        FreeHeld(pool_, &tracks_[i].readBuffer);
    }
    FreeHeld(pool_, &tracks_);
    trackCount_ = 0;
}

// Puts a track back at its first byte, for both the first load and a rewind. start, length and
// readBuffer must already be set, and the range must lie inside the song, because the copy is not
// checked here. A 2400-byte track gets 1024 bytes buffered and leaves 1376 for RefillTrackBuffer.
bool MidiConverter::LoadTrack(DigiMixMidiTrack& track) {
    const uint32_t count = std::min(track.length, kTrackBytes);
    std::memcpy(track.readBuffer, song_ + track.start, count);
    track.bytesNotRead = track.length - count;
    track.buffered = count;
    track.nextReadOffset = track.start + count;
    track.readPointer = track.readBuffer;
    track.flags = 0;
    track.runningStatus = 0;
    track.nextTick = 0;
    // An empty track has no delta time to read; it counts as ended and is not an error.
    if (track.length == 0) {
        track.flags |= 1;
        return true;
    }
    if (ReadTrackVarLength(track, track.nextTick) != 0) {
        DebugError("MIDI Error: Error reading track time.");
        return false;
    }
    return true;
}

ERRORSTATUS MidiConverter::ConverterInit(const uint8_t* song, uint32_t size) {
    // The old tracks go first, while trackCount_ still describes them; it is zeroed a few lines
    // below.
    FreeTracks();
    FreeEventData(pending_);
    pending_ = DigiMixMidiEvent{};
    state_ = 0;
    currentTick_ = 0;
    bufferTimeLimit_ = 0;
    division_ = format_ = trackCount_ = 0;
    song_ = song;
    size_ = song == nullptr ? 0 : size;
    // The size test must come first: it keeps the reads of the first 14 bytes in range and stops
    // size_ - 8 from wrapping. A header longer than six bytes is accepted, and its extra bytes are
    // skipped when position is set.
    if (size_ < 14 || std::memcmp(song_, "MThd", 4) != 0 || Be32(song_ + 4) <= 5 || Be32(song_ + 4) > size_ - 8) {
        DebugError("MIDI Error: problem parsing MIDI format");
        return ERRORSTATUS_FAILED;
    }
    format_ = Be16(song_ + 8);
    const uint32_t tracks = Be16(song_ + 10);
    division_ = Be16(song_ + 12);
    if (division_ == 0 || (division_ & 0x8000) != 0) {
        // Time-code divisions are not played.
        DebugError("MIDI Error: problem parsing MIDI format");
        return ERRORSTATUS_FAILED;
    }
    uint32_t position = 8 + Be32(song_ + 4);
    // With no tracks nothing is allocated and the song still loads; ConvertEvents then returns one
    // empty buffer, followed by kSongDone.
    if (tracks > 0 &&
        pool_.Allocate(&tracks_, tracks * static_cast<uint32_t>(sizeof(DigiMixMidiTrack)), __FILE__, __LINE__) != 0) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // Every track is constructed before trackCount_ is set, so that a FreeTracks after a failure
    // in the loop below finds null read buffers and not raw memory.
    for (uint32_t i = 0; i < tracks; ++i) {
        new (&tracks_[i]) DigiMixMidiTrack();
    }
    trackCount_ = tracks;
    for (uint32_t i = 0; i < tracks; ++i) {
        DigiMixMidiTrack& track = tracks_[i];
        if (pool_.Allocate(&track.readBuffer, kTrackBytes, __FILE__, __LINE__) != 0) {
            ENGINE_ASSERT();
            FreeTracks();
            return ERRORSTATUS_FAILED;
        }
        // position never passes size_, thanks to the header check and the length check below, so
        // these subtractions cannot wrap.
        if (size_ - position < 8 || std::memcmp(song_ + position, "MTrk", 4) != 0) {
            DebugError("MIDI Error: didn't find MTrk while parsing.");
            FreeTracks();
            return ERRORSTATUS_FAILED;
        }
        track.length = Be32(song_ + position + 4);
        position += 8;
        if (track.length > size_ - position) {
            // Checked before any read: a length past the file's end is a failed read of the track.
            DebugError("MIDI Error: Error reading MIDI file.");
            FreeTracks();
            return ERRORSTATUS_FAILED;
        }
        track.start = position;
        if (!LoadTrack(track)) {
            FreeTracks();
            return ERRORSTATUS_FAILED;
        }
        position = track.start + track.length;
    }
    return ERRORSTATUS_OK;
}

// Starts the song over without allocating. The tracks keep their buffers, and division_ and
// bufferTimeLimit_ keep their values. After a failure, some tracks may be reset and others not.
ERRORSTATUS MidiConverter::RewindTracks() {
    currentTick_ = 0;
    state_ = 0;
    FreeEventData(pending_);
    pending_ = DigiMixMidiEvent{};
    for (uint32_t i = 0; i < trackCount_; ++i) {
        if (!LoadTrack(tracks_[i])) {
            return ERRORSTATUS_FAILED;
        }
    }
    return ERRORSTATUS_OK;
}

// Overwrites the buffer from its beginning, so it may be called only when buffered is 0; unread
// bytes would be lost otherwise. False means the track has no more bytes or the range leaves the
// song.
bool MidiConverter::RefillTrackBuffer(DigiMixMidiTrack& track) {
    if (track.bytesNotRead == 0) {
        return false;
    }
    const uint32_t count = std::min(track.bytesNotRead, kTrackBytes);
    // Compared by subtraction, since nextReadOffset + count could wrap.
    if (track.nextReadOffset > size_ || count > size_ - track.nextReadOffset) {
        DebugError("MIDI Error: Unable to read MIDI file in RefillTrackBuffer");
        return false;
    }
    std::memcpy(track.readBuffer, song_ + track.nextReadOffset, count);
    track.bytesNotRead -= count;
    track.nextReadOffset += count;
    track.buffered = count;
    track.readPointer = track.readBuffer;
    return true;
}

int MidiConverter::ReadTrackByte(DigiMixMidiTrack& track, uint8_t& byte) {
    if (track.buffered == 0 && !RefillTrackBuffer(track)) {
        return 1;
    }
    byte = *track.readPointer++;
    --track.buffered;
    return 0;
}

// Each byte gives seven bits, highest first, and a set top bit means another follows: 83 60 gives
// (3 << 7) | 0x60 = 480. A failure ends the track and may leave a partial number in value.
int MidiConverter::ReadTrackVarLength(DigiMixMidiTrack& track, uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t byte = 0;
        if ((track.flags & 1) != 0 || BytesLeft(track) == 0 || ReadTrackByte(track, byte) != 0) {
            track.flags |= 1;
            return 1;
        }
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return 0;
        }
    }
    track.flags |= 1; // longer than the four bytes a file may use
    return 1;
}

// Reads a length and then that many bytes into a heap block that the event owns. With length 0,
// data stays null and the read still succeeds.
bool MidiConverter::ReadData(DigiMixMidiTrack& track, DigiMixMidiEvent& event) {
    if (ReadTrackVarLength(track, event.length) != 0) {
        return false;
    }
    if (event.length == 0) {
        return true;
    }
    // Checked before malloc, so a corrupt length cannot ask for more memory than the track has
    // bytes.
    if (event.length > BytesLeft(track)) {
        track.flags |= 1;
        return false;
    }
    event.data = static_cast<uint8_t*>(std::malloc(event.length));
    if (event.data == nullptr) {
        return false;
    }
    ++longEvents_;
    for (uint32_t i = 0; i < event.length; ++i) {
        if (ReadTrackByte(track, event.data[i]) != 0) {
            FreeEventData(event);
            return false;
        }
    }
    return true;
}

// Reads one event and then the delta time after it, so nextTick is already the time of the track's
// next event, which ConvertEvents compares. The event is overwritten without freeing its data; the
// caller must have released that.
int MidiConverter::ReadTrackEvent(DigiMixMidiTrack& track, DigiMixMidiEvent& event) {
    event = DigiMixMidiEvent{};
    uint8_t b = 0;
    if ((track.flags & 1) != 0 || BytesLeft(track) == 0 || ReadTrackByte(track, b) != 0) {
        return 1;
    }
    // A first byte below 0x80 is already data: the status is the last channel status of this
    // track, and b becomes data1.
    if (b < 0x80) {
        if (track.runningStatus == 0) {
            return 1;
        }
        event.status = track.runningStatus;
        event.data1 = b;
        event.length = 2;
        const bool oneByte = event.status >= 0xC0 && event.status <= 0xDF;
        if (!oneByte) {
            if (ReadTrackByte(track, event.data2) != 0) {
                track.flags |= 1;
                return 1;
            }
            event.length = 3;
        }
    } else if (b <= 0xEF) {
        track.runningStatus = b;
        event.status = b;
        const uint32_t count = (b >= 0xC0 && b <= 0xDF) ? 1 : 2;
        if (BytesLeft(track) < count) {
            track.flags |= 1;
            return 1;
        }
        // The results can be ignored because BytesLeft has just covered both bytes.
        ReadTrackByte(track, event.data1);
        if (count == 2) {
            ReadTrackByte(track, event.data2);
        }
        event.length = count + 1;
    } else if (b == 0xF0 || b == 0xF7) {
        event.status = b;
        if (!ReadData(track, event)) {
            return 1;
        }
    } else if (b == 0xFF) {
        event.status = b;
        if (ReadTrackByte(track, event.data2) != 0 || !ReadData(track, event)) {
            track.flags |= 1;
            return 1;
        }
        // The end-of-track event is still returned as read; the flag only keeps the code below
        // from looking for another delta time.
        if (event.data2 == 0x2F) {
            track.flags |= 1;
        }
    } else {
        return 1;
    }
    event.tick = track.nextTick;
    if ((track.flags & 1) == 0) {
        uint32_t delta = 0;
        // A missing delta time ends the track but does not spoil the event just read, so the
        // result is still 0. The separate delta is needed because ReadTrackVarLength clears its
        // output first.
        if (ReadTrackVarLength(track, delta) == 0) {
            track.nextTick += delta;
        }
    }
    return 0;
}

// kBufferFull means the event was not taken and must be offered again; after any other result it
// is finished with and its data is freed.
int32_t MidiConverter::AddEventToStreamBuffer(DigiMixMidiEvent& event, DigiMixStreamBuffer& buffer) {
    uint8_t* write = buffer.data + buffer.startOffset + buffer.bytesRecorded;
    if (buffer.bytesRecorded == 0) {
        buffer.startTick = currentTick_;
    }
    // The first event found past the limit is still handled and only sets timesUp; the second
    // closes the buffer. With a limit of 0 and notes at ticks 16, 32 and 48, the first two are
    // written and the third is held over.
    if (currentTick_ - buffer.startTick > bufferTimeLimit_) {
        if (buffer.timesUp == 0) {
            buffer.timesUp = 1;
        } else {
            buffer.timesUp = 0;
            return kBufferFull;
        }
    }
    // The current tick moves only with an event written, so the time of anything skipped is
    // carried into the next written event's delta, and a held-over event keeps its delta.
    const uint32_t delta = event.tick - currentTick_;
    const uint32_t room = buffer.maxLength - buffer.bytesRecorded;
    if (event.status < 0xF0) {
        if (room < 12) {
            return kBufferFull;
        }
        Put32(write, delta);
        Put32(write + 4, 0);
        // Note on 90 3C 40 packs to 0x403C90. One-byte messages leave data2 at 0, so C1 07 gives
        // 0x07C1.
        Put32(write + 8, event.status | (event.data1 << 8) | (event.data2 << 16));
        buffer.bytesRecorded += 12;
        currentTick_ = event.tick;
        return 0;
    }
    if (event.status == 0xF0 || event.status == 0xF7) {
        DebugMessage("AddEventToStreamBuffer: Ignoring SysEx event.");
        FreeEventData(event);
        return 0;
    }
    if (event.status != 0xFF) {
        ENGINE_ASSERT();
        FreeEventData(event);
        return 0;
    }
    if (event.data2 != 0x51 || event.length != 3 || event.data == nullptr) {
        if (event.data2 == 0x51) {
            ENGINE_ASSERT(); // a tempo event carries three bytes
        }
        FreeEventData(event);
        return kMetaSkipped;
    }
    if (room < 12) {
        return kBufferFull; // the data stays with the held-over event
    }
    const uint32_t tempo = (event.data[0] << 16) | (event.data[1] << 8) | event.data[2];
    Put32(write, delta);
    Put32(write + 4, 0);
    Put32(write + 8, (platform::MidiStream::kTempoEvent << 24) | tempo);
    // With tempoConstant_ at 1000 this is 60 * division_, whatever the tempo: 480 gives 28800. The
    // largest division, 0x7FFF, times 60000 still fits in 32 bits.
    bufferTimeLimit_ = division_ * 1000 * 60 / tempoConstant_;
    FreeEventData(event);
    buffer.bytesRecorded += 12;
    currentTick_ = event.tick;
    return 0;
}

// first clears the state but does not move the tracks, so replaying a song needs RewindTracks
// before it.
int32_t MidiConverter::ConvertEvents(bool first, DigiMixStreamBuffer& buffer) {
    buffer.bytesRecorded = 0;
    if (first) {
        state_ = 0;
        FreeEventData(pending_);
        pending_ = DigiMixMidiEvent{};
    }
    if ((state_ & kAllEnded) != 0) {
        return kSongDone;
    }
    if ((state_ & kStuckFlag) != 0) {
        return kStuck;
    }
    if (buffer.data == nullptr) {
        return kStuck;
    }
    // The held-over event goes in before any track is read, because ReadTrackEvent would overwrite
    // pending_.
    if ((state_ & kHeldOver) != 0) {
        state_ &= ~kHeldOver;
        if (pending_.status == 0xFF && pending_.data2 == 0x2F) {
            FreeEventData(pending_);
        } else if (AddEventToStreamBuffer(pending_, buffer) == kBufferFull) {
            state_ |= kHeldOver;
            return 0;
        }
    }
    while (true) {
        DigiMixMidiTrack* next = nullptr;
        for (uint32_t i = 0; i < trackCount_; ++i) {
            DigiMixMidiTrack& track = tracks_[i];
            // The strict comparison gives equal ticks to the track with the lower index, which
            // keeps the merge order fixed.
            if ((track.flags & 1) == 0 && (next == nullptr || track.nextTick < next->nextTick)) {
                next = &track;
            }
        }
        if (next == nullptr) {
            // The last buffer may hold events, so it is returned with 0; kSongDone comes on the
            // next call.
            state_ |= kAllEnded;
            return 0;
        }
        if (BytesLeft(*next) == 0) {
            next->flags |= 1; // a track cut short after its last delta time
            continue;
        }
        if (ReadTrackEvent(*next, pending_) != 0) {
            // The failure sticks: later calls return kStuck until the state is cleared by first, a
            // rewind or a new song.
            state_ |= kStuckFlag;
            return kTrackUnreadable;
        }
        if (pending_.status == 0xFF && pending_.data2 == 0x2F) {
            FreeEventData(pending_);
            continue;
        }
        if (AddEventToStreamBuffer(pending_, buffer) == kBufferFull) {
            state_ |= kHeldOver;
            return 0;
        }
    }
}
