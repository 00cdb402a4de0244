/*
 * Owns the effects mixer and two MP3 players, one for background music and one for event music,
 * and plays sounds by name from a sorted table. The constructor fills and sorts the table;
 * PlaySound looks a name up and sends it to the mixer or a player by its type. Event music pauses
 * the background music, and Update, called regularly, notices ended tracks, resumes paused music
 * or moves the play list on. resume_ holds that back during a pause of both players. FadeMusic
 * adjusts the volumes step by step in separate calls.
 */
#include "engine/media/sound_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/media/sound_file_list.h"
#include "engine/core/string_utils.h"
#include "engine/media/video_window.h"
#include "platform/files.h"

namespace {

constexpr uint32_t kWaveType = 0x45564157; // "WAVE"

std::string UpperCase(const char* text) {
    std::string out(text == nullptr ? "" : text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

namespace {
void (*g_mixerHook)(DigiMix*) = nullptr;
} // namespace

// Stores the hook without calling it, so it has to be set before a SoundSystem is built to receive
// its mixer. The destructor calls it with null.
void SetSoundSystemMixerHook(void (*hook)(DigiMix* mixer)) {
    g_mixerHook = hook;
}

// Returns a reference, so callers change the shared value by assigning to it. It is in hundredths
// of dB: -1000 is -10 dB.
int32_t& GameMusicVolume() {
    static int32_t volume = -1000;
    return volume;
}

SoundSystem::SoundSystem(void* window, uint32_t rate) {
    mixer_ = std::make_unique<DigiMix>();
    if (mixer_->Init(window, rate, 2, 16) != 0) {
        DebugMessage("No sound device: the game runs without sound effects.");
    }
    mixer_->SetNumChannels(4);
    mixer_->SetChannelGroups(1, 0x20);
    platform::Audio* audio = mixer_->QueryDirectSound();
    if (audio == nullptr) {
        // Music keeps its state without a device; nothing renders it.
        silentOutput_ = std::make_unique<platform::AudioMixer>(rate);
    }
    // Both players get an output in either case, so the rest of the class can call them without
    // asking for a device.
    platform::AudioMixer* output = audio != nullptr ? &audio->Mixer() : silentOutput_.get();
    musicPlayer_ = std::make_unique<MP3Player>(output);
    eventPlayer_ = std::make_unique<MP3Player>(output);
    RegisterSounds();
    SortSounds();
    if (g_mixerHook)
        g_mixerHook(mixer_.get());
    SetBinkSoundSystem(mixer_.get());
    effectVolume_ = mixer_->QueryMasterVolume();
    WriteDefaultPlayList();
}

SoundSystem::~SoundSystem() {
    mixer_->ReleaseAllSounds();
    musicPlayer_->Stop();
    eventPlayer_->Stop();
    // The players feed the mixer's output, so they go first.
    musicPlayer_.reset();
    eventPlayer_.reset();
    // Hook and video window let go of the mixer before it is shut down and freed.
    if (g_mixerHook)
        g_mixerHook(nullptr);
    SetBinkSoundSystem(nullptr);
    mixer_->Shutdown();
    mixer_.reset();
}

void SoundSystem::AddRow(const std::string& name, uint32_t type, int32_t handle) {
    SoundEntry entry{};
    SafeStrNCpy(entry.name, name.c_str(), sizeof entry.name);
    entry.type = type;
    entry.handle = handle;
    sounds_.push_back(entry);
}

// Effects need an active mixer and are loaded here; music rows are added even without one and
// carry handle -1, since the players open their files by path.
void SoundSystem::RegisterSounds() {
    // The table grows with the data: a large data set loses none of its sounds.
    if (mixer_->IsActive()) {
        mixer_->RegisterSoundFiles("sfx\\*.wav", kWaveType);
        // The directory holds the last registered first; load in listing order.
        std::vector<std::string> names;
        for (const _LIBDATA* entry = mixer_->QueryDirectory(); entry != nullptr; entry = entry->next) {
            names.emplace_back(entry->name);
        }
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            int32_t handle = -1;
            if (mixer_->LoadSound(name->c_str(), DigiMix::kLoadWhole, &handle) != 0) {
                // A sound that fails to load keeps its row, so its name is still found.
                handle = -1;
            }
            AddRow(*name, kEffect, handle);
        }
    }
    for (const SoundFileEntry& file : ListSoundFiles("Music\\*.mp3")) {
        AddRow(file.name, kMusic, -1);
    }
    for (const SoundFileEntry& file : ListSoundFiles("Event Music\\*.mp3")) {
        AddRow(file.name, kEventMusic, -1);
    }
}

// FindSound's binary search relies on this order, so both use strcmp. The sort is stable: where an
// effect and a music file share a name, the effect was registered first, stays first and is the
// one found.
void SoundSystem::SortSounds() {
    std::stable_sort(sounds_.begin(), sounds_.end(),
                     [](const SoundEntry& a, const SoundEntry& b) { return std::strcmp(a.name, b.name) < 0; });
}

// The table holds upper-cased names, so "theme" finds "THEME". The search gives the first name not
// below the wanted one, which can be a different name; hence the second comparison. Returns -1
// when there is no match.
int32_t SoundSystem::FindSound(const char* name) const {
    const std::string upper = UpperCase(name);
    auto at = std::lower_bound(sounds_.begin(), sounds_.end(), upper, [](const SoundEntry& e, const std::string& n) {
        return std::strcmp(e.name, n.c_str()) < 0;
    });
    if (at == sounds_.end() || upper != at->name) {
        return -1;
    }
    return static_cast<int32_t>(at - sounds_.begin());
}

// Returns 0 for an unknown name, for a kind that is switched off and for a track already playing.
// Background music is also refused while event music plays.
int32_t SoundSystem::PlaySound(const char* name, int loop) {
    if (sounds_.empty() || name == nullptr) {
        return 0;
    }
    const int32_t row = FindSound(name);
    if (row < 0) {
        return 0;
    }
    const SoundEntry& entry = sounds_[row];
    char path[600];
    switch (entry.type) {
    case kEffect:
        if (effectsOff_) {
            return 0;
        }
        lastEffect_ = entry.handle;
        return mixer_->PlaySound(entry.handle, loop ? 0x1 : 0x10, 0, 0xFFFF, 0xFFFF);
    case kMusic:
        if (musicOff_ || eventPlayer_->IsPlaying()) {
            return 0;
        }
        // Fade and volume are reset before the check for the same track, so asking for a track
        // that is fading out keeps it playing at full music volume.
        musicFadeOut_ = 0;
        musicPlayer_->SetVolume(GameMusicVolume());
        std::snprintf(path, sizeof path, "Music\\%s.mp3", name);
        if (musicPlayer_->IsPlaying() && std::strcmp(path, musicPlayer_->QueryFileName()) == 0) {
            return 0;
        }
        return musicPlayer_->Play(path, loop != 0);
    case kEventMusic:
        if (musicOff_ || eventMusicOff_) {
            return 0;
        }
        eventFadeOut_ = 0;
        eventPlayer_->SetVolume(GameMusicVolume());
        std::snprintf(path, sizeof path, "Event Music\\%s.mp3", name);
        if (eventPlayer_->IsPlaying() && std::strcmp(path, eventPlayer_->QueryFileName()) == 0) {
            return 0;
        }
        // Pause, not Stop: it sets the flag that lets Update resume the background music once the
        // event track has ended.
        musicPlayer_->Pause();
        return eventPlayer_->Play(path, loop);
    default:
        DebugError("Attempted to play unknown format");
        return 0;
    }
}

// Returns 1 on success, and also when no effect is remembered. The mixer reports success as 0,
// hence the comparison.
int SoundSystem::StopSound(uint32_t kind) {
    switch (kind) {
    case kEffect: {
        if (lastEffect_ == -1) {
            return 1;
        }
        const int stopped = mixer_->StopSound(lastEffect_) == 0;
        lastEffect_ = -1;
        return stopped ? 1 : 0;
    }
    case kMusic:
        return musicPlayer_->Stop();
    case kEventMusic:
        return eventPlayer_->Stop();
    default:
        DebugError("Attempted to stop unknown format");
        return 0;
    }
}

int SoundSystem::PauseSound(uint32_t kind) {
    switch (kind) {
    case kEffect:
        // Effects have no paused state here, so pausing one stops it for good.
        return StopSound(kEffect);
    case kMusic:
        return musicPlayer_->Pause();
    case kEventMusic:
        return eventPlayer_->Pause();
    case kBothPlayers: {
        // With resume_ at 0, Update neither resumes the music nor starts the next play list track
        // until the pause is lifted.
        resume_ = 0;
        const int music = musicPlayer_->Pause();
        const int event = eventPlayer_->Pause();
        return music | event;
    }
    default:
        return 0;
    }
}

int SoundSystem::ResumeSound(uint32_t kind) {
    switch (kind) {
    case kMusic:
        return musicPlayer_->Resume();
    case kEventMusic:
        return eventPlayer_->Resume();
    case kBothPlayers:
        resume_ = 1;
        // Event music comes first; the background music resumes only if the event player had
        // nothing to resume, so the two do not start together.
        return eventPlayer_->Resume() ? 1 : musicPlayer_->Resume();
    default:
        return 0;
    }
}

void SoundSystem::CancelSound(uint32_t kind) {
    switch (kind) {
    case kMusic:
        musicPlayer_->StopAndForget();
        break;
    case kEventMusic:
        eventPlayer_->StopAndForget();
        break;
    case kBothPlayers:
        // Nothing is left to resume after this, but the flag lets Update go on with an active play
        // list.
        resume_ = 1;
        eventPlayer_->StopAndForget();
        musicPlayer_->StopAndForget();
        break;
    default:
        break;
    }
}

// The event player is asked only when the background music was not playing.
int SoundSystem::PauseAll() {
    return musicPlayer_->Pause() ? 1 : eventPlayer_->Pause();
}

int SoundSystem::ResumeAll() {
    if (!resume_) {
        return 0;
    }
    return musicPlayer_->Resume() ? 1 : eventPlayer_->Resume();
}

// Bit 1 stands for an effect started since the last Update, which resets lastEffect_, bit 2 for
// background music and bit 4 for event music.
uint32_t SoundSystem::QueryPlaying() const {
    return (lastEffect_ != -1 ? 1u : 0u) | (musicPlayer_->IsPlaying() ? 2u : 0u) |
           (eventPlayer_->IsPlaying() ? 4u : 0u);
}

ERRORSTATUS SoundSystem::Update() {
    if (!mixer_) {
        return ERRORSTATUS_OK;
    }
    mixer_->Update();
    // The players handle their ends first, so a track that has just ended already counts as not
    // playing in the test below.
    musicPlayer_->ProcessEvents();
    eventPlayer_->ProcessEvents();
    lastEffect_ = -1;
    // The order matters: Resume really starts paused music, so it is tried only when both players
    // are idle, and the play list moves on only when there was nothing to resume.
    if (!musicOff_ && !musicPlayer_->IsPlaying() && !eventPlayer_->IsPlaying() && resume_ && !musicPlayer_->Resume() &&
        playListActive_) {
        PlayNextTrack();
    }
    return ERRORSTATUS_OK;
}

void SoundSystem::FadeMusic() {
    if (musicSuspended_) {
        // With a non-negative Random() this gives -9999 to -9900, about 99 to 100 dB down; the
        // track itself keeps running.
        musicPlayer_->SetVolume(-9999 + Random() % 100);
    } else if (!musicFadeOut_) {
        musicPlayer_->SetVolume(GameMusicVolume());
    } else {
        // Each step takes 1 dB off until silence, where the music stops for good.
        const int32_t v = musicPlayer_->QueryVolume() - 100;
        if (v > platform::kVolumeSilent) {
            musicPlayer_->SetVolume(v);
        } else {
            musicPlayer_->Stop();
            musicPlayer_->SetVolume(GameMusicVolume());
            musicFadeOut_ = 0;
        }
    }
    if (!eventFadeOut_) {
        eventPlayer_->SetVolume(GameMusicVolume());
    } else {
        const int32_t v = eventPlayer_->QueryVolume() - 100;
        // From -1000 the volume falls to -4900 in 39 calls; the 40th computes -5000, stops the
        // track and puts the volume back for the next one.
        if (v > -5000) {
            eventPlayer_->SetVolume(v);
        } else {
            eventPlayer_->SetVolume(GameMusicVolume());
            eventFadeOut_ = 0;
            if (eventPlayer_->IsPlaying()) {
                eventPlayer_->Stop();
            }
        }
    }
}

// Switching on only sets the flag, and the next FadeMusic lowers the volume; switching off
// restores it at once.
void SoundSystem::SetMusicSuspended(int on) {
    musicSuspended_ = on;
    if (!on) {
        musicPlayer_->SetVolume(GameMusicVolume());
    }
}

int SoundSystem::SetMusicVolume(int32_t percent) {
    musicPlayer_->SetVolume(PercentToVolume(percent));
    eventPlayer_->SetVolume(PercentToVolume(percent));
    return 1;
}

int SoundSystem::SetSoundVolume(int32_t percent) {
    effectVolume_ = PercentToVolume(percent);
    return mixer_->SetMasterVolume(effectVolume_) == 0 ? 1 : 0;
}

int SoundSystem::SetVolume(int32_t percent) {
    SetMusicVolume(percent);
    SetSoundVolume(percent);
    return 0;
}

int SoundSystem::SoundVolumeUp() {
    // Stops at 0, full level: from -50 a step gives 0 and not 50.
    effectVolume_ = std::min(effectVolume_ + 100, 0);
    return mixer_->SetMasterVolume(effectVolume_) == 0 ? 1 : 0;
}

int SoundSystem::SoundVolumeDown() {
    if (effectVolume_ <= platform::kVolumeSilent) {
        return 0;
    }
    effectVolume_ = std::max(effectVolume_ - 100, platform::kVolumeSilent);
    return mixer_->SetMasterVolume(effectVolume_) == 0 ? 1 : 0;
}

// A player answers 0 when it has no stream or the new value is out of range; the step then goes to
// the event player.
int SoundSystem::MusicVolumeUp() {
    if (musicPlayer_->IsPlaying() && musicPlayer_->VolumeUp()) {
        return 1;
    }
    return eventPlayer_->VolumeUp();
}

int SoundSystem::MusicVolumeDown() {
    if (musicPlayer_->IsPlaying() && musicPlayer_->VolumeDown()) {
        return 1;
    }
    return eventPlayer_->VolumeDown();
}

// One call moves one volume: the effects change only when neither player took the step.
int SoundSystem::VolumeUp() {
    return MusicVolumeUp() ? 1 : SoundVolumeUp();
}

int SoundSystem::VolumeDown() {
    return MusicVolumeDown() ? 1 : SoundVolumeDown();
}

// The louder of the two counts, as the values are negative: -1000 and -2000 give -1000.
int32_t SoundSystem::QueryMusicLevel() const {
    return std::max(musicPlayer_->QueryVolume(), eventPlayer_->QueryVolume());
}

int32_t SoundSystem::QueryMusicVolume() const {
    return VolumeToPercent(QueryMusicLevel());
}
