/*
 * Checks the life of event log entries on a plain civilization made in a TestGalaxy: adding,
 * ageing, reuse, a full log, text cutting, news and copying. A result of 0 means that an entry was
 * stored and 1 that it was refused. The tests follow the entry count beside the slots themselves,
 * since the log keeps the two separately and they must agree. News is recorded for index 0, so the
 * news test creates that index while the others use 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/random.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/empire/planet.h"
#include "game/empire/test_galaxy.h"
#include "game/rules/improvement_type.h"
#include "game/rules/type_database.h"

using testing_support::TestGalaxy;

namespace {

// Adding up the used fields gives the number of taken slots only while each is 0 or 1; these tests
// never mark an entry as shown.
int32_t CountUsed(const classCivilization& c) {
    int32_t used = 0;
    for (int32_t i = 0; i < kCivEventEntries; ++i)
        used += c.QueryEventEntry(i)->used;
    return used;
}

TEST(EventLog, EntriesLiveThreeMonthsAndAreFreedAtTheFourth) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    // The percent sign shows that the text is copied as it is and not read as a format.
    ASSERT_EQ(c->AddEventLogText("100% done", "second", 7, "Gfx/Shot.pcx"), 0);
    EXPECT_STREQ(c->QueryEventEntry(0)->text, "100% done");
    EXPECT_STREQ(c->QueryEventEntry(0)->picture, "Gfx/Shot.pcx");
    // A missing text is refused before a slot is taken, so the count below is still 1.
    EXPECT_EQ(c->AddEventLogText(nullptr, "x", 7, nullptr), 1);
    for (int32_t month = 0; month < 3; ++month) {
        c->AgeEventLog();
        EXPECT_EQ(c->QueryEventCount(), 1) << month;
    }
    c->AgeEventLog();
    EXPECT_EQ(c->QueryEventCount(), 0);
    EXPECT_EQ(c->QueryEventEntry(0)->used, 0);
    EXPECT_EQ(c->QueryEventEntry(0)->positionX, -1.0f);
    // The freed slot taken again keeps nothing of the entry before.
    ASSERT_EQ(c->AddEventLogEntry(2, -1, -1, "Riots"), 0);
    EXPECT_EQ(c->QueryEventEntry(0)->used, 1);
    EXPECT_STREQ(c->QueryEventEntry(0)->picture, "");
    EXPECT_STREQ(c->QueryEventEntry(0)->text2, "");
    EXPECT_STREQ(c->QueryEventEntry(0)->text, "Riots\n[]");
}

TEST(EventLog, FullLogDropsEntriesAndCountMatchesUsedSlots) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 1, nullptr);
    for (int32_t i = 0; i < kCivEventEntries; ++i)
        ASSERT_EQ(c->AddEventLogText("a", "b", 2, nullptr), 0);
    // Both ways of adding must refuse when no slot is free, and neither may raise the count.
    EXPECT_EQ(c->AddEventLogText("a", "b", 2, nullptr), 1);
    EXPECT_EQ(c->AddEventLogEntry(2, -1, -1, "late"), 1);
    EXPECT_EQ(c->QueryEventCount(), kCivEventEntries);
    // The fixed seed makes the run repeatable. It starts from a full log, so refused additions are
    // mixed with ageing and reuse. Of the five actions one ages the log, one copies and three add,
    // which keeps filling the slots that ageing frees.
    SeedRandom(3);
    for (int32_t step = 0; step < 3000; ++step) {
        const int32_t action = Random() % 5;
        if (action == 0)
            c->AgeEventLog();
        else if (action == 1)
            c->CopyEventLogEntry(*c->QueryEventEntry(Random() % kCivEventEntries));
        else if (action == 2)
            c->AddEventLogEntry(2, -1, -1, "text");
        else
            c->AddEventLogText("t", "u", 8, nullptr);
        ASSERT_EQ(c->QueryEventCount(), CountUsed(*c)) << step;
    }
}

TEST(EventLog, LongNamesAreCutToTheEntry) {
    TestGalaxy galaxy;
    classCivilization* c = galaxy->CreatePlainCivilization("Empire", 0, nullptr);
    const std::string longText(600, 'x');
    auto* planet = new classPlanet();
    ASSERT_EQ(galaxy->SetPlanet(3, planet), 0);
    ASSERT_EQ(c->AddEventLogEntry(2, 3, 12, longText.c_str()), 0);
    const CivEventEntry* entry = c->QueryEventEntry(0);
    // The 600 characters fill the entry up to its terminator, so the line break and the planet's
    // name are cut off entirely.
    EXPECT_EQ(std::string(entry->text), std::string(kCivTextSize - 1, 'x'));
    EXPECT_EQ(entry->place, 3);
    ASSERT_EQ(c->QueryNewsEntries().size(), 1u);
    EXPECT_EQ(c->QueryNewsEntries()[0].slot, 0);
    // The improvement number goes into the news even for kind 2, whose text does not use it.
    EXPECT_EQ(c->QueryNewsEntries()[0].value, 12);
    ASSERT_EQ(c->AddEventLogEntry(2, 3, 12, "Mine"), 0);
    EXPECT_EQ(c->QueryNewsEntries().back().slot, 1);
    EXPECT_EQ(std::string(c->QueryEventEntry(1)->text), std::string("Mine\n[") + planet->QueryName() + "]");
    // One month empties the news but frees no log entry. Slots 0 and 1 stay taken, which is why
    // the copy below lands in slot 2.
    c->AgeEventLog();
    EXPECT_TRUE(c->QueryNewsEntries().empty());
    // A copy takes text, kind, position, place and picture, not the second text or the age.
    CivEventEntry from;
    std::snprintf(from.text, sizeof from.text, "battle");
    std::snprintf(from.text2, sizeof from.text2, "details");
    from.kind = 9;
    from.age = 2;
    from.positionX = 12.0f;
    from.place = 4;
    ASSERT_EQ(c->CopyEventLogEntry(from), 0);
    const CivEventEntry* copy = c->QueryEventEntry(2);
    EXPECT_STREQ(copy->text, "battle");
    EXPECT_STREQ(copy->text2, "");
    EXPECT_EQ(copy->age, 0);
    EXPECT_EQ(copy->kind, 9);
    EXPECT_EQ(copy->positionX, 12.0f);
    EXPECT_EQ(copy->place, 4);
}

} // namespace
