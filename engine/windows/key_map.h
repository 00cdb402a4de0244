#pragma once
// Key maps bind keys to command numbers for one context of the program and track which commands'
// keys are held. The game keeps its maps in one list, offers every key down and up to it, and
// switches maps on and off by name as screens change.
#include <cstddef>
#include <cstdint>

#include "engine/core/list_node.h"

class KeyMap;

// Called with (user data, command, down); once with command -1 and the map when installed.
using KeyMapCallback = void (*)(void* userData, uint32_t command, uintptr_t argument);

inline constexpr uint32_t kKeyMapNoGroup = 0xFFFFFFFFu;
inline constexpr uint32_t kKeyMapTableEnd = 0xFFFFFFFFu;

// One row of a creator's binding table; a row whose kinds are kKeyMapTableEnd ends the table.
struct KeyBindingRow {
    uint32_t key;
    uint32_t modifiers;
    uint32_t command;
    uint32_t kinds;
    uint32_t heldMask;
};

class KeyBinding : public ListNode {
public:
    KeyBinding* QueryNext() const { return static_cast<KeyBinding*>(next_); }

    uint32_t key = 0;
    uint32_t modifiers = 0;
    uint32_t command = 0;
    uint32_t kinds = 0;
    uint32_t heldMask = 0;
};

class KeyState : public ListNode {
public:
    KeyState* QueryNext() const { return static_cast<KeyState*>(next_); }

    uint32_t command = 0;
    uint32_t down = 0;
};

class KeyMap : public ListNode {
public:
    static constexpr uint32_t kActive = 1;
    static constexpr size_t kNameSize = 40;

    explicit KeyMap(const char* name);
    ~KeyMap() override;

    KeyBinding* AddBinding(uint32_t key, uint32_t modifiers, uint32_t command, uint32_t kinds, uint32_t heldMask);
    void SetCallback(void* userData, KeyMapCallback callback);
    // 0 and the last down value of the command, or 1 when the map has no state for it.
    int QueryCommandState(uint32_t command, uint32_t* down) const;
    uint32_t QueryMask() const { return heldMask_; }
    // 0 when a binding took the key (its command's state set and the callback told).
    int Dispatch(uint32_t key, uint32_t modifiers, uint32_t kinds, uint32_t down);

    const char* QueryName() const { return name_; }
    uint32_t QueryNameHash() const { return nameHash_; }
    KeyMap* QueryNext() const { return static_cast<KeyMap*>(next_); }
    bool IsActive() const { return (flags_ & kActive) != 0; }
    void SetActive(bool on) { flags_ = on ? (flags_ | kActive) : (flags_ & ~kActive); }
    uint32_t group = kKeyMapNoGroup;

private:
    char name_[kNameSize] = {};
    uint32_t nameHash_ = 0;
    KeyBinding* bindings_ = nullptr;
    KeyState* states_ = nullptr;
    KeyMapCallback callback_ = nullptr;
    void* userData_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t heldMask_ = 0;
};

class KeyMapList {
public:
    KeyMapList() = default;
    KeyMapList(const KeyMapList&) = delete;
    KeyMapList& operator=(const KeyMapList&) = delete;
    ~KeyMapList();

    KeyMap* Find(const char* name) const;
    KeyMap* head = nullptr;
};

KeyMap* KeyMapCreate(KeyMapList* list, const char* name, KeyMapCallback callback, void* userData,
                     const KeyBindingRow* table, uint32_t group);
int KeyMapActivate(KeyMapList* list, const char* name, int exclusive);
void KeyMapDeactivateAll(KeyMapList* list);
int KeyMapDispatch(KeyMapList* list, uint32_t key, uint32_t modifiers, uint32_t kinds, uint32_t down);
void KeyMapRemoveGroup(KeyMapList* list, uint32_t group);
void KeyMapRemove(KeyMapList* list, const char* name);
int KeyMapSetCallback(KeyMapList* list, const char* name, void* userData, KeyMapCallback callback);
uint32_t KeyMapQueryMask(KeyMapList* list, const char* name);
int KeyMapAddBindingToActive(KeyMapList* list, uint32_t key, uint32_t modifiers, uint32_t command, uint32_t kinds,
                             uint32_t heldMask);
KeyMap* KeyMapFirstActive(KeyMapList* list);
KeyMap* KeyMapNextActive(KeyMapList* list, KeyMap* map);
