// The soak: the largest galaxy played for many turns by the galaxy tool, every computer player at
// work, as its own process (so the sanitizers of the build check it to its exit, leaks included).
// Two games are played side by side from one seed, one straight and one saved and loaded again
// every fifty turns, to their last turn or the game's end (the player's defeat, which comes sooner
// or later in every game of the largest galaxy); their whole texts, the final dump included, must
// be equal. When they are not, a second straight game tells a game that differs from run to run
// from a save that loses state. The full thousand turns are played by hand with scripts/soak.sh.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "orvane_run.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Seed 45 of the largest galaxy lasts the longest of the first sixty: it plays all of its 1000
// turns (the next longest, seed 6, ends in turn 529).
constexpr const char* kSize = "24";
constexpr const char* kSeed = "45";
constexpr const char* kTurns = "200";
constexpr int kSaveEvery = 50;

// One game in a game folder of its own (the saves of --save-every go into it).
e2e::ToolRun Play(const std::string& extra) {
    testing_support::TempDir dir;
    for (const auto& [path, contents] : e2e::GameFolderFiles({"Data"}))
        dir.Write(path, contents);
    return e2e::RunGalaxyTool(std::string("new --size ") + kSize + " --seed " + kSeed + " --turns " + kTurns +
                              " --dump" + extra + " --game '" + dir.Path().string() + "'");
}

// The first line where two texts part, with a few lines of each from there.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const size_t line = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return a.substr(line, 400) + "\n---- against:\n" + b.substr(line, 400);
}

TEST(Soak, TheLargestGalaxyPlaysTheSameStraightAndSavedEveryFiftyTurnsWithoutAFault) {
    auto straightRun = std::async(std::launch::async, [] { return Play(""); });
    const e2e::ToolRun saved = Play(" --save-every " + std::to_string(kSaveEvery));
    const e2e::ToolRun straight = straightRun.get();
    for (const e2e::ToolRun* game : {&straight, &saved}) {
        EXPECT_EQ(game->exitCode, 0) << game->errors.substr(0, 4000);
        EXPECT_EQ(game->errors, "") << "a sanitizer report or an error";
    }
    // A game that ends before its first save proves nothing of the saves: take another seed.
    const std::string firstLoaded = "turn " + std::to_string(kSaveEvery + 1) + " ";
    ASSERT_NE(straight.out.find(firstLoaded), std::string::npos) << "the game ended before its first save";
    if (saved.out == straight.out)
        return;
    const e2e::ToolRun again = Play("");
    EXPECT_TRUE(again.out == straight.out) << "two straight games differ:\n" << FirstDifference(again.out, straight.out);
    EXPECT_TRUE(saved.out == straight.out) << "the saved and loaded game differs:\n"
                                           << FirstDifference(saved.out, straight.out);
}

} // namespace
