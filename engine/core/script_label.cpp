/*
 * Names positions in script code and resolves them later. Labels and references to labels are the
 * same list node: a label's offset is the value to look up, a reference's offset is the place in
 * the code to fill in. References gather in one file-wide list through AddLabelReference until
 * ClearLabelReferences empties it, and Backpatch matches such a list against the labels by name
 * and hash.
 */
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/name_hash.h"
#include "engine/core/script_base.h"
#include "engine/core/string_utils.h"

namespace {
ScriptLabel* g_references = nullptr;
}

ScriptLabel* ScriptLabel::Create(ScriptLabel** list, uint32_t flags) {
    auto* label = new (std::nothrow) ScriptLabel;
    if (!label)
        return nullptr;
    label->flags_ = flags;
    if (list)
        label->AddToList(list);
    return label;
}

ScriptLabel* ScriptLabel::Add(ScriptLabel** list, const char* name, uint32_t offset, uint32_t flags) {
    ScriptLabel* label = Create(list, flags | kByName);
    if (!label)
        return nullptr;
    label->SetName(name);
    label->offset_ = offset;
    return label;
}

void ScriptLabel::SetName(const char* name) {
    SafeStrNCpy(name_, name ? name : "", sizeof(name_));
    // Hashed from the stored, possibly cut text, so hash and name agree.
    hash_ = NameHash(name_);
}

int32_t ScriptLabel::QueryArgumentCount() const {
    const uint32_t bits = flags_ & kNativeMask;
    for (int32_t count = 0; count < 8; ++count) {
        if (bits == NativeFlags(uint32_t(count)))
            return count;
    }
    return -1;
}

// The hash must be NameHash of the name as stored. The output is nulled first, so it stays null on
// failure; of equal names the first in the list wins.
ERRORSTATUS ScriptLabel::Find(ScriptLabel* list, const char* name, uint32_t hash, ScriptLabel** label) {
    if (label)
        *label = nullptr;
    if (!name)
        return ERRORSTATUS_FAILED;
    for (ScriptLabel* l = list; l; l = l->QueryNext()) {
        if (l->hash_ == hash && std::strncmp(l->name_, name, kNameSize) == 0) {
            if (label)
                *label = l;
            return ERRORSTATUS_OK;
        }
    }
    return ERRORSTATUS_FAILED;
}

ERRORSTATUS ScriptLabel::FindOffset(ScriptLabel* list, const char* name, uint32_t* offset) {
    char stored[kNameSize];
    // The name is cut exactly as SetName cuts it, so an overlong name still finds its label.
    SafeStrNCpy(stored, name ? name : "", sizeof(stored));
    ScriptLabel* label = nullptr;
    if (Find(list, stored, NameHash(stored), &label) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    if (offset)
        *offset = label->offset_;
    return ERRORSTATUS_OK;
}

ERRORSTATUS ScriptLabel::Backpatch(ScriptLabel* labels, ScriptLabel* references, uint8_t* code, uint32_t codeSize) {
    ERRORSTATUS result = ERRORSTATUS_OK;
    for (ScriptLabel* reference = references; reference; reference = reference->QueryNext()) {
        ScriptLabel* label = nullptr;
        if (Find(labels, reference->name_, reference->hash_, &label) != ERRORSTATUS_OK) {
            DebugMessageF("Parse Error: cannot find label %s in backpatching", reference->name_);
            result = ERRORSTATUS_FAILED;
            // Going on with the next reference reports all failures in one pass and still patches
            // the rest.
            continue;
        }
        // The size test comes first because codeSize - 4 would wrap below 4. With 10 bytes of code
        // the last valid offset is 6, filling bytes 6 to 9.
        if (!code || codeSize < 4 || reference->offset_ > codeSize - 4) {
            DebugMessageF("Parse Error: reference to label %s lies outside the code", reference->name_);
            result = ERRORSTATUS_FAILED;
            continue;
        }
        uint8_t* at = code + reference->offset_;
        // Low byte first on any host: 0x1234 is written as 34 12 00 00.
        at[0] = uint8_t(label->offset_);
        at[1] = uint8_t(label->offset_ >> 8);
        at[2] = uint8_t(label->offset_ >> 16);
        at[3] = uint8_t(label->offset_ >> 24);
    }
    return result;
}

void ScriptLabel::RemoveTemporary(ScriptLabel** list) {
    ScriptLabel* label = list ? *list : nullptr;
    while (label) {
        // Fetched before the delete, which ends the node's life.
        ScriptLabel* next = label->QueryNext();
        if (label->flags_ & kTemporary) {
            label->RemoveFromList(list);
            delete label;
        }
        label = next;
    }
}

void AddLabelReference(const char* name, uint32_t offset, uint32_t flags) {
    ScriptLabel::Add(&g_references, name, offset, flags);
}

void ClearLabelReferences() {
    if (g_references)
        g_references->DeleteList();
    g_references = nullptr;
}

ScriptLabel* QueryLabelReferences() {
    return g_references;
}
