#pragma once

#include "properties/model/PropertyType.h"

namespace quantelo {

// A trading row that knows which row of its form it is. The forms key their
// rows and the order's error texts by it, and find the row to give the focus
// back to after a rebuild.
class PropertyTypeOwner {
public:
    explicit PropertyTypeOwner(PropertyType type = PropertyType::withoutType) : propertyType(type) {}
    virtual ~PropertyTypeOwner() = default;

    PropertyType propertyType;
};

} // namespace quantelo
