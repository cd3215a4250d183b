#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// An empty gap between groups of rows in a form: no title and no value; the
// order forms' gaps are 3 points lower than a row. Stored with the base keys
// only, when it has a key. Main thread only.
class FreeSpaceProperty : public DynProperty {
public:
    FreeSpaceProperty();
    // The designated start: the row keeps the base height until its holder
    // changes it.
    explicit FreeSpaceProperty(Init init) : DynProperty(std::move(init)) {}
    QUANTELO_DYN_PROPERTY_CLASS(FreeSpaceProperty)

    // The base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    static constexpr double kHeightReduction = 3.0;
};

} // namespace quantelo
