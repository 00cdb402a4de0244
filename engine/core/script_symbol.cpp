/*
 * Keeps named values in a linked list, appending without a check for duplicates and searching from
 * the front by hash, then by exact text.
 */
#include "engine/core/script_symbol.h"

#include <cstring>
#include <new>

#include "engine/core/name_hash.h"

ScriptSymbol* ScriptSymbol::AddSymbol(const char* name, int32_t value, ScriptSymbol** list) {
    if (!list)
        return nullptr;
    auto* symbol = new (std::nothrow) ScriptSymbol;
    if (!symbol)
        return nullptr;
    // At most 40 characters are copied; the zeroed last byte of the field remains as terminator.
    if (name)
        std::strncpy(symbol->name_, name, kNameSize - 1);
    symbol->hash_ = NameHash(symbol->name_);
    symbol->value_ = value;
    symbol->AddToList(list);
    return symbol;
}

ScriptSymbol* ScriptSymbol::FindSymbol(const char* name) {
    return FindSymbol(this, name);
}

ScriptSymbol* ScriptSymbol::FindSymbol(ScriptSymbol* list, const char* name) {
    if (!name)
        return nullptr;
    // Hashes the full name given, so one longer than 40 characters matches nothing.
    const uint32_t hash = NameHash(name);
    for (ScriptSymbol* s = list; s; s = s->QueryNext()) {
        if (s->hash_ == hash && std::strcmp(s->name_, name) == 0)
            return s;
    }
    return nullptr;
}

void ScriptSymbol::DeleteSymbols(ScriptSymbol** list) {
    if (list && *list) {
        (*list)->DeleteList();
        *list = nullptr;
    }
}
