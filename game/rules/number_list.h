#pragma once
// The parser's store of number lists: the values of one stat element, appended as the element is
// read and combined, expanded or repeated in place. An item is a run of entries at the end of the
// store; a list is the concatenation of its items. The store holds kCapacity values; values that
// do not fit are reported once each (a run once) and dropped, and an item counts only the values
// it really holds, so a setter never reads past what was stored.
#include <cstdint>

class NumberList {
public:
    static constexpr int32_t kCapacity = 400;

    struct Item {
        int32_t index = 0; // first entry
        int32_t count = 0; // entries held; 0 when every value was lost
    };
    using Reporter = void (*)(const char* message);

    explicit NumberList(Reporter report = nullptr) : report_(report) {}

    Item PushNumber(int32_t value);
    // The integer entry is the real truncated toward zero (saturated to 32 bits).
    Item PushFloat(float value);
    // '|', '+' or '-' of two single values; the operands group to the right, as parsed.
    Item Combine(char op, Item left, Item right);
    // a TO b: every value from a to b inclusive, upwards when b >= a as unsigned numbers.
    Item ExpandRange(Item from, Item to);
    // k TIMES a TO b: each value of the run k times in a row.
    Item ExpandTimesRange(Item times, Item from, Item to);
    // a DUP n: n copies of a (at least one).
    Item ExpandDuplicates(Item value, Item copies);
    // Joins an item to the list before it.
    Item Append(Item list, Item item) const;
    void Clear() { used_ = 0; }

    int32_t QueryUsed() const { return used_; }
    const int32_t* QueryIntegers(int32_t index) const { return &integers_[Clamp(index)]; }
    const float* QueryReals(int32_t index) const { return &reals_[Clamp(index)]; }

private:
    static int32_t Clamp(int32_t index) { return index < 0 ? 0 : (index >= kCapacity ? kCapacity - 1 : index); }
    // Appends one value; false (reported) when the store is full.
    bool Add(int32_t integer, float real);
    void Drop(Item item);
    Item Lost() const { return Item{used_, 0}; }
    // Appends `repeat` copies of each value from a to b; stops at the first value that does not fit.
    Item AppendRun(uint32_t from, uint32_t to, uint32_t repeat);
    void Report();

    Reporter report_;
    int32_t used_ = 0;
    int32_t integers_[kCapacity] = {};
    float reals_[kCapacity] = {};
};
