/*
 * Keeps nested transforms in one growable array of 16-float entries, where top_ marks the current
 * one and entries above it are spare storage that later pushes overwrite.
 */
#include "engine/graphics/matrix_stack.h"

#include "engine/core/debug_log.h"
#include "engine/graphics/geom3d.h"

MatrixStack::MatrixStack() : entries_(&Geom3DPool(), 16 * sizeof(float), kGrowthStep) {
    entries_.SetGrowthStep(kGrowthStep);
    Reset();
}

float* MatrixStack::Top() const {
    return static_cast<float*>(entries_.QueryElement(top_));
}

void MatrixStack::Reset() {
    top_ = 0;
    if (entries_.QueryCount() == 0 && entries_.Grow() != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return;
    }
    MatrixIdentity(Top());
}

int MatrixStack::Push() {
    // With 32 entries and top_ at 31, 32 >= 32 asks for growth first. Both pointers are taken
    // after it because growth may move the entries.
    while (top_ + 1 >= entries_.QueryCount()) {
        if (entries_.QueryCount() == 0 || entries_.Grow() != ERRORSTATUS_OK) {
            DebugMessage("MatrixStack: no memory to push a matrix");
            return 1;
        }
    }
    MatrixCopy(static_cast<float*>(entries_.QueryElement(top_ + 1)), Top());
    ++top_;
    return 0;
}

void MatrixStack::Pop() {
    if (top_ > 0)
        --top_;
}

void MatrixStack::MultiplyTop(const float b[16]) {
    if (float* top = Top())
        MatrixMultiplyAffine(top, b);
}
