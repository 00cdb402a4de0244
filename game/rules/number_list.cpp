/*
 * Stores each number twice, as an integer and as a real at the same index, and evaluates list
 * operators directly in that store. Operands are pushed first; an operator then reads them, cuts
 * the store back and writes its result where its first operand stood. This works because operands
 * are the newest entries and lie in the order they were pushed. An operand with a count of 0 makes
 * an operator drop the others and return an empty item, so a lost value spreads instead of being
 * replaced by an older entry.
 */
#include "game/rules/number_list.h"

#include <cmath>

namespace {

int32_t TruncateToInt(float value) {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined.
    if (std::isnan(value))
        return 0;
    // The limit is 2 to the power 31, because a float cannot hold INT32_MAX exactly.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Integer arithmetic of the language wraps at 32 bits.
int32_t Wrap(uint32_t value) {
    return static_cast<int32_t>(value);
}

} // namespace

void NumberList::Report() {
    if (report_)
        report_("Too many numbers in number list.");
}

bool NumberList::Add(int32_t integer, float real) {
    if (used_ >= kCapacity) {
        Report();
        return false;
    }
    integers_[used_] = integer;
    reals_[used_] = real;
    ++used_;
    return true;
}

void NumberList::Drop(Item item) {
    // Items are always the last entries of the store, so dropping one is a truncation.
    if (item.count > 0 && item.index >= 0 && item.index < used_)
        used_ = item.index;
}

NumberList::Item NumberList::PushNumber(int32_t value) {
    const Item item{used_, 0};
    // The real entry may be rounded above 2 to the power 24: 16777217 is kept as 16777216, while
    // the integer entry stays exact.
    return Add(value, static_cast<float>(value)) ? Item{item.index, 1} : item;
}

NumberList::Item NumberList::PushFloat(float value) {
    const Item item{used_, 0};
    return Add(TruncateToInt(value), value) ? Item{item.index, 1} : item;
}

NumberList::Item NumberList::Combine(char op, Item left, Item right) {
    if (left.count < 1 || right.count < 1) {
        // Dropping the left operand also cuts off the right one behind it; the second Drop then
        // finds its index past the end and does nothing.
        Drop(left);
        Drop(right);
        return Lost();
    }
    const uint32_t a = static_cast<uint32_t>(integers_[left.index]);
    const uint32_t b = static_cast<uint32_t>(integers_[right.index]);
    const float ra = reals_[left.index];
    const float rb = reals_[right.index];
    // Frees the right operand's entry; its values were copied above. The result overwrites the
    // left entry.
    used_ = right.index;
    switch (op) {
    case '|':
        integers_[left.index] = Wrap(a | b);
        break;
    case '+':
        integers_[left.index] = Wrap(a + b);
        reals_[left.index] = ra + rb;
        break;
    default:
        integers_[left.index] = Wrap(a - b);
        reals_[left.index] = ra - rb;
        break;
    }
    return Item{left.index, 1};
}

NumberList::Item NumberList::AppendRun(uint32_t from, uint32_t to, uint32_t repeat) {
    Item run{used_, 0};
    if (repeat == 0)
        return run;
    const bool up = to >= from;
    // The end is tested after the value is stored, so it is included and a run ending at 0 or at
    // the largest unsigned value stops before wrapping. Adding the unsigned form of -1 counts down
    // by one.
    for (uint32_t value = from;; value += up ? 1u : static_cast<uint32_t>(-1)) {
        for (uint32_t i = 0; i < repeat; ++i) {
            if (!Add(Wrap(value), static_cast<float>(Wrap(value))))
                return run;
            ++run.count;
        }
        if (value == to)
            break;
    }
    return run;
}

NumberList::Item NumberList::ExpandRange(Item from, Item to) {
    if (from.count < 1 || to.count < 1) {
        Drop(from);
        Drop(to);
        return Lost();
    }
    const auto a = static_cast<uint32_t>(integers_[from.index]);
    const auto b = static_cast<uint32_t>(integers_[to.index]);
    used_ = from.index;
    return AppendRun(a, b, 1);
}

NumberList::Item NumberList::ExpandTimesRange(Item times, Item from, Item to) {
    if (times.count < 1 || from.count < 1 || to.count < 1) {
        Drop(times);
        Drop(from);
        Drop(to);
        return Lost();
    }
    const int32_t k = integers_[times.index];
    const auto a = static_cast<uint32_t>(integers_[from.index]);
    const auto b = static_cast<uint32_t>(integers_[to.index]);
    // The bounds and the factor are already copied, so the run may overwrite them. A factor of 0
    // or less leaves nothing stored.
    used_ = times.index;
    return AppendRun(a, b, k > 0 ? static_cast<uint32_t>(k) : 0u);
}

NumberList::Item NumberList::ExpandDuplicates(Item value, Item copies) {
    if (value.count < 1 || copies.count < 1) {
        Drop(value);
        Drop(copies);
        return Lost();
    }
    const int32_t n = integers_[copies.index];
    const int32_t integer = integers_[value.index];
    const float real = reals_[value.index];
    // The first copy is the value already in place, and the next one overwrites the count. 7 DUP 3
    // therefore adds two entries.
    used_ = copies.index;
    Item item{value.index, 1};
    for (int32_t i = 1; i < n; ++i) {
        if (!Add(integer, real))
            break;
        ++item.count;
    }
    return item;
}

NumberList::Item NumberList::Append(Item list, Item item) const {
    // Only indexes and counts are joined, so the item must directly follow the list: {0, 1} and
    // {1, 3} give {0, 4}.
    if (list.count < 1)
        return Item{item.count > 0 ? item.index : list.index, item.count};
    return Item{list.index, list.count + item.count};
}
