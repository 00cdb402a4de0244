/*
 * Runs the tag loader end to end on library files written to a temporary directory. TaggedBook
 * builds a sprite block with a tag list, and the fixture's Add stores it in a library. The tests
 * then scan by mask through a Model2DManager and check the models, the playback and the log. The
 * file root is shared by the whole process, so the fixture redirects it for each test and restores
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_builder.h"
#include "engine/sprites/sprite_format.h"
#include "engine/sprites/sprite_manager.h"
#include "platform/files.h"
#include "tests/support/scoped_log.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::ScopedLog;
using testing_support::TempDir;

// An SPR1 block of `count` small square sprites with the given tags.
std::vector<uint8_t> TaggedBook(uint16_t count, const std::vector<std::pair<const char*, uint16_t>>& tags) {
    using namespace sprite_format;
    sprite_builder::BookSource source;
    source.format = kType16Uncompressed;
    source.flags = kBook16Bit;
    for (uint16_t i = 0; i < count; ++i) {
        sprite_builder::Picture picture(4, 4);
        // Each sprite is a single colour that differs from sprite to sprite, 4 pixels on a side,
        // which the size check in the first test relies on.
        for (auto& pixel : picture.pixels)
            pixel = {sprite_builder::Cell::kOpaque, uint16_t(0x1000 + i), 0, 0};
        source.sprites.push_back(sprite_builder::EncodeSprite(picture, kType16Uncompressed, kBook16Bit));
    }
    // Setting a tag may change the head of the list, hence its address is passed. Without tags it
    // stays null, which is why the deletion below is guarded.
    BookTag* list = nullptr;
    for (const auto& [name, slot] : tags)
        BookTag::SetTag(&list, name, slot);
    uint8_t* block = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(BookTag::ListToBlock(list, &block, &size), 0);
    // The source takes a copy, so the tag block can be released straight away.
    source.tags.assign(block, block + size);
    BookTag::ReleaseBlock(&block);
    if (list)
        list->DeleteList();
    return sprite_builder::BuildBlock(source);
}

class ModelLoaderTest : public ::testing::Test {
protected:
    ModelLoaderTest() : previous_(platform::GameFiles().Root()) { platform::GameFiles().SetRoot(dir_.Path()); }
    // Runs before the members are destroyed, so the root no longer points at the temporary
    // directory when that goes away.
    ~ModelLoaderTest() override { platform::GameFiles().SetRoot(previous_); }

    // A failed ASSERT here leaves only this helper, not the calling test. kCreate is passed for
    // every book, including a second one for the same file, and the first test needs both to end
    // up in Ships.mdl.
    void Add(const char* file, const char* book, const std::vector<uint8_t>& block) {
        std::filesystem::create_directories(dir_.Path() / "Gfx");
        Library writer;
        uint32_t stored = 0;
        ASSERT_EQ(writer.AddLibrary(file, book, SpriteManager::kBlockType, block.data(), uint32_t(block.size()),
                                    &stored, Library::kCreate),
                  0);
    }

    // Declared before previous_ and so constructed first; the old root is still read before the
    // constructor body replaces it.
    TempDir dir_;

private:
    std::filesystem::path previous_;
};

TEST_F(ModelLoaderTest, ModelsComeFromTheTagsOfTheBooksInMatchingLibraries) {
    // Move covers slots 0 to 7, and A2 splits them into 2 facings of 4 frames. Die runs from 8 to
    // 10 and gets 2. Plain names no animation and only marks where Die ends.
    Add("Gfx\\Ships.mdl", "ShipBook", TaggedBook(12, {{"Scout_Move_A2F5", 0}, {"Scout_Die", 8}, {"Plain", 10}}));
    Add("Gfx\\Ships.mdl", "Untagged", TaggedBook(2, {}));
    Add("Gfx\\Stars.mdl", "StarBook", TaggedBook(6, {{"Star_Spin_A1F8", 0}, {"Star_End", 4}}));
    // Its tags are well formed, but the extension is outside the mask, so no Hidden model may
    // appear.
    Add("Gfx\\Other.zkl", "Elsewhere", TaggedBook(4, {{"Hidden_Spin", 0}, {"Hidden_End", 2}}));

    Library library;
    SpriteManager sprites(&library, nullptr);
    Model2DManager manager(&sprites);
    ScopedLog log;
    manager.LoadAllModelsInDirectory("Gfx\\*.mdl");
    ASSERT_NE(manager.FindModel("Scout"), nullptr);
    EXPECT_EQ(manager.FindModel("Hidden"), nullptr);
    EXPECT_EQ(manager.QueryModels()->QueryName(), std::string("Scout")); // Ships.mdl before Stars.mdl
    const Model2DAnimation* move = manager.FindModel("Scout")->FindAnimation("Move");
    ASSERT_NE(move, nullptr);
    EXPECT_STREQ(move->QueryBookName(), "ShipBook");
    EXPECT_EQ(move->QueryFrameCount(), 4u);
    EXPECT_EQ(move->QuerySpriteBook(), 0xFFFF); // books are only registered here
    EXPECT_EQ(manager.FindModel("Scout")->FindAnimation("Die")->QueryFrameCount(), 2u);

    Model2DInstance* star = manager.CreateInstance("Star");
    ASSERT_NE(star, nullptr);
    uint16_t book = 0xFFFF;
    // The book number is looked up separately, to show that creating the instance gave the
    // animation its book, unlike the scan alone.
    ASSERT_EQ(sprites.FindBook("StarBook", &book), 0);
    ASSERT_EQ(star->PlayAnimation("Spin", Model2DInstance::kLoop), 0);
    EXPECT_EQ(star->QuerySpriteBook(), book);
    // The first update after PlayAnimation only shows the starting frame; the time begins to move
    // with the next one.
    EXPECT_EQ(star->UpdateAnimation(0), Model2DInstance::kStatusPlaying);
    EXPECT_EQ(star->UpdateAnimation(0.25f), Model2DInstance::kStatusPlaying); // 8 a second: frame 2
    EXPECT_EQ(star->QueryFrameSlot(), 2);
    uint16_t width = 0, height = 0;
    // Shows that the book and slot together lead to a real sprite.
    EXPECT_EQ(sprites.QuerySpriteSize(star->QuerySpriteBook(), star->QueryFrameSlot(), &width, &height), 0);
    EXPECT_EQ(width, 4);

    // Loading again adds nothing.
    manager.LoadAllModelsInDirectory("Gfx\\*.mdl");
    // The second scan finds Move and Die by name and skips them, so the count stays at 2.
    EXPECT_EQ(manager.FindModel("Scout")->QueryAnimationCount(), 2u);
    // Star is still the last model in the list, so no duplicate was added behind it.
    EXPECT_EQ(manager.FindModel("Star")->QueryNext(), nullptr);
}

TEST_F(ModelLoaderTest, NoMatchingFilesAndMissingBooksAreLogged) {
    Library library;
    SpriteManager sprites(&library, nullptr);
    Model2DManager manager(&sprites);
    ScopedLog log;
    // The temporary root has no Setup directory, so the mask cannot match.
    manager.LoadAllModelsInDirectory("Setup\\*.mdl");
    EXPECT_TRUE(log.Contains("LoadAllModelsInDirectory: No files matching mask Setup\\*.mdl."));
    // Passed to the manager below and not deleted by the test.
    Model2D* model = new Model2D("Ghost");
    model->AddAnimation("Walk", "NoSuchBook");
    manager.AddModels(model);
    Model2DInstance* ghost = manager.CreateInstance("Ghost");
    ASSERT_NE(ghost, nullptr); // given all the same
    EXPECT_TRUE(log.Contains("Unable to load sprite book NoSuchBook"));
    // The animation can be played because it exists in the model; only its book is missing, so the
    // query gives the no-slot value.
    ghost->PlayAnimation("Walk", 0);
    EXPECT_EQ(ghost->QuerySpriteBook(), 0xFFFF);
}

} // namespace
