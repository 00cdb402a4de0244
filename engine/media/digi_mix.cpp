// The mixer's set-up, its table of sounds, loading and volumes.
#include "engine/media/digi_mix.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_buffer.h"
#include "engine/core/string_utils.h"
#include "engine/media/wave_file.h"

namespace {

// Sets the mixer up, keeps its table of sounds and handles their loading, release and master
// volume. Init opens the audio device and fixes the format, and has to come before any sound is
// made. LoadSound reads a library block and hands it to CreateSound, which builds a record, enters
// it in table_ and, unless it is a song, gives it a device buffer; the table index is the sound's
// handle from then on. Records, voices, channels and the table itself come from pool_, and
// ReleaseSound takes a sound's voices off their lists under mutex_ before freeing it.
constexpr uint32_t kInitialVoices = 20;
constexpr uint32_t kInitialSounds = 100;
constexpr uint32_t kSoundGrowth = 20;

// A null text gives an empty string.
std::string UpperCase(const char* text) {
    std::string out(text == nullptr ? "" : text);
    for (char& c : out) {
        // toupper is undefined for negative values, which a plain char above 127 may be, hence the
        // cast to unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// Maps steps 0 to 64 linearly to −10000 up to 0: step 32 gives (320000 − 640000) / 64 = −5000.
// Larger steps count as 64.
int32_t DigiMix::QueryVolumeTableEntry(uint32_t step) {
    step = std::min<uint32_t>(step, 64);
    return (static_cast<int32_t>(step) * 10000 - 640000) / 64;
}

DigiMix::DigiMix() {
    for (uint32_t i = 0; i < kInitialVoices; ++i) {
        DigiMixVoice* voice = nullptr;
        if (pool_.Allocate(&voice, sizeof(DigiMixVoice), __FILE__, __LINE__) != 0) {
            ENGINE_ASSERT();
            break;
        }
        // The pool hands out raw memory, so objects are constructed in place, and their destructor
        // is called by hand before the memory goes back.
        new (voice) DigiMixVoice();
        voice->next = voicePool_;
        voicePool_ = voice;
    }
    if (pool_.Allocate(&table_, kInitialSounds * sizeof(DigiMixSound*), __FILE__, __LINE__) == 0) {
        // A null entry means a free slot, so the table has to start zeroed.
        std::memset(table_, 0, kInitialSounds * sizeof(DigiMixSound*));
        capacity_ = kInitialSounds;
    } else {
        ENGINE_ASSERT();
    }
    for (DigiMixStreamBuffer& buffer : streamBuffers_) {
        // Lets code that is handed only the header find the buffer around it.
        buffer.header.user = &buffer;
    }
}

// The order matters: the song stops and the sounds go while the voice lists still exist, and
// audio_ goes last because the sounds' buffers were made from it.
DigiMix::~DigiMix() {
    StopMidi();
    ReleaseAllSounds();
    FreeStreamBuffers();
    midiStream_.reset();
    FreeChannels();
    auto freeList = [this](DigiMixVoice*& list) {
        while (list != nullptr) {
            DigiMixVoice* voice = list;
            // The link is read first, since the voice is gone after Free.
            list = voice->next;
            voice->~DigiMixVoice();
            pool_.Free(&voice);
        }
    };
    freeList(pending_);
    freeList(untracked_);
    freeList(voicePool_);
    FreeHeld(pool_, &table_);
    audio_.reset();
}

// A repeated call keeps the device that is already open and only takes the new format. active_ is
// cleared first, so a failed call leaves the mixer inactive.
ERRORSTATUS DigiMix::Init(void*, uint32_t rate, uint32_t channels, uint32_t bits) {
    active_ = 0;
    if (!audio_) {
        audio_ = platform::Audio::Open(rate == 0 ? 8000 : rate);
    }
    if (!audio_) {
        masterVolume_ = platform::kVolumeSilent;
        DebugError("Error creating DirectSound object");
        return ERRORSTATUS_FAILED;
    }
    // Takes over the volume the device already has, so that AdjustMasterVolume steps from there.
    masterVolume_ = audio_->MasterVolume();
    SetFormat(rate, channels, bits);
    active_ = 1;
    return ERRORSTATUS_OK;
}

// Accepts mono or stereo at 8 or 16 bits and changes nothing on a bad value. Sounds that already
// exist keep the buffer format they were created with.
ERRORSTATUS DigiMix::SetFormat(uint32_t rate, uint32_t channels, uint32_t bits) {
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate == 0) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    rate_ = rate;
    channels_ = channels;
    bits_ = static_cast<uint8_t>(bits);
    return ERRORSTATUS_OK;
}

void DigiMix::FreeChannels() {
    MixLock lock(mutex_);
    while (channelList_ != nullptr) {
        DigiMixChannel* channel = channelList_;
        channelList_ = channel->next;
        while (channel->voices != nullptr) {
            DigiMixVoice* voice = channel->voices;
            channel->voices = voice->next;
            FreeVoice(voice);
        }
        channel->~DigiMixChannel();
        pool_.Free(&channel);
    }
    // Every channel is gone, so this pointer must not outlive them.
    midiChannel_ = nullptr;
}

// Drops the present channels with their voices, then makes the largest power of two that fits the
// low byte of `count`: 5 gives 4 channels, 200 gives 128. A low byte of 0 or 1 gives one channel,
// so 256 does too.
ERRORSTATUS DigiMix::SetNumChannels(uint32_t count) {
    FreeChannels();
    MixLock lock(mutex_);
    uint32_t low = count & 0xFF;
    uint8_t k = 0;
    while (low > 1) {
        low >>= 1;
        ++k;
    }
    channelExponent_ = k;
    for (uint32_t n = 1; n <= (1u << k); ++n) {
        DigiMixChannel* channel = nullptr;
        if (pool_.Allocate(&channel, sizeof(DigiMixChannel), __FILE__, __LINE__) != 0) {
            ENGINE_ASSERT();
            break;
        }
        new (channel) DigiMixChannel();
        channel->number = static_cast<uint16_t>(n);
        // Numbers start at 1, as SetChannelGroups takes 0 for all channels. Each goes to the head,
        // so the list runs from the highest number down.
        channel->next = channelList_;
        channelList_ = channel;
    }
    return ERRORSTATUS_OK;
}

// Takes no lock itself; SetChannelGroups calls it with mutex_ held.
DigiMixChannel* DigiMix::FindChannel(uint16_t number) {
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        if (channel->number == number) {
            return channel;
        }
    }
    return nullptr;
}

ERRORSTATUS DigiMix::SetChannelGroups(uint16_t number, uint32_t groups) {
    MixLock lock(mutex_);
    if (number != 0 && FindChannel(number) == nullptr) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
        if (number == 0 || channel->number == number) {
            // Only bits 4 to 7 are replaced: groups 0x13 with a new value of 0x25 become 0x23.
            channel->groups = (channel->groups & ~0xF0u) | (groups & 0xF0u);
        }
    }
    return ERRORSTATUS_OK;
}

void DigiMix::RegisterSoundFiles(const char* mask, uint32_t type) {
    // The upper-case flag matches LoadSound, which looks names up in upper case.
    RegisterDirectory(mask, kCutExtension | kUpperCase | kAsFile, type);
}

// The block's first four bytes decide what it is, not its name: RIFF is a wave, MThd a song,
// anything else fails. `index` may be null and is written only on success.
ERRORSTATUS DigiMix::LoadSound(const char* name, uint32_t mode, int32_t* index) {
    const std::string upper = UpperCase(name);
    std::FILE* file = nullptr;
    uint32_t size = 0;
    if (OpenBlockStream(upper.c_str(), &file, &size) != ERRORSTATUS_OK) {
        DebugErrorF("Unable to open sound library %s", upper.c_str());
        return ERRORSTATUS_FAILED;
    }
    // The stream stands at the block's data, which need not be the start of its file.
    const long start = std::ftell(file);
    char magic[4] = {};
    // A block shorter than four bytes leaves `peeked` at 0 and ends up as an unknown type.
    const size_t peeked = size >= 4 ? std::fread(magic, 1, 4, file) : 0;
    if (start < 0 || std::fseek(file, start, SEEK_SET) != 0) {
        DebugErrorF("Error reading file %s", upper.c_str());
        CloseBlockStream(&file);
        return ERRORSTATUS_FAILED;
    }
    int32_t result = -1;
    if (peeked == 4 && std::memcmp(magic, "RIFF", 4) == 0) {
        if (!active_) {
            DebugError("DigiMix is not active.  Unable to load sound file.");
            DebugErrorF("Unable to load sound library %s", upper.c_str());
            CloseBlockStream(&file);
            return ERRORSTATUS_FAILED;
        }
        WaveRecord record;
        // kLoadWhole wins when both mode bits are set.
        const bool stream = (mode & kLoadStream) != 0 && (mode & kLoadWhole) == 0;
        error_ = wave_file::ParseWave(file, size, bits_, pool_, record, stream);
        // A sound held whole is converted to the mixer's rate and channels. A stream is not, so
        // the next test refuses one that differs.
        if (error_ == 0 && !stream) {
            error_ = wave_file::ConvertWave(record, static_cast<uint16_t>(channels_), rate_, pool_);
        }
        if (error_ == 0 && stream && (record.channels != channels_ || record.rate != rate_)) {
            DebugErrorF("Sound %s is %u Hz with %u channels; a stream must be %u Hz with %u", upper.c_str(),
                        record.rate, record.channels, rate_, channels_);
            error_ = kErrorUnsupported;
        }
        if (error_ != 0) {
            DebugErrorF("Unable to load sound library %s", upper.c_str());
            FreeHeld(pool_, &record.data);
            CloseBlockStream(&file);
            return ERRORSTATUS_FAILED;
        }
        if (!stream) {
            result = CreateSound(record.data, record.dataSize, DigiMixSound::kStatic, nullptr, nullptr);
        } else {
            // The stream reads the block's file itself, from the data chunk's offset in it.
            _LIBDATA entry;
            if (RequestLibData(upper.c_str(), &entry) != ERRORSTATUS_OK) {
                DebugErrorF("Failure to call RequestLibData on sound %s", upper.c_str());
                CloseBlockStream(&file);
                return ERRORSTATUS_FAILED;
            }
            DigiMixStreamSource source;
            const size_t nameLength = std::strlen(entry.path) + 1;
            // The name comes from malloc, not pool_, because FreeSoundRecord releases an owned
            // name with std::free.
            source.fileName = static_cast<char*>(std::malloc(nameLength));
            if (source.fileName != nullptr) {
                std::memcpy(source.fileName, entry.path, nameLength);
            }
            source.base = record.dataOffset;
            source.length = record.dataSize;
            source.flags = DigiMixStreamSource::kOwnedName;
            // A stream's buffer is 2 × rate bytes whatever the format: one second of 16-bit mono,
            // but half a second of 16-bit stereo.
            result = CreateSound(nullptr, 2 * rate_, DigiMixSound::kStreaming, StreamSourceCallback, &source);
            if (result == -1) {
                std::free(source.fileName);
            }
        }
        // CreateSound has made its own copy of the samples, so these go whether it succeeded or
        // not.
        FreeHeld(pool_, &record.data);
    } else if (peeked == 4 && std::memcmp(magic, "MThd", 4) == 0) {
        MemBuffer* song = new (std::nothrow) MemBuffer(&pool_);
        uint8_t* bytes = nullptr;
        if (song == nullptr || pool_.Allocate(&bytes, size == 0 ? 1 : size, __FILE__, __LINE__) != 0) {
            DebugErrorF("Allocate error when loading sound %s", upper.c_str());
            delete song;
            CloseBlockStream(&file);
            return ERRORSTATUS_FAILED;
        }
        if (std::fread(bytes, 1, size, file) != size) {
            const _LIBDATA* entry = FindLibrary(upper.c_str());
            DebugErrorF("Error reading file %s", entry != nullptr ? entry->path : upper.c_str());
            DebugErrorF("Failure to read sound %s", upper.c_str());
            // The song owns the bytes only after Attach, so until then both are freed separately.
            pool_.Free(&bytes);
            delete song;
            CloseBlockStream(&file);
            return ERRORSTATUS_FAILED;
        }
        song->Attach(bytes, size, 1);
        result = CreateSound(song, size, DigiMixSound::kMidi, nullptr, nullptr);
        // A song that CreateSound turned down still belongs to this method.
        if (result == -1) {
            delete song;
        }
    } else {
        DebugErrorF("Unable to determine type of file %s", upper.c_str());
        CloseBlockStream(&file);
        return ERRORSTATUS_FAILED;
    }
    CloseBlockStream(&file);
    if (result == -1) {
        DebugErrorF("Unable to create sound %s", upper.c_str());
        return ERRORSTATUS_FAILED;
    }
    if (index != nullptr) {
        *index = result;
    }
    return ERRORSTATUS_OK;
}

// Takes the lowest free slot, so the index of a released sound can later name another one. A full
// table of 100 grows to 120 and the new sound gets slot 100.
int32_t DigiMix::AddSoundToTable(DigiMixSound* sound) {
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (table_[i] == nullptr) {
            table_[i] = sound;
            return static_cast<int32_t>(i);
        }
    }
    const uint32_t grown = capacity_ + kSoundGrowth;
    if (pool_.Resize(&table_, grown * static_cast<uint32_t>(sizeof(DigiMixSound*))) != 0) {
        ENGINE_ASSERT();
        return -1;
    }
    // Resize is followed by clearing just the added slots, since the search above reads null as
    // free.
    std::memset(table_ + capacity_, 0, kSoundGrowth * sizeof(DigiMixSound*));
    const uint32_t slot = capacity_;
    capacity_ = grown;
    table_[slot] = sound;
    return static_cast<int32_t>(slot);
}

// Gives null for a free slot and for an index outside the table, including the −1 of a failed
// CreateSound.
DigiMixSound* DigiMix::QuerySound(int32_t index) const {
    if (index < 0 || static_cast<uint32_t>(index) >= capacity_) {
        return nullptr;
    }
    return table_[index];
}

// `flags` decides what `data` is: for kMidi a MemBuffer made with new, which the sound takes over
// on success; for a static sound samples that are copied; for a stream it is not used. Returns the
// table index, or −1.
int32_t DigiMix::CreateSound(const void* data, uint32_t size, uint32_t flags, DigiMixStreamCallback callback,
                             const DigiMixStreamSource* source) {
    if (!audio_) {
        return -1;
    }
    DigiMixSound* sound = nullptr;
    if (pool_.Allocate(&sound, sizeof(DigiMixSound), __FILE__, __LINE__) != 0) {
        ENGINE_ASSERT();
        error_ = kErrorNoMemory;
        return -1;
    }
    new (sound) DigiMixSound();
    sound->size = size;
    sound->flags = flags;
    if ((flags & DigiMixSound::kMidi) != 0) {
        sound->song = static_cast<MemBuffer*>(const_cast<void*>(data));
    } else if ((flags & DigiMixSound::kStreaming) != 0) {
        sound->callback = callback;
        if (source != nullptr) {
            // Copied, so the caller may pass a local source, as LoadSound does.
            sound->source = *source;
        }
    } else if (size > 0) {
        if (data == nullptr || pool_.Allocate(&sound->data, size, __FILE__, __LINE__) != 0) {
            sound->~DigiMixSound();
            pool_.Free(&sound);
            return -1;
        }
        std::memcpy(sound->data, data, size);
    }
    sound->index = AddSoundToTable(sound);
    if (sound->index == -1) {
        // Keeps FreeSoundRecord from deleting a song that the caller will delete itself on −1.
        sound->song = nullptr;
        FreeSoundRecord(sound);
        return -1;
    }
    if ((flags & DigiMixSound::kMidi) == 0) {
        // The format is read at creation, so LoadSound's conversion and this buffer agree only if
        // SetFormat does not run in between.
        const platform::PcmFormat format{rate_, static_cast<uint16_t>(channels_), bits_};
        sound->buffer = audio_->CreateBuffer(format, size);
        if (!sound->buffer || sound->buffer->Size() == 0) {
            DebugErrorF("Error with CreateSoundBuffer: Error Code %d", 87);
            DebugError("DSERR_INVALIDPARAM");
            // The slot was filled before the buffer was tried; emptying it stops QuerySound from
            // returning a freed record.
            table_[sound->index] = nullptr;
            sound->source.fileName = nullptr; // still the caller's
            FreeSoundRecord(sound);
            return -1;
        }
        // A static sound's buffer is filled once, here; a stream's is left unfilled at this point.
        if ((flags & DigiMixSound::kStreaming) == 0) {
            FillSoundBuffer(sound, nullptr, 0, sound->buffer->Size());
        }
    }
    return sound->index;
}

// Touches neither table_ nor the voices. A sound already in use must go through ReleaseSound,
// which clears both and stops its song first.
void DigiMix::FreeSoundRecord(DigiMixSound* sound) {
    if ((sound->source.flags & DigiMixStreamSource::kOwnedName) != 0) {
        std::free(sound->source.fileName);
        sound->source.fileName = nullptr;
    }
    sound->buffer.reset();
    FreeHeld(pool_, &sound->data);
    delete sound->song; // frees the file bytes it owns
    sound->~DigiMixSound();
    pool_.Free(&sound);
}

// An index without a sound is ignored. Voices go first, then a playing song, then the table slot,
// and the record last, so nothing still refers to the record when it is freed.
void DigiMix::ReleaseSound(int32_t index) {
    DigiMixSound* sound = QuerySound(index);
    if (sound == nullptr) {
        return;
    }
    {
        MixLock lock(mutex_);
        // Every play of the sound goes, tracked or not, before its data does.
        for (DigiMixChannel* channel = channelList_; channel != nullptr; channel = channel->next) {
            // `link` is the address of the pointer that leads to the voice, so the head and a
            // middle entry are unlinked alike. It advances only past voices that stay.
            DigiMixVoice** link = &channel->voices;
            while (*link != nullptr) {
                DigiMixVoice* voice = *link;
                if (voice->sound == sound) {
                    *link = voice->next;
                    FinishVoice(voice);
                } else {
                    link = &voice->next;
                }
            }
        }
        // Voices outside the channels sit on these two lists and need the same treatment.
        for (DigiMixVoice** list : {&untracked_, &pending_}) {
            DigiMixVoice** link = list;
            while (*link != nullptr) {
                DigiMixVoice* voice = *link;
                if (voice->sound == sound) {
                    *link = voice->next;
                    FinishVoice(voice);
                } else {
                    link = &voice->next;
                }
            }
        }
    }
    // The song has to stop before FreeSoundRecord deletes it. Without the null test, a sound with
    // no song would match a null currentSong_.
    if (sound->song != nullptr && sound->song == currentSong_) {
        StopMidi();
    }
    table_[index] = nullptr;
    FreeSoundRecord(sound);
}

void DigiMix::ReleaseAllSounds() {
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (table_[i] != nullptr) {
            ReleaseSound(static_cast<int32_t>(i));
        }
    }
}

// Refuses a volume out of range instead of clamping it, and leaves the stored volume as it was.
ERRORSTATUS DigiMix::SetMasterVolume(int32_t volume) {
    if (!audio_ || volume < platform::kVolumeSilent || volume > platform::kVolumeFull) {
        return ERRORSTATUS_FAILED;
    }
    audio_->SetMasterVolume(volume);
    masterVolume_ = volume;
    return ERRORSTATUS_OK;
}

ERRORSTATUS DigiMix::AdjustMasterVolume(int32_t step) {
    // Clamped first, so a step past either end stops at that end instead of failing.
    return SetMasterVolume(std::clamp(masterVolume_ + step, platform::kVolumeSilent, platform::kVolumeFull));
}

// Voices, channels and the table stay until the destructor. As audio_ is empty afterwards, a later
// Init opens a device again, and CreateSound returns −1 until then.
void DigiMix::Shutdown() {
    StopMidi();
    ReleaseAllSounds();
    active_ = 0;
    midiStream_.reset();
    audio_.reset();
}
