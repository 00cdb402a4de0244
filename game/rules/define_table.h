#pragma once
// The names a rule file defines with "#define", looked up by the scanner while it reads the file.
// Names keep at most 40 characters, are matched exactly (case-sensitive), and a name defined twice
// keeps its first value. The table starts empty for every file.
#include <cstdint>
#include <vector>

class DPDefineTable {
public:
    static constexpr int32_t kNameSize = 41;

    void Add(const char* name, int32_t value);
    // 1 with the value when the name is defined.
    int Find(const char* name, int32_t* value) const;
    void Clear() { symbols_.clear(); }
    int32_t QueryCount() const { return static_cast<int32_t>(symbols_.size()); }

private:
    struct Symbol {
        char name[kNameSize];
        uint32_t hash;
        int32_t value;
    };
    std::vector<Symbol> symbols_;
};
