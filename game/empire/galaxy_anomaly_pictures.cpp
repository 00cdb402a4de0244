// How many pictures each anomaly class has: the anomalies pick theirs among them.
#include <cstdio>

#include "engine/render/model2d_manager.h"
#include "game/empire/galaxy.h"

namespace {
// Kept as a plain pointer and not owned. SetModelManager has to run before GalaxyInitialize, which
// counts the pictures through it; a null manager gives each class a count of 0.
const Model2DManager* g_models = nullptr;
constexpr int32_t kAnomalyClasses = 10;
constexpr uint16_t kPicturesPerClass = 10;
} // namespace

void classGalaxy::SetModelManager(const Model2DManager* models) {
    g_models = models;
}

const Model2DManager* classGalaxy::QueryModelManager() {
    return g_models;
}

void classGalaxy::CountAnomalyPictures(const Model2DManager* models) {
    for (int32_t anomalyClass = 0; anomalyClass < kAnomalyClasses; ++anomalyClass) {
        uint16_t count = 0;
        // Pictures must be numbered from 0 without gaps: with Anomaly30, Anomaly31 and Anomaly33
        // present, class 3 counts 2. The limit of ten keeps the picture number to one digit.
        while (models && count < kPicturesPerClass) {
            char name[24];
            std::snprintf(name, sizeof name, "Anomaly%d%d", anomalyClass, count);
            if (!models->FindModel(name))
                break;
            ++count;
        }
        anomalyPictureCounts_[anomalyClass] = count;
    }
}
