#pragma once
// The owner of every model and every instance of them. Models are built at start-up from the
// tags of the sprite books in the resource libraries matching a mask ("Gfx\*.mdl"): a book whose
// tags are named Model_Animation[_Aoptions] holds one animation per tag, the run of slots from
// the tag up to the next one, split into blocks of frames per facing (facing 0 first). Options
// after the 'A': a number of facings, S frames on every second slot, B frames to the secondary
// list, Fn frames per second (for this tag and the book's later ones), Vn the first value, and
// R and Cn, read and ignored.
#include <cstdint>

#include "engine/core/error_status.h"

class BookTag;
class Model2D;
class Model2DInstance;
class SpriteManager;

class Model2DManager {
public:
    explicit Model2DManager(SpriteManager* spriteManager);
    Model2DManager(const Model2DManager&) = delete;
    Model2DManager& operator=(const Model2DManager&) = delete;
    ~Model2DManager();

    // Deletes every model and every instance.
    void Clear();
    void LoadAllModelsInDirectory(const char* mask);
    Model2D* FindModel(const char* name) const;
    // A new instance with the books of its model requested from the sprite manager; null when
    // there is no such model.
    Model2DInstance* CreateInstance(const char* name);
    Model2DInstance* CreateInstanceOfModel(Model2D* model);
    void ReleaseInstance(Model2DInstance* instance);
    ERRORSTATUS LoadModelFromBlock(const uint8_t* data, uint32_t size);
    // Appends a chain of models (linked through their list links); the manager owns them then.
    void AddModels(Model2D* chain);
    Model2D* QueryModels() const { return models_; }
    Model2DInstance* QueryInstances() const { return instances_; }
    SpriteManager* QuerySpriteManager() const { return spriteManager_; }

private:
    Model2D* models_ = nullptr;
    Model2DInstance* instances_ = nullptr;
    SpriteManager* spriteManager_;
};

// Builds the models of every sprite book in the libraries matching `mask`.
void LoadAllModelsInDirectory(const char* mask, SpriteManager* spriteManager, Model2DManager* manager);
// Adds the models and animations named by one book's tags (in list order).
void BuildModelsFromTags(const BookTag* tags, const char* bookName, Model2DManager* manager);
