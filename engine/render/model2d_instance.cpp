/*
 * Plays one animation of a model over time and turns the current place in it into a sprite slot to
 * draw. PlayAnimation chooses the animation and its playing flags, Rewind sets the starting time
 * and frame nodes, and UpdateAnimation then moves the time and looks the nodes up again. The slot
 * and book queries read that state and give kNoSlot when there is nothing to show. The model,
 * animation and frames are held by plain pointers, so they must stay in place while the instance
 * uses them.
 */
#include "engine/render/model2d_instance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/graphics/geom3d.h"
#include "engine/render/model2d.h"

// The first two matrices start from the model's base transform, or identity without a model, when
// the vectors also keep their zeros. The third matrix is the instance's own and holds its
// position.
Model2DInstance::Model2DInstance(Model2D* model) : model_(model) {
    for (int i = 0; i < 2; ++i) {
        if (model)
            MatrixCopy(transforms_[i], model->QueryBaseTransform());
        else
            MatrixIdentity(transforms_[i]);
        if (model)
            std::memcpy(vectors_[i], model->QueryVector(), sizeof(vectors_[i]));
    }
    MatrixIdentity(transforms_[2]);
}

void Model2DInstance::SetPosition(float x, float y, float z) {
    // Elements 3, 7 and 11 end the first three rows of the 4x4 matrix, the translation column.
    transforms_[2][3] = x;
    transforms_[2][7] = y;
    transforms_[2][11] = z;
    flags_ |= kTransformChanged;
}

// The values are stored transposed: value 3 * row + c lands in element 4 * c + row. The last input
// row, values 9 to 11, thus fills elements 3, 7 and 11, the places SetPosition uses in the third
// matrix. Elements 12 to 15 are left alone.
void Model2DInstance::SetBaseTransform(const float values[12]) {
    for (int t = 0; t < 2; ++t)
        for (int row = 0; row < 4; ++row)
            for (int c = 0; c < 3; ++c)
                transforms_[t][4 * c + row] = values[3 * row + c];
    flags_ |= kTransformChanged;
}

const char* Model2DInstance::QueryModelName() const {
    return model_ ? model_->QueryName() : nullptr;
}

const char* Model2DInstance::QueryAnimationName() const {
    return animation_ ? animation_->QueryName() : nullptr;
}

uint16_t Model2DInstance::QuerySpriteBook() const {
    return animation_ ? animation_->QuerySpriteBook() : kNoSlot;
}

uint16_t Model2DInstance::QueryFrameSlot() const {
    if (!animation_ || !frame_)
        return kNoSlot;
    // Only an animation flagged with facings has its slot adjusted by the current facing;
    // otherwise the node's slot is used as it is.
    if (!(animation_->QueryFlags() & Model2DAnimation::kHasFacings))
        return frame_->slot;
    return animation_->FacingSlot(frame_->slot, facing_);
}

int Model2DInstance::PlayAnimation(const char* name, uint32_t flags) {
    if (!model_ || !name)
        return 1;
    Model2DAnimation* animation = model_->FindAnimation(name);
    // The exact name has priority. Failing that, a facing of 100 gives 122.5 / 45, cut to 2, so
    // "Walk" is looked up as "Walk90".
    if (!animation) {
        // Facing animations are named after their angle: try the facing rounded to 45 degrees.
        const int32_t angle = int32_t((double(facing_) + 22.5) / 45) * 45;
        // The 16 spare bytes hold the longest 32-bit number, 11 characters with its sign, and the
        // terminator.
        char faced[Model2DAnimation::kNameSize + 16];
        std::snprintf(faced, sizeof(faced), "%.*s%d", int(Model2DAnimation::kNameSize), name, int(angle));
        animation = model_->FindAnimation(faced);
    }
    if (!animation) {
        if (!(flags & kQuiet))
            DebugMessageF("Could not find animation titled %s in model %s (PlayAnimation)", name, model_->QueryName());
        return 1;
    }
    return PlayAnimation(animation, flags);
}

int Model2DInstance::PlayAnimation(Model2DAnimation* animation, uint32_t flags) {
    if (!animation)
        return 1;
    // These four modes come from the latest call alone, while the other bits survive. kQuiet
    // concerns only the logging and is not stored.
    flags_ &= ~(kLoop | kHold | kBackwards | kContinue);
    flags_ |= flags & ~kQuiet;
    // Continuing the same animation keeps its time, its nodes and a possible hold. Any other call
    // starts over.
    if (!((flags & kContinue) && animation == animation_)) {
        // A fresh start is no longer held on the last frame of what played before.
        if (!(flags & kHeld))
            flags_ &= ~kHeld;
        animation_ = animation;
        // Rewind reads both the animation and the backwards flag, so it has to follow their
        // assignment.
        Rewind();
    }
    // Makes the next UpdateAnimation show the current place without adding its elapsed time, so
    // the starting frame is not skipped.
    flags_ |= kRestart;
    return 0;
}

// Needs an animation to be set. At 0.125 seconds a frame, a time of 0.25 gives index 2. A NaN
// fails both comparisons and yields the largest index, as does a value too big to convert.
uint32_t Model2DInstance::FrameIndex() const {
    const float frameTime = animation_->QueryFrameTime();
    const double index = std::floor(double(time_) / frameTime);
    // The time is kept in [0, duration), but a huge duration read from a block need not fit.
    return index >= 0 && index < 4294967295.0 ? uint32_t(index) : 0xFFFFFFFFu;
}

void Model2DInstance::Rewind() {
    // Backwards play starts just short of the end, because the duration itself is one frame too
    // far: with four frames of 0.125 seconds, 0.5 gives index 4 but 0.4999 gives 3. A duration
    // under 0.0001 would go negative, hence the clamp.
    time_ = (flags_ & kBackwards) ? animation_->QueryDuration() - 0.0001f : 0.0f;
    if (time_ < 0)
        time_ = 0;
    animation_->FramesAt(FrameIndex(), &frame_, &backFrame_);
}

// Advances the time and reports what is shown. Once an animation has run past its end without
// kLoop its nodes are null, so further calls give kStatusNothing until something is played or set
// again.
uint32_t Model2DInstance::UpdateAnimation(float elapsed) {
    if (!frame_ || !animation_)
        return kStatusNothing;
    if (flags_ & kHeld)
        return kStatusHeld;
    // The test is written as a negated comparison so that a NaN duration also counts as no length.
    const float duration = animation_->QueryDuration();
    // An animation without length has nothing to show (and would loop for ever).
    if (!(duration > 0) || !std::isfinite(duration)) {
        frame_ = backFrame_ = nullptr;
        return kStatusNothing;
    }
    if (flags_ & kRestart) {
        flags_ &= ~kRestart;
    } else {
        // An infinite or NaN step would spoil the time for good, so it counts as no movement.
        const float step = std::isfinite(elapsed * speed_) ? elapsed * speed_ : 0.0f;
        time_ += (flags_ & kBackwards) ? -step : step;
        if (time_ < 0 || time_ >= duration) {
            if (!(flags_ & kLoop)) {
                frame_ = backFrame_ = nullptr;
                return kStatusEnded;
            }
            // One wrap by the remainder, however long the step.
            time_ = std::fmod(time_, duration);
            // The remainder keeps the sign of the time: with a duration of 2, -0.5 stays -0.5 and
            // becomes 1.5 here.
            if (time_ < 0)
                time_ += duration;
            // Adding the duration to a tiny negative time can round to exactly the duration, which
            // is outside the range.
            if (time_ >= duration)
                time_ = 0;
        }
    }
    const Model2DFrame* p = nullptr;
    const Model2DFrame* s = nullptr;
    animation_->FramesAt(FrameIndex(), &p, &s);
    // With kHold, an index without a node leaves the last frame in place and sets kHeld; without
    // kLoop, later updates then return kStatusHeld.
    if (flags_ & kHold) {
        if (p)
            frame_ = p;
        else
            flags_ |= kHeld;
        if (backFrame_)
            backFrame_ = s;
    } else {
        frame_ = p;
        backFrame_ = s;
    }
    if (p)
        return kStatusPlaying;
    // Reached when the time is in range but no node exists there. Only this path reports
    // kStatusWrapped; a wrap of the time above that finds a node reports kStatusPlaying.
    if (flags_ & kLoop) {
        Rewind();
        return kStatusWrapped;
    }
    return kStatusEnded;
}

// Shows a chosen frame without changing the time or the flags, so a later UpdateAnimation still
// counts from the old time. On failure no animation or frame stays selected.
int Model2DInstance::SetFrame(const char* name, uint32_t index) {
    Model2DAnimation* animation = model_ ? model_->FindAnimation(name) : nullptr;
    if (!animation) {
        animation_ = nullptr;
        frame_ = backFrame_ = nullptr;
        return 1;
    }
    animation_ = animation;
    if (animation->FramesAt(index, &frame_, &backFrame_) != 0) {
        ENGINE_ASSERT();
        DebugMessageF("Could not find frame %d in animation %s for model %s", int(index), animation->QueryName(),
                      model_->QueryName());
        animation_ = nullptr;
        frame_ = backFrame_ = nullptr;
        return 1;
    }
    return 0;
}

void Model2DInstance::GoToLastFrame() {
    if (!animation_)
        return;
    const Model2DFrame* s = nullptr;
    const Model2DFrame* p = animation_->LastFrame(&s);
    if (p) {
        frame_ = p;
        backFrame_ = s;
    }
}

void Model2DInstance::Finish() {
    if (!frame_ || !animation_)
        return;
    // An animation with any non-zero value keeps its current frame.
    if (animation_->QueryValue(0) || animation_->QueryValue(1) || animation_->QueryValue(2))
        return;
    GoToLastFrame();
    frame_ = backFrame_ = nullptr;
}

// Swaps the number at the end of the current name for the facing: "Walk90" at facing 135 plays
// "Walk135". A name without trailing digits is played again unchanged.
int Model2DInstance::RefreshFacing(uint32_t flags) {
    if (!animation_)
        return 1;
    char name[Model2DAnimation::kNameSize + 16];
    std::snprintf(name, sizeof(name), "%s", animation_->QueryName());
    size_t end = std::strlen(name);
    if (end && name[end - 1] >= '0' && name[end - 1] <= '9') {
        while (end && name[end - 1] >= '0' && name[end - 1] <= '9')
            --end;
        std::snprintf(name + end, sizeof(name) - end, "%d", int(facing_));
    }
    return PlayAnimation(name, flags) ? 1 : 0;
}

// Counts up from 01 and stops at the first gap: with Walk01, Walk02 and Walk04 the result is 2.
uint32_t Model2DInstance::CountNumberedAnimations(const char* base) const {
    if (!model_ || !base)
        return 0;
    uint32_t count = 0;
    for (;;) {
        char name[Model2DAnimation::kNameSize + 16];
        std::snprintf(name, sizeof(name), "%.*s%02u", int(Model2DAnimation::kNameSize), base, count + 1);
        // A name longer than the field would be cut back onto one already counted.
        if (std::strlen(name) >= Model2DAnimation::kNameSize || !model_->FindAnimation(name))
            return count;
        ++count;
    }
}

ERRORSTATUS Model2DInstance::RequestSpriteBooks(SpriteManager* spriteManager) {
    return model_ ? model_->RequestSpriteBooks(spriteManager) : ERRORSTATUS_FAILED;
}

ERRORSTATUS Model2DInstance::ReleaseSpriteBooks(SpriteManager* spriteManager) {
    return model_ ? model_->ReleaseSpriteBooks(spriteManager) : ERRORSTATUS_FAILED;
}
