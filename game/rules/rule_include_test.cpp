/*
 * Runs LeavesGameFolder over a table of names, among them dots inside longer components and an
 * empty name, which must pass; a mismatch prints its name and the loop goes on.
 */
#include "game/rules/rule_include.h"

#include <gtest/gtest.h>

namespace {

TEST(RuleIncludeTest, NamesThatLeaveTheGameFolderAreRecognised) {
    const struct {
        const char* name;
        int leaves;
    } cases[] = {
        {"Data\\Ships.h", 0}, {"SHIPS.H", 0},         {"a..b\\..c\\d..", 0}, {"..", 1},
        {"..\\x", 1},         {"Data\\..\\..\\x", 1}, {"Data/../x", 1},      {"Data\\..", 1},
        {"\\etc\\passwd", 1}, {"/etc/passwd", 1},     {"C:\\x", 1},          {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeavesGameFolder(c.name), c.leaves) << c.name;
}

} // namespace
