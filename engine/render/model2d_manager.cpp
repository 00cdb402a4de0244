/*
 * Keeps models and instances in two linked lists and looks up, creates and deletes through them. A
 * model joins from a parsed block or an adopted chain; an instance is built on a model found by
 * name, linked into its list, and then has the model's sprite books requested.
 */
#include "engine/render/model2d_manager.h"

#include <new>

#include "engine/core/debug_log.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_instance.h"

Model2DManager::Model2DManager(SpriteManager* spriteManager) : spriteManager_(spriteManager) {}

Model2DManager::~Model2DManager() {
    Clear();
}

void Model2DManager::Clear() {
    // Instances go first, as they were constructed on pointers to the models deleted next. Nulling
    // both heads lets the destructor run this again after an explicit call.
    if (instances_)
        instances_->DeleteList();
    if (models_)
        models_->DeleteList();
    instances_ = nullptr;
    models_ = nullptr;
}

void Model2DManager::LoadAllModelsInDirectory(const char* mask) {
    ::LoadAllModelsInDirectory(mask, spriteManager_, this);
}

Model2D* Model2DManager::FindModel(const char* name) const {
    // The first match in list order wins; neither LoadModelFromBlock nor AddModels looks for a
    // name already present.
    for (Model2D* model = models_; model; model = model->QueryNext())
        if (ModelNameMatches(model->QueryName(), Model2D::kNameSize, name))
            return model;
    return nullptr;
}

Model2DInstance* Model2DManager::CreateInstance(const char* name) {
    return CreateInstanceOfModel(FindModel(name));
}

Model2DInstance* Model2DManager::CreateInstanceOfModel(Model2D* model) {
    if (!model)
        return nullptr;
    Model2DInstance* instance = new (std::nothrow) Model2DInstance(model);
    if (!instance) {
        ENGINE_ASSERT();
        return nullptr;
    }
    instance->AddToList(&instances_);
    // A missing book is logged by the model; the instance then draws nothing of it.
    model->RequestSpriteBooks(spriteManager_);
    return instance;
}

void Model2DManager::ReleaseInstance(Model2DInstance* instance) {
    // Membership is tested before the delete, so an instance on the stack or from another manager
    // is refused.
    if (!instance || !instance->IsInList(&instances_)) {
        ENGINE_ASSERT();
        return;
    }
    instance->RemoveFromList(&instances_);
    delete instance;
}

ERRORSTATUS Model2DManager::LoadModelFromBlock(const uint8_t* data, uint32_t size) {
    Model2D* model = new (std::nothrow) Model2D;
    if (!model) {
        ENGINE_ASSERT();
        return ERRORSTATUS_FAILED;
    }
    // The model is linked after parsing succeeds, so a refused block leaves the list as it was.
    if (model->FromBlock(data, size) != ERRORSTATUS_OK) {
        delete model;
        return ERRORSTATUS_FAILED;
    }
    model->AddToList(&models_);
    return ERRORSTATUS_OK;
}

void Model2DManager::AddModels(Model2D* chain) {
    while (chain) {
        Model2D* next = chain->QueryNext();
        chain->AddToList(&models_); // unlinks it from the chain
        chain = next;
    }
}
