/*
 * Walks a field table to its end row, putting the counted keys into a set, and stops at the first
 * key the set already holds.
 */
#include "game/screens/foreign/field_table_keys.h"

#include <set>

#include "engine/core/debug_log.h"

bool CheckFieldKeys(const MWinFieldDef* table, const char* screen) {
    // A missing table counts as a failed check.
    if (!table)
        return false;
    std::set<uint16_t> seen;
    for (const MWinFieldDef* row = table; row->type != kFieldEnd; ++row) {
        if (row->type == kFieldEndNested || row->type == kFieldEndRow || row->type == kFieldNone)
            continue;
        if (!seen.insert(row->key).second) {
            DebugMessageF("%s - the field table has the key %u twice", screen ? screen : "Screen",
                          static_cast<unsigned>(row->key));
            return false;
        }
    }
    return true;
}
