#pragma once
// One playing copy of a model: the animation it plays, its place in it, its facing, speed and
// position. Callers advance it with the elapsed time each frame and draw (QuerySpriteBook,
// QueryFrameSlot) through the sprite manager or the graphics manager.
#include <cstdint>

#include "engine/core/error_status.h"
#include "engine/core/list_node.h"

class Model2D;
class Model2DAnimation;
class Model2DFrame;
class SpriteManager;

class Model2DInstance : public ListNode {
public:
    // Playing flags (kQuiet is an argument of PlayAnimation only).
    static constexpr uint32_t kHeld = 0x1, kLoop = 0x2, kHold = 0x4, kBackwards = 0x8, kRestart = 0x10,
                              kContinue = 0x20, kTransformChanged = 0x40, kQuiet = 0x100;
    // UpdateAnimation's results.
    static constexpr uint32_t kStatusPlaying = 1, kStatusHeld = 2, kStatusEnded = 4, kStatusWrapped = 8,
                              kStatusNothing = 16;
    static constexpr uint16_t kNoSlot = 0xFFFF;

    explicit Model2DInstance(Model2D* model);

    // 1 when the model has no such animation (nor one named after the facing rounded to 45
    // degrees); logged unless flags hold kQuiet.
    int PlayAnimation(const char* name, uint32_t flags);
    int PlayAnimation(Model2DAnimation* animation, uint32_t flags);
    uint32_t UpdateAnimation(float elapsed);

    uint16_t QueryFrameSlot() const;
    uint16_t QuerySpriteBook() const;
    const char* QueryModelName() const;
    const char* QueryAnimationName() const;
    int32_t QueryFacing() const { return facing_; }
    void SetFacing(int32_t degrees) { facing_ = degrees; }
    void SetSpeed(float speed) { speed_ = speed; }
    void SetPosition(float x, float y, float z);
    // The first three columns of all four rows of both base transforms (12 values, row by row).
    void SetBaseTransform(const float values[12]);

    int SetFrame(const char* name, uint32_t index);
    void GoToLastFrame();
    void Finish();
    int RefreshFacing(uint32_t flags);
    uint32_t CountNumberedAnimations(const char* base) const;
    ERRORSTATUS RequestSpriteBooks(SpriteManager* spriteManager);
    ERRORSTATUS ReleaseSpriteBooks(SpriteManager* spriteManager);

    Model2D* QueryModel() const { return model_; }
    Model2DAnimation* QueryAnimation() const { return animation_; }
    uint32_t QueryFlags() const { return flags_; }
    float QueryTime() const { return time_; }
    const Model2DFrame* QueryFrame() const { return frame_; }
    const Model2DFrame* QueryBackFrame() const { return backFrame_; }
    const float* QueryTransform(int which) const { return transforms_[which]; }
    Model2DInstance* QueryNext() const { return static_cast<Model2DInstance*>(next_); }

private:
    void Rewind();
    // The nodes at the time's index; false when the animation has no frame there.
    uint32_t FrameIndex() const;

    Model2D* model_;
    Model2DAnimation* animation_ = nullptr;
    const Model2DFrame* frame_ = nullptr;
    const Model2DFrame* backFrame_ = nullptr;
    float speed_ = 1.0f;
    float time_ = 0;
    int32_t facing_ = 0;
    float transforms_[3][16];
    float vectors_[2][3] = {};
    uint32_t flags_ = kTransformChanged;
};
