/*
 * Checks how a family's pattern and a number or text become a file name, then how a list of such
 * names is compared with a temporary game folder. The second test changes the shared file root, so
 * it puts the old one back before it ends.
 */
#include "game/rules/art_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ArtCatalogue, AFamilysNamesAreMadeAsTheGameOpensThem) {
    // 3 is padded to three digits here, while the portrait below pads 7 to two.
    EXPECT_EQ(art::Name(art::kTechMovie, 3), "Gfx\\tech_003.bik");
    EXPECT_EQ(art::Name(art::kMessageRaceImage, 7), "Gfx\\Message_RaceImage07.pcx");
    EXPECT_EQ(art::Name(art::kImprovementMovie, "Farm"), "movies//imps//Farm.bik");
    EXPECT_EQ(art::Name(art::kPartyLogo, "Reform", "Small"), "gfx/PolPartyLogos/Reform_Small.pcx");
}

TEST(ArtCatalogue, ANameTheGameFolderLacksIsReportedWhateverTheCaseOfTheOthers) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Gfx");
    std::filesystem::create_directories(dir.Path() / "movies" / "imps");
    for (const char* file : {"Gfx/TECH_003.bik", "movies/imps/Farm.bik"})
        std::ofstream(dir.Path() / file) << "x";
    const std::filesystem::path previous = platform::GameFiles().Root();
    platform::GameFiles().SetRoot(dir.Path());
    const std::vector<std::string> missing = art::MissingFromGameFolder(
        {{art::Kind::kMovie, art::Name(art::kTechMovie, 3)},
         {art::Kind::kMovie, art::Name(art::kImprovementMovie, "Farm")},
         {art::Kind::kMovie, art::Name(art::kImprovementMovie, "Mine")},
         {art::Kind::kPicture, art::Name(art::kMessageRaceImage, 1)}});
    platform::GameFiles().SetRoot(previous);
    // The missing names come back in the order they were passed in, spelled as they were asked
    // for, double slashes included.
    EXPECT_EQ(missing, (std::vector<std::string>{"Missing movie: movies//imps//Mine.bik",
                                                 "Missing picture: Gfx\\Message_RaceImage01.pcx"}));
}

} // namespace
