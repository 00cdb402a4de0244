#pragma once
// The real audio output: an SDL audio device at the mixer's rate, 16-bit stereo, whose callback
// renders the software mixer. The SDL synthesizer and music decoder live beside it.
#include <memory>

#include "platform/audio.h"
#include "platform/midi_stream.h"
#include "platform/music_stream.h"

namespace platform {

// For SetAudioDeviceFactory: an SDL audio device (opened on Audio::Open).
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
// For SetMidiSynthFactory: FluidSynth with the default General MIDI sound font; null (and the
// silent synth) when no sound font is installed.
std::unique_ptr<MidiSynth> CreateFluidMidiSynth();
// For SetMusicDecoderFactory: libmpg123.
std::unique_ptr<MusicDecoder> CreateMpg123Decoder();
// The sound font the synthesizer loads, or an empty path.
const char* DefaultSoundFont();
// Installs the four media factories above and FFmpeg's movie decoder, each for its own service.
void InstallSdlMedia();

} // namespace platform
