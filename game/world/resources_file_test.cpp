/*
 * Tests the resource file by saving two resources from the fixture's galaxy and loading the bytes,
 * whole or altered, into the same galaxy but onto a second map. Saved makes the good bytes, and
 * Load writes the given bytes to the folder before it calls the loader. A test has to set up
 * other_ with NewMap before loading, since the loader places the resources on it.
 */
#include "game/world/resources_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game/map/starbase_test_fixture.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

class ResourcesFileTest : public map_test::StarbaseFixture {
protected:
    ResourcesFileTest() {
        ore_ = static_cast<classResourceType*>(galaxy_->QueryTypes().AddResourceType("Ore", 4));
        ore_->kind = 2;
        std::filesystem::create_directories(dir_ / "Game");
    }
    std::string Saved() {
        for (int32_t slot = 0; slot < 2; ++slot) {
            classResource* r = ResourceAt(3 + slot, 7, slot);
            r->SetType(ore_);
        }
        // EXPECT rather than ASSERT, because ASSERT_EQ returns without a value and so does not
        // compile in a function that returns a string.
        EXPECT_EQ(SaveResourcesFile("Game", *galaxy_, files_), 1);
        return dir_.Read("Game/Resources.galaxy");
    }
    // Version 22 lies outside 1 to 4, so the default reads full 206-byte records.
    int32_t Load(const std::string& bytes, int32_t version = 22) {
        dir_.Write("Game/Resources.galaxy", bytes);
        return LoadResourcesFile("Game", version, *galaxy_, other_, files_);
    }
    // The record's galaxy index sits after its 50-character name.
    static void SetSlot(std::string& bytes, size_t record, int32_t slot) {
        // For record 1 the four bytes start at 206 + 50 = 256; memcpy avoids an unaligned int32_t
        // access.
        std::memcpy(&bytes[record * kResourceRecordSize + 50], &slot, 4);
    }

    testing_support::TempDir dir_;
    platform::Files files_{dir_.Path()};
    testing_support::ScopedLog log_;
    classResourceType* ore_ = nullptr;
    OVTileMap other_;
};

TEST_F(ResourcesFileTest, ResourcesComeBackIntoTheirSlotsWithTheirTypes) {
    other_.SetSquarePixelSize(64, 64);
    other_.SetSectorSize(12, 12);
    other_.NewMap(24, 24);
    const std::string bytes = Saved();
    ASSERT_EQ(bytes.size(), 2 * kResourceRecordSize);
    EXPECT_EQ(Load(bytes), 2);
    for (int32_t slot = 0; slot < 2; ++slot) {
        const classResource* r = galaxy_->QueryResource(slot);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->QueryType(), ore_);
        EXPECT_EQ(r->QueryTileX(), 3 + slot);
        EXPECT_EQ(r->QueryOwnerMap(), &other_);
    }
    // Saving the loaded galaxy must give the same bytes, which also covers fields the checks above
    // do not name.
    ASSERT_EQ(SaveResourcesFile("Game", *galaxy_, files_), 1);
    EXPECT_EQ(dir_.Read("Game/Resources.galaxy"), bytes);
    other_.FillMap(nullptr, 0);
}

TEST_F(ResourcesFileTest, BadRecordsAreDroppedWithAReason) {
    other_.SetSquarePixelSize(64, 64);
    other_.SetSectorSize(12, 12);
    other_.NewMap(24, 24);
    const std::string whole = Saved();
    const auto with = [&](auto change) {
        std::string bytes = whole;
        change(bytes);
        return bytes;
    };
    // Goes into record 1, yet two resources are expected: the logged text looked for, "outside
    // every map", is not one of LoadResourcesFile's own refusals.
    const float farAway = 1e12f;
    const struct {
        const char* what;
        std::string bytes;
        int32_t version, made;
        const char* logged;
    } cases[] = {
        {"a slot outside the table", with([](std::string& b) { SetSlot(b, 1, 50); }), 22, 1, "outside the table"},
        {"a negative slot", with([](std::string& b) { SetSlot(b, 0, -3); }), 22, 1, "outside the table"},
        {"one slot twice", with([](std::string& b) { SetSlot(b, 1, 0); }), 22, 1, "already taken"},
        {"a place off the map stands at 0", with([&](std::string& b) { std::memcpy(&b[kResourceRecordSize + 116], &farAway, 4); }),
         22, 2, "outside every map"},
        {"a cut last record", whole.substr(0, whole.size() - 9), 22, 1, "ends inside record 1"},
        {"version 4: shorter records without the type id", whole.substr(0, 202) + whole.substr(206, 202), 4, 2,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.Clear();
        // The loader empties the slots first, so resources left by the case before do not count as
        // taken. The cut case has 412 - 9 = 403 bytes, which leaves 197 for record 1, and so makes
        // one resource.
        EXPECT_EQ(Load(c.bytes, c.version), c.made);
        if (c.logged) {
            EXPECT_TRUE(log_.Contains(c.logged)) << log_.Text();
        }
        other_.FillMap(nullptr, 0);
        other_.NewMap(24, 24);
    }
    other_.FillMap(nullptr, 0);
}

} // namespace
