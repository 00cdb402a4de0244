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

MWin* g_senate = nullptr;

// The built game folder's music, with a stand-in for the senate's window in the hooks.
class SoundtrackTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(ORVANE_GAME_DIR);
        platform::GameFiles().Forget();
        QueryGameOptions() = GameOptions{};
        hooks_ = QueryEventScreenHooks();
        EventScreenHooks hooks = hooks_;
        hooks.senateScreen = [] { return g_senate; };
        SetEventScreenHooks(hooks);
        g_senate = &senate_;
    }
    void TearDown() override {
        g_senate = nullptr;
        SetEventScreenHooks(hooks_);
        QueryGameOptions() = GameOptions{};
        platform::GameFiles().SetRoot(saved_);
        platform::GameFiles().Forget();
    }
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
    QueryGameOptions().userDefinedPlayList = 1;
    soundtrack.UpdateMusic();
    EXPECT_FALSE(Playing(sound, "Music\\Election.mp3"));
}

} // namespace
