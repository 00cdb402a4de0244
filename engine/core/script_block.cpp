// The stored forms of scripts and instances, little-endian:
//   script ("GSScript"): tag 8, name 20, label count 2, labels (name 40, flags 4, offset 4),
//                        code size 4, code, instance number 4
//   instance:            version 4 (0x10000), script name with its NUL, memory size 4, memory
//   instance list:       count 4, then that many instance blocks
// Every count, size and offset read is checked against the bytes that are there; a native label
// must name an entry of the native table with that entry's argument count.
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_buffer.h"
#include "engine/core/mem_manager.h"
#include "engine/core/script_base.h"

namespace {

constexpr char kScriptTag[8] = {'G', 'S', 'S', 'c', 'r', 'i', 'p', 't'};
constexpr uint32_t kLabelRecord = ScriptLabel::kNameSize + 8;

// A bounded little-endian reader.
class Reader {
public:
    Reader(const uint8_t* data, uint32_t size) : data_(data), size_(data ? size : 0) {}
    bool Bytes(void* out, uint32_t count) {
        // at_ never passes size_, so this subtraction cannot wrap, while at_ + count could for a
        // large count. With size 10 and at_ 8, a read of 4 fails because only 2 are left, and at_
        // stays at 8.
        if (count > size_ - at_)
            return false;
        if (count)
            std::memcpy(out, data_ + at_, count);
        at_ += count;
        return true;
    }
    bool U32(uint32_t* value) {
        uint8_t b[4];
        if (!Bytes(b, 4))
            return false;
        *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U16(uint16_t* value) {
        uint8_t b[2];
        if (!Bytes(b, 2))
            return false;
        *value = uint16_t(b[0] | b[1] << 8);
        return true;
    }
    const uint8_t* Here() const { return data_ + at_; }
    uint32_t Left() const { return size_ - at_; }
    uint32_t Used() const { return at_; }
    // Clamping to the end keeps at_ within size_, which the subtraction in Bytes and Left relies
    // on.
    void Skip(uint32_t count) { at_ += count < Left() ? count : Left(); }

private:
    const uint8_t* data_;
    uint32_t size_;
    uint32_t at_ = 0;
};

void PutU32(MemBuffer& out, uint32_t value) {
    uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    out.Write(b, 4);
}

// Hands the finished buffer to the caller, who frees it through ScriptPool. Writers do not check
// each Write; an error on the way is caught here once, before block and size are set.
ERRORSTATUS TakeBlock(MemBuffer& out, uint8_t** block, uint32_t* size) {
    if (out.QueryError())
        return ERRORSTATUS_FAILED;
    out.TrimToSize();
    void* data = nullptr;
    out.QueryData(&data, size);
    out.Detach();
    *block = static_cast<uint8_t*>(data);
    return ERRORSTATUS_OK;
}

bool NativeIsKnown(uint32_t index, uint32_t flags) {
    uint32_t count = 0;
    const ScriptNative* table = QueryNativeTable(&count);
    if (index >= count)
        return false;
    // The flag must match exactly: an entry with two arguments needs 0x10 << 2 = 0x40, and 0x50,
    // with a second bit set, is refused.
    return (flags & ScriptLabel::kNativeMask) == ScriptLabel::NativeFlags(table[index].argumentCount);
}

} // namespace

ERRORSTATUS ScriptInstanceBase::ScriptToBlock(uint8_t** block, uint32_t* size) {
    *block = nullptr;
    *size = 0;
    const uint32_t labels = labels_ ? uint32_t(labels_->CountList()) : 0;
    // The count field has 16 bits, so a longer list would be stored with a truncated count.
    if (labels > 0xFFFF)
        return ERRORSTATUS_FAILED;
    MemBuffer out(&ScriptPool());
    out.Write(kScriptTag, sizeof(kScriptTag));
    out.Write(name_, kNameSize);
    uint8_t count[2] = {uint8_t(labels), uint8_t(labels >> 8)};
    out.Write(count, 2);
    for (ScriptLabel* label = labels_; label; label = label->QueryNext()) {
        char name[ScriptLabel::kNameSize] = {};
        std::memcpy(name, label->QueryName(), strnlen(label->QueryName(), sizeof(name) - 1));
        out.Write(name, sizeof(name));
        PutU32(out, label->QueryFlags());
        PutU32(out, label->QueryOffset());
    }
    PutU32(out, codeSize_);
    if (codeSize_)
        out.Write(code_, codeSize_);
    PutU32(out, instanceNumber_);
    return TakeBlock(out, block, size);
}

// Reads in field order and builds the script as it goes, so a failure after Create has to undo it.
// A block without the tag is not parsed: RunCompiled decides the result, and its base version
// gives 0, which means failure.
ERRORSTATUS ScriptInstanceBase::ScriptFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list,
                                                uint32_t* consumed) {
    Reader in(block, size);
    char tag[sizeof(kScriptTag)];
    if (!in.Bytes(tag, sizeof(tag)) || std::memcmp(tag, kScriptTag, sizeof(tag)) != 0)
        return RunCompiled() ? ERRORSTATUS_OK : ERRORSTATUS_FAILED;
    ScriptInstanceBase* script = Create(list);
    if (!script)
        return ERRORSTATUS_FAILED;
    // Unlinks before deleting, so the list does not keep a pointer to the deleted script. The
    // script is not bound to another, so its destructor also frees the labels and code read so
    // far.
    auto fail = [&](const char* why) {
        DebugErrorF("Damaged script block: %s", why);
        if (list)
            script->RemoveFromList(list);
        delete script;
        return ERRORSTATUS_FAILED;
    };
    char name[kNameSize];
    uint16_t labels = 0;
    if (!in.Bytes(name, kNameSize) || !in.U16(&labels))
        return fail("header cut short");
    name[kNameSize - 1] = '\0';
    script->SetName(name);
    // This one check covers all the records, which is why the reads in the loop below ignore their
    // results. Two labels need 96 bytes.
    if (uint64_t(labels) * kLabelRecord > in.Left())
        return fail("more labels than bytes");
    for (uint32_t i = 0; i < labels; ++i) {
        char labelName[ScriptLabel::kNameSize];
        uint32_t flags = 0, offset = 0;
        in.Bytes(labelName, sizeof(labelName));
        in.U32(&flags);
        in.U32(&offset);
        labelName[sizeof(labelName) - 1] = '\0';
        // For a native label the offset is an index into the native table, so it is checked here
        // against the table and not later against the code.
        if ((flags & ScriptLabel::kNativeMask) && !NativeIsKnown(offset, flags))
            return fail("a label names an unknown native function");
        if (!script->AddLabel(labelName, offset, flags & ~ScriptLabel::kByName))
            return fail("no memory for a label");
    }
    uint32_t codeSize = 0;
    if (!in.U32(&codeSize) || codeSize > in.Left())
        return fail("code cut short");
    // The code size comes after the labels in the block, so offsets can only be checked now. An
    // offset equal to the size passes as the end of the code: with 8 bytes, 8 is accepted and 9
    // refused.
    for (ScriptLabel* label = script->labels_; label; label = label->QueryNext()) {
        if (!label->IsNative() && label->QueryOffset() > codeSize)
            return fail("a label points outside the code");
    }
    if (script->SetCode(in.Here(), codeSize) != ERRORSTATUS_OK)
        return fail("no memory for the code");
    in.Skip(codeSize);
    uint32_t number = 0;
    if (!in.U32(&number))
        return fail("instance number cut short");
    script->instanceNumber_ = number;
    if (consumed)
        *consumed = in.Used();
    return ERRORSTATUS_OK;
}

// Stores only the script's name and the memory. Code and labels come back from the manager's
// script of that name, and the instance gets a new number when it is loaded.
ERRORSTATUS ScriptInstanceBase::ToBlock(uint8_t** block, uint32_t* size) {
    *block = nullptr;
    *size = 0;
    MemBuffer out(&ScriptPool());
    PutU32(out, kInstanceVersion);
    out.Write(name_, uint32_t(strnlen(name_, kNameSize - 1)));
    out.Write("", 1);
    PutU32(out, memorySize_);
    if (memorySize_)
        out.Write(memory_, memorySize_);
    return TakeBlock(out, block, size);
}

ERRORSTATUS ScriptInstanceBase::InstanceFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list,
                                                  uint32_t* consumed) {
    Reader in(block, size);
    uint32_t version = 0;
    if (!in.U32(&version) || version != kInstanceVersion) {
        DebugError("Unknown ScriptInstanceBase version");
        return ERRORSTATUS_FAILED;
    }
    const uint8_t* nameStart = in.Here();
    // The NUL must come within the 20 bytes of a name or the rest of the block, whichever is
    // shorter. A 19-character name passes; 20 characters without a NUL give length == room and
    // fail.
    const uint32_t room = in.Left() < kNameSize ? in.Left() : kNameSize;
    const uint32_t length = uint32_t(strnlen(reinterpret_cast<const char*>(nameStart), room));
    if (length == room) {
        DebugError("Damaged script instance block: its name has no end");
        return ERRORSTATUS_FAILED;
    }
    char name[kNameSize] = {};
    in.Bytes(name, length + 1);
    uint32_t memorySize = 0;
    if (!in.U32(&memorySize) || memorySize > in.Left()) {
        DebugError("Damaged script instance block: memory cut short");
        return ERRORSTATUS_FAILED;
    }
    // The name and the memory size have been checked by now, so a damaged block adds no instance
    // to the list.
    ScriptManagerBase* manager = ScriptQueryManager();
    ScriptInstanceBase* instance = nullptr;
    if (!manager || manager->StartScriptAppend(name, 0, list, &instance, 0, 0) != ERRORSTATUS_OK) {
        DebugError("Error adding script to list. ScriptInstanceBase::InstanceFromBlock");
        return ERRORSTATUS_FAILED;
    }
    if (memorySize) {
        uint8_t* memory = nullptr;
        if (ScriptPool().Allocate(&memory, memorySize, __FILE__, __LINE__) != ERRORSTATUS_OK) {
            DebugError("Memory allocation error in ScriptInstanceBase::InstanceFromBlock");
        } else {
            in.Bytes(memory, memorySize);
            instance->SetMemory(memory, memorySize);
        }
    }
    // For Fleet with 8 bytes of memory this is 4 + 5 + 1 + 4 + 8 = 22, the distance to the next
    // instance in a list.
    if (consumed)
        *consumed = uint32_t(4 + length + 1 + 4 + memorySize);
    return ERRORSTATUS_OK;
}

ERRORSTATUS ScriptInstanceBase::ListToBlock(ScriptInstanceBase* list, uint8_t** block, uint32_t* size) {
    *block = nullptr;
    *size = 0;
    MemBuffer out(&ScriptPool());
    PutU32(out, list ? uint32_t(list->CountList()) : 0);
    for (ScriptInstanceBase* instance = list; instance; instance = instance->QueryNext()) {
        uint8_t* piece = nullptr;
        uint32_t pieceSize = 0;
        if (instance->ToBlock(&piece, &pieceSize) != ERRORSTATUS_OK) {
            DebugError("Error in saving a list of ScriptInstanceBase");
            return ERRORSTATUS_FAILED;
        }
        out.Write(piece, pieceSize);
        ScriptPool().Free(&piece);
    }
    return TakeBlock(out, block, size);
}

ERRORSTATUS ScriptInstanceBase::ListFromBlock(const uint8_t* block, uint32_t size, ScriptInstanceBase** list,
                                              uint32_t* consumed) {
    Reader in(block, size);
    uint32_t count = 0;
    bool ok = in.U32(&count);
    // A count larger than the data ends at the first instance that fails, as each one needs at
    // least 9 bytes: version, NUL and memory size.
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint32_t used = 0;
        ok = InstanceFromBlock(in.Here(), in.Left(), list, &used) == ERRORSTATUS_OK;
        in.Skip(used);
    }
    if (!ok) {
        // A failure empties the whole list, so no half-read list comes back; instances that were
        // in it before the call are deleted too.
        while (list && *list) {
            ScriptInstanceBase* instance = *list;
            instance->RemoveFromList(list);
            delete instance;
        }
        DebugError("Error reading ScriptInstanceBase list from block");
        return ERRORSTATUS_FAILED;
    }
    if (consumed)
        *consumed = in.Used();
    return ERRORSTATUS_OK;
}
