#include "tools/tiles/invasion_pictures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every picture the invasion screen and its reports name is drawn at its size, with more than a
// flat field; the tactics' emblems differ from each other.
TEST(InvasionPictures, EveryNamedPictureIsDrawnAtItsSize) {
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"InvasionSurface_Blue", 500, 310}, {"InvasionSurface00", 500, 310}, {"Msg_Graveyard", 200, 150},
                 {"tactic_assault", 270, 120},       {"tactic_siege", 270, 120},      {"tactic_Other", 270, 120}};
    for (const auto& c : cases) {
        const tile_art::Picture picture = tile_art::DrawInvasionPicture(c.name);
        ASSERT_EQ(picture.width, c.width) << c.name;
        ASSERT_EQ(picture.height, c.height) << c.name;
        ASSERT_EQ(picture.pixels.size(), size_t(c.width) * size_t(c.height)) << c.name;
        ASSERT_EQ(picture.palette.size(), 256u) << c.name;
        EXPECT_GT(std::set<uint8_t>(picture.pixels.begin(), picture.pixels.end()).size(), 8u) << c.name;
    }
    EXPECT_NE(tile_art::DrawInvasionPicture("tactic_assault").pixels,
              tile_art::DrawInvasionPicture("tactic_siege").pixels);
    EXPECT_TRUE(tile_art::DrawInvasionPicture("tactic_").pixels.empty());
    EXPECT_TRUE(tile_art::DrawInvasionPicture("Unknown").pixels.empty());
}

} // namespace
