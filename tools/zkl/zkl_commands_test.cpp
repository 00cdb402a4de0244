/*
 * Exercises the zkl commands as functions, without starting the tool. The main test packs real
 * files in a temporary folder, reads the printed listing back row by row, extracts the blocks and
 * compares them byte for byte, then damages copies of the library to see them refused. Its steps
 * depend on each other: the later ones use the library packed at the start. A second test covers
 * type and name conversion, which needs no files.
 */
#include "tools/zkl/zkl_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/library_format.h"
#include "engine/core/random.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

// Returns the block's bytes, or the error text in angle brackets, so one string comparison covers
// both outcomes.
std::string Extract(const std::string& library, const std::string& name) {
    std::vector<uint8_t> data;
    std::ostringstream errors;
    if (zkl::ExtractBlock(library, name, data, errors)) {
        std::string failure = "<";
        failure.append(errors.str()).append(">");
        return failure;
    }
    return std::string(data.begin(), data.end());
}

TEST(Zkl, PacksListsAndExtractsExactly) {
    ScopedLog log;
    TempDir dir;
    std::string text;
    // Repetitive text shrinks under compression, while the random bytes below don't, so one
    // library holds both a compressed and a plain block. The fixed seed makes the noise the same
    // on each run.
    for (int i = 0; i < 300; ++i)
        text += "[Key" + std::to_string(i % 7) + "]\nSome text\n";
    std::string noise(5000, '\0');
    SeedRandom(11);
    for (char& c : noise)
        c = static_cast<char>(Random());
    const std::string textFile = dir.Write("src/English.str", text).string();
    const std::string noiseFile = dir.Write("src/noise.bin", noise).string();
    const std::string first = dir.Write("src/first.txt", "first version").string();
    const std::string second = dir.Write("other/first.txt", "second version").string();
    const std::string library = (dir / "out/Test.zkl").string();
    // PackLibrary creates no folder itself, so the target's folder must exist beforehand.
    std::filesystem::create_directories(dir / "out");

    std::ostringstream errors;
    // Both files called first.txt get the default name "first", which makes the second replace the
    // first. The last name has 20 characters, one more than a block name keeps.
    std::vector<zkl::PackInput> inputs = {
        {"English", textFile, zkl::ParseType("STRT")}, {"Noise", noiseFile, kTypeFile},
        {zkl::DefaultBlockName(first), first, 7},      {zkl::DefaultBlockName(second), second, 7},
        {"A twenty char name!!", first, kTypeFile},
    };
    ASSERT_EQ(zkl::PackLibrary(library, inputs, true, errors), 0) << errors.str();

    std::ostringstream listing;
    ASSERT_EQ(zkl::ListLibrary(library, listing, errors), 0) << errors.str();
    std::istringstream lines(listing.str());
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    // One heading row and four blocks: five inputs less the replaced duplicate. Row 0 is the
    // heading, so the blocks start at row 1.
    ASSERT_EQ(rows.size(), 5u) << listing.str();
    EXPECT_NE(rows[1].find("English"), std::string::npos);
    EXPECT_NE(rows[1].find("STRT"), std::string::npos);
    EXPECT_NE(rows[1].find(std::to_string(text.size())), std::string::npos);
    EXPECT_NE(rows[1].find("yes"), std::string::npos);
    EXPECT_NE(rows[2].find("Noise"), std::string::npos);
    EXPECT_NE(rows[2].find("no"), std::string::npos) << "noise is stored as it is";
    EXPECT_NE(rows[3].find("first"), std::string::npos) << "the duplicate replaced the earlier block";
    // The name column is 20 wide, so a 19-character name is followed by a space; finding that
    // space shows the second exclamation mark is gone.
    EXPECT_NE(rows[4].find("A twenty char name! "), std::string::npos) << "names keep 19 characters";

    EXPECT_EQ(Extract(library, "English"), text);
    EXPECT_EQ(Extract(library, "Noise"), noise);
    EXPECT_EQ(Extract(library, "first"), "second version");
    // The shortened name is the one that finds the block.
    EXPECT_EQ(Extract(library, "A twenty char name!"), "first version");
    EXPECT_NE(Extract(library, "missing").find("error 1228"), std::string::npos);

    // Damaged copies are refused, never read out of bounds.
    std::string bytes = dir.Read("out/Test.zkl");
    // English is the first block in the file, yet losing the last three bytes makes the request
    // for it fail too.
    dir.Write("out/Cut.zkl", bytes.substr(0, bytes.size() - 3));
    EXPECT_NE(Extract((dir / "out/Cut.zkl").string(), "English").find("error 1227"), std::string::npos);
    std::string flipped = bytes;
    flipped[10 + 6 + 2] ^= 0x40; // the first block's stored size
    dir.Write("out/Flip.zkl", flipped);
    std::ostringstream ignored;
    EXPECT_EQ(zkl::ListLibrary((dir / "out/Flip.zkl").string(), ignored, errors), 1);
}

TEST(Zkl, Types) {
    EXPECT_EQ(zkl::ParseType("SPR1"), MakeTypeId('S', 'P', 'R', '1'));
    EXPECT_EQ(zkl::ParseType("42"), 42u);
    // Neither all digits nor four characters long, so it is malformed.
    EXPECT_EQ(zkl::ParseType("TOOLONG"), 0u);
    EXPECT_EQ(zkl::FormatType(MakeTypeId('P', 'A', 'L', '_')), "PAL_");
    // The low byte, 7, isn't printable, so the decimal form is used.
    EXPECT_EQ(zkl::FormatType(7), "7");
    EXPECT_EQ(zkl::DefaultBlockName("a/b/Menu.Open.str"), "Menu.Open");
}

} // namespace
