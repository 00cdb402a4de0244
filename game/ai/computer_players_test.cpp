/*
 * Checks that the computer player factory turns a race code into the right civilization class,
 * while the index decides the colours. The fixture installs the factory before a test and removes
 * it afterwards. Each test creates its civilizations through its own TestGalaxy and leaves their
 * deletion to it.
 */
#include "game/ai/computer_players.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"

using testing_support::TestGalaxy;

namespace {

// The factory is static state of classGalaxy, so TearDown resets it to null; otherwise later tests
// in the same program would still get computer player classes.
class ComputerPlayers : public ::testing::Test {
protected:
    void SetUp() override { RegisterComputerPlayers(); }
    void TearDown() override { classGalaxy::SetComputerPlayerFactory(nullptr); }
};

TEST_F(ComputerPlayers, EachRaceCodeGetsItsClassAndItsIndexColours) {
    TestGalaxy galaxy;
    struct Case {
        int32_t race;
        const std::type_info& type;
    } cases[] = {
        {1, typeid(AIP1)},
        {5, typeid(AIMinorraces)},
        {7, typeid(AIVorlash)},
        {8, typeid(AIQuorin)},
        {9, typeid(AISelvarin)},
        {10, typeid(AIBrelith)},
        {2, typeid(classCivilization)},
        {3, typeid(classCivilization)},
        {4, typeid(classCivilization)},
        {6, typeid(classCivilization)},
        {0, typeid(classCivilization)},
        {42, typeid(classCivilization)},
    };
    // The index counts up apart from the race, so the two differ in each case: race 5 gets index 1
    // and race 42 gets index 11. Swapped arguments would show.
    int32_t index = 0;
    for (const Case& c : cases) {
        classCivilization* civilization = galaxy->CreateCivilization("Empire", index, c.race, "Desc");
        ASSERT_NE(civilization, nullptr) << c.race;
        EXPECT_EQ(typeid(*civilization), c.type) << c.race;
        EXPECT_EQ(civilization->QueryIndex(), index);
        EXPECT_STREQ(civilization->QueryName(), "Empire");
        auto reference = std::make_unique<classCivilization>(index);
        classGalaxy::ApplyDefaultColours(reference.get(), index);
        for (int32_t n = 1; n <= 6; ++n)
            EXPECT_EQ(civilization->QueryColour(n), reference->QueryColour(n)) << c.race << " " << n;
        ++index;
    }
    // Literal colours back up the comparison above, which would still pass if ApplyDefaultColours
    // itself changed.
    EXPECT_EQ(galaxy->FindCivilization(1)->QueryColour(1), 0x2020FFu);
    EXPECT_EQ(galaxy->FindCivilization(5)->QueryColour(6), 0x300830u);
    EXPECT_EQ(galaxy->FindCivilization(7)->QueryColour(4), 0x5251ECu);
    // A plain civilization is plain whatever the race.
    EXPECT_EQ(typeid(*galaxy->CreatePlainCivilization("Human", 20, nullptr)), typeid(classCivilization));
}

TEST_F(ComputerPlayers, DeletedThroughTheGalaxyAsWhatTheyAre) {
    // The galaxy deletes every civilization through its slot, so the base must end each as what
    // it is.
    static_assert(std::has_virtual_destructor_v<classCivilization>);
    // The galaxy leaves scope at the end of each round, so creation and deletion run three times.
    for (int round = 0; round < 3; ++round) {
        TestGalaxy galaxy;
        for (int32_t race : {1, 5, 7, 8, 9, 10})
            ASSERT_NE(galaxy->CreateCivilization("AI", race, race, nullptr), nullptr);
    }
}

} // namespace
