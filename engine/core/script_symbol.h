#pragma once
// Named 32-bit values in a list: the define table of the rule-language scanner. Names keep at
// most 40 characters and are compared exactly (case matters); adding a name twice keeps both and
// lookups find the earlier one.
#include <cstdint>

#include "engine/core/list_node.h"

class ScriptSymbol : public ListNode {
public:
    static constexpr uint32_t kNameSize = 41;

    // Appends a new symbol to the list; null when no memory.
    static ScriptSymbol* AddSymbol(const char* name, int32_t value, ScriptSymbol** list);
    // The first symbol of that name from this one on; null when none.
    ScriptSymbol* FindSymbol(const char* name);
    // The same from a list head that may be empty.
    static ScriptSymbol* FindSymbol(ScriptSymbol* list, const char* name);
    static void DeleteSymbols(ScriptSymbol** list);

    int32_t QueryValue() const { return value_; }
    void SetValue(int32_t value) { value_ = value; }
    const char* QueryName() const { return name_; }
    uint32_t QueryHash() const { return hash_; }
    ScriptSymbol* QueryNext() const { return static_cast<ScriptSymbol*>(next_); }

private:
    char name_[kNameSize] = {};
    uint32_t hash_ = 0;
    int32_t value_ = 0;
};
