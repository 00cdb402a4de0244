// The software mixer's audio callback: buffers of the mixer's own format and resampled ones.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio_mixer.h"

namespace {

// Times Render alone, with as many playing voices as the benchmark's argument; the buffers are
// made and filled before the loop.
void MixVoices(benchmark::State& state, uint32_t sourceRate) {
    platform::AudioMixer mixer(44100);
    std::vector<std::shared_ptr<platform::SoundBuffer>> voices;
    // 88,200 samples of two bytes make the 176,400 bytes (44100 * 4) written below: one second of
    // stereo at 44,100 Hz, two at 22,050.
    std::vector<int16_t> data(44100 * 2, 1000);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto buffer = mixer.CreateBuffer(platform::PcmFormat{sourceRate, 2, 16}, 44100 * 4);
        buffer->Write(0, data.data(), 44100 * 4);
        buffer->SetVolume(-600);
        buffer->SetPan(static_cast<int32_t>(i * 500));
        buffer->Play(true);
        voices.push_back(buffer);
    }
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // An item is one frame of one voice, so 8 voices count 8,192 per pass.
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}

void BM_MixSameRate(benchmark::State& state) {
    MixVoices(state, 44100);
}
void BM_MixResampled(benchmark::State& state) {
    MixVoices(state, 22050);
}

BENCHMARK(BM_MixSameRate)->Arg(1)->Arg(8)->Arg(32);
BENCHMARK(BM_MixResampled)->Arg(8);

} // namespace
