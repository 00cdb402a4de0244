/*
 * Exercises the movie handler with a real sound system and movie window, while the game's file
 * root points at a temporary folder. A test either writes a small movie there or leaves the file
 * out, then drives the handler by hand with the reasons the frame loop and the window would give.
 */
#include "game/shell/movie_handler.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/media/sound_system.h"
#include "engine/windows/bink_window.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

// A movie of a few grey frames, which the headless decoder reads.
std::string Movie(int frames) {
    // The header declares 16 by 16 pixels in 4:2:0, so a frame holds 256 luma bytes and two chroma
    // planes of 64, 384 in all. A different count would misplace the next FRAME marker.
    std::string movie = "YUV4MPEG2 W16 H16 F30:1 Ip A1:1 C420jpeg\n";
    for (int i = 0; i < frames; ++i)
        movie += "FRAME\n" + std::string(16 * 16 + 2 * 8 * 8, '\x80');
    return movie;
}

class MovieHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // The file root is shared by the whole process, so the old one is kept for TearDown.
        saved_ = platform::GameFiles().Root();
        platform::GameFiles().SetRoot(dir_.Path());
        sound_ = std::make_unique<SoundSystem>();
        window_ = std::make_unique<BinkWindow>(nullptr, 0, 0, 64, 48);
        handler_ = std::make_unique<MovieHandler>(window_.get(), sound_.get());
    }
    void TearDown() override {
        // The handler goes first because it holds plain pointers to the window and the sound
        // system.
        handler_.reset();
        window_.reset();
        sound_.reset();
        platform::GameFiles().SetRoot(saved_);
    }

    testing_support::TempDir dir_;
    std::filesystem::path saved_;
    testing_support::ScopedLog log_;
    std::unique_ptr<SoundSystem> sound_;
    std::unique_ptr<BinkWindow> window_;
    std::unique_ptr<MovieHandler> handler_;
};

TEST_F(MovieHandlerTest, ASkippedMovieEndsAsItsNaturalEndDoesAndTheMusicComesBack) {
    // The table spells this path with a doubled slash, which names the same file.
    dir_.Write("movies/PX_Intro.bik", Movie(30));
    EXPECT_EQ(window_->QueryHidden(), 1);
    handler_->PlayMovie(6);
    EXPECT_EQ(handler_->QueryMovieNumber(), 6u);
    EXPECT_EQ(window_->QueryHidden(), 0);
    EXPECT_EQ(window_->IsOpen(), 1);
    EXPECT_EQ(sound_->resume_, 0); // the players are paused while it plays
    // The frame loop's poll leaves a movie that still plays alone.
    handler_->CheckMovieEnd(MovieHandler::kFrameCheck);
    EXPECT_EQ(window_->IsOpen(), 1);
    // The end message (the player pressed a key) ends it.
    handler_->CheckMovieEnd(MovieHandler::kEndMessage);
    EXPECT_EQ(window_->IsOpen(), 0);
    EXPECT_EQ(window_->QueryHidden(), 1);
    EXPECT_EQ(handler_->QueryMovieNumber(), 0u);
    EXPECT_EQ(sound_->resume_, 1);
    // A second end message finds the window hidden and does nothing.
    handler_->CheckMovieEnd(MovieHandler::kEndMessage);
    EXPECT_EQ(window_->QueryHidden(), 1);
}

TEST_F(MovieHandlerTest, AMissingMovieIsLoggedAndEndsAtTheNextCheck) {
    // No file was written, so opening fails; the window was shown before that and stays visible.
    // The next poll finds it shown but not open and ends the movie.
    handler_->PlayMovie(7);
    EXPECT_TRUE(log_.Contains("Unable to open movie setup//Credits.bik"));
    EXPECT_EQ(window_->QueryHidden(), 0);
    handler_->CheckMovieEnd(MovieHandler::kFrameCheck);
    EXPECT_EQ(window_->QueryHidden(), 1);
    EXPECT_EQ(handler_->QueryMovieNumber(), 0u);
}

TEST_F(MovieHandlerTest, TheTableNamesEveryMovieAndNothingElse) {
    const struct {
        uint32_t number;
        const char* file;
    } cases[] = {{1, "movies//Intro.bik"},
                 {2, "movies//Colony_Leaving.bik"},
                 {3, "movies//You_Lose_End.bik"},
                 {6, "movies//PX_Intro.bik"},
                 {7, "setup//Credits.bik"},
                 {20, "movies//Conquest_Win_End.bik"},
                 {23, "movies//Alliance_Win_End.bik"},
                 {50, "movies//You_Lose_End.bik"},
                 {4, nullptr},
                 {0, nullptr}};
    // EXPECT_STREQ compares the text, not the addresses. Numbers 4 and 0 are not in the table and
    // must give null.
    for (const auto& c : cases) {
        if (c.file)
            EXPECT_STREQ(MovieHandler::QueryMovieFile(c.number), c.file) << c.number;
        else
            EXPECT_EQ(MovieHandler::QueryMovieFile(c.number), nullptr) << c.number;
    }
    // The lookup fails before the window is shown, so it stays hidden as the constructor left it.
    handler_->PlayMovie(4);
    EXPECT_TRUE(log_.Contains("No movie number 4."));
    EXPECT_EQ(window_->QueryHidden(), 1);
}

} // namespace
