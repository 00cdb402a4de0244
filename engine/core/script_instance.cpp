/*
 * Turns loaded scripts into running instances and finds the code behind a label. Starting a script
 * clones it, links the clone into the caller's list and may run its "Initialize" label. A clone
 * borrows code and labels from its script and owns only its memory, so the script counts its
 * clones and its manager deletes it when the last one goes, unless it is resident. RunLabel walks
 * an instance list and calls a native function or ParseCompiled, keeping the current instance and
 * the caller value in shared state that it restores afterwards.
 */
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/name_hash.h"
#include "engine/core/script_base.h"
#include "engine/core/string_utils.h"

namespace {

ScriptManagerBase* g_manager = nullptr;
ScriptInstanceBase* g_current = nullptr;
uint32_t g_defaultOwner = 0;

} // namespace

MemManager& ScriptPool() {
    static MemManager pool("GameScript");
    return pool;
}

void ScriptSetManager(ScriptManagerBase* manager) {
    g_manager = manager;
}

ScriptManagerBase* ScriptQueryManager() {
    return g_manager;
}

void ScriptSetDefaultOwner(uint32_t owner) {
    g_defaultOwner = owner;
}

// ---- instances

ScriptInstanceBase::ScriptInstanceBase() = default;

ScriptInstanceBase::~ScriptInstanceBase() {
    // A clone only borrowed code and labels, so it gives up its use of the script, which may
    // delete the script. Freeing them here would take them from the other clones.
    if (boundTo_) {
        boundTo_->Release();
    } else {
        if (code_)
            ScriptPool().Free(&code_);
        if (labels_)
            labels_->DeleteList();
    }
    if (memory_)
        ScriptPool().Free(&memory_);
    if (g_current == this)
        g_current = nullptr;
}

ScriptInstanceBase* ScriptInstanceBase::Create(ScriptInstanceBase** list) {
    auto* instance = new (std::nothrow) ScriptInstanceBase;
    if (instance && list)
        instance->AddToList(list);
    return instance;
}

int32_t ScriptInstanceBase::RunCompiled() {
    DebugError("Raw ScriptInstanceBase does not support compiled scripts.");
    return 0;
}

void ScriptInstanceBase::EndNativeCall(int32_t) {}

int32_t ScriptInstanceBase::ParseCompiled(ScriptInstanceBase*, uint32_t, const int32_t*, uint32_t, ScriptInstanceBase*,
                                          int32_t) {
    DebugError("Compiled script parsing is not supported by base script instances.");
    return 0;
}

void ScriptInstanceBase::SetName(const char* name) {
    SafeStrNCpy(name_, name ? name : "", sizeof(name_));
}

ERRORSTATUS ScriptInstanceBase::SetCode(const uint8_t* code, uint32_t size) {
    if (boundTo_)
        return ERRORSTATUS_FAILED; // an instance shares its script's code
    if (code_)
        ScriptPool().Free(&code_);
    codeSize_ = 0;
    if (size == 0)
        return ERRORSTATUS_OK;
    if (ScriptPool().Allocate(&code_, size, __FILE__, __LINE__) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    if (code)
        std::memcpy(code_, code, size);
    codeSize_ = size;
    ReadEntryValue();
    return ERRORSTATUS_OK;
}

ScriptLabel* ScriptInstanceBase::AddLabel(const char* name, uint32_t offset, uint32_t flags) {
    return boundTo_ ? nullptr : ScriptLabel::Add(&labels_, name, offset, flags);
}

uint32_t ScriptInstanceBase::ReadEntryValue() {
    if (code_ && codeSize_ >= 4) {
        // The entry value is the last four bytes, low byte first: 78 56 34 12 gives 0x12345678.
        // Shorter code gives 0.
        const uint8_t* p = code_ + codeSize_ - 4;
        entryValue_ = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    } else {
        entryValue_ = 0;
    }
    return entryValue_;
}

// Code and labels are shared by pointer, so both must be complete before the first clone: SetCode
// on the script frees the block that clones still point to. The clone starts without instance
// memory.
ScriptInstanceBase* ScriptInstanceBase::Clone(ScriptInstanceBase** list) {
    ScriptInstanceBase* instance = Create(list);
    if (!instance)
        return nullptr;
    std::memcpy(instance->name_, name_, sizeof(name_));
    instance->code_ = code_;
    instance->codeSize_ = codeSize_;
    instance->entryValue_ = entryValue_;
    instance->labels_ = labels_;
    instance->boundTo_ = this;
    instance->manager_ = manager_;
    ++useCount_;
    return instance;
}

// The last release of a script that is not resident has the manager delete it, so the caller must
// not use the script afterwards. A count of 0 stops here, since decrementing it would wrap.
void ScriptInstanceBase::Release() {
    if (useCount_ == 0) {
        ENGINE_ASSERT();
        return;
    }
    if (--useCount_ == 0 && !(options_ & kResident) && manager_)
        manager_->ReleaseScript(this);
}

// Gaps are not filled: numbers 1 and 3 give 4, and an empty list gives 1.
uint32_t ScriptInstanceBase::NextInstanceNumber(ScriptInstanceBase* list) {
    uint32_t largest = 0;
    for (ScriptInstanceBase* i = list; i; i = i->QueryNext()) {
        if (i->instanceNumber_ > largest)
            largest = i->instanceNumber_;
    }
    return largest + 1;
}

ScriptInstanceBase* ScriptInstanceBase::FindInstanceByName(ScriptInstanceBase* list, const char* name) {
    for (ScriptInstanceBase* i = list; name && i; i = i->QueryNext()) {
        if (std::strncmp(i->name_, name, kNameSize) == 0)
            return i;
    }
    return nullptr;
}

ScriptInstanceBase* ScriptInstanceBase::FindInstanceByNumber(ScriptInstanceBase* list, uint32_t number) {
    for (ScriptInstanceBase* i = list; i; i = i->QueryNext()) {
        if (i->instanceNumber_ == number)
            return i;
    }
    return nullptr;
}

// Takes ownership of the block, which must come from ScriptPool because it is freed there. A null
// block forces the size to 0.
void ScriptInstanceBase::SetMemory(uint8_t* block, uint32_t size) {
    if (memory_)
        ScriptPool().Free(&memory_);
    memory_ = block;
    memorySize_ = block ? size : 0;
}

ERRORSTATUS ScriptInstanceBase::ResizeMemory(uint32_t size) {
    if (size == 0) {
        SetMemory(nullptr, 0);
        return ERRORSTATUS_OK;
    }
    // Works on a copy of the pointer, so the members change only once Resize has succeeded. The
    // memory may move, so pointers from QueryMemoryText do not outlive a resize.
    uint8_t* memory = memory_;
    if (ScriptPool().Resize(&memory, size) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    memory_ = memory;
    memorySize_ = size;
    return ERRORSTATUS_OK;
}

bool ScriptInstanceBase::ReadMemoryValue(uint32_t offset, int32_t* value) const {
    // Sizes under 4 are ruled out first, because memorySize_ - 4 would wrap. With 16 bytes, offset
    // 12 is the last that fits and 13 is refused; testing offset + 4 instead could wrap for a huge
    // offset.
    if (!memory_ || memorySize_ < 4 || offset > memorySize_ - 4)
        return false;
    const uint8_t* p = memory_ + offset;
    *value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    return true;
}

bool ScriptInstanceBase::WriteMemoryValue(uint32_t offset, int32_t value) {
    if (!memory_ || memorySize_ < 4 || offset > memorySize_ - 4)
        return false;
    uint8_t* p = memory_ + offset;
    const uint32_t v = uint32_t(value);
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
    return true;
}

char* ScriptInstanceBase::QueryMemoryText(uint32_t offset, uint32_t* room) {
    if (!memory_ || offset >= memorySize_)
        return nullptr;
    if (room)
        *room = memorySize_ - offset;
    return reinterpret_cast<char*>(memory_ + offset);
}

int32_t ScriptInstanceBase::CallNative(const ScriptLabel* label, const int32_t* arguments, uint32_t count) {
    uint32_t tableSize = 0;
    const ScriptNative* table = QueryNativeTable(&tableSize);
    if (!label || !label->IsNative() || label->QueryOffset() >= tableSize) {
        DebugMessageF("Script label %s names no native function", label ? label->QueryName() : "");
        return 0;
    }
    const ScriptNative& native = table[label->QueryOffset()];
    // The label's flags must name exactly the table entry's count, and the caller must pass at
    // least that many arguments. Extra ones are allowed but not shown to the native, whose call
    // carries the table's count.
    if (label->QueryArgumentCount() != int32_t(native.argumentCount) || count < native.argumentCount ||
        (native.argumentCount && !arguments)) {
        DebugMessageF("Native function %s called with %u of its %u arguments", native.name, count,
                      native.argumentCount);
        return 0;
    }
    ScriptCall call{g_current, arguments, native.argumentCount};
    native.function(call);
    return 1;
}

// Runs the named label in this instance or along the list. It gives 1 when a match reports 0 or
// when the label is missing without kQuietMissing, and 0 otherwise. Instances are tried in list
// order, and the search goes on past a match only if its outcome asks for that.
int32_t ScriptInstanceBase::RunLabel(uint32_t caller, const char* name, uint32_t flags, ScriptInstanceBase* instances,
                                     const int32_t* arguments, uint32_t count, uint32_t hash, int32_t value) {
    ScriptManagerBase* manager = ScriptQueryManager();
    // Saved so that a run started from within another one hands the outer caller value back.
    const uint32_t savedCaller = manager ? manager->QueryCallerValue() : 0;
    if (manager)
        manager->SetCallerValue(caller);
    char stored[ScriptLabel::kNameSize];
    SafeStrNCpy(stored, name ? name : "", sizeof(stored));
    // A hash of 0 means none was given; it is then computed from the name as cut to 39 characters,
    // the same text handed to Find.
    if (!hash)
        hash = NameHash(stored);

    auto callNative = [&](ScriptInstanceBase* instance, const ScriptLabel* label) {
        // The status is program-wide, so it is reset for each call. A native that leaves it alone
        // ends the search; one that sets kScriptContinueSearch lets the next instance with the
        // label run too.
        SetNativeStatus(kScriptStopSearch);
        ScriptInstanceBase* saved = g_current;
        g_current = instance;
        CallNative(label, arguments, count);
        g_current = saved;
        instance->EndNativeCall(value);
        return QueryNativeStatus();
    };

    int32_t result = 0;
    ScriptLabel* label = nullptr;
    if ((flags & kNativeFirst) && ScriptLabel::Find(QueryNativeLabels(), stored, hash, &label) == ERRORSTATUS_OK) {
        callNative(this, label);
    } else {
        bool found = false;
        for (ScriptInstanceBase* instance = (flags & kOnlyThis) ? this : instances; instance;
             instance = instance->QueryNext()) {
            if (ScriptLabel::Find(instance->labels_, stored, hash, &label) == ERRORSTATUS_OK) {
                found = true;
                int32_t outcome = label->IsNative() ? callNative(instance, label)
                                                    : instance->ParseCompiled(instance, label->QueryOffset(), arguments,
                                                                              count, instances, value);
                // Outcome 0 means failure and ends the run with result 1; kScriptStopSearch ends
                // it with 0; any other value moves on to the next instance.
                if (outcome == 0) {
                    result = 1;
                    break;
                }
                if (outcome == kScriptStopSearch)
                    break;
            }
            if (flags & kOnlyThis)
                break;
        }
        if (!found && !(flags & kQuietMissing)) {
            DebugErrorF("Unable to find %s label in any of the scripts! (2)", stored);
            result = 1;
        }
    }
    if (manager)
        manager->SetCallerValue(savedCaller);
    return result;
}

// ---- manager

ScriptManagerBase::ScriptManagerBase() : owner_(g_defaultOwner) {
    OnCreate();
}

ScriptManagerBase::~ScriptManagerBase() {
    OnDestroy();
    // Scripts go whatever their use count, so instances cloned from them must be deleted before
    // the manager: their destructors call Release on the script.
    while (scripts_) {
        ScriptInstanceBase* script = scripts_;
        script->RemoveFromList(&scripts_);
        delete script;
    }
    if (g_manager == this)
        g_manager = nullptr;
}

ERRORSTATUS ScriptManagerBase::LoadScript(const char*, ScriptInstanceBase** script) {
    if (script)
        *script = nullptr;
    DebugError("Loading compilied scripts is not supported by base script manager.");
    return ERRORSTATUS_FAILED;
}

void ScriptManagerBase::SetOwner(uint32_t owner) {
    owner_ = owner;
    OnSetOwner(owner);
}

void ScriptManagerBase::AddScript(ScriptInstanceBase* script) {
    if (!script)
        return;
    script->AddToList(&scripts_);
    script->SetManager(this);
}

void ScriptManagerBase::ReleaseScript(ScriptInstanceBase* script) {
    if (script && script->RemoveFromList(&scripts_))
        delete script;
}

ERRORSTATUS ScriptManagerBase::FindScript(const char* name, ScriptInstanceBase** instance) {
    ScriptInstanceBase* script = ScriptInstanceBase::FindInstanceByName(scripts_, name);
    if (!script) {
        if (LoadScript(name, &script) != ERRORSTATUS_OK || !script)
            return ERRORSTATUS_FAILED;
        // A LoadScript override may already have added the script; adding it again would link it
        // twice.
        if (!script->IsInList(&scripts_))
            AddScript(script);
    }
    *instance = script->Clone(nullptr);
    return *instance ? ERRORSTATUS_OK : ERRORSTATUS_FAILED;
}

ERRORSTATUS ScriptManagerBase::Start(const char* name, ScriptInstanceBase** list, ScriptInstanceBase** out, int run,
                                     Place place, const char* other) {
    if (out)
        *out = nullptr;
    ScriptInstanceBase* instance = nullptr;
    if (!list || FindScript(name, &instance) != ERRORSTATUS_OK) {
        DebugMessageF("Unable to find script %s", name ? name : "");
        return ERRORSTATUS_FAILED;
    }
    instance->SetInstanceNumber(ScriptInstanceBase::NextInstanceNumber(*list));
    ScriptInstanceBase* anchor = nullptr;
    if (place == Place::After || place == Place::Before) {
        anchor = ScriptInstanceBase::FindInstanceByName(*list, other);
        if (!anchor) {
            // Deleting the clone releases its script, so one that was loaded just for this start
            // is unloaded again unless resident.
            delete instance;
            return ERRORSTATUS_FAILED;
        }
    }
    switch (place) {
    case Place::Head:
        instance->AddToListHead(list);
        break;
    case Place::Tail:
        instance->AddToList(list);
        break;
    case Place::After:
        instance->InsertAfter(reinterpret_cast<ListNode**>(list), anchor);
        break;
    case Place::Before:
        instance->InsertBefore(reinterpret_cast<ListNode**>(list), anchor);
        break;
    }
    instance->SetManager(this);
    if (out)
        *out = instance;
    // Only the new instance is searched, a script without Initialize is accepted, and the result
    // is not passed on: the start counts as done either way.
    if (run)
        instance->RunLabel(0, "Initialize", ScriptInstanceBase::kOnlyThis | ScriptInstanceBase::kQuietMissing, *list,
                           nullptr, 0, 0, 0);
    return ERRORSTATUS_OK;
}

ERRORSTATUS ScriptManagerBase::StartScript(const char* name, int32_t, ScriptInstanceBase** list,
                                           ScriptInstanceBase** instance, int run, int32_t) {
    // List order is the order RunLabel searches in, so an instance started here is asked first,
    // and one from StartScriptAppend last.
    return Start(name, list, instance, run, Place::Head, nullptr);
}

ERRORSTATUS ScriptManagerBase::StartScriptAppend(const char* name, int32_t, ScriptInstanceBase** list,
                                                 ScriptInstanceBase** instance, int run, int32_t) {
    return Start(name, list, instance, run, Place::Tail, nullptr);
}

ERRORSTATUS ScriptManagerBase::StartScriptAfter(const char* name, const char* after, ScriptInstanceBase** list,
                                                ScriptInstanceBase** instance, int run) {
    // The anchor is the first instance with that script name; without one the start fails and the
    // list stays as it was.
    return Start(name, list, instance, run, Place::After, after);
}

ERRORSTATUS ScriptManagerBase::StartScriptBefore(const char* name, const char* before, ScriptInstanceBase** list,
                                                 ScriptInstanceBase** instance, int run) {
    return Start(name, list, instance, run, Place::Before, before);
}
