#pragma once
// A game folder holding the default data set's rules, and a way to run one of the tool's commands
// on it as the command line would, with what it prints caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace galaxy_tool_test {

class GameFolderTest : public ::testing::Test {
protected:
    using Command = int (*)(int argc, char** argv, std::ostream& out, std::ostream& errors);

    void SetUp() override {
        std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "data" / "rules", folder_ / "Data",
                              std::filesystem::copy_options::recursive);
    }

    // The words after the program's name; "--game" and the folder are added at the end.
    int RunCommand(Command command, std::vector<std::string> words, std::string* out, std::string* errors) {
        words.insert(words.begin(), "galaxy");
        words.push_back("--game");
        words.push_back(folder_.Path().string());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        std::ostringstream o;
        std::ostringstream e;
        const int result = command(int(argv.size()), argv.data(), o, e);
        *out = o.str();
        if (errors)
            *errors = e.str();
        return result;
    }

    testing_support::TempDir folder_;
};

} // namespace galaxy_tool_test
