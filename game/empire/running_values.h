#pragma once
// Reading back a list of running values (the resume file's blocks for civilizations, colonies
// and ships). A list is only ever extended at its end, so a save of an earlier layout holds a
// shorter list: a value it lacks keeps what the load gave it. Each value is checked against its
// range; one outside is cut to it and counted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class RunningValueReader {
public:
    explicit RunningValueReader(const std::vector<int32_t>& values) : values_(values) {}

    bool HasNext() const { return at_ < values_.size(); }
    // The next value cut to low..high, or `current` when the list has ended.
    int32_t Next(int32_t current, int32_t low, int32_t high) {
        if (!HasNext())
            return current;
        const int32_t value = values_[at_++];
        const int32_t bounded = std::clamp(value, low, high);
        cut_ += bounded != value ? 1 : 0;
        return bounded;
    }
    void Read(int32_t* field, int32_t low, int32_t high) { *field = Next(*field, low, high); }
    // How many values were outside their range.
    int32_t QueryCut() const { return cut_; }

private:
    const std::vector<int32_t>& values_;
    size_t at_ = 0;
    int32_t cut_ = 0;
};
