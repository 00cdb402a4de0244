/*
 * Drives key maps through the list functions and checks which command a key reaches, how held keys
 * are tracked and how maps come and go. Remember, installed as the callback, writes its calls as
 * text into g_calls, which the tests share. Creating a map already adds one entry there, so tests
 * clear the vector before the calls they want to compare.
 */
#include "engine/windows/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/event_codes.h"

namespace {

std::vector<std::string> g_calls;

// The user data must be a C string, used as a tag that shows which map called. The cast prints
// command 0xFFFFFFFF as -1, and its argument, the map's address, is written as 0 because it
// differs from run to run.
void Remember(void* userData, uint32_t command, uintptr_t argument) {
    g_calls.push_back(std::string(static_cast<const char*>(userData)) + " " + std::to_string(int32_t(command)) + " " +
                      std::to_string(command == 0xFFFFFFFFu ? 0 : argument));
}

constexpr uint32_t kKeyboard = 1;

// The held masks 1, 2 and 4 are separate bits, so a combined mask tells which of these keys are
// down.
const KeyBindingRow kScrollTable[] = {
    {kKeyUp, 0, 10, kKeyboard, 1},
    {kKeyDown, 0, 11, kKeyboard, 2},
    {kKeyLeft, 0, 12, kKeyboard, 4},
    {kKeyUp, kModifierShift, 13, kKeyboard, 0}, // never reached: the plain Up binding comes first
    {kKeyHome, kModifierShift, 14, kKeyboard, 0},
    {'S', kModifierCtrl, 15, 2, 0}, // another input kind
    {0, 0, 0, kKeyMapTableEnd, 0},
};

// One map is asked about single key presses; result is what KeyMapDispatch returns, 0 for taken
// and 1 for not taken.
TEST(KeyMaps, DispatchFollowsBindingOrderModifiersAndKinds) {
    const struct {
        uint32_t key, modifiers, kinds;
        int result;
        int command; // -2: no callback
    } cases[] = {
        {kKeyUp, 0, kKeyboard, 0, 10},
        {kKeyUp, kModifierShift, kKeyboard, 0, 10}, // extra modifiers do not stop a match
        {kKeyHome, kModifierShift | kModifierCtrl, kKeyboard, 0, 14},
        {kKeyHome, 0, kKeyboard, 1, -2}, // the binding wants Shift
        {'S', kModifierCtrl, kKeyboard, 1, -2},
        {'S', kModifierCtrl, 2, 0, 15},
        {kKeyRight, 0, kKeyboard, 1, -2},
    };
    KeyMapList list;
    char tag[] = "scroll";
    KeyMapCreate(&list, "Scroll", Remember, tag, kScrollTable, kKeyMapNoGroup);
    ASSERT_EQ(KeyMapActivate(&list, "Scroll", 1), 0);
    for (const auto& c : cases) {
        // Drops the entry left by KeyMapCreate or by the case before.
        g_calls.clear();
        EXPECT_EQ(KeyMapDispatch(&list, c.key, c.modifiers, c.kinds, 1), c.result) << std::hex << c.key;
        if (c.command == -2)
            EXPECT_TRUE(g_calls.empty());
        else
            EXPECT_EQ(g_calls, std::vector<std::string>{"scroll " + std::to_string(c.command) + " 1"});
    }
}

// Runs without a callback, so the mask and the states must work on their own.
TEST(KeyMaps, HeldKeysBuildTheMaskAndCommandStates) {
    KeyMapList list;
    KeyMapCreate(&list, "Scroll", nullptr, nullptr, kScrollTable, kKeyMapNoGroup);
    KeyMapActivate(&list, "Scroll", 0);
    KeyMapDispatch(&list, kKeyUp, 0, kKeyboard, 1);
    KeyMapDispatch(&list, kKeyLeft, 0, kKeyboard, 1);
    // Up gives 1 and Left gives 4, together 5; the release of Up below takes 1 away again.
    EXPECT_EQ(KeyMapQueryMask(&list, "Scroll"), 5u);
    KeyMapDispatch(&list, kKeyUp, 0, kKeyboard, 0);
    EXPECT_EQ(KeyMapQueryMask(&list, "Scroll"), 4u);
    // The 9 is a value no dispatch here sends, so a query that fails to write it would show.
    uint32_t down = 9;
    KeyMap* map = list.Find("Scroll");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->QueryCommandState(12, &down), 0);
    EXPECT_EQ(down, 1u);
    EXPECT_EQ(map->QueryCommandState(10, &down), 0);
    EXPECT_EQ(down, 0u);
    EXPECT_EQ(map->QueryCommandState(99, &down), 1);
    // Keys released while the map is off are not seen by it.
    KeyMapDeactivateAll(&list);
    // No map is active, so the release reaches none and the bit for Left stays set.
    KeyMapDispatch(&list, kKeyLeft, 0, kKeyboard, 0);
    EXPECT_EQ(KeyMapQueryMask(&list, "Scroll"), 4u);
}

// Both maps bind Escape to different commands, and the tags show which one answered. First wins
// because it was created, and so listed, before Second, not because it was activated first.
TEST(KeyMaps, TheEarlierActiveMapTakesAKeyBothBind) {
    KeyMapList list;
    char first[] = "first", second[] = "second";
    const KeyBindingRow escape[] = {{kKeyEscape, 0, 1, kKeyboard, 0}, {0, 0, 0, kKeyMapTableEnd, 0}};
    const KeyBindingRow escapeToo[] = {{kKeyEscape, 0, 2, kKeyboard, 0}, {0, 0, 0, kKeyMapTableEnd, 0}};
    KeyMapCreate(&list, "First", Remember, first, escape, 1);
    KeyMapCreate(&list, "Second", Remember, second, escapeToo, 2);
    KeyMapActivate(&list, "First", 0);
    KeyMapActivate(&list, "Second", 0);
    g_calls.clear();
    KeyMapDispatch(&list, kKeyEscape, 0, kKeyboard, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"first 1 1"});
    KeyMapActivate(&list, "Second", 1); // exclusive: First goes off
    g_calls.clear();
    KeyMapDispatch(&list, kKeyEscape, 0, kKeyboard, 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"second 2 1"});
    EXPECT_EQ(KeyMapFirstActive(&list), list.Find("Second"));
    EXPECT_EQ(KeyMapNextActive(&list, list.Find("Second")), nullptr);
}

TEST(KeyMaps, CreationRemovalAndUnknownNames) {
    KeyMapList list;
    char tag[] = "t";
    g_calls.clear();
    const KeyBindingRow empty[] = {{0, 0, 0, kKeyMapTableEnd, 0}};
    KeyMap* map = KeyMapCreate(&list, "Empty", Remember, tag, empty, 7);
    // Installing a callback calls it once with -1 before any key.
    EXPECT_EQ(g_calls, std::vector<std::string>{"t -1 0"});
    // The end row has command 0, so a state for 0 would mean that the row had been added as a
    // binding. The null pointer asks only whether a state exists.
    EXPECT_EQ(map->QueryCommandState(0, nullptr), 1);
    KeyMapCreate(&list, "NoGroup", nullptr, nullptr, nullptr, kKeyMapNoGroup);
    KeyMapCreate(&list, "Other", nullptr, nullptr, nullptr, 8);
    KeyMapCreate(&list, std::string(60, 'x').c_str(), nullptr, nullptr, nullptr, 8);
    // The name buffer holds 40 bytes with the terminator, so the 60 characters were stored as 39
    // and are found under that shorter name.
    EXPECT_NE(list.Find(std::string(39, 'x').c_str()), nullptr);
    EXPECT_EQ(KeyMapActivate(&list, "Missing", 0), 1);
    EXPECT_EQ(KeyMapSetCallback(&list, "Missing", nullptr, Remember), 1);
    EXPECT_EQ(KeyMapQueryMask(&list, "Missing"), 0u);
    KeyMapRemove(&list, "Missing");
    KeyMapRemoveGroup(&list, 7); // takes the group-less map as well
    EXPECT_EQ(list.Find("Empty"), nullptr);
    EXPECT_EQ(list.Find("NoGroup"), nullptr);
    EXPECT_NE(list.Find("Other"), nullptr);
    KeyMapRemove(&list, "Other");
    EXPECT_EQ(list.Find("Other"), nullptr);
    // The other three maps have been removed by now, so the binding for Q can only go to this one.
    KeyMapActivate(&list, std::string(39, 'x').c_str(), 0);
    EXPECT_EQ(KeyMapAddBindingToActive(&list, 'Q', 0, 3, kKeyboard, 0), 0);
    EXPECT_EQ(KeyMapDispatch(&list, 'Q', 0, kKeyboard, 1), 0);
}

} // namespace
