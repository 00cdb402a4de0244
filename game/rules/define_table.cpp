#include "game/rules/define_table.h"

#include <cstring>

#include "engine/core/name_hash.h"

void DPDefineTable::Add(const char* name, int32_t value) {
    Symbol symbol{};
    std::strncpy(symbol.name, name ? name : "", kNameSize - 1);
    symbol.hash = NameHash(symbol.name);
    symbol.value = value;
    symbols_.push_back(symbol);
}

int DPDefineTable::Find(const char* name, int32_t* value) const {
    if (!name)
        return 0;
    const uint32_t hash = NameHash(name);
    for (const Symbol& symbol : symbols_) {
        if (symbol.hash == hash && std::strcmp(symbol.name, name) == 0) {
            if (value)
                *value = symbol.value;
            return 1;
        }
    }
    return 0;
}
