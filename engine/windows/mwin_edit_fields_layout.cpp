/*
 * Packs controls down the parent, keeping a running vertical position and the state of one open
 * row of columns. SetLayout has to fix the column widths before Place uses them. Place fills the
 * next cell, and CloseRow then moves down by the tallest cell of the row and starts again at the
 * first column.
 */
#include "engine/windows/mwin_edit_fields.h"

// Rows without a graphic are laid out down the parent in one, two or three columns.

void MWinEditFields::CloseRow() {
    if (column_ == 0)
        return;
    y_ = static_cast<uint16_t>(y_ + tallest_);
    column_ = 0;
    tallest_ = 0;
}

void MWinEditFields::Place(MWin* first, MWin* second, uint32_t flags, uint16_t a, uint16_t h) {
    const uint16_t g = gap_;
    int32_t left = x_, width = width_;
    uint32_t columns = 1;
    if (flags & kFieldTwoColumns) {
        columns = 2;
        left = x_ + column_ * half_;
        width = half_;
    } else if (flags & kFieldThreeColumns) {
        columns = 3;
        // The middle column takes the pixels the division leaves over: a width of 200 gives
        // columns of 66, 68 and 66 starting at 0, 66 and 134.
        left = x_ + (column_ == 0 ? 0 : column_ == 1 ? third_ : third_ + rest_);
        width = column_ == 1 ? rest_ : third_;
    } else {
        CloseRow();
    }
    if (first) {
        first->SetPosition(static_cast<int16_t>(left + g), static_cast<int16_t>(y_));
        first->SetSize(static_cast<int16_t>(second ? width - a - 2 * g : width - 2 * g), static_cast<int16_t>(h));
    }
    if (second) {
        second->SetPosition(static_cast<int16_t>(left + width - a - g), static_cast<int16_t>(y_));
        second->SetSize(static_cast<int16_t>(a), static_cast<int16_t>(h));
    }
    if (columns == 1) {
        y_ = static_cast<uint16_t>(y_ + 2 * g + h);
        return;
    }
    // Cells of unequal height share one row, so the vertical position waits for the tallest of
    // them.
    if (2 * g + h > tallest_)
        tallest_ = static_cast<uint16_t>(2 * g + h);
    if (++column_ >= columns)
        CloseRow();
}

void MWinEditFields::SetLayout(uint16_t x, uint16_t width) {
    x_ = x;
    width_ = width;
    half_ = static_cast<uint16_t>(width / 2);
    third_ = static_cast<uint16_t>(width / 3);
    rest_ = static_cast<uint16_t>(width - 2 * third_);
}
