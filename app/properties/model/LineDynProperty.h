#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A separator line across the row: no value. Stored with the base keys
// only, when it has a key.
class LineDynProperty : public DynProperty {
public:
    LineDynProperty(EPropertyGroupID groupID, EPropertySubGroupID subGroupId);
    explicit LineDynProperty(Init init) : DynProperty(std::move(init)) {}
    QUANTELO_DYN_PROPERTY_CLASS(LineDynProperty)

    // The base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);
};

} // namespace quantelo
