/*
 * Keeps one optional test per row and asks them in row order; the first non-zero answer names the
 * blocking row.
 */
#include "game/screens/events/modal_windows.h"

namespace {

int (*g_tests[static_cast<int>(ModalRow::Count)])() = {};

} // namespace

void SetModalTest(ModalRow row, int (*test)()) {
    // Count has no slot in the array, so it is ignored like other values out of range.
    if (row >= ModalRow::MessageDialog && row < ModalRow::Count)
        g_tests[static_cast<int>(row)] = test;
}

ModalRow QueryBlockingRow() {
    for (int row = 0; row < static_cast<int>(ModalRow::Count); ++row)
        if (g_tests[row] && g_tests[row]())
            return static_cast<ModalRow>(row);
    return ModalRow::Count;
}

int IsModalWindowOpenNow() {
    return QueryBlockingRow() != ModalRow::Count ? 1 : 0;
}
