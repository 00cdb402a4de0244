/*
 * Keeps one playing marker model and the object it marks. Activate loads the instance if it is not
 * there yet, so it tries again after an earlier failed Load; Animate and QuerySprite do their work
 * only while an instance exists. Reset frees the slot but keeps the instance for reuse.
 */
#include "game/screens/main/selection_bracket.h"

#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "game/map/ov_object.h"

SelectionBracket::~SelectionBracket() {
    if (instance_)
        if (Model2DManager* models = QueryMapObjectModelManager())
            models->ReleaseInstance(instance_);
}

int SelectionBracket::Load() {
    if (!instance_)
        if (Model2DManager* models = QueryMapObjectModelManager())
            instance_ = models->CreateInstance(kModel);
    return instance_ ? 0 : 1;
}

void SelectionBracket::Activate(int32_t kind, int32_t objectIndex) {
    // Kinds add up until Reset: 1 and then 2 gives 3.
    kind_ |= kind;
    objectIndex_ = objectIndex;
    // The models may have been loaded after the window was made.
    if (Load() == 0)
        instance_->PlayAnimation("selected", Model2DInstance::kLoop | Model2DInstance::kQuiet);
}

void SelectionBracket::Reset() {
    objectIndex_ = -1;
    kind_ = 0;
}

void SelectionBracket::Animate(float elapsed) {
    if (instance_)
        instance_->UpdateAnimation(elapsed);
}

int SelectionBracket::QuerySprite(uint16_t* book, uint16_t* frame) const {
    if (!instance_)
        return 1;
    *book = instance_->QuerySpriteBook();
    *frame = instance_->QueryFrameSlot();
    return 0;
}
