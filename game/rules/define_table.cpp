#include "game/rules/define_table.h"

#include "engine/core/script_symbol.h"

void DPDefineTable::Add(const char* name, int32_t value) {
    ScriptSymbol::AddSymbol(name ? name : "", value, &symbols_);
}

int DPDefineTable::Find(const char* name, int32_t* value) const {
    const ScriptSymbol* symbol = ScriptSymbol::FindSymbol(symbols_, name);
    if (!symbol)
        return 0;
    if (value)
        *value = symbol->QueryValue();
    return 1;
}

void DPDefineTable::Clear() {
    ScriptSymbol::DeleteSymbols(&symbols_);
}
