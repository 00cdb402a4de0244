/*
 * Keeps models as lists of animations, and animations as two parallel frame lists with a shared
 * frame count and frame time. A model owns the animations appended to it and deletes them with
 * itself, as an animation does its frames. Whatever changes the count or the frame time recomputes
 * the duration. Sprite books are requested and released through separate calls on the model, and a
 * request stores in each animation the slot it was given.
 */
#include "engine/render/model2d.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/geom3d.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// Read in Reset alone: a later change leaves existing animations as they are until they are reset.
float g_defaultFrameRate = 15.0f;

} // namespace

MemManager& Model2DPool() {
    static MemManager pool("Model 2D");
    return pool;
}

void SetModelDefaultFrameRate(float rate) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. Infinity
    // would make the frame time 0.
    if (!(rate > 0) || !std::isfinite(rate)) {
        DebugMessageF("SetModelDefaultFrameRate: %g frames per second refused", double(rate));
        return;
    }
    g_defaultFrameRate = rate;
}

float QueryModelDefaultFrameRate() {
    return g_defaultFrameRate;
}

// For a field of 20, a 25-character name is compared on its first 19. A shorter name must match
// whole, because the comparison includes its terminator. A null name matches nothing.
bool ModelNameMatches(const char* field, uint32_t size, const char* name) {
    // The field holds at most size - 1 characters: a longer name matches on those.
    return name && std::strncmp(field, name, size - 1) == 0;
}

// ---- Model2DAnimation

Model2DAnimation::Model2DAnimation() {
    Reset();
}

Model2DAnimation::Model2DAnimation(const char* name, const char* bookName) {
    Reset();
    SetName(name);
    SetBookName(bookName);
}

Model2DAnimation::~Model2DAnimation() {
    FreeFrames();
}

// The tails are cleared with the heads: AppendNode would otherwise link the next frame after a
// deleted one.
void Model2DAnimation::FreeFrames() {
    if (frames_)
        frames_->DeleteList();
    if (backFrames_)
        backFrames_->DeleteList();
    frames_ = backFrames_ = framesTail_ = backFramesTail_ = nullptr;
}

void Model2DAnimation::AppendNode(Model2DFrame* frame, bool secondary) {
    Model2DFrame*& head = secondary ? backFrames_ : frames_;
    Model2DFrame*& tail = secondary ? backFramesTail_ : framesTail_;
    if (tail)
        frame->LinkAfter(tail);
    else
        head = frame;
    tail = frame;
}

// Leaves the animation linked in its model. In the constructors the member initializers have
// already made the lists null, so there is nothing to free.
void Model2DAnimation::Reset() {
    FreeFrames();
    std::memset(name_, 0, sizeof(name_));
    std::memset(bookName_, 0, sizeof(bookName_));
    bookSlot_ = 0xFFFF;
    frameCount_ = 0;
    facings_ = 1;
    flags_ = 0;
    values_[0] = values_[1] = values_[2] = 0;
    frameTime_ = 1.0f / g_defaultFrameRate;
    UpdateDuration();
}

void Model2DAnimation::SetName(const char* name) {
    SafeStrNCpy(name_, name, kNameSize);
}

void Model2DAnimation::SetBookName(const char* name) {
    SafeStrNCpy(bookName_, name, kNameSize);
}

ERRORSTATUS Model2DAnimation::AddFrame(uint16_t slot, uint32_t which) {
    Model2DFrame* frame = new (std::nothrow) Model2DFrame;
    if (!frame) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    frame->slot = slot;
    AppendNode(frame, (which & kSecondaryList) != 0);
    // Counts nodes of both lists, so the duration grows by one frame time whichever list was
    // chosen. SetFrameCount can replace the figure afterwards.
    ++frameCount_;
    UpdateDuration();
    return ERRORSTATUS_OK;
}

void Model2DAnimation::SetFrameRate(float rate) {
    // A rate of 0 would make every frame last for ever and the duration not a number.
    if (!(rate > 0) || !std::isfinite(rate)) {
        DebugMessageF("Animation %s: frame rate %g refused", name_, double(rate));
        return;
    }
    // At 20 frames per second a frame lasts 0.05, so 8 frames last 0.4 seconds.
    frameTime_ = 1.0f / rate;
    UpdateDuration();
}

// Adds or removes no nodes: the count feeds the duration and the slot step in FacingSlot, while
// FramesAt follows the nodes themselves.
void Model2DAnimation::SetFrameCount(uint32_t count) {
    frameCount_ = count;
    UpdateDuration();
}

void Model2DAnimation::SetFacings(uint32_t facings) {
    if (facings == 0) {
        DebugMessageF("Animation %s has 0 facings; taking 1", name_);
        facings = 1;
    }
    facings_ = facings;
}

void Model2DAnimation::SetValues(int32_t value1, int32_t value2, int32_t value3) {
    values_[0] = value1;
    values_[1] = value2;
    values_[2] = value3;
}

// Walks both lists in step. With 3 primary and 5 secondary frames, index 4 gives a null frame, the
// fifth back frame and a result of 1.
int Model2DAnimation::FramesAt(uint32_t index, const Model2DFrame** frame, const Model2DFrame** backFrame) const {
    const Model2DFrame* p = frames_;
    const Model2DFrame* s = backFrames_;
    for (uint32_t i = 0; i < index && (p || s); ++i) {
        if (p)
            p = p->QueryNext();
        if (s)
            s = s->QueryNext();
    }
    if (frame)
        *frame = p;
    if (backFrame)
        *backFrame = s;
    return p ? 0 : 1;
}

// The back frame is the one level with the last primary frame, not the end of its own list; it is
// null if that list is shorter.
const Model2DFrame* Model2DAnimation::LastFrame(const Model2DFrame** backFrame) const {
    const Model2DFrame* p = frames_;
    const Model2DFrame* s = backFrames_;
    if (!p) {
        if (backFrame)
            *backFrame = nullptr;
        return nullptr;
    }
    while (p->QueryNext()) {
        p = p->QueryNext();
        if (s)
            s = s->QueryNext();
    }
    if (backFrame)
        *backFrame = s;
    return p;
}

// Adding half a step centres each facing on its angle. With 8 facings a step is 45: angle 50 gives
// 72.5 / 45, index 1. With 6 frames and base slot 100 that is slot 106, or 112 when every second
// slot is used.
uint16_t Model2DAnimation::FacingSlot(uint16_t baseSlot, int32_t angle) const {
    const uint32_t facings = facings_ ? facings_ : 1;
    const float step = 360.0f / float(facings);
    // Negative angles give a negative index, which callers avoid by keeping angles in 0-359.
    int64_t index = int64_t((float(angle) + step / 2) / step);
    // Angle 350 gives 372.5 / 45, index 8, which wraps to facing 0.
    while (index >= int64_t(facings))
        index -= facings;
    const uint64_t perFacing = (flags_ & kEverySecondSlot) ? 2ull * frameCount_ : frameCount_;
    return uint16_t(uint64_t(baseSlot) + perFacing * uint64_t(index));
}

// ---- Model2D

Model2D::Model2D() {
    MatrixIdentity(transforms_[0]);
    MatrixIdentity(transforms_[1]);
}

Model2D::Model2D(const char* name) : Model2D() {
    SetName(name);
}

Model2D::~Model2D() {
    if (animations_)
        animations_->DeleteList();
}

void Model2D::SetName(const char* name) {
    SafeStrNCpy(name_, name, kNameSize);
}

// With duplicate names the first in the list is found.
Model2DAnimation* Model2D::FindAnimation(const char* name) const {
    for (Model2DAnimation* a = animations_; a; a = a->QueryNext())
        if (ModelNameMatches(a->QueryName(), Model2DAnimation::kNameSize, name))
            return a;
    return nullptr;
}

void Model2D::AppendAnimation(Model2DAnimation* animation) {
    if (!animation)
        return;
    animation->AddToList(&animations_);
    ++animationCount_;
}

Model2DAnimation* Model2D::AddAnimation(const char* name, const char* bookName) {
    Model2DAnimation* animation = new (std::nothrow) Model2DAnimation(name, bookName);
    if (!animation) {
        ENGINE_ASSERT();
        return nullptr;
    }
    AppendAnimation(animation);
    return animation;
}

ERRORSTATUS Model2D::TakeAnimations(Model2D* other) {
    if (!other)
        return ERRORSTATUS_FAILED;
    // Without this test the loop would go on moving its own head to the end and never finish.
    if (other == this)
        return ERRORSTATUS_OK;
    while (Model2DAnimation* a = other->animations_) {
        // A node has to leave one list before it joins the other. This also advances the other
        // model's head, which ends the loop.
        a->RemoveFromList(&other->animations_);
        AppendAnimation(a);
    }
    other->animationCount_ = 0;
    return ERRORSTATUS_OK;
}

// A book that fails does not stop the rest, and its animation keeps its old slot. Books obtained
// before a failure stay requested. Animations sharing a book each request it, and
// ReleaseSpriteBooks likewise releases once for each animation.
ERRORSTATUS Model2D::RequestSpriteBooks(SpriteManager* spriteManager) {
    ERRORSTATUS result = ERRORSTATUS_OK;
    for (Model2DAnimation* a = animations_; a && spriteManager; a = a->QueryNext()) {
        uint16_t slot = 0xFFFF;
        if (spriteManager->RequestBook(a->QueryBookName(), &slot, 0) != ERRORSTATUS_OK) {
            DebugErrorF("Unable to load sprite book %s", a->QueryBookName());
            result = ERRORSTATUS_FAILED;
            continue;
        }
        a->SetSpriteBook(slot);
    }
    return spriteManager ? result : ERRORSTATUS_FAILED;
}

ERRORSTATUS Model2D::ReleaseSpriteBooks(SpriteManager* spriteManager) {
    ERRORSTATUS result = ERRORSTATUS_OK;
    for (Model2DAnimation* a = animations_; a && spriteManager; a = a->QueryNext()) {
        if (spriteManager->ReleaseBook(a->QuerySpriteBook(), 0) != ERRORSTATUS_OK) {
            DebugErrorF("Unable to load sprite book %s", a->QueryBookName());
            result = ERRORSTATUS_FAILED;
        }
    }
    return spriteManager ? result : ERRORSTATUS_FAILED;
}

// Keeps the transforms and the vector. Sprite books are not released here, so ReleaseSpriteBooks
// has to come first, while the animations still hold their slots.
void Model2D::Clear() {
    if (!Model2DPool().CheckMemoryIntegrity())
        ENGINE_ASSERT();
    if (animations_)
        animations_->DeleteList();
    // Nulled so that the destructor does not delete the list again.
    animations_ = nullptr;
    animationCount_ = 0;
    std::memset(name_, 0, sizeof(name_));
}
