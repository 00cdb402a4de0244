/*
 * Drives the mixer through a headless audio device and checks the samples it produces, along with
 * handles, return codes and log text. Sounds are generated in memory, written to a temporary
 * directory and loaded by name, or handed over directly as data. Playback moves on only when a
 * test pulls frames, so each expected sample can be worked out by hand. Finished voices are
 * reclaimed and streams refilled only in Update, which is why the streaming tests call it before
 * every block they pull.
 */
#include "engine/media/digi_mix.h"

#include <gtest/gtest.h>

#include <numeric>
#include <tuple>
#include <vector>

#include "engine/media/sound_test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_audio_device.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using sound_test::Wave;

// Gives each test its own mixer and an empty game directory. Members are destroyed in reverse
// order, so the mixer goes before the directory that holds its files.
class DigiMixTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it, so that the
    // destructor can put it back.
    DigiMixTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~DigiMixTest() override {
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    // A mono 16-bit mixer at 8000 Hz with four channels, channel 1 kept for group 2.
    void Start(uint32_t rate = 8000, uint32_t channels = 1, uint32_t bits = 16) {
        ASSERT_EQ(mix_.Init(nullptr, rate, channels, bits), 0);
        mix_.SetNumChannels(4);
        mix_.SetChannelGroups(1, 0x20);
    }

    // Writes the image as a wave file, registers it and loads it. Returns the sound's index, or -1
    // if loading failed. The wildcard is registered again on each call, after the new file exists.
    int32_t Load(const std::string& name, const std::string& image, uint32_t mode = DigiMix::kLoadWhole) {
        dir_.Write("sfx/" + name + ".wav", image);
        platform::GameFiles().Forget();
        mix_.RegisterSoundFiles("sfx\\*.wav", 0);
        int32_t index = -1;
        if (mix_.LoadSound(name.c_str(), mode, &index) != 0) {
            return -1;
        }
        return index;
    }

    // Advances playback by the given number of frames. The output is interleaved stereo even for a
    // mono mixer, so frame i has its left sample at out[2 * i].
    std::vector<int16_t> Pull(uint32_t frames) {
        std::vector<int16_t> out(frames * 2);
        mix_.QueryDirectSound()->Pull(out.data(), frames);
        return out;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    DigiMix mix_;
};

TEST_F(DigiMixTest, VolumeTableRunsFromSilenceToFull) {
    // The steps are linear in hundredths of a decibel, with fractions cut off: step 1 is -10000 +
    // 156.25 = -9843.75, giving -9843, and step 63 is -156.25, giving -156.
    const std::pair<uint32_t, int32_t> entries[] = {{0, -10000}, {1, -9843}, {16, -7500}, {32, -5000},
                                                    {48, -2500}, {63, -156}, {64, 0}};
    for (auto [step, volume] : entries) {
        EXPECT_EQ(DigiMix::QueryVolumeTableEntry(step), volume) << step;
    }
}

TEST_F(DigiMixTest, ChannelCountsAndAssignmentOrder) {
    Start();
    // Pairs of channels asked for and channels made. The number after the last one made must be
    // unknown to SetChannelGroups, which then returns 1.
    for (auto [asked, made] : std::vector<std::pair<uint32_t, uint16_t>>{{4, 4}, {5, 4}, {0, 1}, {1, 1}, {0x108, 8}}) {
        mix_.SetNumChannels(asked);
        EXPECT_TRUE(mix_.QueryChannelHandles(made).empty());
        EXPECT_EQ(mix_.SetChannelGroups(static_cast<uint16_t>(made + 1), 0x10), 1) << asked;
    }
    // The loop above ends with eight channels, so the layout from Start is set up again.
    mix_.SetNumChannels(4);
    mix_.SetChannelGroups(1, 0x20);
    const int32_t click = Load("CLICK5", Wave(1, 8000, 16, std::vector<int32_t>(400, 1000)));
    ASSERT_GE(click, 0);
    // Channel 4 first, then 3, then 2; channel 1 is for group 2 only.
    const int32_t a = mix_.PlaySound(click, 0x10, 0, 0xFFFF, 0xFFFF);
    const int32_t b = mix_.PlaySound(click, 0x10, 0, 0xFFFF, 0xFFFF);
    const int32_t c = mix_.PlaySound(click, 0x10, 0, 0xFFFF, 0xFFFF);
    const int32_t d = mix_.PlaySound(click, 0x10, 0, 0xFFFF, 0xFFFF); // all busy: queues on channel 4
    EXPECT_EQ(mix_.QueryChannelHandles(4), (std::vector<int32_t>{a, d}));
    EXPECT_EQ(mix_.QueryChannelHandles(3), (std::vector<int32_t>{b}));
    EXPECT_EQ(mix_.QueryChannelHandles(2), (std::vector<int32_t>{c}));
    EXPECT_TRUE(mix_.QueryChannelHandles(1).empty());
    // Handles are numbered in the order of the plays, whichever channel takes them.
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(d, a + 3);
    // Every play has its own buffer: all four sound at once.
    EXPECT_EQ(Pull(10)[0], 4000);
    const int32_t music = mix_.PlaySound(click, 0x20, 0, 0xFFFF, 0xFFFF);
    EXPECT_EQ(mix_.QueryChannelHandles(1), (std::vector<int32_t>{music}));
}

TEST_F(DigiMixTest, TwoPlaysOfOneSoundOverlapAndChannelsFreeAfterwards) {
    Start();
    std::vector<int32_t> ramp(100);
    std::iota(ramp.begin(), ramp.end(), 1);
    const int32_t sound = Load("RAMP", Wave(1, 8000, 16, ramp));
    ASSERT_GE(sound, 0);
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    auto out = Pull(30);
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    out = Pull(100);
    // After 30 frames the first play is at sample 31 while the second starts at 1. At frame 69 the
    // first gives its last sample, 100, and the second gives 70.
    EXPECT_EQ(out[0], 31 + 1);
    EXPECT_EQ(out[2 * 69], 100 + 70);
    EXPECT_EQ(out[2 * 70], 71); // the first play has ended
    mix_.Update();
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
    // The second play has delivered exactly its 100 frames but still counts as playing; only the
    // further pull below lets an Update reclaim it.
    EXPECT_EQ(mix_.QueryChannelHandles(3).size(), 1u);
    Pull(100);
    mix_.Update();
    EXPECT_TRUE(mix_.QueryChannelHandles(3).empty());
}

TEST_F(DigiMixTest, StepVolumeAndMasterVolumeScaleTheMix) {
    Start();
    const int32_t sound = Load("TONE", Wave(1, 8000, 16, std::vector<int32_t>(100, 20000)));
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 32); // step 32: -50 dB
    // Step 32 is -5000, or -50 dB, a factor of 10^(-50/20) = 0.0031623, which leaves about 63 of
    // 20000.
    EXPECT_NEAR(Pull(1)[0], 20000 * 0.0031623, 1.0);
    ASSERT_EQ(mix_.SetMasterVolume(-600), 0);
    EXPECT_EQ(mix_.QueryMasterVolume(), -600);
    EXPECT_NE(mix_.SetMasterVolume(-10001), 0);
    // The quiet play has to go first, or its samples would be added to the next measurement.
    mix_.StopSound(sound);
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    // A master volume of -600 is -6 dB, a factor of 0.50119, so about 10024 is expected.
    EXPECT_NEAR(Pull(1)[0], 20000 * 0.50119, 1.0);
}

TEST_F(DigiMixTest, PlaysNoChannelTakesAreStillTrackedAndStoppable) {
    Start();
    const int32_t sound = Load("HUM", Wave(1, 8000, 16, std::vector<int32_t>(50, 500)));
    // No group bit: no channel takes it; looping, it would otherwise play for ever.
    const int32_t handle = mix_.PlaySound(sound, 0x1, 0, 0xFFFF, 0xFFFF);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(mix_.QueryUntrackedCount(), 1u);
    // 200 frames are four rounds of the 50-frame loop, so the Update that follows must keep the
    // voice.
    Pull(200);
    mix_.Update();
    EXPECT_EQ(Pull(1)[0], 500);
    EXPECT_EQ(mix_.SetVoiceVolume(handle, 64, 0), 0);
    // Step 0 is -100 dB, which brings 500 down to 0.005 and so to a sample of 0.
    EXPECT_EQ(Pull(1)[0], 0);
    EXPECT_EQ(mix_.StopSound(sound), 0);
    mix_.Update();
    EXPECT_EQ(mix_.QueryUntrackedCount(), 0u);

    // A one-shot that no channel took is reclaimed once it has played.
    mix_.PlaySound(sound, 0x0, 0, 0xFFFF, 0xFFFF);
    Pull(100);
    mix_.Update();
    EXPECT_EQ(mix_.QueryUntrackedCount(), 0u);
    // The finished play has been reclaimed, so there is nothing left to stop and the call reports
    // 1.
    EXPECT_EQ(mix_.StopSound(sound), 1);
}

TEST_F(DigiMixTest, TheTableGrowsByTwentySlots) {
    Start();
    std::vector<int16_t> data(8, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(mix_.CreateSound(data.data(), 16, DigiMixSound::kStatic, nullptr, nullptr), i);
    }
    EXPECT_EQ(mix_.QuerySoundCapacity(), 100u);
    EXPECT_EQ(mix_.CreateSound(data.data(), 16, DigiMixSound::kStatic, nullptr, nullptr), 100);
    EXPECT_EQ(mix_.QuerySoundCapacity(), 120u);
    // A released slot is used again before the table hands out a new index.
    mix_.ReleaseSound(5);
    EXPECT_EQ(mix_.CreateSound(data.data(), 16, DigiMixSound::kStatic, nullptr, nullptr), 5);
}

TEST_F(DigiMixTest, WaveFilesInAnotherRateOrChannelCountAreConverted) {
    Start(8000, 1, 16);
    // Stereo at 4000 Hz: each frame becomes two mono frames, channels averaged.
    const int32_t sound = Load("LOW", Wave(2, 4000, 16, {1000, 3000, 3000, 5000, 5000, 7000}));
    ASSERT_GE(sound, 0);
    // Three frames become six at the doubled rate, and six 16-bit mono samples take 12 bytes.
    EXPECT_EQ(mix_.QuerySound(sound)->size, 12u);
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    auto out = Pull(7);
    // The averages are 2000, 4000 and 6000. The frames between them are interpolated, the last has
    // no successor and is repeated, and the closing 0 shows that the sound has ended.
    const int16_t expected[] = {2000, 3000, 4000, 5000, 6000, 6000, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    }
    // A LIST chunk between format and data is passed over.
    EXPECT_GE(Load("TAGGED", Wave(1, 8000, 16, {1, 2}, std::string("LIST\x04\0\0\0abcd", 12))), 0);
}

TEST_F(DigiMixTest, BadWaveFilesAreRefusedWithTheirError) {
    Start(8000, 1, 16);
    const std::string good = Wave(1, 8000, 16, {1, 2, 3, 4});
    // The data chunk still claims its full size, so the reader runs out of file before it has all
    // the bytes.
    std::string truncated = good.substr(0, good.size() - 3);
    std::string shortFormat = good;
    shortFormat[16] = 8; // format chunk of 8 bytes
    // The chunk size is 0xFFFFFFF0, which would wrap if added to an offset in 32 bits: 0xFFFFFFF0
    // + 0x20 gives 0x10. The explicit length 8 covers the tag and the size.
    std::string hugeChunk = Wave(1, 8000, 16, {1}, std::string("junk\xF0\xFF\xFF\xFF", 8));
    std::string notRiff = "RIFX" + good.substr(4);
    std::string notWave = good;
    notWave.replace(8, 4, "AVI ");
    std::string compressed = good;
    compressed[20] = 2; // ADPCM
    struct Case {
        const char* name;
        std::string image;
        uint16_t error;
    } cases[] = {
        {"TRUNC", truncated, DigiMix::kErrorRead},
        {"SHORTFMT", shortFormat, DigiMix::kErrorRead},
        {"HUGE", hugeChunk, DigiMix::kErrorRead},
        {"NOTWAVE", notWave, DigiMix::kErrorNotWave},
        {"ADPCM", compressed, DigiMix::kErrorUnsupported},
        {"EIGHT", Wave(1, 8000, 8, {128, 129}), DigiMix::kErrorUnsupported},
    };
    for (const Case& c : cases) {
        testing_support::ScopedLog log;
        EXPECT_EQ(Load(c.name, c.image), -1) << c.name;
        EXPECT_EQ(mix_.QueryError(), c.error) << c.name;
        EXPECT_TRUE(log.Contains(std::string("Unable to load sound library ") + c.name)) << c.name;
    }
    testing_support::ScopedLog log;
    EXPECT_EQ(Load("EIGHTBIT", Wave(1, 8000, 8, {128, 129})), -1);
    EXPECT_TRUE(log.Contains("Error loading unsupported WAV file.  Details follow:"));
    EXPECT_TRUE(log.Contains("Tag: 1 (Need 1), channels 1 (Need 1), FormatSpecific: 8 (Need 16)"));
    // A RIFF chunk of another form is passed over on the way to the WAVE one.
    EXPECT_GE(Load("AFTERAVI", std::string("RIFF\x04\x00\x00\x00"
                                           "AVI ",
                                           12) +
                                   good),
              0);
    EXPECT_EQ(Load("RIFX", notRiff), -1);
    EXPECT_TRUE(log.Contains("Unable to determine type of file RIFX"));
    // A failed load must leave the caller's index alone, so it starts from a value that can be
    // recognised afterwards.
    int32_t index = 7;
    EXPECT_NE(mix_.LoadSound("MISSING", 1, &index), 0);
    EXPECT_TRUE(log.Contains("Unable to open sound library MISSING"));
    EXPECT_EQ(index, 7);
}

TEST_F(DigiMixTest, ALoopingStreamRunsOnAcrossItsHalves) {
    Start(8000, 1, 16);
    // 3000 frames of a ramp streamed from memory through a buffer of 2 x 8000 bytes.
    std::vector<uint8_t> source(6000);
    for (int i = 0; i < 3000; ++i) {
        source[2 * i] = static_cast<uint8_t>(i & 0xFF);
        source[2 * i + 1] = static_cast<uint8_t>(i >> 8);
    }
    DigiMixStreamSource from;
    from.memory = source.data();
    from.length = 6000;
    from.flags = DigiMixStreamSource::kMemory;
    const int32_t sound = mix_.CreateSound(nullptr, 16000, DigiMixSound::kStreaming, StreamSourceCallback, &from);
    ASSERT_GE(sound, 0);
    // 0x11 is the loop bit together with group bit 0x10. The second play below is refused because
    // the stream is already running.
    ASSERT_GT(mix_.PlaySound(sound, 0x11, 0, 0xFFFF, 0xFFFF), 0);
    EXPECT_EQ(mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF), -1);
    int expected = 0;
    // 40 blocks of 500 frames make 20000, which is two and a half trips round the buffer. A half
    // lasts eight blocks, so an Update comes well before playback reaches stale data.
    for (int block = 0; block < 40; ++block) {
        mix_.Update();
        auto out = Pull(500);
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(out[2 * i], expected) << "block " << block << " frame " << i;
            expected = (expected + 1) % 3000;
        }
    }
    EXPECT_EQ(mix_.StopSound(sound), 0);
    EXPECT_EQ(mix_.QuerySound(sound)->flags & DigiMixSound::kStreamPlaying, 0u);
}

TEST_F(DigiMixTest, AStreamFromAFilePlaysOutAndEnds) {
    Start(8000, 1, 16);
    std::vector<int32_t> samples(10000);
    std::iota(samples.begin(), samples.end(), 0);
    const int32_t sound = Load("SPEECH", Wave(1, 8000, 16, samples), DigiMix::kLoadStream);
    ASSERT_GE(sound, 0);
    EXPECT_EQ(mix_.QuerySound(sound)->flags & DigiMixSound::kStreaming, DigiMixSound::kStreaming);
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    std::vector<int16_t> heard;
    // Pulls 20000 frames for a sound of 10000, leaving time for the half changes that let the last
    // data play out and then free the voice.
    for (int block = 0; block < 40; ++block) {
        mix_.Update();
        auto out = Pull(500);
        for (int i = 0; i < 500; ++i) {
            heard.push_back(out[2 * i]);
        }
    }
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(heard[i], i) << i;
    }
    EXPECT_EQ(heard[10000], 0);
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
    EXPECT_EQ(mix_.QuerySound(sound)->flags & DigiMixSound::kStreamPlaying, 0u);
    EXPECT_GT(mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF), 0); // may play again
    // A stream cannot be converted on the fly: another rate is refused.
    EXPECT_EQ(Load("FAST", Wave(1, 11025, 16, samples), DigiMix::kLoadStream), -1);
}

TEST_F(DigiMixTest, SoundsPackedInALibraryFileLoadAndPlayBesidePlainFiles) {
    Start(8000, 1, 16);
    // This type id is given to the sound blocks on writing and used again on registering, which
    // keeps the FILLER block of type 7 out.
    constexpr uint32_t kWave = MakeTypeId('W', 'A', 'V', 'E');
    std::vector<int32_t> ramp(10000);
    std::iota(ramp.begin(), ramp.end(), 0);
    const std::string boom = Wave(1, 8000, 16, std::vector<int32_t>(100, 700));
    const std::string speech = Wave(1, 8000, 16, ramp);
    const std::string song = sound_test::Midi(96, {sound_test::Track("")});
    {
        // The writer exists only within this block and is gone before the mixer registers the
        // library.
        std::filesystem::create_directories(dir_.Path() / "snd");
        // A block before the sounds, so that none of them starts near the file's beginning.
        Library writer;
        uint32_t stored = 0;
        const std::string filler(333, 'x');
        ASSERT_EQ(writer.AddLibrary("snd\\pack.zkl", "FILLER", 7, filler.data(), 333, &stored, Library::kCreate), 0);
        for (auto [name, image, flags] : {std::tuple{"BOOM", &boom, 0u},
                                          {"SPEECH", &speech, 0u},
                                          {"THEME", &song, 0u},
                                          {"SQUASHED", &boom, Library::kCompress}}) {
            ASSERT_EQ(writer.AddLibrary("snd\\pack.zkl", name, kWave, image->data(),
                                        static_cast<uint32_t>(image->size()), &stored, flags),
                      0)
                << name;
        }
    }
    dir_.Write("sfx/click.wav", Wave(1, 8000, 16, std::vector<int32_t>(100, 40)));
    platform::GameFiles().Forget();
    ASSERT_EQ(mix_.RegisterBlocks("snd\\*.zkl", kWave), 0);
    mix_.RegisterSoundFiles("sfx\\*.wav", kWave);
    ASSERT_NE(mix_.FindLibrary("CLICK"), nullptr);
    EXPECT_EQ(mix_.FindLibrary("CLICK")->dataOffset, 0u);
    EXPECT_EQ(mix_.FindLibrary("FILLER"), nullptr); // another type

    int32_t fromLibrary = -1;
    int32_t fromFile = -1;
    ASSERT_EQ(mix_.LoadSound("boom", DigiMix::kLoadWhole, &fromLibrary), 0);
    ASSERT_EQ(mix_.LoadSound("click", DigiMix::kLoadWhole, &fromFile), 0);
    EXPECT_EQ(mix_.QuerySound(fromLibrary)->size, 200u);
    mix_.PlaySound(fromLibrary, 0x10, 0, 0xFFFF, 0xFFFF);
    mix_.PlaySound(fromFile, 0x10, 0, 0xFFFF, 0xFFFF);
    auto out = Pull(101);
    // 700 from the library and 40 from the plain file are mixed. Both last 100 frames, so index 99
    // is the last with sound.
    EXPECT_EQ(out[0], 740);
    EXPECT_EQ(out[2 * 99], 740);
    EXPECT_EQ(out[2 * 100], 0);

    int32_t theme = -1;
    ASSERT_EQ(mix_.LoadSound("THEME", DigiMix::kLoadWhole, &theme), 0);
    // The song is stored under the same type as the waves, so it is told apart by its contents.
    EXPECT_EQ(mix_.QuerySound(theme)->flags, DigiMixSound::kMidi);
    EXPECT_EQ(mix_.QuerySound(theme)->size, song.size());

    // A stream reads the library file itself, from its data chunk on.
    int32_t stream = -1;
    ASSERT_EQ(mix_.LoadSound("SPEECH", DigiMix::kLoadStream, &stream), 0);
    EXPECT_STREQ(mix_.QuerySound(stream)->source.fileName, mix_.FindLibrary("SPEECH")->path);
    // The wave header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the
    // data chunk's header.
    EXPECT_EQ(mix_.QuerySound(stream)->source.base, mix_.FindLibrary("SPEECH")->dataOffset + 44);
    mix_.PlaySound(stream, 0x10, 0, 0xFFFF, 0xFFFF);
    std::vector<int16_t> heard;
    for (int block = 0; block < 24; ++block) {
        mix_.Update();
        out = Pull(500);
        for (int i = 0; i < 500; ++i) {
            heard.push_back(out[2 * i]);
        }
    }
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(heard[i], i) << i;
    }
    EXPECT_EQ(heard[10000], 0);

    // A compressed block cannot be streamed from its file, so it is not a sound.
    testing_support::ScopedLog log;
    int32_t squashed = 7;
    EXPECT_NE(mix_.LoadSound("SQUASHED", DigiMix::kLoadWhole, &squashed), 0);
    EXPECT_EQ(mix_.Library::QueryError(), Library::kErrorCompressedStream);
    EXPECT_TRUE(log.Contains("Unable to open sound library SQUASHED"));
    EXPECT_EQ(squashed, 7);
}

TEST_F(DigiMixTest, WithoutADeviceNothingLoadsOrPlays) {
    testing_support::ScopedLog log;
    platform::SetAudioDeviceFactory(platform::CreateMissingAudioDevice);
    EXPECT_EQ(mix_.Init(nullptr, 8000, 1, 16), 1);
    // The default factory is restored straight after Init, so that later tests get a working
    // device even if a check below fails.
    platform::SetAudioDeviceFactory(nullptr);
    EXPECT_TRUE(log.Contains("Error creating DirectSound object"));
    EXPECT_EQ(mix_.IsActive(), 0);
    mix_.SetNumChannels(4);
    EXPECT_EQ(Load("CLICK", Wave(1, 8000, 16, {1, 2})), -1);
    EXPECT_TRUE(log.Contains("DigiMix is not active.  Unable to load sound file."));
    EXPECT_TRUE(log.Contains("Unable to load sound library CLICK"));
    std::vector<int16_t> data(4);
    EXPECT_EQ(mix_.CreateSound(data.data(), 8, DigiMixSound::kStatic, nullptr, nullptr), -1);
    EXPECT_EQ(mix_.PlaySound(0, 0x10, 0, 0xFFFF, 0xFFFF), -1);
    // An inactive mixer treats Update as a successful no-op, so a game loop can go on calling it
    // without a device.
    EXPECT_EQ(mix_.Update(), 0);
}

TEST_F(DigiMixTest, MutedGroupsStopAndRefusePlays) {
    Start();
    // Channel number 0 sets the groups of all four channels; channel 1 is then changed to 0x20.
    mix_.SetChannelGroups(0, 0x10);
    mix_.SetChannelGroups(1, 0x20);
    const int32_t sound = Load("BEEP", Wave(1, 8000, 16, std::vector<int32_t>(100, 100)));
    mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF);
    mix_.PlaySound(sound, 0x20, 0, 0xFFFF, 0xFFFF);
    mix_.MuteGroups(0x10, 0);
    EXPECT_EQ(mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF), -1);
    // Channels 2-4 hold group 1 and are silenced; channel 1 (group 2) plays on.
    EXPECT_EQ(mix_.QueryChannelHandles(1).size(), 1u);
    EXPECT_TRUE(mix_.QueryChannelHandles(4).empty());
    // Only the voice on channel 1 is left, so the sample is 100 and not 200.
    EXPECT_EQ(Pull(1)[0], 100);
    mix_.MuteGroups(0x10, 1);
    EXPECT_GT(mix_.PlaySound(sound, 0x10, 0, 0xFFFF, 0xFFFF), 0);
}

} // namespace
