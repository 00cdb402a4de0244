/*
 * Checks that a template is filled only where an argument of the right kind is waiting, and that
 * output stays inside its buffer. A table pairs each template with its expected text; a second
 * test tries tiny buffers, a long text and a null template.
 */
#include "engine/core/text_formatter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormatter, FillsTheConversionsItHasArgumentsFor) {
    struct Case {
        const char* format;
        std::string expected;
        // The call runs while the table is built, when the texts its arguments point at still
        // exist.
        std::string got;
    } cases[] = {
        {"%s has %d ships", "Vorlash has 12 ships", FormatText("%s has %d ships", {"Vorlash", 12})},
        {"%s%s%n%x", "Bob%s%n%x", FormatText("%s%s%n%x", {"Bob"})},
        {"%lu bc", "4000000000 bc", FormatText("%lu bc", {4000000000ul})},
        {"%ld", "-5", FormatText("%ld", {-5})},
        {"%03d|%-4s|%x|%X", "007|ab  |ff|FF", FormatText("%03d|%-4s|%x|%X", {7, "ab", 255u, 255})},
        {"100%% sure", "100% sure", FormatText("100%% sure", {})},
        {"%d%%", "50%", FormatText("%d%%", {50})},
        {"%.1f AU", "2.5 AU", FormatText("%.1f AU", {2.5})},
        {"%c!", "A!", FormatText("%c!", {'A'})},
        {"%p %n", "%p %n", FormatText("%p %n", {"x", 1})},
        {"trailing %", "trailing %", FormatText("trailing %", {1})},
        {"%d of another kind", "%d of another kind", FormatText("%d of another kind", {"text"})},
        {"%d then %s", "%d then x", FormatText("%d then %s", {"x"})}, // the text waits for its %s
        {"%99999d", "%99999d", FormatText("%99999d", {1})},
        {"no conversions", "no conversions", FormatText("no conversions", {1, "extra"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.format;
}

TEST(TextFormatter, StaysInsideItsBuffer) {
    char small[8];
    // Seven characters and the terminator fill the eight bytes, so the rest is dropped.
    EXPECT_EQ(FormatText(small, sizeof(small), "%s has %d ships", {"Vorlash", 12}), 7u);
    EXPECT_STREQ(small, "Vorlash");
    char none[1] = {'x'};
    EXPECT_EQ(FormatText(none, 1, "%s", {"abc"}), 0u);
    EXPECT_EQ(none[0], '\0');
    std::string longName(5000, 'n');
    // The result has 5002 characters, so the growing buffer goes from 256 through 1024 and 4096 to
    // 16384.
    EXPECT_EQ(FormatText("[%s]", {longName}), "[" + longName + "]");
    EXPECT_EQ(FormatText(nullptr, {1}), "");
}

} // namespace
