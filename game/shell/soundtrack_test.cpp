/*
 * Plays real music files from the built game folder and checks which track UpdateMusic leaves
 * playing. The fixture swaps two event-screen hooks for lambdas that read globals, so a test
 * changes the situation between two frames by showing a window or setting a number. Tests are
 * skipped when the music is not in the folder.
 */
#include "game/shell/soundtrack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/media/mp3_player.h"
#include "engine/media/sound_system.h"
#include "engine/windows/mwin.h"
#include "game/shell/event_screen_hooks.h"
#include "game/shell/game_options.h"
#include "platform/files.h"

namespace {

// The lambdas in SetUp capture nothing and read these two, so their answers can change without new
// hooks being set.
MWin* g_senate = nullptr;
int g_messageHolds = 0;

// The built game folder's music, with a stand-in for the senate's window in the hooks.
class SoundtrackTest : public testing::Test {
protected:
    // The file root, the options and the hooks outlive a test, so TearDown has to undo each change
    // made here.
    void SetUp() override {
        saved_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(ORVANE_GAME_DIR);
        platform::GameFiles().Forget();
        QueryGameOptions() = GameOptions{};
        hooks_ = QueryEventScreenHooks();
        // Works on a copy, so the hooks not replaced here keep their values.
        EventScreenHooks hooks = hooks_;
        hooks.senateScreen = [] { return g_senate; };
        hooks.messageHoldsMusic = [] { return g_messageHolds; };
        SetEventScreenHooks(hooks);
        g_senate = &senate_;
    }
    void TearDown() override {
        g_senate = nullptr;
        g_messageHolds = 0;
        SetEventScreenHooks(hooks_);
        QueryGameOptions() = GameOptions{};
        platform::GameFiles().SetRoot(saved_);
        platform::GameFiles().Forget();
    }
    // The name is compared as well, because the player could be busy with another track.
    static bool Playing(SoundSystem& sound, const char* file) {
        const MP3Player* player = sound.QueryMusicPlayer();
        return player && player->IsPlaying() && std::strcmp(player->QueryFileName(), file) == 0;
    }

    std::filesystem::path saved_;
    EventScreenHooks hooks_;
    MWin senate_;
};

TEST_F(SoundtrackTest, TheSenatesMusicPlaysWhileItsWindowIsUp) {
    if (!std::filesystem::exists(std::filesystem::path(ORVANE_GAME_DIR) / "Music" / "Election.mp3"))
        GTEST_SKIP() << "the data set was built without the music";
    SoundSystem sound;
    OVSoundtrack soundtrack(&sound);
    senate_.Hide(0);
    soundtrack.UpdateMusic();
    EXPECT_FALSE(Playing(sound, "Music\\Election.mp3"));
    senate_.Show();
    soundtrack.UpdateMusic();
    EXPECT_TRUE(Playing(sound, "Music\\Election.mp3"));
    // A play list of the player's own leaves the senate's theme out.
    sound.StopSound(SoundSystem::kMusic);
    // The window is still up, but with this set UpdateMusic skips the senate's branch, so the
    // stopped theme is not started again.
    QueryGameOptions().userDefinedPlayList = 1;
    soundtrack.UpdateMusic();
    EXPECT_FALSE(Playing(sound, "Music\\Election.mp3"));
}

// The event music a message brought (or found, when it waited in the queue) plays on while the
// message is up; once it is closed the map lets it fade.
TEST_F(SoundtrackTest, AMessageThatHoldsTheMusicKeepsTheEventMusicPlayingUntilItCloses) {
    if (!std::filesystem::exists(std::filesystem::path(ORVANE_GAME_DIR) / "Event Music" / "INVASION.mp3"))
        GTEST_SKIP() << "the data set was built without the music";
    SoundSystem sound;
    OVSoundtrack soundtrack(&sound);
    senate_.Hide(0);
    sound.PlaySound("INVASION", 0);
    ASSERT_TRUE(sound.IsEventMusicPlaying());
    const int32_t full = sound.QueryEventPlayer()->QueryVolume();

    g_messageHolds = 1;
    for (int frame = 0; frame < 5; ++frame)
        soundtrack.UpdateMusic();
    EXPECT_TRUE(sound.IsEventMusicPlaying());
    // A fade would have lowered the volume within these frames; an equal value shows that none was
    // begun.
    EXPECT_EQ(sound.QueryEventPlayer()->QueryVolume(), full);
    EXPECT_EQ(soundtrack.QuerySituationMusic(), 1) << "the map's own music waits";

    g_messageHolds = 0;
    // With no hold and no event window, UpdateMusic reaches its last branch, which fades the event
    // music and clears the situation flag.
    for (int frame = 0; frame < 5; ++frame)
        soundtrack.UpdateMusic();
    EXPECT_LT(sound.QueryEventPlayer()->QueryVolume(), full) << "the event music fades once the message is closed";
    EXPECT_EQ(soundtrack.QuerySituationMusic(), 0);
}

} // namespace
