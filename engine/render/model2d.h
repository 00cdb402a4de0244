#pragma once
// Two-dimensional models: a model is a named list of animations, each animation a run of frames
// (sprite slots) of one sprite book, optionally drawn from several facings. Models are built from
// sprite-book tags (model2d_manager.h) and can be written to and read from "MDL2" blocks
// (model2d_block.cpp). Instances that play them are in model2d_instance.h.
//
// Names are cut to their fields (31 characters for models, 19 for animations and books) both
// when stored and when looked up, so a name too long for its field finds what it was stored as.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class MemManager;
class SpriteManager;

// The module's pool, "Model 2D": blocks are made there and freed there.
MemManager& Model2DPool();
// The frame rate given to animations created from now on (15 frames per second at start).
void SetModelDefaultFrameRate(float rate);
float QueryModelDefaultFrameRate();

class Model2DFrame : public ListNode {
public:
    Model2DFrame* QueryNext() const { return static_cast<Model2DFrame*>(next_); }
    // Appends in constant time, for lists whose owner keeps the tail.
    void LinkAfter(Model2DFrame* tail) { tail->next_ = this; }
    uint16_t slot = 0xFFFF;
};

class Model2DAnimation : public ListNode {
public:
    static constexpr uint32_t kNameSize = 20;
    // Flags.
    static constexpr uint32_t kEverySecondSlot = 0x1, kHasFacings = 0x2;
    // AddFrame's `which`.
    static constexpr uint32_t kSecondaryList = 0x2;

    Model2DAnimation();
    Model2DAnimation(const char* name, const char* bookName);
    ~Model2DAnimation() override;

    // Appends a node to the primary list (or the secondary one); one more frame either way.
    ERRORSTATUS AddFrame(uint16_t slot, uint32_t which);
    // A rate that is not positive is refused (logged) and the old one kept.
    void SetFrameRate(float rate);
    void SetFrameCount(uint32_t count);
    // A facing count of 0 is taken as 1.
    void SetFacings(uint32_t facings);
    void SetFlags(uint32_t flags) { flags_ |= flags; }
    void SetValues(int32_t value1, int32_t value2, int32_t value3);
    void SetName(const char* name);
    void SetBookName(const char* name);
    void SetSpriteBook(uint16_t slot) { bookSlot_ = slot; }
    // Empties the animation: no frames, no name, defaults.
    void Reset();

    const char* QueryName() const { return name_; }
    const char* QueryBookName() const { return bookName_; }
    uint16_t QuerySpriteBook() const { return bookSlot_; }
    uint32_t QueryFlags() const { return flags_; }
    uint32_t QueryFrameCount() const { return frameCount_; }
    uint32_t QueryFacings() const { return facings_; }
    float QueryFrameTime() const { return frameTime_; }
    float QueryDuration() const { return duration_; }
    int32_t QueryValue(int which) const { return values_[which]; }
    const Model2DFrame* QueryFrames() const { return frames_; }
    const Model2DFrame* QueryBackFrames() const { return backFrames_; }
    Model2DAnimation* QueryNext() const { return static_cast<Model2DAnimation*>(next_); }

    // The nodes at `index` of both lists (null where a list is shorter); 1 when the primary list
    // has none there.
    int FramesAt(uint32_t index, const Model2DFrame** frame, const Model2DFrame** backFrame) const;
    const Model2DFrame* LastFrame(const Model2DFrame** backFrame) const;
    // The slot to draw for a frame at `baseSlot` seen from `angle` degrees.
    uint16_t FacingSlot(uint16_t baseSlot, int32_t angle) const;

    // The block form: fixed fields and both frame lists. FromBlock reads at most `size` bytes and
    // says how many it took; 1 on a block that ends early (the animation is then reset).
    uint32_t QueryBlockSize() const;
    void WriteBlock(uint8_t* out) const;
    ERRORSTATUS FromBlock(const uint8_t* data, uint32_t size, uint32_t* consumed);

private:
    void UpdateDuration() { duration_ = float(frameCount_) * frameTime_; }
    void FreeFrames();
    void AppendNode(Model2DFrame* frame, bool secondary);

    char name_[kNameSize] = {};
    char bookName_[kNameSize] = {};
    uint16_t bookSlot_ = 0xFFFF;
    uint32_t frameCount_ = 0;
    uint32_t facings_ = 1;
    uint32_t flags_ = 0;
    int32_t values_[3] = {};
    Model2DFrame* frames_ = nullptr;
    Model2DFrame* backFrames_ = nullptr;
    Model2DFrame* framesTail_ = nullptr;
    Model2DFrame* backFramesTail_ = nullptr;
    float frameTime_ = 1.0f / 15;
    float duration_ = 0;
};

class Model2D : public ListNode {
public:
    static constexpr uint32_t kNameSize = 32;
    static constexpr uint32_t kBlockType = 'M' | 'D' << 8 | 'L' << 16 | uint32_t('2') << 24;
    static constexpr uint32_t kBlockVersion = 256;
    static constexpr uint32_t kHeaderSize = 44;

    Model2D();
    explicit Model2D(const char* name);
    ~Model2D() override;

    void SetName(const char* name);
    const char* QueryName() const { return name_; }
    uint32_t QueryAnimationCount() const { return animationCount_; }
    Model2DAnimation* QueryAnimations() const { return animations_; }
    Model2D* QueryNext() const { return static_cast<Model2D*>(next_); }

    Model2DAnimation* FindAnimation(const char* name) const;
    // A new animation appended; null when memory runs out.
    Model2DAnimation* AddAnimation(const char* name, const char* bookName);
    void AppendAnimation(Model2DAnimation* animation);
    // Moves every animation of `other` to the end of this list; 1 for a null model.
    ERRORSTATUS TakeAnimations(Model2D* other);
    ERRORSTATUS RequestSpriteBooks(SpriteManager* spriteManager);
    ERRORSTATUS ReleaseSpriteBooks(SpriteManager* spriteManager);
    void Clear();

    // "MDL2" blocks from the "Model 2D" pool, freed with ReleaseBlock.
    ERRORSTATUS ToBlock(uint8_t** data, uint32_t* size) const;
    // Replaces the model by the block's; a block that is damaged (wrong magic, counts or lists
    // running past its end) is refused with a log line and leaves the model empty.
    ERRORSTATUS FromBlock(const uint8_t* data, uint32_t size);
    static void ReleaseBlock(uint8_t** data);

    const float* QueryBaseTransform() const { return transforms_[1]; }
    const float* QueryVector() const { return vector_; }

private:
    char name_[kNameSize] = {};
    uint32_t animationCount_ = 0;
    Model2DAnimation* animations_ = nullptr;
    float transforms_[2][16];
    float vector_[3] = {};
};

// The name cut to size - 1 characters, as SafeStrNCpy stores it, equals the stored field.
bool ModelNameMatches(const char* field, uint32_t size, const char* name);
