// The technology tree over the data set's own rules and layouts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/windows/event_codes.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/tech_type.h"
#include "game/rules/type_database.h"
#include "game/screens/empire/tech_screens_test_ui.h"
#include "game/screens/empire/tech_tree_screen.h"

namespace {

using T = TechTreeScreen;

// Each test gets a new galaxy with one plain civilization and a screen under a bare root window,
// with no canvas or pool. Members are destroyed in reverse order, so the screen goes before its
// parent window and before the galaxy, and the game folder's set-up goes last.
class TechTreeTest : public testing::Test {
protected:
    void SetUp() override {
        player_ = galaxy_->CreatePlainCivilization("Terran Union", 0, nullptr);
        screen_ =
            std::make_unique<TechTreeScreen>(&root_, nullptr, nullptr, QueryUISpriteManager(), &QueryFontManager());
    }
    // Sends a click as the window system would: the event code in the upper 16 bits, the control's
    // ID in the lower. The layout key is not that ID, so it is looked up first; a key without a
    // control sends ID 0.
    uint32_t Click(uint16_t key) {
        MWin* area = screen_->QueryControl(key);
        return screen_->HandleMessage((uint32_t(kEventLeftClick) << 16) | (area ? area->QueryID() : 0), 0, 0);
    }
    // A set drops order and repeats, so it shows only which technologies are listed. A technology
    // listed twice would go unnoticed here, which is why the caller also compares the raw count.
    std::set<int32_t> Listed(bool prerequisites) const {
        std::set<int32_t> ids;
        const int32_t count = prerequisites ? screen_->QueryPrereqCount() : screen_->QueryUncoveredCount();
        for (int i = 0; i < count; ++i)
            ids.insert(prerequisites ? screen_->QueryPrereq(i).tech : screen_->QueryUncovered(i).tech);
        return ids;
    }

    empire_test::GameFolderUI ui_; // first: the galaxy reads the game folder's rules
    testing_support::TestGalaxy galaxy_;
    MWin root_;
    classCivilization* player_ = nullptr;
    std::unique_ptr<TechTreeScreen> screen_;
};

TEST_F(TechTreeTest, TheDefaultRulesTreeListsEveryTechnologyOnceUnderEachOfItsPrerequisites) {
    classGalaxy& galaxy = *galaxy_;
    ASSERT_GT(galaxy.QueryHighestTechID(), 0) << "the game folder's rules were not loaded";
    // Walk the whole tree: each technology's prerequisites as the rules give them, and each
    // technology listed once as uncovered by every one of its prerequisites.
    std::map<int32_t, int> uncoveredBy;
    int techs = 0;
    for (int32_t id = 0; id <= galaxy.QueryHighestTechID(); ++id) {
        const classTechType* tech = galaxy.QueryTech(id);
        if (!tech)
            continue;
        ++techs;
        screen_->Open(id, T::kHomeX, T::kHomeY);
        EXPECT_STREQ(screen_->QueryTitle(), tech->QueryName());
        EXPECT_STREQ(screen_->QueryDescription(), tech->QueryDescription());
        // Slots that name no existing technology are left out, and a prerequisite named in two
        // slots is expected once.
        std::set<int32_t> required;
        for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot)
            if (galaxy.QueryTech(tech->QueryPrerequisite(slot)))
                required.insert(tech->QueryPrerequisite(slot));
        ASSERT_LE(required.size(), size_t(T::kEntries)) << "the default rules fit the tree's columns";
        EXPECT_EQ(Listed(true), required) << tech->QueryName();
        EXPECT_EQ(size_t(screen_->QueryPrereqCount()), required.size()) << "no technology twice";
        for (int i = 0; i < screen_->QueryUncoveredCount(); ++i) {
            const classTechType* later = galaxy.QueryTech(screen_->QueryUncovered(i).tech);
            ASSERT_NE(later, nullptr);
            EXPECT_TRUE(later->HasRequirement(id));
            EXPECT_STREQ(screen_->QueryUncovered(i).name, later->QueryName());
            // Counts, for each later technology, the screens it was listed on. One that requires A
            // and B reaches 2: once while A is shown, once while B is.
            ++uncoveredBy[later->QueryID()];
        }
    }
    // Keeps the walk from passing on a nearly empty rule set, where the loop would have little to
    // compare.
    EXPECT_GT(techs, 60);
    for (int32_t id = 0; id <= galaxy.QueryHighestTechID(); ++id)
        if (const classTechType* tech = galaxy.QueryTech(id)) {
            // The expected count comes from the rules alone, each filled slot adding one. A slot
            // naming the technology itself is not counted. This needs a second pass, because
            // uncoveredBy is complete only once every technology has been opened.
            int prerequisites = 0;
            for (int32_t slot = 0; slot < classTechType::kRequirementSlots; ++slot)
                prerequisites += galaxy.QueryTech(tech->QueryPrerequisite(slot)) && tech->QueryPrerequisite(slot) != id;
            EXPECT_EQ(uncoveredBy[id], prerequisites) << tech->QueryName();
        }
    EXPECT_FALSE(screen_->QueryHidden());
}

TEST_F(TechTreeTest, ClickingAnEntryWalksTheTreeAndOnlyKnownEntriesAreLit) {
    classGalaxy& galaxy = *galaxy_;
    // A technology with a prerequisite that the player has learnt.
    int32_t walkTo = -1, from = -1;
    // Stops at the first technology whose slot 0 names an existing one; the comma expression sets
    // both ends of the link together.
    for (int32_t id = 0; id <= galaxy.QueryHighestTechID() && walkTo == -1; ++id)
        if (const classTechType* tech = galaxy.QueryTech(id); tech && galaxy.QueryTech(tech->QueryPrerequisite(0)))
            walkTo = id, from = tech->QueryPrerequisite(0);
    ASSERT_NE(walkTo, -1);
    player_->CompleteTech(from);
    // The player must know only the near end of the link, or the unlit check below would have
    // nothing to show.
    ASSERT_EQ(player_->HasTech(walkTo), 0);
    screen_->Open(from, 2000, 2000); // off the screen: the window keeps its place
    EXPECT_EQ(screen_->QueryX(), T::kHomeX);
    // The entry is found by searching, so the test does not depend on the order of the column.
    int entry = -1;
    for (int i = 0; i < screen_->QueryUncoveredCount(); ++i)
        if (screen_->QueryUncovered(i).tech == walkTo)
            entry = i;
    ASSERT_NE(entry, -1);
    // Area and light keys run in parallel from their own first key, so the same index picks both:
    // entry 2 has area 212 and light 102.
    MWin* unknown = screen_->QueryControl(uint16_t(T::kFirstUncoveredLight + entry));
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->QueryHidden()) << "not yet known";
    EXPECT_EQ(Click(uint16_t(T::kFirstUncoveredArea + entry)), 1u);
    EXPECT_EQ(screen_->QueryShownTech(), walkTo);
    // The walk has moved to the later technology, so the known one must now appear in the left
    // column, possibly at another index.
    int back = -1;
    for (int i = 0; i < screen_->QueryPrereqCount(); ++i)
        if (screen_->QueryPrereq(i).tech == from)
            back = i;
    ASSERT_NE(back, -1);
    MWin* light = screen_->QueryControl(uint16_t(T::kFirstPrereqLight + back));
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->QueryHidden()) << "known";
    // Back along the prerequisite; a click on an empty entry changes nothing.
    EXPECT_EQ(Click(uint16_t(T::kFirstPrereqArea + back)), 1u);
    EXPECT_EQ(screen_->QueryShownTech(), from);
    // Entries fill from 0, so the count is also the index of the first empty one; the assertion
    // makes sure the column has one.
    const int32_t empty = screen_->QueryPrereqCount();
    ASSERT_LT(empty, T::kEntries);
    Click(uint16_t(T::kFirstPrereqArea + empty));
    EXPECT_EQ(screen_->QueryShownTech(), from);
}

TEST_F(TechTreeTest, EveryKeyStopsAtTheWindowAndEscapeAndDoneClose) {
    screen_->Open(0, T::kHomeX, T::kHomeY);
    // An ordinary key counts as handled, yet leaves the window open.
    EXPECT_EQ(screen_->HandleMessage(uint32_t(kEventKeyPress) << 16, 'A', 0), 1u);
    EXPECT_FALSE(screen_->QueryHidden());
    EXPECT_EQ(screen_->HandleMessage(uint32_t(kEventKeyDown) << 16, kKeyEscape, 0), 1u);
    EXPECT_TRUE(screen_->QueryHidden());
    screen_->Open(0, T::kHomeX, T::kHomeY);
    // Done is sent under its layout key directly, not under a control ID as Click does.
    EXPECT_EQ(screen_->HandleMessage((uint32_t(kEventActivated) << 16) | T::kKeyDone, 0, 0), 1u);
    EXPECT_TRUE(screen_->QueryHidden());
}

TEST_F(TechTreeTest, AColumnHoldsEightAndASlotWithoutATechnologyEmptiesTheEntries) {
    classGalaxy& galaxy = *galaxy_;
    // A made-up technology in a high slot gives the test a prerequisite list longer than a column.
    // Its name is filled in by hand because the title is compared at the end.
    auto* wide = static_cast<classTechType*>(galaxy.QueryTypes().AddTechType("Wide", 4000));
    ASSERT_NE(wide, nullptr);
    std::snprintf(wide->name, sizeof wide->name, "Wide");
    std::vector<int32_t> ids;
    // Ten real technologies are two more than the column holds. They are gathered in ascending
    // order, so the order of adding them is the order expected in the first eight entries.
    for (int32_t id = 1; id <= galaxy.QueryHighestTechID() && ids.size() < 10; ++id)
        if (id != 4000 && galaxy.QueryTech(id))
            ids.push_back(id);
    for (int32_t id : ids)
        wide->AddRequirement(id);
    screen_->Open(4000, T::kHomeX, T::kHomeY);
    ASSERT_EQ(screen_->QueryPrereqCount(), T::kEntries);
    for (int i = 0; i < T::kEntries; ++i)
        EXPECT_EQ(screen_->QueryPrereq(i).tech, ids[size_t(i)]) << "the first eight in slot order";
    // The slot just below the made-up technology holds none. Opening it straight after a full
    // column shows that the eight old entries are cleared and do not linger.
    screen_->Open(3999, T::kHomeX, T::kHomeY);
    EXPECT_EQ(screen_->QueryPrereqCount(), 0);
    EXPECT_STREQ(screen_->QueryDescription(), "");
    EXPECT_STREQ(screen_->QueryTitle(), "Wide") << "the title stays as it was";
}

} // namespace
