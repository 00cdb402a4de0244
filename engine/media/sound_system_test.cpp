/*
 * Drives a whole sound system against a temporary game folder holding generated WAVE and MP3
 * files, and checks names, volumes, fades, play lists and the silent mode. A test writes its files
 * first, then calls Start, which points a new system at them. From there the test moves playback
 * itself: Pull draws mixed samples and Run alternates pulling with Update, so track ends come
 * after a known amount of output and not after waiting. The file root and the music volume are
 * program-wide, so the fixture sets both for each test and puts the root back.
 */
#include "engine/media/sound_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/media/sound_test_files.h"
#include "platform/files.h"
#include "platform/headless/headless_audio_device.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// The fixture owns the folder, the saved root and the system under test. The members' order
// matters: previous_ reads the old root before the constructor body replaces it, and dir_,
// declared first, is destroyed last, after the system and the root no longer need it.
class SoundSystemTest : public ::testing::Test {
protected:
    SoundSystemTest() : previous_(platform::GameFiles().Root()) {
        platform::GameFiles().SetRoot(dir_.Path());
        // The volume outlives each test, so a value left by an earlier one would shift every
        // volume expected here.
        GameMusicVolume() = -1000;
    }
    ~SoundSystemTest() override {
        // The system goes first, while the root still names the folder it was built on; only then
        // does the root change back.
        system_.reset();
        platform::GameFiles().SetRoot(previous_);
        platform::GameFiles().Forget();
    }

    // Writes a stereo effect in which every sample has the same level, so that any pulled sample
    // shows the plain sum of the effects sounding. The default 2000 frames last about 45 ms.
    void Effect(const std::string& name, int16_t level, uint32_t frames = 2000) {
        dir_.Write("sfx/" + name + ".wav", sound_test::Wave(2, 44100, 16, std::vector<int32_t>(frames * 2, level)));
    }

    // Encodes a mono sine of about 350 Hz with the lame command, which must be on the path. The
    // quotes keep folders such as "Event Music" in one argument. A failed ASSERT leaves only this
    // helper, so the calling test still goes on.
    void Mp3(const std::string& path, double seconds) {
        std::vector<int32_t> samples(static_cast<size_t>(44100 * seconds));
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<int32_t>(5000 * std::sin(i * 0.05));
        }
        // Each call overwrites this scratch file. It lies at the root, outside "sfx", and so does
        // not add to the sound counts the tests expect.
        const auto wave = dir_.Write("tmp.wav", sound_test::Wave(1, 44100, 16, samples));
        const auto target = dir_ / path;
        std::filesystem::create_directories(target.parent_path());
        ASSERT_EQ(std::system(("lame --quiet -b 64 '" + wave.string() + "' '" + target.string() + "'").c_str()), 0);
    }

    // Call this after the test's files are written: the sound count and the default play list are
    // read straight after it. To replace a running system, reset it first, since the assignment
    // would build the new one before destroying the old.
    void Start() {
        platform::GameFiles().Forget();
        system_ = std::make_unique<SoundSystem>();
    }

    // Returns interleaved stereo, so frame n has its left sample at index 2n. It needs a mixer
    // with an output and cannot serve the test without a device.
    std::vector<int16_t> Pull(uint32_t frames) {
        std::vector<int16_t> out(frames * 2);
        system_->QueryMixer()->QueryDirectSound()->Pull(out.data(), frames);
        return out;
    }

    // Plays `seconds` with a frame step every 0.1 s.
    void Run(double seconds) {
        // Each turn pulls 4410 frames, 0.1 s at 44100 Hz. Adding 0.5 rounds the count, so a
        // product just under a whole number does not lose a step.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            Pull(4410);
            system_->Update();
        }
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    std::unique_ptr<SoundSystem> system_;
};

TEST_F(SoundSystemTest, EffectsPlayByNameOnChannelsTwoToFour) {
    Effect("click5", 3000);
    Effect("Alarm", 1000);
    Start();
    EXPECT_EQ(system_->QuerySoundCount(), 2u);
    EXPECT_GT(system_->PlaySound("CLICK5", 0), 0);
    EXPECT_GT(system_->PlaySound("click5", 0), 0);
    EXPECT_EQ(system_->QueryPlaying() & 1, 1u);
    // Both plays of click5 sound at once, each on its own channel: 3000 + 3000 = 6000. A restart
    // of the first would give 3000.
    EXPECT_EQ(Pull(10)[0], 6000);
    EXPECT_EQ(system_->PlaySound("nothing", 0), 0);
    EXPECT_TRUE(system_->QueryMixer()->QueryChannelHandles(1).empty());
    system_->effectsOff_ = 1;
    EXPECT_EQ(system_->PlaySound("alarm", 0), 0);
    system_->effectsOff_ = 0;
    EXPECT_EQ(system_->SetSoundVolume(90), 1);
    EXPECT_EQ(system_->QueryMixer()->QueryMasterVolume(), -1000);
    // One step up is 1 percent, or 100 hundredths of a dB: 90 percent is -1000 and 91 percent is
    // -900.
    EXPECT_EQ(system_->SoundVolumeUp(), 1);
    EXPECT_EQ(system_->QueryMixer()->QueryMasterVolume(), -900);
}

TEST_F(SoundSystemTest, EachSoundSystemHandsItsMixerToTheHookWhileItLives) {
    // The hook is a plain function pointer, so its lambda can capture nothing and must write to a
    // static. The odd start value differs from both a real mixer and null, which shows that the
    // hook was really called.
    static DigiMix* handed;
    handed = reinterpret_cast<DigiMix*>(1);
    SetSoundSystemMixerHook([](DigiMix* mixer) { handed = mixer; });
    Start();
    EXPECT_EQ(handed, system_->QueryMixer());
    system_.reset();
    EXPECT_EQ(handed, nullptr);
    // Without this, systems made by later tests would still call the lambda.
    SetSoundSystemMixerHook(nullptr);
}

TEST_F(SoundSystemTest, MoreThanAThousandSoundsAreAllRegistered) {
    // The count goes past one thousand, and the last name must still be found, so a table that
    // stops at a fixed thousand rows fails here.
    for (int i = 0; i < 1005; ++i) {
        dir_.Write("sfx/s" + std::to_string(i) + ".wav", sound_test::Wave(2, 44100, 16, {0, 0}));
    }
    Mp3("Music/Theme.mp3", 0.2);
    testing_support::ScopedLog log;
    Start();
    EXPECT_EQ(system_->QuerySoundCount(), 1006u);
    EXPECT_FALSE(log.Contains("Need more room"));
    EXPECT_GE(system_->FindSound("s1004"), 0);
    // The lower-case name finds "Theme.mp3", and its type comes out as music in the same table as
    // the effects.
    EXPECT_EQ(system_->QueryEntry(system_->FindSound("theme")).type, SoundSystem::kMusic);
}

TEST_F(SoundSystemTest, EventMusicPausesMusicWhichResumesAfterIt) {
    Mp3("Music/Theme.mp3", 3.0);
    Mp3("Event Music/Victory.mp3", 0.5);
    Start();
    // The loop flag keeps the theme from ending by itself, so its state after the event depends
    // only on the pause and the resume.
    ASSERT_EQ(system_->PlaySound("Theme", 1), 1);
    EXPECT_EQ(system_->PlaySound("Theme", 1), 0); // already playing
    EXPECT_EQ(system_->QueryMusicPlayer()->QueryVolume(), -1000);
    ASSERT_EQ(system_->PlaySound("Victory", 0), 1);
    // The value 4 is kEventMusic alone: the theme no longer counts as playing while it is paused.
    EXPECT_EQ(system_->QueryPlaying(), 4u);
    EXPECT_EQ(system_->PlaySound("Theme", 0), 0); // refused while event music plays
    // Eight updates outlast the 0.5 s event track, and it is during them that the theme is taken
    // up again.
    Run(0.8);
    EXPECT_EQ(system_->IsEventMusicPlaying(), 0);
    EXPECT_EQ(system_->QueryMusicPlayer()->IsPlaying(), 1);
    EXPECT_STREQ(system_->QueryMusicPlayer()->QueryFileName(), "Music\\Theme.mp3");
}

TEST_F(SoundSystemTest, MusicFadeReachesSilenceAndStopsTheMusic) {
    Mp3("Music/Theme.mp3", 1.0);
    Start();
    // Starting from 0 gives the fade its full range: 99 steps of -100 reach -9900, and the
    // hundredth stops the music.
    GameMusicVolume() = 0;
    ASSERT_EQ(system_->PlaySound("Theme", 1), 1);
    system_->FadeOutMusic(1);
    std::vector<int32_t> volumes;
    // The limit of 200 ends the loop even if the fade never stops the player.
    for (int i = 0; i < 200 && system_->QueryMusicPlayer()->IsPlaying(); ++i) {
        system_->FadeMusic();
        volumes.push_back(system_->QueryMusicPlayer()->QueryVolume());
    }
    ASSERT_GE(volumes.size(), 99u);
    EXPECT_EQ(volumes[0], -100);
    EXPECT_EQ(volumes[23], -2400);
    EXPECT_EQ(volumes[24], -2500); // no longer held at -2400
    EXPECT_EQ(volumes[98], -9900);
    EXPECT_EQ(system_->QueryMusicPlayer()->IsPlaying(), 0);
    EXPECT_EQ(system_->QueryMusicPlayer()->QueryVolume(), 0); // restored to the music volume
    // Silence really was reached before the stop: the mix carries nothing now.
    Pull(4410);
    EXPECT_EQ(Pull(100)[50], 0);
}

TEST_F(SoundSystemTest, EventFadeStopsBeforeMinusFiftyDecibels) {
    Mp3("Event Music/Alert.mp3", 2.0);
    Start();
    GameMusicVolume() = -1000;
    ASSERT_EQ(system_->PlaySound("Alert", 0), 1);
    system_->FadeOutEventMusic(1);
    int steps = 0;
    while (system_->IsEventMusicPlaying() && steps < 100) {
        system_->FadeMusic();
        ++steps;
    }
    EXPECT_EQ(steps, 40); // -1100 ... -4900, then the step that would reach -5000 stops it
    EXPECT_EQ(system_->QueryEventPlayer()->QueryVolume(), -1000);
}

TEST_F(SoundSystemTest, VolumePercentagesConvert) {
    Start();
    for (auto [percent, volume] : std::vector<std::pair<int, int>>{{90, -1000}, {0, -10000}, {100, 0}}) {
        system_->SetVolume(percent);
        EXPECT_EQ(system_->QueryMixer()->QueryMasterVolume(), volume);
        EXPECT_EQ(SoundSystem::PercentToVolume(percent), volume);
    }
    // The division drops the fraction: 1050 * 100 / 10000 is 10, which gives 90 percent.
    EXPECT_EQ(SoundSystem::VolumeToPercent(-1050), 90);
    EXPECT_EQ(SoundSystem::VolumeToPercent(-10000), 0);
}

TEST_F(SoundSystemTest, PlayListsWrapStepBackAndRefuseOutsideFiles) {
    Mp3("PlayList/a.mp3", 0.3);
    Mp3("PlayList/b.mp3", 0.3);
    Mp3("PlayList/c.mp3", 0.3);
    // The list mixes a comment, an empty line, spaces around an entry and CR LF ends, so stepping
    // must skip or trim all of them to find exactly three tracks.
    dir_.Write("PlayList/Mine.m3u", "# my list\r\nPlayList\\a.mp3\r\n\r\n  PlayList\\b.mp3  \r\nPlayList\\c.mp3\r\n");
    Start();
    // The default list names every MP3 of the folder.
    const std::string defaults = dir_.Read("PlayList/Default.m3u");
    EXPECT_NE(defaults.find("PlayList\\a.mp3\n"), std::string::npos);
    EXPECT_NE(defaults.find("PlayList\\c.mp3\n"), std::string::npos);

    // The name is given without its extension, and loading also starts the first entry.
    ASSERT_EQ(system_->LoadPlayList("Mine"), 1);
    EXPECT_STREQ(system_->QueryTrackTitle(), "a");
    EXPECT_EQ(system_->PlayPreviousTrack(), 1); // right after the first: the last line
    EXPECT_STREQ(system_->QueryTrackTitle(), "c");
    EXPECT_EQ(system_->PlayNextTrack(), 1); // after the last: the first again
    EXPECT_STREQ(system_->QueryTrackTitle(), "a");
    EXPECT_EQ(system_->PlayNextTrack(), 1);
    EXPECT_STREQ(system_->QueryTrackTitle(), "b");
    EXPECT_EQ(system_->PlayPreviousTrack(), 1); // after the second: the first
    EXPECT_STREQ(system_->QueryTrackTitle(), "a");
    // The frame update moves on by itself when a track ends.
    Run(0.6);
    // The 0.6 s of output outlasts track a, and the title must have moved on by exactly one entry.
    EXPECT_STREQ(system_->QueryTrackTitle(), "b");

    testing_support::ScopedLog log;
    dir_.Write("PlayList/Evil.m3u", "..\\..\\etc\\secret.mp3\n/tmp/x.mp3\n");
    // Both entries are refused, one for climbing out of the folder and one for its absolute path,
    // so nothing is left to play.
    EXPECT_EQ(system_->LoadPlayList("Evil"), 0);
    EXPECT_TRUE(log.Contains("Play list entry outside the game folder: ..\\..\\etc\\secret.mp3"));
    EXPECT_EQ(system_->QueryMusicPlayer()->IsPlaying(), 0);
    // Inside the game folder but outside the music folders: refused as well.
    Mp3("Data/a.mp3", 0.3);
    dir_.Write("PlayList/Data.m3u", "Data\\a.mp3\n");
    // The MP3 exists this time, so the refusal comes from its folder and not from a missing file.
    EXPECT_EQ(system_->LoadPlayList("Data"), 0);
    EXPECT_TRUE(log.Contains("Play list entry outside the music folders: Data\\a.mp3"));
    // A list far longer than any real one is not read.
    dir_.Write("PlayList/Huge.m3u", std::string(300 * 1024, '#'));
    EXPECT_EQ(system_->LoadPlayList("Huge"), 0);
    // The file is one long comment and would give no track anyway; only the log shows that its
    // length was the reason.
    EXPECT_TRUE(log.Contains("is longer than any play list"));
}

TEST(MusicFolders, OnlyTheMusicFoldersAndWhatLiesInThemAreTaken) {
    // Case and the kind of slash do not matter, and three names in a row are still accepted.
    for (const char* folder : {"Music", "PlayList", "playlist\\Rock", "Music/Old Songs", "Music\\a-b_c\\d"})
        EXPECT_TRUE(IsMusicFolderName(folder)) << folder;
    // The first name must match whole, which rules out "MusicBox". Dots, drive letters, wildcards
    // and a leading slash fail, and so does a path of five names.
    for (const char* folder : {"", "Data", "..", "Music\\..\\Data", "/Music", "C:\\Music", "Music\\a.b",
                               "MusicBox", "Music\\*", "Music\\a\\b\\c\\d"})
        EXPECT_FALSE(IsMusicFolderName(folder)) << folder;
    // An entry is a folder that passes the folder rule plus a file name, where the dot is allowed.
    // A bare "Theme.mp3" has no folder and fails.
    EXPECT_TRUE(IsMusicEntryName("Music\\Theme.mp3"));
    EXPECT_TRUE(IsMusicEntryName("PlayList\\Rock\\a song.mp3"));
    for (const char* entry : {"Theme.mp3", "Data\\a.mp3", "Music\\..\\..\\x.mp3", "/etc/x.mp3"})
        EXPECT_FALSE(IsMusicEntryName(entry)) << entry;
}

TEST_F(SoundSystemTest, ASavedPositionResumesTheListAndTheRandomListHoldsEveryEntry) {
    Mp3("PlayList/a.mp3", 0.3);
    Mp3("PlayList/b.mp3", 0.3);
    Mp3("PlayList/c.mp3", 0.3);
    dir_.Write("PlayList/Mine.m3u", "PlayList\\a.mp3\n# note\nPlayList\\b.mp3\nPlayList\\c.mp3\n");
    Start();
    ASSERT_EQ(system_->LoadPlayList("Mine"), 1);
    ASSERT_EQ(system_->PlayNextTrack(), 1);
    EXPECT_STREQ(system_->QueryTrackTitle(), "b");
    // The position is copied out before the reset destroys the system that holds it.
    const uint32_t saved = system_->playListPosition_;
    system_.reset();
    // A new session with the saved position plays the track that was current.
    Start();
    // Loading by name sets the current list; the null name below then loads that same list again,
    // this time from the saved position.
    ASSERT_EQ(system_->LoadPlayList("Mine"), 1);
    system_->playListPosition_ = saved;
    ASSERT_EQ(system_->LoadPlayList(nullptr), 1);
    EXPECT_STREQ(system_->QueryTrackTitle(), "b");

    system_->WriteRandomPlayList("PlayList\\Mine.m3u");
    std::string random = dir_.Read("PlayList/Random.m3u");
    for (const char* entry : {"PlayList\\a.mp3\n", "PlayList\\b.mp3\n", "PlayList\\c.mp3\n"}) {
        EXPECT_NE(random.find(entry), std::string::npos) << entry;
    }
    EXPECT_EQ(random.find("note"), std::string::npos);
    // The three entries have equal length, 15 bytes with the line end, so 45 bytes in all means
    // that each appears once and nothing else does. The order is random and is not checked.
    EXPECT_EQ(random.size(), 3 * std::string("PlayList\\a.mp3\n").size());
}

TEST_F(SoundSystemTest, AListOfCommentsOrNoNameDeactivates) {
    dir_.Write("PlayList/Notes.m3u", "# nothing\n\n# here\n");
    Start();
    testing_support::ScopedLog log;
    EXPECT_EQ(system_->LoadPlayList("Notes"), 0);
    // With no playable line the list is switched off and its name is cleared, which is why the
    // null name that follows finds no list.
    EXPECT_EQ(system_->playListActive_, 0);
    EXPECT_EQ(system_->LoadPlayList(nullptr), 0); // the name was emptied
    EXPECT_EQ(system_->LoadPlayList(""), 0);
    EXPECT_TRUE(log.Contains("No Playlist set."));
    EXPECT_EQ(system_->LoadPlayList("Missing"), 0);
}

TEST_F(SoundSystemTest, WithoutADeviceTheGameRunsSilent) {
    Effect("click5", 100);
    Mp3("Music/Theme.mp3", 0.2);
    testing_support::ScopedLog log;
    platform::SetAudioDeviceFactory(platform::CreateMissingAudioDevice);
    Start();
    // The factory matters only while the system is being built. Putting the default back at once
    // keeps later tests from running without a device.
    platform::SetAudioDeviceFactory(nullptr);
    EXPECT_TRUE(log.Contains("Error creating DirectSound object"));
    EXPECT_EQ(system_->QuerySoundCount(), 1u); // only the music
    EXPECT_EQ(system_->PlaySound("click5", 0), 0);
    // Music still starts, because its players get a mixer of their own when there is no device.
    EXPECT_EQ(system_->PlaySound("Theme", 0), 1);
    EXPECT_EQ(system_->Update(), 0);
}

} // namespace
