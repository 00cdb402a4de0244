/*
 * Takes a model book through the whole chain: packs drawn stars under tagged names, writes the
 * models, and reads one back through a fresh Library. It checks the printed summary, a repeated
 * run and the error for an unknown book.
 */
#include "tools/sprite/model_commands.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/library.h"
#include "engine/render/model2d.h"
#include "tests/support/temp_dir.h"
#include "tools/sprite/library_folder.h"
#include "tools/sprite/sprite_commands.h"

namespace {

using namespace sprite_tool;

TEST(SpriteToolModels, TaggedBooksGiveTheirModelsAsBlocksOfTheLibrary) {
    testing_support::TempDir dir;
    const std::string library = (dir.Path() / "Test.mdl").string();
    std::vector<PackInput> inputs;
    // A tag marks the first slot of its run. Star_Spin holds slots 0 to 3 and Probe_Turn slots 4
    // to 7, which its two facings share as two frames each; End, in slot 8, begins after them.
    for (const char* text : {"Star_Spin_A1F6=draw:star0", "draw:star1", "draw:star2", "draw:star3",
                             "Probe_Turn_A2=draw:star4", "draw:star5", "draw:star6", "draw:star7", "End=draw:arrow"}) {
        PackInput input;
        ASSERT_TRUE(ParsePackInput(text, &input));
        inputs.push_back(input);
    }
    std::ostringstream out, errors;
    ASSERT_EQ(PackBook(PackOptions{library, "Shapes", 8, 0xFF00FF}, inputs, errors), 0) << errors.str();
    ASSERT_EQ(WriteModels(library, "Shapes", out, errors), 0) << errors.str();
    EXPECT_EQ(out.str(), "Star Spin: 4 frames x 1 facings from slot 0, 6 a second\n"
                         "Probe Turn: 2 frames x 2 facings from slot 4, 6 a second\n");
    // Again: the blocks are replaced, not added.
    ASSERT_EQ(WriteModels(library, "Shapes", out, errors), 0) << errors.str();

    // Needed because `reader` opens the library by file name alone. WriteModels below sets a root
    // of its own and puts this one back.
    LibraryFolder folder(library);
    Library reader;
    ASSERT_EQ(reader.RegisterBlocks(folder.Name(), Model2D::kBlockType), 0);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(reader.RequestLibrary("Probe", &data, &size), 0);
    Model2D probe;
    ASSERT_EQ(probe.FromBlock(static_cast<const uint8_t*>(data), size), 0);
    reader.ReleaseLibrary(&data);
    // The block has been given back by now, so these checks need the model to stand without it.
    EXPECT_STREQ(probe.QueryName(), "Probe");
    ASSERT_NE(probe.FindAnimation("Turn"), nullptr);
    EXPECT_EQ(probe.FindAnimation("Turn")->QueryFrameCount(), 2u);

    EXPECT_EQ(WriteModels(library, "Missing", out, errors), 1);
    EXPECT_NE(errors.str().find("no tagged sprite book Missing"), std::string::npos);
}

} // namespace
