/*
 * Checks which improvements reach list 0 as the player appears, gains a technology and finally
 * meets a full list. The test replaces the improvement types with four of its own, so the ids in
 * the expected lists are simply the order of creation. The steps share one galaxy and build on
 * each other: the list is reset once, and later calls append to what earlier ones left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"

namespace {

// Collects the used entries over the whole list instead of stopping at the first free one, so a
// stray entry behind a gap would show up too.
std::vector<uint16_t> ListZero(const classGalaxy& galaxy) {
    std::vector<uint16_t> ids;
    for (int32_t i = 0; i < kImprovementListLength; ++i)
        if (galaxy.QueryImprovementListEntry(0, i) != kFreeImprovementEntry)
            ids.push_back(galaxy.QueryImprovementListEntry(0, i));
    return ids;
}

TEST(GalaxyImprovementListTest, NewImprovementsByKnownTechnologyAndKind) {
    testing_support::TestGalaxy galaxy;
    TypeDatabase& types = galaxy->QueryTypes();
    // The loaded types have to go first, or the new ones would not get the ids 0 to 3 that the
    // expectations rely on.
    types.FreeImprovementTypes();
    // One above the highest id in use, so the new technology cannot collide with a loaded one.
    const int32_t tech = galaxy->QueryHighestTechID() + 1;
    auto* drive = static_cast<classTechType*>(types.AddTechType("Test Drive", tech));
    ASSERT_NE(drive, nullptr);
    drive->researchCost = 1000;
    // Type 0 can be built from the start, type 1 waits for the new technology, type 2 is ruled out
    // by its kind and type 3 by its requirement of -1.
    struct Made {
        int32_t requirement;
        int32_t kind;
    } made[] = {{0, kImprovementNormal}, {tech, kImprovementNormal}, {0, kImprovementWonder}, {-1, kImprovementNormal}};
    for (const Made& m : made) {
        auto* type = static_cast<classImprovementType*>(types.AddImprovementType("Test"));
        type->techRequirement = m.requirement;
        type->kind = m.kind;
    }
    galaxy->ResetImprovementLists();
    EXPECT_EQ(galaxy->BuildNewImprovementList(classGalaxy::kNoTech), 0); // no player yet

    classCivilization* player = galaxy->CreatePlainCivilization("Player", 0, "");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(galaxy->BuildNewImprovementList(classGalaxy::kNoTech), 1);
    EXPECT_EQ(ListZero(*galaxy), (std::vector<uint16_t>{0}));
    // The player's new technology appends only what it allows.
    player->CompleteTech(tech);
    // Type 0 is not listed a second time, because the tech filter passes just the type that
    // requires the new technology.
    EXPECT_EQ(ListZero(*galaxy), (std::vector<uint16_t>{0, 1}));

    // With each entry taken, the search for a free place runs to the end, nothing is written and
    // the full length comes back.
    for (int32_t i = 0; i < kImprovementListLength; ++i)
        galaxy->SetImprovementListEntry(0, i, 7);
    EXPECT_EQ(galaxy->BuildNewImprovementList(classGalaxy::kNoTech), kImprovementListLength); // full
}

} // namespace
