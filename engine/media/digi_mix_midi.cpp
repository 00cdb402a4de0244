// The mixer's MIDI player: a song is converted into two small stream buffers that are sent in
// turn; the stream hands each played buffer back on its own thread, where the next part is
// converted and sent. At the song's end the callback only records it and posts the event; the
// next mixer update stops the stream and releases the song, since a stream cannot be stopped
// from inside its own callback.
#include "engine/core/debug_log.h"
#include "engine/media/digi_mix.h"
#include "engine/core/mem_buffer.h"

namespace {

const uint8_t* SongBytes(MemBuffer* song, uint32_t& size) {
    void* data = nullptr;
    song->QueryData(&data, nullptr);
    size = song->QuerySize();
    return static_cast<const uint8_t*>(data);
}

} // namespace

// StreamBufferSetup gives the stream `this` as its context pointer, which comes back here as
// instance.
void DigiMix::MidiProc(void* instance, platform::MidiStreamBuffer* buffer) {
    static_cast<DigiMix*>(instance)->MidiDone(buffer);
}

// Moves the song through its states as buffers come back, under midiLock_. returnedCount_ is how
// many of the two buffers are not queued: in steady play a return makes it 1 and the refill's Out
// makes it 0 again. Once nothing more is sent it stays raised, so the other buffer's return makes
// it 2, and the song is finished.
void DigiMix::MidiDone(platform::MidiStreamBuffer*) {
    std::lock_guard lock(midiLock_);
    // Also covers a buffer that comes back after StopMidi has timed out and set this status
    // itself.
    if (midiStatus_ == kMidiFinished) {
        return;
    }
    ++returnedCount_;
    if (midiStatus_ == kMidiLastBuffer) {
        if (returnedCount_ > 1) {
            songEnded_ = true; // before the status, which others watch
            midiStatus_ = kMidiFinished;
            DebugMessage("DM Mark 3");
            midiEvent_.Post();
        }
        return;
    }
    if (midiStatus_ == kMidiStopRequested) {
        // songEnded_ stays clear here because StopMidi is already waiting for the event and does
        // the cleanup itself.
        if (returnedCount_ > 1) {
            midiStatus_ = kMidiFinished;
            midiEvent_.Post();
        }
        return;
    }
    // StopMidi clears midiPlaying_ before it requests the stop, so a buffer landing between those
    // two steps is counted but not refilled.
    if (midiPlaying_ == 0 || returnedCount_ == 0 || !midiStream_) {
        return;
    }
    // The returned buffer is not looked up: this relies on buffers coming back in the order they
    // were sent. Setup sends 0 then 1, so the refills go 0, 1, 0 and so on, and the index flips
    // only after a successful Out.
    DigiMixStreamBuffer& next = streamBuffers_[currentBuffer_];
    next.ResetConversion();
    const int32_t result = converter_.ConvertEvents(false, next);
    if (result == 0) {
        next.header.bytesRecorded = next.bytesRecorded;
        if (midiStream_->Out(&next.header)) {
            currentBuffer_ ^= 1;
            --returnedCount_;
        } else {
            DebugError("MIDI Error: Problem with StreamOut");
            converter_.FreeTracks();
            midiStatus_ = kMidiLastBuffer;
        }
    } else if (result == MidiConverter::kSongDone) {
        midiStatus_ = kMidiLastBuffer;
        // With the other buffer still out the count is 1 and its return ends the song. At 2 no
        // further callback will come, so the end has to be recorded here.
        if (returnedCount_ > 1) {
            songEnded_ = true;
            midiStatus_ = kMidiFinished;
            midiEvent_.Post();
        }
    } else {
        DebugError("MIDI Error: MidiProc() conversion pass failed!");
        converter_.FreeTracks();
        // The song ends once the buffers still out come back.
        midiStatus_ = kMidiLastBuffer;
        if (returnedCount_ > 1) {
            songEnded_ = true;
            midiStatus_ = kMidiFinished;
            midiEvent_.Post();
        }
    }
}

// Loads a song and queues its first two buffers; playback waits for Restart in StartMidiVoice. The
// mixer keeps only the song pointer and never frees it here, and currentSong_ goes back to null on
// failure so that the next play sets up afresh.
ERRORSTATUS DigiMix::StreamBufferSetup(MemBuffer* song) {
    if (song == nullptr || !audio_) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // Held to the end of setup, so a callback arriving early waits until the count and
    // currentBuffer_ have their starting values.
    std::unique_lock lock(midiLock_);
    currentSong_ = song;
    if (!midiStream_) {
        midiStream_ = std::make_unique<platform::MidiStream>(audio_->Mixer(), platform::CreateMidiSynth(),
                                                             &DigiMix::MidiProc, this);
    }
    for (DigiMixStreamBuffer& buffer : streamBuffers_) {
        // A setup that failed earlier leaves its buffers allocated, so they are released before
        // new ones are taken.
        FreeHeld(pool_, &buffer.data);
        if (pool_.Allocate(&buffer.data, DigiMixStreamBuffer::kBytes, __FILE__, __LINE__) != 0) {
            ENGINE_ASSERT();
            currentSong_ = nullptr;
            return ERRORSTATUS_FAILED;
        }
        buffer.header.data = buffer.data;
    }
    uint32_t size = 0;
    const uint8_t* bytes = SongBytes(song, size);
    if (converter_.ConverterInit(bytes, size) != 0) {
        DebugError("Problems with ConverterInit in StreamBufferSetup");
        currentSong_ = nullptr;
        return ERRORSTATUS_FAILED;
    }
    midiStream_->SetTimeDivision(converter_.QueryTimeDivision());
    midiStatus_ = kMidiRunning;
    songEnded_ = false;
    midiEvent_.Reset();
    returnedCount_ = 0;
    for (uint32_t i = 0; i < 2; ++i) {
        DigiMixStreamBuffer& buffer = streamBuffers_[i];
        buffer.ResetConversion();
        const int32_t result = converter_.ConvertEvents(i == 0, buffer);
        if (result == MidiConverter::kSongDone) {
            // Nothing was left for this buffer; it counts as already returned.
            midiStatus_ = kMidiLastBuffer;
            // At i = 1 the count becomes 1 and buffer 0's return ends the song. At i = 0 it
            // becomes 2, since buffer 1 is not sent either, and the check after the loop ends the
            // song.
            returnedCount_ += 2 - i;
            break;
        }
        if (result != 0) {
            DebugError("MIDI Error: Initial conversion pass failed");
            converter_.FreeTracks();
            currentSong_ = nullptr;
            return ERRORSTATUS_FAILED;
        }
        buffer.header.bytesRecorded = buffer.bytesRecorded;
        DebugMessage("Calling midiStreamOut");
        if (!midiStream_->Out(&buffer.header)) {
            DebugError("MIDI Error: Error with StreamOut");
            returnedCount_ += 2 - i;
            break;
        }
    }
    if (returnedCount_ > 1) {
        // Nothing went out at all: the song is over before it starts.
        songEnded_ = true;
        midiStatus_ = kMidiFinished;
        // Lets the StopMidi call that follows from UpdateMidi get through its wait at once, as no
        // callback will post.
        midiEvent_.Post();
    }
    midiHeadersPrepared_ = 1;
    currentBuffer_ = 0;
    DebugMessage("StreamBufferSetup completed.");
    return ERRORSTATUS_OK;
}

// For a MIDI voice, data points to the song's MemBuffer rather than to samples. One song plays at
// a time, so a different voice that held the player is marked finished.
void DigiMix::StartMidiVoice(DigiMixVoice* voice) {
    MemBuffer* song = static_cast<MemBuffer*>(const_cast<void*>(voice->data));
    if (midiVoice_ != nullptr && midiVoice_ != voice) {
        midiVoice_->flags |= DigiMixVoice::kFinished;
    }
    if (currentSong_ != nullptr && currentSong_ != song) {
        // Another song's track table does not fit this one: set the new song up from scratch.
        StopMidi();
    }
    if (currentSong_ == nullptr) {
        if (StreamBufferSetup(song) != 0) {
            voice->flags |= DigiMixVoice::kFinished;
            return;
        }
        // Set before Restart, because MidiDone refills nothing while this is 0.
        midiPlaying_ = 1;
        midiStream_->Restart();
    } else {
        std::lock_guard lock(midiLock_);
        // The same song is already loaded: its tracks go back to the start, while buffers already
        // queued still play out first.
        if (converter_.RewindTracks() != 0) {
            DebugError("MIDI Error: Error reading MIDI file.");
        }
    }
    midiVoice_ = voice;
}

void DigiMix::UpdateMidi() {
    // The exchange takes the flag and clears it in one step, so one song end is handled once.
    if (songEnded_.exchange(false)) {
        StopMidi();
        MixLock lock(mutex_);
        if (midiVoice_ != nullptr) {
            midiVoice_->flags |= DigiMixVoice::kFinished;
        }
    }
}

void DigiMix::FreeStreamBuffers() {
    midiHeadersPrepared_ = 0;
    for (DigiMixStreamBuffer& buffer : streamBuffers_) {
        FreeHeld(pool_, &buffer.data);
        buffer.header.data = nullptr;
        buffer.header.bytesRecorded = 0;
    }
}

// Stops the stream, waits for both buffers to be accounted for, then frees the converter's tracks,
// the buffers and the stream. Must not be called with midiLock_ held, since the callbacks it waits
// for need that lock.
void DigiMix::StopMidi() {
    if (currentSong_ == nullptr && midiPlaying_ == 0 && midiStatus_ == kMidiFinished) {
        return;
    }
    if (currentSong_ == nullptr) {
        // Nothing is queued without a song, so no callback will answer.
        midiPlaying_ = 0;
        midiStatus_ = kMidiRunning;
        if (midiStream_) {
            midiStream_->Stop();
        }
        return;
    }
    midiPlaying_ = 0;
    {
        int32_t status = midiStatus_.load();
        // A finished status must survive: its event is already posted, and overwriting it would
        // skip the cleanup below, which runs only for kMidiFinished.
        if (status != kMidiFinished && status != kMidiLastBuffer) {
            midiStatus_ = kMidiStopRequested;
        }
    }
    if (midiStream_) {
        midiStream_->Stop(); // every queued buffer comes back through the callback
    }
    // Waits at most 2 seconds; on a time-out the status is forced so that the cleanup still runs.
    if (midiEvent_.WaitOn(2000) == 0) {
        DebugError("MIDI system timed out waiting for callback to return.");
        midiStatus_ = kMidiFinished;
    }
    midiEvent_.Reset();
    // The last buffer's callback may have set this during the stop; left set, it would make the
    // next UpdateMidi stop a newer song.
    songEnded_ = false;
    if (midiStatus_ == kMidiFinished) {
        midiStatus_ = kMidiRunning;
        if (currentSong_ != nullptr) {
            std::unique_ptr<platform::MidiStream> stream;
            {
                std::lock_guard lock(midiLock_);
                converter_.FreeTracks();
                FreeStreamBuffers();
                stream = std::move(midiStream_);
                currentSong_ = nullptr;
            }
            stream.reset(); // joins the stream's thread, which may be waiting for midiLock_
        }
    }
}

ERRORSTATUS DigiMix::OpenMidiChannel(uint16_t number) {
    MixLock lock(mutex_);
    DigiMixChannel* channel = FindChannel(number);
    if (channel == nullptr || !audio_) {
        DebugError("Unable to open MIDI stream.");
        return ERRORSTATUS_FAILED;
    }
    // Swaps the ordinary group bits for the MIDI bit: the default 0xF0 becomes 0x2000.
    channel->groups = (channel->groups & ~0xF0u) | DigiMixSound::kMidi;
    midiChannel_ = channel;
    return ERRORSTATUS_OK;
}

ERRORSTATUS DigiMix::CloseMidiChannel() {
    DebugMessage("DM Mark 2");
    StopMidi();
    MixLock lock(mutex_);
    if (midiChannel_ != nullptr) {
        midiChannel_->groups &= ~DigiMixSound::kMidi;
        while (midiChannel_->voices != nullptr) {
            DigiMixVoice* voice = midiChannel_->voices;
            // The list moves on before the voice is freed, so its next pointer is not read
            // afterwards.
            midiChannel_->voices = voice->next;
            FreeVoice(voice);
        }
        midiChannel_ = nullptr;
    }
    // Without a song StopMidi leaves the stream and buffers in place, for instance after a failed
    // setup, so they are released here.
    FreeStreamBuffers();
    midiStream_.reset();
    return ERRORSTATUS_OK;
}
