#pragma once
// A stack of transformation matrices: push a copy of the current one, combine the top with more
// transforms, pop back. It never empties: entry 0 is the root, which Reset makes the identity.
#include <cstdint>

#include "engine/core/growable_array.h"

class MatrixStack {
public:
    static constexpr uint32_t kGrowthStep = 32;

    MatrixStack();
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;
    ~MatrixStack() = default;

    void Reset();
    // 1 when the array could not grow (the stack is unchanged).
    int Push();
    void Pop();
    // Top := Top b with the affine product.
    void MultiplyTop(const float b[16]);
    // Valid until the next Push, which may move the storage.
    float* Top() const;
    uint32_t QueryTop() const { return top_; }
    uint32_t QueryCapacity() const { return entries_.QueryCount(); }

private:
    GrowableArray entries_;
    uint32_t top_ = 0;
};
