/*
 * Keeps a symbol list and a table of first characters in step, so Find can turn away a name
 * without searching when no define starts like it.
 */
#include "game/rules/define_table.h"

#include <cstring>

#include "engine/core/script_symbol.h"

void DPDefineTable::Add(const char* name, int32_t value) {
    if (!name)
        name = "";
    if (ScriptSymbol::AddSymbol(name, value, &symbols_))
        firstChars_[static_cast<unsigned char>(name[0])] = true;
}

int DPDefineTable::Find(const char* name, int32_t* value) const {
    // The cast keeps characters above 127 from becoming negative indexes.
    if (!name || !firstChars_[static_cast<unsigned char>(name[0])])
        return 0;
    const ScriptSymbol* symbol = ScriptSymbol::FindSymbol(symbols_, name);
    if (!symbol)
        return 0;
    if (value)
        *value = symbol->QueryValue();
    return 1;
}

void DPDefineTable::Clear() {
    ScriptSymbol::DeleteSymbols(&symbols_);
    std::memset(firstChars_, 0, sizeof(firstChars_));
}
