// The mixer's plays: voices, channel queues, the per-frame status and stream updates, stopping.
// Every voice lives on exactly one list (the pool, the pending list, a channel queue or the list
// of plays no channel took), and every list changes only under the mixer's mutex.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/core/mem_buffer.h"
#include "engine/core/thread.h"
#include "engine/media/digi_mix.h"
#include "platform/files.h"

namespace {

// Silence depends on the sample format: 8-bit PCM is unsigned and rests at 0x80, 16-bit PCM is
// signed and rests at 0.
void FillSilence(uint8_t* destination, uint32_t bytes, uint16_t bits) {
    std::memset(destination, bits == 8 ? 0x80 : 0, bytes);
}

} // namespace

// Fills the whole request whatever goes wrong, padding with silence where data is lacking. Returns
// 0 only when a source that does not loop has run out. A source that ends exactly with the request
// still returns 1, and the next call returns 0.
int StreamSourceCallback(uint8_t* destination, uint32_t bytes, uint16_t bits, DigiMixStreamSource* source) {
    // This also keeps the loop below finite: with length 0 and kLoop set, every piece would be 0
    // bytes long.
    if (source->length == 0) {
        FillSilence(destination, bytes, bits);
        return 1;
    }
    std::FILE* file = source->file;
    // A source that names its file has it opened and closed within each call, while one passed in
    // through source->file stays open. The place in the stream is carried by position, not by the
    // file's own offset.
    const bool named = (source->flags & DigiMixStreamSource::kOwnedName) != 0;
    if (named) {
        file = source->fileName == nullptr ? nullptr : platform::GameFiles().Open(source->fileName, "rb");
    }
    const bool fromMemory = (source->flags & DigiMixStreamSource::kMemory) != 0;
    int result = 1;
    uint32_t done = 0;
    while (done < bytes) {
        if (source->position >= source->length) {
            if ((source->flags & DigiMixStreamSource::kLoop) != 0) {
                source->position = 0;
            } else {
                FillSilence(destination + done, bytes - done, bits);
                result = 0;
                break;
            }
        }
        // A piece stops at the end of the source. With length 6000, position 0 and a looping
        // request for 8000 bytes, the pieces are 6000 and 2000 bytes, and position ends at 2000.
        const uint32_t piece = std::min(bytes - done, source->length - source->position);
        if (fromMemory && source->memory != nullptr) {
            std::memcpy(destination + done, source->memory + source->base + source->position, piece);
        } else if (file != nullptr &&
                   std::fseek(file, static_cast<long>(source->base + source->position), SEEK_SET) == 0) {
            const size_t got = std::fread(destination + done, 1, piece, file);
            if (got != piece) {
                DebugError("StreamSourceCallback: short read from a sound stream.");
                FillSilence(destination + done + got, piece - static_cast<uint32_t>(got), bits);
            }
        } else {
            FillSilence(destination + done, piece, bits);
        }
        // Position moves on by the whole piece even after a failed or short read, so the stream
        // keeps its timing and the loop makes progress.
        source->position += piece;
        done += piece;
    }
    if (named && file != nullptr) {
        std::fclose(file);
    }
    return result;
}

// Writes to the voice's own buffer if it has one, otherwise to the sound's. Plain sounds are
// copied from their data; streaming ones ask the callback for the next bytes. PlaySound fills the
// first half this way and UpdateStreams the halves after it.
ERRORSTATUS DigiMix::FillSoundBuffer(DigiMixSound* sound, DigiMixVoice* voice, uint32_t offset, uint32_t bytes) {
    const std::shared_ptr<platform::SoundBuffer>& buffer =
        voice != nullptr && voice->buffer ? voice->buffer : sound->buffer;
    if (!buffer || buffer->Lock(offset, bytes) == nullptr) {
        return ERRORSTATUS_FAILED;
    }
    if ((sound->flags & DigiMixSound::kStreaming) == 0) {
        buffer->Write(offset, sound->data, std::min(bytes, sound->size));
        return ERRORSTATUS_OK;
    }
    std::vector<uint8_t> part(bytes);
    const int more = sound->callback != nullptr ? sound->callback(part.data(), bytes, bits_, &sound->source) : 0;
    // The end of the source lies in the data just fetched, which has yet to be heard. The flag
    // tells UpdateStreams to let it play out before ending the voice.
    if (more == 0 && voice != nullptr && (voice->flags & DigiMixVoice::kLoop) == 0) {
        voice->flags |= DigiMixVoice::kSourceEnded;
    }
    buffer->Write(offset, part.data(), bytes);
    return ERRORSTATUS_OK;
}

// Reuses a voice from the free list before asking pool_ for memory. Each use gets a new handle, so
// a handle kept from an earlier play does not match the recycled voice.
DigiMixVoice* DigiMix::AllocVoice() {
    MixLock lock(mutex_);
    DigiMixVoice* voice = voicePool_;
    if (voice != nullptr) {
        voicePool_ = voice->next;
    } else if (pool_.Allocate(&voice, sizeof(DigiMixVoice), __FILE__, __LINE__) != 0) {
        ENGINE_ASSERT();
        return nullptr;
    }
    new (voice) DigiMixVoice();
    voice->handle = nextHandle_++;
    return voice;
}

// The caller must have unlinked the voice already, because next is overwritten here to chain it
// into the free list. Callers such as UpdateStatus hold the mutex at this point, so it has to
// admit the same thread twice.
void DigiMix::FreeVoice(DigiMixVoice* voice) {
    MixLock lock(mutex_);
    if (voice == midiVoice_) {
        midiVoice_ = nullptr;
    }
    voice->~DigiMixVoice(); // releases the duplicate buffer
    new (voice) DigiMixVoice();
    voice->next = voicePool_;
    voicePool_ = voice;
}

void DigiMix::FinishVoice(DigiMixVoice* voice) {
    if (voice->buffer) {
        voice->buffer->Stop();
    }
    // Clearing kStreamPlaying lets PlaySound accept the sound again. It has to precede FreeVoice,
    // which resets the voice and with it the pointer to the sound.
    if (voice->sound != nullptr && (voice->sound->flags & DigiMixSound::kStreaming) != 0) {
        voice->sound->flags &= ~DigiMixSound::kStreamPlaying;
        voice->sound->source.flags &= ~DigiMixStreamSource::kLoop;
    }
    FreeVoice(voice);
}

// Returns the new play's handle, or -1 if it is refused. The buffer is started only after the
// voice has been queued, so that the volume from its channel is already set when it begins to
// sound.
int32_t DigiMix::PlaySound(int32_t index, uint32_t flags, uint16_t channel, uint16_t pan, uint16_t step) {
    // One muted group bit is enough to refuse a play: flags 0x30 fail while 0x10 is muted, even if
    // 0x20 is not.
    if (!active_ || index == -1 || (flags & 0xF0 & mutedGroups_) != 0) {
        return -1;
    }
    DigiMixSound* sound = QuerySound(index);
    if (sound == nullptr) {
        ENGINE_ASSERT();
        return -1;
    }
    const bool streaming = (sound->flags & DigiMixSound::kStreaming) != 0;
    const bool midi = (sound->flags & DigiMixSound::kMidi) != 0;
    // The read position belongs to the sound, not to the voice, so two plays of one stream would
    // take data from each other.
    if (streaming && (sound->flags & DigiMixSound::kStreamPlaying) != 0) {
        DebugError("Error:  Streaming buffer cannot be played again until finished.");
        return -1;
    }
    DigiMixVoice* voice = AllocVoice();
    if (voice == nullptr) {
        return -1;
    }
    if (!midi) {
        voice->buffer = audio_->Duplicate(*sound->buffer);
        if (!voice->buffer) {
            DebugErrorF("Error with DuplicateSoundBuffer: Error Code %d", 87);
            FreeVoice(voice);
            return -1;
        }
    }
    const int32_t handle = voice->handle;
    voice->sound = sound;
    voice->data = midi ? static_cast<const void*>(sound->song) : sound->data;
    // From the caller only the loop bit and the group bits 0xF0 are taken. The sound's own bits
    // come along because the updates test streaming and MIDI on the voice.
    voice->flags = (sound->flags & 0x3FFF) | (flags & 0xF1);
    voice->channel = channel;
    voice->pan = pan;
    voice->step = step;
    voice->start = 0;
    voice->end = sound->size == 0 ? 0 : sound->size - 1;
    voice->position = 0;
    voice->remaining = sound->size;
    if (streaming) {
        voice->data = nullptr;
        sound->flags |= DigiMixSound::kStreamPlaying;
        if ((voice->flags & DigiMixVoice::kLoop) != 0) {
            sound->source.flags |= DigiMixStreamSource::kLoop;
        } else {
            sound->source.flags &= ~DigiMixStreamSource::kLoop;
        }
        sound->source.position = 0;
        // Only the lower half is filled here. Recording half 1 makes the first UpdateStreams, with
        // the cursor still in half 0, see a change and fill the upper half, so an Update must come
        // before playback gets there.
        voice->half = 1;
        FillSoundBuffer(sound, voice, 0, sound->size / 2);
    }
    // A streaming buffer loops even for a one-shot play, since its halves are refilled in turn;
    // UpdateStreams stops it when the data is used up.
    const bool loops = (voice->flags & DigiMixVoice::kLoop) != 0 || streaming;
    std::shared_ptr<platform::SoundBuffer> buffer = voice->buffer;
    QueueVoice(voice); // the voice may be finished by another thread from here on
    if (midi) {
        MixLock lock(mutex_);
        StartMidiVoice(voice);
    } else {
        buffer->Play(loops);
    }
    return handle;
}

// Returns once the pending list is empty. Whichever thread gets the mutex places all pending
// voices, so this one may be placed by another thread; while the mutex is busy the caller yields
// and tries again.
void DigiMix::QueueVoice(DigiMixVoice* voice) {
    {
        MixLock lock(mutex_);
        voice->next = pending_;
        pending_ = voice;
    }
    while (true) {
        {
            MixLock lock(mutex_);
            if (pending_ == nullptr) {
                return;
            }
        }
        if (AssignPendingVoices() == 0) {
            GiveupThreadTime();
        }
    }
}

// With head false the channel must already hold a voice, because the search for the tail starts by
// reading through it. A pan or step of 0xFFFF stands for the channel's default.
void DigiMix::PlaceOnChannel(DigiMixChannel* channel, DigiMixVoice* voice, bool head) {
    if (voice->pan == 0xFFFF) {
        voice->pan = channel->pan;
    }
    if (voice->step == 0xFFFF) {
        voice->step = channel->step;
    }
    if (voice->buffer) {
        voice->buffer->SetVolume(QueryVolumeTableEntry(voice->step));
    }
    voice->flags |= DigiMixVoice::kOnChannel;
    voice->next = nullptr;
    if (head) {
        channel->voices = voice;
        return;
    }
    DigiMixVoice* last = channel->voices;
    while (last->next != nullptr) {
        last = last->next;
    }
    last->next = voice;
}

int DigiMix::AssignPendingVoices() {
    if (mutex_.RequestIfFree() == 0) {
        return 0;
    }
    while (pending_ != nullptr) {
        DigiMixVoice* voice = pending_;
        pending_ = voice->next;
        voice->next = nullptr;
        DigiMixChannel* target = nullptr;
        bool head = false;
        if (voice->channel == 0) {
            // Channel 0 leaves the choice to the mixer, which takes the first idle channel sharing
            // a group bit with the voice: flags 0x10 match groups 0x10 or 0x30, but not 0x20.
            for (DigiMixChannel* c = channelList_; c != nullptr && target == nullptr; c = c->next) {
                if ((c->groups & voice->flags) != 0 && c->voices == nullptr) {
                    target = c;
                    head = true;
                }
            }
            // Reached with no target only if every matching channel is busy, so c->voices is not
            // null here. A looping head is passed over because UpdateStatus reclaims from the
            // head, and voices queued behind it would wait until the loop was stopped.
            for (DigiMixChannel* c = channelList_; c != nullptr && target == nullptr; c = c->next) {
                if ((c->groups & voice->flags) != 0 && (c->voices->flags & DigiMixVoice::kLoop) == 0) {
                    target = c;
                }
            }
        } else {
            // A channel asked for by number is used without comparing groups.
            DigiMixChannel* c = FindChannel(voice->channel);
            if (c == nullptr) {
                ENGINE_ASSERT();
            } else if (c->voices == nullptr) {
                target = c;
                head = true;
            } else if ((c->voices->flags & DigiMixVoice::kLoop) == 0) {
                target = c;
            }
        }
        if (target != nullptr) {
            PlaceOnChannel(target, voice, head);
        } else {
            // No channel takes it: it still plays, and is tracked here so that the update can
            // reclaim it and a stop can find it.
            if (voice->buffer && voice->step != 0xFFFF) {
                voice->buffer->SetVolume(QueryVolumeTableEntry(voice->step));
            }
            voice->next = untracked_;
            untracked_ = voice;
        }
    }
    mutex_.Release();
    return 1;
}

// Finished heads go before streams are refilled, since UpdateStreams looks only at heads: a stream
// that moves up to the head is then served in the same call.
ERRORSTATUS DigiMix::Update() {
    if (!active_) {
        return ERRORSTATUS_OK;
    }
    UpdateMidi();
    UpdateStatus();
    UpdateStreams();
    return ERRORSTATUS_OK;
}

void DigiMix::UpdateStatus() {
    MixLock lock(mutex_);
    auto playing = [](DigiMixVoice* voice) {
        // MIDI voices are given no buffer to ask, so kFinished decides for them.
        if ((voice->flags & DigiMixSound::kMidi) != 0) {
            return (voice->flags & DigiMixVoice::kFinished) == 0;
        }
        return voice->buffer && voice->buffer->IsPlaying();
    };
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        DigiMixVoice* head = channel->voices;
        if (head != nullptr && !playing(head)) {
            channel->voices = head->next;
            FreeVoice(head);
        }
    }
    DigiMixVoice** link = &untracked_;
    while (*link != nullptr) {
        DigiMixVoice* voice = *link;
        if (!playing(voice)) {
            *link = voice->next;
            FreeVoice(voice);
        } else {
            link = &voice->next;
        }
    }
}

void DigiMix::UpdateStreams() {
    MixLock lock(mutex_);
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        DigiMixVoice* voice = channel->voices;
        if (voice == nullptr || (voice->flags & DigiMixSound::kStreaming) == 0 || !voice->buffer) {
            continue;
        }
        const uint32_t halfSize = (voice->end + 1) / 2;
        if (halfSize == 0) {
            continue;
        }
        // With 16000 bytes, halfSize is 8000 and a cursor at 9000 gives half 1. The clamp matters
        // for odd sizes: with 5 bytes halfSize is 2, and a cursor at 4 would give 2.
        const uint16_t half = static_cast<uint16_t>(std::min<uint32_t>(voice->buffer->PlayCursor() / halfSize, 1));
        if (half == voice->half) {
            continue;
        }
        voice->half = half;
        // Ending takes two half changes. At the first, the cursor enters the half holding the last
        // data and kSourceEnded becomes kLastData; at the second, that half has been heard and the
        // voice is freed.
        if ((voice->flags & DigiMixVoice::kLastData) == 0) {
            if ((voice->flags & DigiMixVoice::kSourceEnded) != 0) {
                voice->flags = (voice->flags & ~DigiMixVoice::kSourceEnded) | DigiMixVoice::kLastData;
            }
            // The half refilled is the one the cursor is not in.
            if (half == 0) {
                FillSoundBuffer(voice->sound, voice, halfSize, voice->end + 1 - halfSize);
            } else {
                FillSoundBuffer(voice->sound, voice, 0, halfSize);
            }
        } else {
            channel->voices = voice->next;
            voice->buffer->Stop();
            voice->buffer->SetPlayCursor(0);
            voice->flags |= DigiMixVoice::kFinished;
            voice->sound->source.flags &= ~DigiMixStreamSource::kLoop;
            voice->sound->flags &= ~DigiMixSound::kStreamPlaying;
            FreeVoice(voice);
        }
    }
}

// Stops at most one play per call, trying channel heads before untracked voices. Returns 0 if it
// stopped one and 1 if it found none.
int DigiMix::StopSound(int32_t index) {
    DigiMixSound* sound = QuerySound(index);
    if (sound == nullptr) {
        return 1;
    }
    MixLock lock(mutex_);
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        if (channel->voices != nullptr && channel->voices->sound == sound) {
            FinishChannelVoice(channel, 0);
            return 0;
        }
    }
    for (DigiMixVoice** link = &untracked_; *link != nullptr; link = &(*link)->next) {
        DigiMixVoice* voice = *link;
        if (voice->sound == sound) {
            *link = voice->next;
            if ((voice->flags & DigiMixSound::kMidi) != 0) {
                StopMidi();
            }
            FinishVoice(voice);
            return 0;
        }
    }
    return 1;
}

// Drops the channel's head voice, or its whole queue when all is not 0. If a MIDI head has another
// MIDI voice right behind it, that song is started; otherwise MIDI stops.
ERRORSTATUS DigiMix::FinishChannelVoice(DigiMixChannel* channel, int all) {
    if (channel == nullptr || channel->voices == nullptr) {
        return ERRORSTATUS_FAILED;
    }
    MixLock lock(mutex_);
    DigiMixVoice* voice = channel->voices;
    channel->voices = voice->next;
    if ((voice->flags & DigiMixSound::kMidi) != 0) {
        DigiMixVoice* behind = channel->voices;
        if (behind == nullptr || (behind->flags & DigiMixSound::kMidi) == 0) {
            DebugMessage("DM Mark 1");
            StopMidi();
        } else {
            StartMidiVoice(behind);
        }
    }
    FinishVoice(voice);
    if (all != 0) {
        while (channel->voices != nullptr) {
            DigiMixVoice* rest = channel->voices;
            channel->voices = rest->next;
            if ((rest->flags & DigiMixSound::kMidi) != 0) {
                StopMidi();
            }
            FinishVoice(rest);
        }
    }
    return ERRORSTATUS_OK;
}

// Finds the play by handle on every channel queue and the untracked list. Steps above 64 are
// lowered to 64, the top of the volume table.
ERRORSTATUS DigiMix::SetVoiceVolume(int32_t handle, uint16_t pan, uint16_t step) {
    MixLock lock(mutex_);
    std::vector<DigiMixVoice*> lists;
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        lists.push_back(channel->voices);
    }
    lists.push_back(untracked_);
    for (DigiMixVoice* voice : lists) {
        for (; voice != nullptr; voice = voice->next) {
            if (voice->handle == handle) {
                voice->pan = pan;
                voice->step = std::min<uint16_t>(step, 64);
                if (voice->buffer) {
                    voice->buffer->SetVolume(QueryVolumeTableEntry(voice->step));
                }
                return ERRORSTATUS_OK;
            }
        }
    }
    return ERRORSTATUS_FAILED;
}

ERRORSTATUS DigiMix::SetChannelVolume(uint16_t number, uint16_t pan, uint16_t step) {
    MixLock lock(mutex_);
    if (step > 64) {
        ENGINE_ASSERT(); // past the volume table
        step = 64;
    }
    bool found = false;
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        // Number 0 addresses every channel, which is also why finding none is no error in that
        // case.
        if (number != 0 && channel->number != number) {
            continue;
        }
        found = true;
        // The channel's defaults change; its queued voices keep their own pan and step and
        // sound at the new step.
        channel->pan = pan;
        channel->step = step;
        for (DigiMixVoice* voice = channel->voices; voice != nullptr; voice = voice->next) {
            if (voice->buffer) {
                voice->buffer->SetVolume(QueryVolumeTableEntry(step));
            }
        }
    }
    if (!found && number != 0) {
        ENGINE_ASSERT();
    }
    return ERRORSTATUS_OK;
}

// Muting empties each channel that shares a muted bit, whatever groups its voices were played
// with. Unmuting only lets new plays in; stopped ones do not resume.
void DigiMix::MuteGroups(uint32_t groups, int unmute) {
    MixLock lock(mutex_);
    if (unmute != 0) {
        mutedGroups_ &= ~(groups & 0xF0);
        return;
    }
    mutedGroups_ |= groups & 0xF0;
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        if ((channel->groups & mutedGroups_) != 0) {
            while (channel->voices != nullptr) {
                FinishChannelVoice(channel, 1);
            }
        }
    }
}

// The source is copied as it stands, so with kOwnedName set the sound takes over fileName, which
// must come from malloc because it is freed here. The new source stays in place even when -1 is
// returned for want of a voice.
int32_t DigiMix::SetStreamSource(int32_t index, const DigiMixStreamSource* source) {
    DigiMixSound* sound = QuerySound(index);
    if (sound == nullptr) {
        ENGINE_ASSERT();
        return -1;
    }
    MixLock lock(mutex_);
    if ((sound->source.flags & DigiMixStreamSource::kOwnedName) != 0) {
        std::free(sound->source.fileName);
    }
    sound->source = source != nullptr ? *source : DigiMixStreamSource{};
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        if (channel->voices != nullptr && channel->voices->sound == sound) {
            return channel->voices->handle;
        }
    }
    ENGINE_ASSERT(); // no voice streams the sound
    return -1;
}

// Handles come in queue order, head first. An unknown channel number gives an empty list, just
// like an idle channel.
std::vector<int32_t> DigiMix::QueryChannelHandles(uint16_t number) {
    MixLock lock(mutex_);
    std::vector<int32_t> handles;
    DigiMixChannel* channel = FindChannel(number);
    for (DigiMixVoice* voice = channel == nullptr ? nullptr : channel->voices; voice != nullptr; voice = voice->next) {
        handles.push_back(voice->handle);
    }
    return handles;
}

uint32_t DigiMix::QueryUntrackedCount() {
    MixLock lock(mutex_);
    uint32_t count = 0;
    for (DigiMixVoice* voice = untracked_; voice != nullptr; voice = voice->next) {
        ++count;
    }
    return count;
}
