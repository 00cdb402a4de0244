// The "MDL2" block of a model, little-endian:
//   magic "MDL2", version (u32, 256), name (32 bytes, NUL-padded), animation count (u32), then
//   per animation: name (20 bytes), frameCount, flags, value1, value2, value3 (u32 each), and the
//   primary and secondary frame lists, each a node count (u32) and one u16 slot per node.
// Book names, facings, frame rates and book slots are not in the block: an animation read from
// one has the defaults.
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/little_endian.h"
#include "engine/core/mem_manager.h"
#include "engine/render/model2d.h"

namespace {

// With the 20-byte name this comes to 40 bytes, so an animation with two empty lists takes 48.
constexpr uint32_t kAnimationFixedSize = Model2DAnimation::kNameSize + 5 * 4;
// The smallest animation: its fixed fields and two empty frame lists.
constexpr uint32_t kAnimationMinimumSize = kAnimationFixedSize + 2 * 4;

// Takes the cursor by reference and moves it past the value, so consecutive calls lay the fields
// out in order. Room is not checked here: the buffer must have been sized from QueryBlockSize.
void PutU32(uint8_t*& out, uint32_t value) {
    little_endian::Write32(out, value);
    out += 4;
}

// A name field that may lack its terminator: at most size - 1 characters are taken.
void GetName(char* field, uint32_t size, const uint8_t* in) {
    // Clearing the whole field first leaves its last byte zero, so the name ends even when the
    // input fills the field.
    std::memset(field, 0, size);
    std::memcpy(field, in, size - 1);
}

uint32_t CountFrames(const Model2DFrame* frame) {
    uint32_t count = 0;
    for (; frame; frame = frame->QueryNext())
        ++count;
    return count;
}

// The count goes first because the reader needs it to know where the list ends, which costs one
// extra walk over the nodes.
void PutFrames(uint8_t*& out, const Model2DFrame* frame) {
    PutU32(out, CountFrames(frame));
    for (; frame; frame = frame->QueryNext()) {
        // Low byte first, as FromBlock puts the slot together again.
        out[0] = uint8_t(frame->slot);
        out[1] = uint8_t(frame->slot >> 8);
        out += 2;
    }
}

} // namespace

// Must match what WriteBlock writes to the byte, since ToBlock both sizes its buffer and advances
// its cursor by this value. Three primary nodes and one secondary give 48 + 2 * 4 = 56 bytes.
uint32_t Model2DAnimation::QueryBlockSize() const {
    return kAnimationMinimumSize + 2 * (CountFrames(frames_) + CountFrames(backFrames_));
}

void Model2DAnimation::WriteBlock(uint8_t* out) const {
    std::memcpy(out, name_, kNameSize);
    out += kNameSize;
    PutU32(out, frameCount_);
    PutU32(out, flags_);
    for (int32_t value : values_)
        PutU32(out, uint32_t(value));
    PutFrames(out, frames_);
    PutFrames(out, backFrames_);
}

// Reads one animation from the front of the data. The size is all that remains of the block, not
// the length of this animation, so consumed tells the caller where the next one starts. It stays 0
// on failure, and the animation is then left reset.
ERRORSTATUS Model2DAnimation::FromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed) {
    Reset();
    *consumed = 0;
    if (!data || size < kAnimationMinimumSize) {
        DebugMessageF("Model block: animation of %u bytes is too short", size);
        return ERRORSTATUS_FAILED;
    }
    GetName(name_, kNameSize, data);
    const uint8_t* in = data + kNameSize;
    const uint32_t frameCount = little_endian::Read32(in);
    flags_ = little_endian::Read32(in + 4);
    for (int i = 0; i < 3; ++i)
        values_[i] = int32_t(little_endian::Read32(in + 8 + 4 * i));
    uint32_t at = kAnimationFixedSize;
    for (int list = 0; list < 2; ++list) {
        // The subtraction cannot wrap: the size is at least 48 while the first list starts at 40,
        // and the node check below keeps the position within the size.
        if (size - at < 4) {
            DebugMessageF("Model block: animation %s ends before its frame list", name_);
            // Reset comes after the message because the message prints the name.
            Reset();
            return ERRORSTATUS_FAILED;
        }
        const uint32_t nodes = little_endian::Read32(data + at);
        at += 4;
        // Dividing the room avoids doubling the count, which could overflow: 0x80000000 nodes
        // times 2 would wrap to 0 and pass. With 10 bytes left, 5 nodes are accepted and 6
        // refused.
        if (nodes > (size - at) / 2) {
            DebugMessageF("Model block: animation %s claims %u frames, more than its block holds", name_, nodes);
            Reset();
            return ERRORSTATUS_FAILED;
        }
        for (uint32_t i = 0; i < nodes; ++i, at += 2) {
            Model2DFrame* frame = new (std::nothrow) Model2DFrame;
            if (!frame) {
                ENGINE_ASSERT();
                Reset();
                return ERRORSTATUS_FAILED;
            }
            frame->slot = uint16_t(data[at] | data[at + 1] << 8);
            // The lists come in the order WriteBlock puts them, primary and then secondary.
            AppendNode(frame, list == 1);
        }
    }
    // The stored count is applied only once both lists are filled, after any append.
    SetFrameCount(frameCount);
    *consumed = at;
    return ERRORSTATUS_OK;
}

// Measures all animations first and then fills a single allocation. The outputs stay null and 0
// unless everything succeeds; the caller hands the finished block back through ReleaseBlock.
ERRORSTATUS Model2D::ToBlock(uint8_t** data, uint32_t* size) const {
    if (!data || !size)
        return ERRORSTATUS_FAILED;
    *data = nullptr;
    *size = 0;
    // Summed in 64 bits so that the total cannot wrap before it is compared with the 32-bit limit.
    uint64_t total = kHeaderSize;
    for (const Model2DAnimation* a = animations_; a; a = a->QueryNext())
        total += a->QueryBlockSize();
    if (total > UINT32_MAX) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    uint8_t* block = nullptr;
    if (Model2DPool().Allocate(&block, uint32_t(total), __FILE__, __LINE__) != ERRORSTATUS_OK)
        return ERRORSTATUS_FAILED;
    uint8_t* out = block;
    std::memcpy(out, "MDL2", 4);
    out += 4;
    PutU32(out, kBlockVersion);
    std::memcpy(out, name_, kNameSize);
    out += kNameSize;
    uint32_t count = 0;
    for (const Model2DAnimation* a = animations_; a; a = a->QueryNext())
        ++count;
    PutU32(out, count);
    for (const Model2DAnimation* a = animations_; a; a = a->QueryNext()) {
        a->WriteBlock(out);
        // WriteBlock works on its own copy of the pointer, so the cursor has to be moved here.
        out += a->QueryBlockSize();
    }
    *data = block;
    *size = uint32_t(total);
    return ERRORSTATUS_OK;
}

// Replaces the model's contents. They are cleared up front and again on a later failure, so a
// partly read model is not kept.
ERRORSTATUS Model2D::FromBlock(const uint8_t* data, uint32_t size) {
    Clear();
    if (!data || size < kHeaderSize || std::memcmp(data, "MDL2", 4) != 0) {
        DebugMessageF("Model block of %u bytes is not an MDL2 block", size);
        return ERRORSTATUS_FAILED;
    }
    // The version is read but not checked: every version so far has this layout.
    (void)little_endian::Read32(data + 4);
    // The name follows the 4-byte magic and the 4-byte version; its 32 bytes put the count at
    // offset 40.
    GetName(name_, kNameSize, data + 8);
    const uint32_t count = little_endian::Read32(data + 40);
    // Rejects an impossible count before anything is allocated. At 48 bytes or more per animation,
    // 100 bytes after the header can hold 2 at the most.
    if (count > (size - kHeaderSize) / kAnimationMinimumSize) {
        DebugMessageF("Model block %s claims %u animations, more than its %u bytes hold", name_, count, size);
        Clear();
        return ERRORSTATUS_FAILED;
    }
    uint32_t at = kHeaderSize;
    for (uint32_t i = 0; i < count; ++i) {
        Model2DAnimation* animation = new (std::nothrow) Model2DAnimation;
        uint32_t consumed = 0;
        if (!animation || animation->FromBlock(data + at, size - at, &consumed) != ERRORSTATUS_OK) {
            DebugMessageF("Model block %s: animation %u of %u cannot be read", name_, i + 1, count);
            // This animation is not in the model's list yet, so Clear would not reach it. After a
            // failed allocation the pointer is null and the delete does nothing.
            delete animation;
            Clear();
            return ERRORSTATUS_FAILED;
        }
        AppendAnimation(animation);
        at += consumed;
    }
    return ERRORSTATUS_OK;
}

// Returns the block to the pool ToBlock took it from; a null block is accepted and ignored.
void Model2D::ReleaseBlock(uint8_t** data) {
    if (data && *data)
        Model2DPool().Free(data);
}
