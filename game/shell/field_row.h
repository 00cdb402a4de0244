#pragma once
// One row of a screen's field table, built from its columns (texts are cut to the row's fields).
#include <cstdint>
#include <cstdio>

#include "engine/windows/mwin_edit_fields.h"

inline MWinFieldDef FieldRow(int32_t type, const char* graphic, uint16_t key, const char* text = "", uint32_t flags = 0,
                             uintptr_t data = 0, uint32_t mask = 0, uint32_t max = 0) {
    MWinFieldDef row{};
    std::snprintf(row.text, sizeof row.text, "%s", text);
    std::snprintf(row.graphic, sizeof row.graphic, "%s", graphic);
    row.type = type;
    row.flags = flags;
    row.data = data;
    row.mask = mask;
    row.max = max;
    row.key = key;
    return row;
}
