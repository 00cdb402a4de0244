/*
 * Plays real MP3 files through MP3Player by pulling the output by hand, so the end of a track
 * depends on the amount of audio pulled and not on the clock. Each test writes its files into a
 * temporary game folder, and the playback tests count the ends that ProcessEvents reports. The
 * lame encoder has to be on the command path.
 */
#include "engine/media/mp3_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/media/sound_test_files.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// GameFiles is shared state, so the fixture remembers its root before pointing it at the temporary
// folder and puts it back afterwards. dir_ is a member and is therefore ready before the
// constructor body uses its path.
class MP3PlayerTest : public ::testing::Test {
protected:
    MP3PlayerTest() : previous_(platform::GameFiles().Root()), audio_(platform::Audio::Open(44100)) {
        platform::GameFiles().SetRoot(dir_.Path());
    }
    ~MP3PlayerTest() override {
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    // A tone of `seconds` encoded by lame into the game folder.
    void MakeMp3(const std::string& name, double seconds) {
        std::vector<int32_t> samples(static_cast<size_t>(44100 * seconds));
        for (size_t i = 0; i < samples.size(); ++i) {
            // A step of 0.0627 radians at 44100 samples a second gives 44100 * 0.0627 / 6.2832,
            // about 440 Hz.
            samples[i] = static_cast<int32_t>(6000 * std::sin(i * 0.0627));
        }
        const auto wave = dir_.Write("tone.wav", sound_test::Wave(1, 44100, 16, samples));
        std::filesystem::create_directories(dir_ / "Music");
        const std::string command =
            "lame --quiet -b 96 '" + wave.string() + "' '" + (dir_ / "Music" / name).string() + "'";
        // A failed ASSERT leaves only this helper; the calling test goes on without the file.
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::GameFiles().Forget();
    }

    // Pulls `seconds` of output, handling the player's events as the frame loop would.
    int Run(MP3Player& player, double seconds) {
        int ends = 0;
        // Each pull takes 4410 frames of two samples, a tenth of a second at 44100 Hz, so 1.9
        // seconds become 19 pulls.
        std::vector<int16_t> out(2 * 4410);
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            audio_->Pull(out.data(), 4410);
            ends += player.ProcessEvents();
        }
        return ends;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    std::unique_ptr<platform::Audio> audio_;
};

TEST_F(MP3PlayerTest, ATwoSecondTrackPlaysToItsEndAndStops) {
    MakeMp3("Short.mp3", 2.0);
    MP3Player player(&audio_->Mixer());
    EXPECT_EQ(player.QueryVolume(), -1000);
    ASSERT_EQ(player.Play("Music\\Short.mp3", 0), 1);
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_STREQ(player.QueryFileName(), "Music\\Short.mp3");
    EXPECT_EQ(player.Play("Music\\Short.mp3", 0), 0); // already playing: nothing happens
    EXPECT_EQ(Run(player, 1.9), 0);
    EXPECT_EQ(player.IsPlaying(), 1);
    // 1.9 + 0.3 = 2.2 seconds, which passes the end of the two-second track once.
    EXPECT_EQ(Run(player, 0.3), 1);
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(Run(player, 1.0), 0);
    // After a stop the same file opens again from the start.
    ASSERT_EQ(player.Play("music\\short.MP3", 0), 1);
    EXPECT_EQ(Run(player, 1.9), 0);
    EXPECT_EQ(Run(player, 0.3), 1);
}

TEST_F(MP3PlayerTest, ALoopingTrackRestartsAndAPausedOneWaits) {
    MakeMp3("Loop.mp3", 1.0);
    MP3Player player(&audio_->Mixer());
    ASSERT_EQ(player.Play("Music\\Loop.mp3", 1), 1);
    // 2.6 seconds cover the ends at about 1 and 2 seconds, and the loop keeps the player running
    // after both.
    EXPECT_EQ(Run(player, 2.6), 2);
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_EQ(player.Pause(), 1);
    EXPECT_EQ(player.Pause(), 0);
    EXPECT_EQ(Run(player, 3.0), 0);
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(player.Resume(), 1);
    EXPECT_EQ(player.Resume(), 0);
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_EQ(Run(player, 1.0), 1);
}

TEST_F(MP3PlayerTest, VolumesAreStoredAndApplied) {
    MakeMp3("Quiet.mp3", 0.5);
    MP3Player player(&audio_->Mixer());
    EXPECT_EQ(player.SetVolume(-2000), 0); // no track yet: stored only
    ASSERT_EQ(player.Play("Music\\Quiet.mp3", 0), 1);
    EXPECT_EQ(player.QueryVolume(), -2000);
    EXPECT_EQ(player.VolumeUp(), 1);
    EXPECT_EQ(player.QueryVolume(), -1900);
    // The range check refuses -20000: the stream stays at -1900, and QueryVolume reads the stream.
    EXPECT_EQ(player.SetVolume(-20000), 0);
    EXPECT_EQ(player.QueryVolume(), -1900);
}

TEST_F(MP3PlayerTest, MissingUnreadableAndOutsideFilesDoNotPlay) {
    testing_support::ScopedLog log;
    dir_.Write("Music/Broken.mp3", "no frames in here");
    platform::GameFiles().Forget();
    MP3Player player(&audio_->Mixer());
    EXPECT_EQ(player.Play("Music\\Missing.mp3", 0), 0);
    // Broken.mp3 exists, so it gets as far as opening the stream, where this message is logged.
    EXPECT_EQ(player.Play("Music\\Broken.mp3", 0), 0);
    EXPECT_TRUE(log.Contains("RenderFile failure"));
    EXPECT_EQ(player.Play("..\\outside.mp3", 0), 0);
    EXPECT_EQ(player.Play("/etc/passwd", 0), 0);
    EXPECT_EQ(player.IsPlaying(), 0);
    MP3Player silent(nullptr);
    MakeMp3("Any.mp3", 0.2);
    EXPECT_EQ(silent.Play("Music\\Any.mp3", 0), 0);
}

} // namespace
