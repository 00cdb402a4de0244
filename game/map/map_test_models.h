#pragma once
// Models for map tests, made in memory: "Probe" plays "Default" on book 3 from slot 10,
// "cursor01" plays a one-frame "Default", "WayPoint01" loops "selected". The fixture installs its
// manager as the map objects' model manager for the test's lifetime.
#include "engine/render/model2d.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"
#include "game/map/ov_object.h"

namespace map_test {

class ModelFixture {
public:
    ModelFixture() : manager_(nullptr) {
        Add("Probe", "Default", 3, 10, 3);
        Add("Other", "Default", 4, 20, 1);
        Add("cursor01", "Default", 5, 1, 1);
        Add("WayPoint01", "selected", 6, 2, 2);
        SetMapObjectModelManager(&manager_);
    }
    ~ModelFixture() {
        SetMapObjectModelManager(nullptr);
        manager_.Clear();
    }
    ModelFixture(const ModelFixture&) = delete;
    ModelFixture& operator=(const ModelFixture&) = delete;

    Model2DManager& Manager() { return manager_; }
    int InstanceCount() const {
        int n = 0;
        for (Model2DInstance* i = manager_.QueryInstances(); i; i = i->QueryNext())
            ++n;
        return n;
    }

private:
    void Add(const char* name, const char* animation, uint16_t book, uint16_t firstSlot, uint16_t frames) {
        Model2D* model = new Model2D(name);
        Model2DAnimation* a = model->AddAnimation(animation, "Book");
        for (uint16_t i = 0; i < frames; ++i)
            a->AddFrame(uint16_t(firstSlot + i), 0);
        a->SetSpriteBook(book);
        manager_.AddModels(model);
    }

    Model2DManager manager_;
};

} // namespace map_test
