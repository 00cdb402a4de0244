#pragma once
// A space anomaly on the galaxy map: a map object of kind ANLY with the anomaly type a survey
// will reveal.
#include <cstdint>

#include "game/map/ov_object.h"

class classAnomalyType;

class classAnomaly : public OVObject {
public:
    classAnomalyType* QueryType() const { return type_; }
    void SetType(classAnomalyType* type) { type_ = type; }

private:
    classAnomalyType* type_ = nullptr;
};
