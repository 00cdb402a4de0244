#pragma once
// The names a rule file defines with "#define", looked up by the scanner while it reads the file:
// a list of script symbols, so names keep at most 40 characters, are matched exactly
// (case-sensitive), and a name defined twice keeps its first value. Emptied before every file.
#include <cstdint>

class ScriptSymbol;

class DPDefineTable {
public:
    DPDefineTable() = default;
    DPDefineTable(const DPDefineTable&) = delete;
    DPDefineTable& operator=(const DPDefineTable&) = delete;
    ~DPDefineTable() { Clear(); }

    void Add(const char* name, int32_t value);
    // 1 with the value when the name is defined.
    int Find(const char* name, int32_t* value) const;
    void Clear();
    ScriptSymbol* QuerySymbols() const { return symbols_; }

private:
    ScriptSymbol* symbols_ = nullptr;
    // First characters of the defined names: most identifiers are no define and need no hashing.
    bool firstChars_[256] = {};
};
