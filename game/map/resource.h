#pragma once
// A space resource on the galaxy map: a map object of kind RSRC of one resource type, owned by
// the civilization that harvests it (-1 for none).
#include <cstdint>

#include "game/map/ov_object.h"

class classResourceType;

class classResource : public OVObject {
public:
    int32_t QueryOwner() const override { return owner_; }
    void SetOwner(int32_t owner) { owner_ = owner; }
    classResourceType* QueryType() const { return type_; }
    void SetType(classResourceType* type) { type_ = type; }

private:
    classResourceType* type_ = nullptr;
    int32_t owner_ = -1;
};
