/*
 * Checks the reading of the star-name list and the population text. StarNameFolder points the
 * game's file root at a temporary folder, so each test writes its own list and reads it back
 * through the ordinary ReadStarNames path. The population test needs no galaxy and compares texts
 * only.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Game names resolve under a fresh folder for the test's lifetime.
class StarNameFolder {
public:
    // The old root is saved in the initializer list, before the body replaces it. The destructor's
    // body puts it back before the members, and with them the folder, are destroyed.
    StarNameFolder() : old_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    ~StarNameFolder() { platform::GameFiles().SetRoot(old_); }
    void Write(const std::string& text) const { dir_.Write("Data/stars.lst", text); }

private:
    testing_support::TempDir dir_;
    std::filesystem::path old_;
};

TEST(GalaxyStarNamesTest, NamesComeLineByLineWithoutBlanksAndComments) {
    StarNameFolder folder;
    testing_support::TestGalaxy galaxy;
    const std::string longName(300, 'q');
    folder.Write("// the list of star names\n"
                 "Sol\n"
                 "  Alpha Centauri   \r\n"
                 "Barnard // a red dwarf\n"
                 "\n"
                 "   // only a comment\n"
                 "Wolf 359\n" +
                 longName + "\n" + "Last");
    ASSERT_EQ(galaxy->ReadStarNames("Data\\stars.lst"), 0);
    // Of the nine lines, two hold only a comment and one is blank, which leaves six names. The
    // last one counts although no line end follows it.
    ASSERT_EQ(galaxy->QueryStarNameCount(), 6);
    EXPECT_STREQ(galaxy->QueryStarName(0), "Sol");
    EXPECT_STREQ(galaxy->QueryStarName(1), "Alpha Centauri");
    EXPECT_STREQ(galaxy->QueryStarName(2), "Barnard");
    EXPECT_STREQ(galaxy->QueryStarName(3), "Wolf 359");
    // The name of 300 characters is cut to 254, and the rest of it does not turn into another
    // name.
    EXPECT_EQ(std::string(galaxy->QueryStarName(4)), std::string(254, 'q'));
    EXPECT_STREQ(galaxy->QueryStarName(5), "Last");
    EXPECT_EQ(galaxy->QueryStarName(6), nullptr);
    EXPECT_EQ(galaxy->QueryStarName(-1), nullptr);
}

TEST(GalaxyStarNamesTest, AtMostAThousandNamesAndAMissingFileKeepsTheOldOnes) {
    StarNameFolder folder;
    testing_support::TestGalaxy galaxy;
    std::string text;
    // Five names more than the list takes, so the last one kept is number 999.
    for (int i = 0; i < 1005; ++i)
        text += "Star" + std::to_string(i) + "\n";
    folder.Write(text);
    ASSERT_EQ(galaxy->ReadStarNames("Data\\stars.lst"), 0);
    EXPECT_EQ(galaxy->QueryStarNameCount(), 1000);
    EXPECT_STREQ(galaxy->QueryStarName(999), "Star999");
    EXPECT_EQ(galaxy->ReadStarNames("Data\\missing.lst"), 1);
    // The failed read left the earlier thousand names in place.
    EXPECT_EQ(galaxy->QueryStarNameCount(), 1000);
    EXPECT_EQ(galaxy->ReadStarNames(nullptr), 1);
    // Unlike a missing file, an empty one is a valid list and replaces the old names with none.
    folder.Write("");
    ASSERT_EQ(galaxy->ReadStarNames("Data\\stars.lst"), 0);
    EXPECT_EQ(galaxy->QueryStarNameCount(), 0);
}

TEST(GalaxyStarNamesTest, PopulationReadsInMillionsThenBillions) {
    const struct {
        uint32_t millions;
        const char* text;
    } cases[] = {{0, "0 Mil"},          {999, "999 Mil"},           {1000, "1.00 Bil"}, {1234, "1.23 Bil"},
                 {2500000, "2500.00 Bil"}, {4294967295u, "4294967.29 Bil"}};
    // The largest value gives 4294967.295, whose nearest double lies just below the half, so it
    // prints as .29 and not .30.
    for (const auto& c : cases) {
        char text[32];
        classGalaxy::FormatPopulation(c.millions, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.millions;
    }
    // Six bytes hold five characters and the terminator, so the text ends after the space.
    char small[6];
    classGalaxy::FormatPopulation(1000, small, sizeof small);
    EXPECT_STREQ(small, "1.00 ");
}

} // namespace
