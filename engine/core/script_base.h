#pragma once
// The base layer of the script system: labels with forward-reference backpatching, script
// instances with memory of their own, a manager that loads scripts and starts instances at their
// "Initialize" label, native functions, and the "GSScript" block format.
//
// Native functions are entries of one fixed table compiled into the program: a native label
// holds the entry's index, never an address, so data read from a block can only choose among
// those functions. Natives see their instance's memory through offsets, and every access is
// checked against the memory's size.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class MemManager;
class ScriptInstanceBase;
class ScriptManagerBase;

class ScriptLabel : public ListNode {
public:
    static constexpr uint32_t kNameSize = 40;
    static constexpr uint32_t kByName = 0x1;
    static constexpr uint32_t kTemporary = 0x2;
    static constexpr uint32_t kNativeMask = 0xFF0;

    static ScriptLabel* Add(ScriptLabel** list, const char* name, uint32_t offset, uint32_t flags);
    static ScriptLabel* Create(ScriptLabel** list, uint32_t flags);
    void SetName(const char* name);
    // Finds a label by hash and name from `list` on; 1 when absent.
    static ERRORSTATUS Find(ScriptLabel* list, const char* name, uint32_t hash, ScriptLabel** label);
    static ERRORSTATUS FindOffset(ScriptLabel* list, const char* name, uint32_t* offset);
    // Writes each label's offset at its references' places in the code; every reference is
    // processed, and 1 comes back when one was missing or lay outside the code.
    static ERRORSTATUS Backpatch(ScriptLabel* labels, ScriptLabel* references, uint8_t* code, uint32_t codeSize);
    static void RemoveTemporary(ScriptLabel** list);

    // Native flags for a function of `count` arguments (0 to 7).
    static uint32_t NativeFlags(uint32_t count) { return 0x10u << count; }
    bool IsNative() const { return (flags_ & kNativeMask) != 0; }
    // The argument count of a native label; -1 when its flags name no single count.
    int32_t QueryArgumentCount() const;

    const char* QueryName() const { return name_; }
    uint32_t QueryHash() const { return hash_; }
    uint32_t QueryFlags() const { return flags_; }
    uint32_t QueryOffset() const { return offset_; }
    void SetOffset(uint32_t offset) { offset_ = offset; }
    ScriptLabel* QueryNext() const { return static_cast<ScriptLabel*>(next_); }

private:
    uint32_t flags_ = 0;
    char name_[kNameSize] = {};
    uint32_t hash_ = 0;
    uint32_t offset_ = 0; // code offset, place to patch, or native table index
};

// The program-wide list of forward references.
void AddLabelReference(const char* name, uint32_t offset, uint32_t flags);
void ClearLabelReferences();
ScriptLabel* QueryLabelReferences();

// One call of a native function.
struct ScriptCall {
    ScriptInstanceBase* instance; // the current instance, or null
    const int32_t* arguments;
    uint32_t count;
};
using ScriptNativeFunction = void (*)(const ScriptCall& call);
struct ScriptNative {
    const char* name;
    uint32_t argumentCount;
    ScriptNativeFunction function;
};
// The fixed table of natives and the labels naming them.
const ScriptNative* QueryNativeTable(uint32_t* count);
ScriptLabel* QueryNativeLabels();

// Native-call status: what a native tells the label search.
inline constexpr int32_t kScriptStopSearch = 1;
inline constexpr int32_t kScriptContinueSearch = 2;
int32_t QueryNativeStatus();
void SetNativeStatus(int32_t status);

// The memory pool of the layer, "GameScript".
MemManager& ScriptPool();

class ScriptInstanceBase : public ListNode {
public:
    static constexpr uint32_t kNameSize = 20;
    static constexpr uint32_t kResident = 1;
    static constexpr uint32_t kInstanceVersion = 0x10000;
    // RunLabel flags.
    static constexpr uint32_t kNativeFirst = 2;
    static constexpr uint32_t kOnlyThis = 4;
    static constexpr uint32_t kQuietMissing = 8;

    ScriptInstanceBase();
    ~ScriptInstanceBase() override;

    virtual ScriptInstanceBase* Create(ScriptInstanceBase** list);
    virtual int32_t RunCompiled();
    virtual void EndNativeCall(int32_t value);
    virtual int32_t ParseCompiled(ScriptInstanceBase* instance, uint32_t offset, const int32_t* arguments,
                                  uint32_t count, ScriptInstanceBase* list, int32_t value);
    virtual ERRORSTATUS ToBlock(uint8_t** block, uint32_t* size);
    virtual ERRORSTATUS InstanceFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list,
                                          uint32_t* consumed);
    virtual ERRORSTATUS ListToBlock(ScriptInstanceBase* list, uint8_t** block, uint32_t* size);
    virtual ERRORSTATUS ListFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list,
                                      uint32_t* consumed);

    // The loaded script: name, code and labels.
    void SetName(const char* name);
    ERRORSTATUS SetCode(const uint8_t* code, uint32_t size);
    ScriptLabel* AddLabel(const char* name, uint32_t offset, uint32_t flags);
    uint32_t ReadEntryValue();
    ScriptInstanceBase* Clone(ScriptInstanceBase** list);
    void Release();
    ERRORSTATUS ScriptToBlock(uint8_t** block, uint32_t* size);
    // Reads a "GSScript" block into a new script appended to `list`.
    ERRORSTATUS ScriptFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list, uint32_t* consumed);

    // Instances.
    int32_t RunLabel(uint32_t caller, const char* name, uint32_t flags, ScriptInstanceBase* instances,
                     const int32_t* arguments, uint32_t count, uint32_t hash, int32_t value);
    int32_t CallNative(const ScriptLabel* label, const int32_t* arguments, uint32_t count);
    static uint32_t NextInstanceNumber(ScriptInstanceBase* list);
    static ScriptInstanceBase* FindInstanceByName(ScriptInstanceBase* list, const char* name);
    static ScriptInstanceBase* FindInstanceByNumber(ScriptInstanceBase* list, uint32_t number);

    // Instance memory; reads and writes outside it do nothing and give false.
    void SetMemory(uint8_t* block, uint32_t size);
    ERRORSTATUS ResizeMemory(uint32_t size);
    bool ReadMemoryValue(uint32_t offset, int32_t* value) const;
    bool WriteMemoryValue(uint32_t offset, int32_t value);
    // The room from offset to the end of memory, or null when the offset lies outside.
    char* QueryMemoryText(uint32_t offset, uint32_t* room);

    const char* QueryName() const { return name_; }
    const uint8_t* QueryCode() const { return code_; }
    uint32_t QueryCodeSize() const { return codeSize_; }
    ScriptLabel* QueryLabels() const { return labels_; }
    uint32_t QueryUseCount() const { return useCount_; }
    void SetOptions(uint32_t options) { options_ = options; }
    uint32_t QueryMemorySize() const { return memorySize_; }
    const uint8_t* QueryMemory() const { return memory_; }
    ScriptManagerBase* QueryManager() const { return manager_; }
    void SetManager(ScriptManagerBase* manager) { manager_ = manager; }
    ScriptInstanceBase* QueryBoundTo() const { return boundTo_; }
    uint32_t QueryInstanceNumber() const { return instanceNumber_; }
    void SetInstanceNumber(uint32_t number) { instanceNumber_ = number; }
    ScriptInstanceBase* QueryNext() const { return static_cast<ScriptInstanceBase*>(next_); }

private:
    char name_[kNameSize] = {};
    uint8_t* code_ = nullptr;
    uint32_t codeSize_ = 0;
    uint32_t entryValue_ = 0;
    ScriptLabel* labels_ = nullptr;
    uint32_t useCount_ = 0;
    uint32_t options_ = 0;
    uint8_t* memory_ = nullptr;
    uint32_t memorySize_ = 0;
    ScriptManagerBase* manager_ = nullptr;
    ScriptInstanceBase* boundTo_ = nullptr;
    uint32_t instanceNumber_ = 0;
};

class ScriptManagerBase {
public:
    ScriptManagerBase();
    ScriptManagerBase(const ScriptManagerBase&) = delete;
    ScriptManagerBase& operator=(const ScriptManagerBase&) = delete;
    virtual ~ScriptManagerBase();

    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    virtual void OnSetOwner(uint32_t) {}
    virtual ERRORSTATUS LoadScript(const char* name, ScriptInstanceBase** script);

    void SetOwner(uint32_t owner);
    uint32_t QueryOwner() const { return owner_; }
    uint32_t QueryCallerValue() const { return callerValue_; }
    void SetCallerValue(uint32_t value) { callerValue_ = value; }

    ERRORSTATUS FindScript(const char* name, ScriptInstanceBase** instance);
    ERRORSTATUS StartScript(const char* name, int32_t value, ScriptInstanceBase** list, ScriptInstanceBase** instance,
                            int run, int32_t extra);
    ERRORSTATUS StartScriptAppend(const char* name, int32_t value, ScriptInstanceBase** list,
                                  ScriptInstanceBase** instance, int run, int32_t extra);
    ERRORSTATUS StartScriptAfter(const char* name, const char* after, ScriptInstanceBase** list,
                                 ScriptInstanceBase** instance, int run);
    ERRORSTATUS StartScriptBefore(const char* name, const char* before, ScriptInstanceBase** list,
                                  ScriptInstanceBase** instance, int run);
    void AddScript(ScriptInstanceBase* script);
    void ReleaseScript(ScriptInstanceBase* script);
    ScriptInstanceBase* QueryScripts() const { return scripts_; }

private:
    enum class Place { Head, Tail, After, Before };
    ERRORSTATUS Start(const char* name, ScriptInstanceBase** list, ScriptInstanceBase** instance, int run, Place place,
                      const char* other);

    uint32_t owner_ = 0;
    uint32_t callerValue_ = 0;
    ScriptInstanceBase* scripts_ = nullptr;
};

// The program-wide manager used by label runs, GSQueryCaller and instance blocks.
void ScriptSetManager(ScriptManagerBase* manager);
ScriptManagerBase* ScriptQueryManager();
// The value a new manager takes as its owner.
void ScriptSetDefaultOwner(uint32_t owner);
