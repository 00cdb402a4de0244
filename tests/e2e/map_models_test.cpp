// The map's models come from the default data set: when a game is started the loader builds the
// ships', weapons', damage, starbase and resource models of every model library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvane_run.h"

namespace {

TEST(MapModels, TheLoaderBuildsTheModelsOfTheDataSet) {
    e2e::FolderFiles files = e2e::GameFolderFiles({"Gfx", "Data"});
    // The quick-start key waits for the loader.
    const auto run = e2e::RunOrvane("200 keydown ctrl\n200 key n\n200 keyup ctrl\n", 60, {}, files);
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
    long models = -1;
    for (const std::string& line : run.log)
        if (const size_t at = line.find("Map models loaded: "); at != std::string::npos)
            models = std::strtol(line.c_str() + at + 19, nullptr, 10);
    // 25 ship types for each of 13 owners, a shot for each of 6 weapons and the damage model; 4
    // eco bases for each owner, 4 battle bases, 8 resources and their 5 marks.
    EXPECT_GE(models, 13 * 25 + 6 + 1 + 13 * 4 + 4 + 8 + 5);
}

} // namespace
