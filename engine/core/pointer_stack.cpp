/*
 * Keeps the values in a growable array, with top_ as the index of the latest one.
 */
#include "engine/core/pointer_stack.h"

#include <cstring>

#include "engine/core/helper_pool.h"

PointerStack::PointerStack() : array_(&HelperPool(), sizeof(uint32_t), 10) {
    array_.SetGrowthStep(10);
}

void PointerStack::Push(uint32_t value) {
    // top_ is -1 when empty, so top_ + 1 is the slot to write and must be below the count.
    while (uint32_t(top_ + 1) >= array_.QueryCount()) {
        if (array_.Grow() != ERRORSTATUS_OK)
            return;
    }
    ++top_;
    std::memcpy(array_.QueryElement(uint32_t(top_)), &value, sizeof(value));
}

uint32_t PointerStack::Pop() {
    if (top_ < 0)
        return 0;
    uint32_t value;
    std::memcpy(&value, array_.QueryElement(uint32_t(top_)), sizeof(value));
    --top_;
    return value;
}
