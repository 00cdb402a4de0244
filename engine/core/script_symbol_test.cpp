/*
 * Checks the symbol list through one shared scenario: lookup in an empty list, duplicates, case,
 * overlong names and deletion.
 */
#include "engine/core/script_symbol.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptSymbol, DefinesAndLookups) {
    ScriptSymbol* list = nullptr;
    EXPECT_EQ(ScriptSymbol::FindSymbol(list, "MAX_SHIPS"), nullptr);
    ScriptSymbol::AddSymbol("MAX_SHIPS", 5, &list);
    ScriptSymbol::AddSymbol("MAX_SHIPS", 7, &list);
    ScriptSymbol::AddSymbol("max_ships", 9, &list);
    // 45 characters, 5 more than a symbol stores; the value 45 marks this entry.
    const std::string longName = std::string(40, 'A') + "BCDEF";
    ScriptSymbol::AddSymbol(longName.c_str(), 45, &list);

    ASSERT_NE(list->FindSymbol("MAX_SHIPS"), nullptr);
    EXPECT_EQ(list->FindSymbol("MAX_SHIPS")->QueryValue(), 5) << "the earlier of two equal names";
    EXPECT_EQ(list->FindSymbol("max_ships")->QueryValue(), 9) << "case matters";
    EXPECT_EQ(list->FindSymbol(longName.c_str()), nullptr) << "stored cut to 40 characters";
    ASSERT_NE(list->FindSymbol(longName.substr(0, 40).c_str()), nullptr);
    EXPECT_EQ(list->FindSymbol(longName.substr(0, 40).c_str())->QueryValue(), 45);
    EXPECT_EQ(list->FindSymbol("MISSING"), nullptr);
    // Both MAX_SHIPS entries count, along with the lower-case and the long name.
    EXPECT_EQ(list->CountList(), 4);
    // Must come last, since it frees the nodes and nulls the head.
    ScriptSymbol::DeleteSymbols(&list);
    EXPECT_EQ(list, nullptr);
}

} // namespace
