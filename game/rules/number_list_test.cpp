/*
 * Checks the number store through its public interface: operators, expansions, unsigned ordering,
 * overflow and real conversion. Each test pushes operands into the fixture's list, applies an
 * operation and compares the entries covered by the returned item. Reports go through Collect into
 * a shared vector, which lets the tests count them. Clear empties the list between cases within a
 * test but leaves the reports alone, so tests that need a fresh count clear those too.
 */
#include "game/rules/number_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the reporter is a plain function pointer and cannot carry a fixture. It outlives
// each test, hence the clearing in SetUp.
std::vector<std::string> gReports;
void Collect(const char* message) {
    gReports.emplace_back(message);
}

// Copies exactly the entries the item claims to hold, so a wrong count shows up as a different
// vector.
std::vector<int32_t> Values(const NumberList& list, NumberList::Item item) {
    const int32_t* first = list.QueryIntegers(item.index);
    return std::vector<int32_t>(first, first + item.count);
}

class NumberListTest : public ::testing::Test {
protected:
    void SetUp() override { gReports.clear(); }
    NumberList list_{Collect};
};

TEST_F(NumberListTest, OperatorsGroupToTheRightAndWrap) {
    // 10 - (3 - 2)
    auto ten = list_.PushNumber(10);
    auto three = list_.PushNumber(3);
    auto two = list_.PushNumber(2);
    // The inner call folds 3 - 2 into the second entry as 1, the outer one folds 10 - 1 into the
    // first as 9. One entry remains in use.
    auto item = list_.Combine('-', ten, list_.Combine('-', three, two));
    EXPECT_EQ(Values(list_, item), (std::vector<int32_t>{9}));
    EXPECT_EQ(list_.QueryUsed(), 1);
    EXPECT_FLOAT_EQ(*list_.QueryReals(item.index), 9.0f);

    list_.Clear();
    auto one = list_.PushNumber(1);
    auto two2 = list_.PushNumber(2);
    auto flags = list_.Combine('|', two2, list_.PushNumber(4));
    // 2 | 4 is 6, and 1 + 6 is 7.
    EXPECT_EQ(Values(list_, list_.Combine('+', one, flags)), (std::vector<int32_t>{7}));

    list_.Clear();
    auto max = list_.PushNumber(INT32_MAX);
    // The sum is formed on unsigned values, so it wraps to INT32_MIN without signed overflow.
    auto big = list_.Combine('+', max, list_.PushNumber(1));
    EXPECT_EQ(Values(list_, big), (std::vector<int32_t>{INT32_MIN}));
}

TEST_F(NumberListTest, RangesRepeatsAndDuplicates) {
    struct Case {
        const char* what;
        std::vector<int32_t> expected;
    };
    // The first operand is pushed in its own statement, because C++ does not fix the order in
    // which arguments are evaluated and the operands must lie in the store in order.
    auto range = [&](int32_t a, int32_t b) {
        auto aa = list_.PushNumber(a);
        return list_.ExpandRange(aa, list_.PushNumber(b));
    };
    auto times = [&](int32_t k, int32_t a, int32_t b) {
        auto kk = list_.PushNumber(k);
        auto aa = list_.PushNumber(a);
        return list_.ExpandTimesRange(kk, aa, list_.PushNumber(b));
    };
    auto dup = [&](int32_t a, int32_t n) {
        auto aa = list_.PushNumber(a);
        return list_.ExpandDuplicates(aa, list_.PushNumber(n));
    };

    list_.Clear();
    EXPECT_EQ(Values(list_, range(2, 4)), (std::vector<int32_t>{2, 3, 4}));
    list_.Clear();
    EXPECT_EQ(Values(list_, range(10, 7)), (std::vector<int32_t>{10, 9, 8, 7}));
    list_.Clear();
    EXPECT_EQ(Values(list_, range(5, 5)), (std::vector<int32_t>{5}));
    list_.Clear();
    EXPECT_EQ(Values(list_, times(2, 1, 2)), (std::vector<int32_t>{1, 1, 2, 2}));
    list_.Clear();
    // A factor of 0 gives an empty item, and the three operands must be gone from the store as
    // well.
    auto none = times(0, 1, 2);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(list_.QueryUsed(), 0);
    list_.Clear();
    EXPECT_EQ(Values(list_, dup(5, 0)), (std::vector<int32_t>{5}));
    list_.Clear();
    EXPECT_EQ(Values(list_, dup(7, 3)), (std::vector<int32_t>{7, 7, 7}));

    // 1, 2 TO 4, 7 DUP 2
    list_.Clear();
    // No Clear between the parts: Append needs each item to start where the list ends.
    auto whole = list_.PushNumber(1);
    whole = list_.Append(whole, range(2, 4));
    whole = list_.Append(whole, dup(7, 2));
    EXPECT_EQ(Values(list_, whole), (std::vector<int32_t>{1, 2, 3, 4, 7, 7}));
    EXPECT_TRUE(gReports.empty());
}

TEST_F(NumberListTest, RangesCompareAsUnsigned) {
    // -1 is above 1 as an unsigned number, so the run goes downwards and fills the store.
    auto from = list_.PushNumber(-1);
    auto item = list_.ExpandRange(from, list_.PushNumber(1));
    EXPECT_EQ(item.count, NumberList::kCapacity);
    EXPECT_EQ(list_.QueryIntegers(item.index)[0], -1);
    EXPECT_EQ(list_.QueryIntegers(item.index)[1], -2);
    // The run stops at the first value that does not fit, so the many values left over cause one
    // report in total.
    EXPECT_EQ(gReports.size(), 1u);
}

TEST_F(NumberListTest, AFullStoreDropsValuesAndCountsOnlyWhatItHolds) {
    NumberList::Item whole{};
    // The last push finds 400 entries in use, is reported and returns a count of 0, which Append
    // adds without changing the list.
    for (int32_t i = 0; i < NumberList::kCapacity + 1; ++i)
        whole = i == 0 ? list_.PushNumber(i) : list_.Append(whole, list_.PushNumber(i));
    EXPECT_EQ(gReports, (std::vector<std::string>{"Too many numbers in number list."}));
    EXPECT_EQ(whole.count, NumberList::kCapacity);
    EXPECT_EQ(list_.QueryIntegers(whole.index)[NumberList::kCapacity - 1], NumberList::kCapacity - 1);

    // A value that did not fit never overwrites the last stored one, and combining with it loses
    // the combination instead of folding into an older entry.
    auto left = list_.PushNumber(1000);
    auto lost = list_.Combine('+', left, list_.PushNumber(1));
    EXPECT_EQ(lost.count, 0);
    EXPECT_EQ(list_.QueryIntegers(whole.index)[NumberList::kCapacity - 1], NumberList::kCapacity - 1);
    EXPECT_EQ(list_.QueryUsed(), NumberList::kCapacity);

    // A range cut off by the end of the store counts only the values stored.
    list_.Clear();
    gReports.clear();
    // The 397 fillers take entries 0 to 396 and the operands 397 and 398. The range starts again
    // at 397, so 0, 1 and 2 fit and 3 is reported.
    for (int32_t i = 0; i < NumberList::kCapacity - 3; ++i)
        list_.PushNumber(i);
    auto start = list_.PushNumber(0);
    auto cut = list_.ExpandRange(start, list_.PushNumber(1000000));
    EXPECT_EQ(cut.count, 3);
    EXPECT_EQ(Values(list_, cut), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(gReports.size(), 1u);

    list_.Clear();
    gReports.clear();
    // With 398 fillers the 9 sits at entry 398 and the copy count at 399. One copy replaces the
    // count, and the next has no room and ends the loop.
    for (int32_t i = 0; i < NumberList::kCapacity - 2; ++i)
        list_.PushNumber(i);
    auto nine = list_.PushNumber(9);
    auto dups = list_.ExpandDuplicates(nine, list_.PushNumber(INT32_MAX));
    EXPECT_EQ(Values(list_, dups), (std::vector<int32_t>{9, 9}));
    EXPECT_EQ(gReports.size(), 1u);
}

TEST_F(NumberListTest, RealsTruncateTowardZeroAndSaturate) {
    // Truncation gives -2, where rounding down would give -3.
    auto a = list_.PushFloat(-2.75f);
    EXPECT_EQ(*list_.QueryIntegers(a.index), -2);
    EXPECT_FLOAT_EQ(*list_.QueryReals(a.index), -2.75f);
    auto b = list_.PushFloat(1e30f);
    EXPECT_EQ(*list_.QueryIntegers(b.index), INT32_MAX);
}

} // namespace
