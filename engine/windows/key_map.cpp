/*
 * Turns a key event into a command number through two levels of linked lists. KeyMapDispatch
 * offers the event to the active maps in list order, and within a map the first matching binding
 * takes it, so creation order and row order settle conflicts. A new map stays inactive until
 * KeyMapActivate finds it by name. The list owns its maps, and a map owns its bindings and states.
 */
#include "engine/windows/key_map.h"

#include <cstring>

#include "engine/core/name_hash.h"
#include "engine/core/string_utils.h"

KeyMap::KeyMap(const char* name) {
    SafeStrNCpy(name_, name ? name : "", sizeof(name_));
    // The hash is taken from the stored copy, so it fits the name as cut: 60 characters are kept
    // and hashed as their first 39.
    nameHash_ = NameHash(name_);
}

KeyMap::~KeyMap() {
    if (bindings_)
        bindings_->DeleteList();
    if (states_)
        states_->DeleteList();
}

// Keys that share a command also share one KeyState, created with the first of them. The map keeps
// ownership of the returned binding.
KeyBinding* KeyMap::AddBinding(uint32_t key, uint32_t modifiers, uint32_t command, uint32_t kinds, uint32_t heldMask) {
    auto* binding = new KeyBinding;
    binding->key = key;
    binding->modifiers = modifiers;
    binding->command = command;
    binding->kinds = kinds;
    binding->heldMask = heldMask;
    binding->AddToList(&bindings_);
    KeyState* state = states_;
    while (state && state->command != command)
        state = state->QueryNext();
    if (!state) {
        state = new KeyState;
        state->command = command;
        state->AddToList(&states_);
    }
    return binding;
}

void KeyMap::SetCallback(void* userData, KeyMapCallback callback) {
    userData_ = userData;
    callback_ = callback;
    if (callback_)
        callback_(userData_, 0xFFFFFFFFu, reinterpret_cast<uintptr_t>(this));
}

int KeyMap::QueryCommandState(uint32_t command, uint32_t* down) const {
    for (const KeyState* state = states_; state; state = state->QueryNext()) {
        if (state->command == command) {
            if (down)
                *down = state->down;
            return 0;
        }
    }
    return 1;
}

int KeyMap::Dispatch(uint32_t key, uint32_t modifiers, uint32_t kinds, uint32_t down) {
    for (KeyBinding* binding = bindings_; binding; binding = binding->QueryNext()) {
        // One common kind bit is enough, but the binding's modifiers must all be down. A binding
        // for Shift also takes Shift+Ctrl, and one with modifiers 0 takes its key under any
        // modifiers, so it must come after the more specific ones.
        if (!(kinds & binding->kinds) || key != binding->key || (modifiers & binding->modifiers) != binding->modifiers)
            continue;
        for (KeyState* state = states_; state; state = state->QueryNext())
            if (state->command == binding->command)
                state->down = down;
        // With Up as bit 1 and Left as bit 4, holding both gives 5 and releasing Up leaves 4. A
        // heldMask of 0 leaves the mask alone.
        if (binding->heldMask)
            heldMask_ = down ? (heldMask_ | binding->heldMask) : (heldMask_ & ~binding->heldMask);
        // Called last, so that the callback already sees the new state and mask.
        if (callback_)
            callback_(userData_, binding->command, down);
        return 0;
    }
    return 1;
}

KeyMapList::~KeyMapList() {
    if (head)
        head->DeleteList();
}

KeyMap* KeyMapList::Find(const char* name) const {
    if (!name)
        return nullptr;
    const uint32_t hash = NameHash(name);
    // The hash spares string compares, but strcmp still decides, since two names can share a hash.
    for (KeyMap* map = head; map; map = map->QueryNext())
        if (map->QueryNameHash() == hash && std::strcmp(map->QueryName(), name) == 0)
            return map;
    return nullptr;
}

KeyMap* KeyMapCreate(KeyMapList* list, const char* name, KeyMapCallback callback, void* userData,
                     const KeyBindingRow* table, uint32_t group) {
    if (!list)
        return nullptr;
    auto* map = new KeyMap(name);
    map->group = group;
    map->AddToList(&list->head);
    for (const KeyBindingRow* row = table; row && row->kinds != kKeyMapTableEnd; ++row)
        map->AddBinding(row->key, row->modifiers, row->command, row->kinds, row->heldMask);
    // Installed after the rows, so that the callback's first call meets a filled map.
    map->SetCallback(userData, callback);
    return map;
}

int KeyMapActivate(KeyMapList* list, const char* name, int exclusive) {
    if (!list)
        return 1;
    // This runs before the lookup: with exclusive 1 and an unknown name the result is 1 and no map
    // stays active.
    if (exclusive == 1)
        KeyMapDeactivateAll(list);
    KeyMap* map = list->Find(name);
    if (!map)
        return 1;
    map->SetActive(true);
    return 0;
}

void KeyMapDeactivateAll(KeyMapList* list) {
    for (KeyMap* map = list ? list->head : nullptr; map; map = map->QueryNext())
        map->SetActive(false);
}

int KeyMapDispatch(KeyMapList* list, uint32_t key, uint32_t modifiers, uint32_t kinds, uint32_t down) {
    for (KeyMap* map = list ? list->head : nullptr; map; map = map->QueryNext())
        if (map->IsActive() && map->Dispatch(key, modifiers, kinds, down) == 0)
            return 0;
    return 1;
}

void KeyMapRemoveGroup(KeyMapList* list, uint32_t group) {
    if (!list)
        return;
    for (KeyMap* map = list->head; map;) {
        // Read before the delete, which takes the link with it.
        KeyMap* next = map->QueryNext();
        if (map->group == group || map->group == kKeyMapNoGroup) {
            map->RemoveFromList(&list->head);
            delete map;
        }
        map = next;
    }
}

void KeyMapRemove(KeyMapList* list, const char* name) {
    KeyMap* map = list ? list->Find(name) : nullptr;
    if (map) {
        map->RemoveFromList(&list->head);
        delete map;
    }
}

int KeyMapSetCallback(KeyMapList* list, const char* name, void* userData, KeyMapCallback callback) {
    KeyMap* map = list ? list->Find(name) : nullptr;
    if (!map)
        return 1;
    map->SetCallback(userData, callback);
    return 0;
}

uint32_t KeyMapQueryMask(KeyMapList* list, const char* name) {
    KeyMap* map = list ? list->Find(name) : nullptr;
    return map ? map->QueryMask() : 0;
}

int KeyMapAddBindingToActive(KeyMapList* list, uint32_t key, uint32_t modifiers, uint32_t command, uint32_t kinds,
                             uint32_t heldMask) {
    int result = 0;
    // New bindings go behind the existing ones, so an older binding that matches the same key
    // still wins. With no active map the result is 0 as well.
    for (KeyMap* map = KeyMapFirstActive(list); map; map = KeyMapNextActive(list, map))
        if (!map->AddBinding(key, modifiers, command, kinds, heldMask))
            result = 1;
    return result;
}

KeyMap* KeyMapFirstActive(KeyMapList* list) {
    for (KeyMap* map = list ? list->head : nullptr; map; map = map->QueryNext())
        if (map->IsActive())
            return map;
    return nullptr;
}

KeyMap* KeyMapNextActive(KeyMapList*, KeyMap* map) {
    for (KeyMap* next = map ? map->QueryNext() : nullptr; next; next = next->QueryNext())
        if (next->IsActive())
            return next;
    return nullptr;
}
