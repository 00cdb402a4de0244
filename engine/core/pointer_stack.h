#pragma once
// A stack of 32-bit values on a growable array.
#include <cstdint>

#include "engine/core/growable_array.h"

class PointerStack {
public:
    PointerStack();
    void Push(uint32_t value);
    // The top value, or 0 when the stack is empty.
    uint32_t Pop();
    int32_t QueryTop() const { return top_; }

private:
    GrowableArray array_;
    int32_t top_ = -1;
};
