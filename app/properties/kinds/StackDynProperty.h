#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A row that shows the editors of other properties side by side (a point's
// date and price in a drawing tool's point table). It holds no value: it is
// stored with the base keys only and copying changes nothing; its
// properties keep their own values and storage.
class StackDynProperty : public DynProperty {
public:
    StackDynProperty(DynPropertyList properties, EPropertyGroupID groupID, EPropertySubGroupID subGroupId);
    QUANTELO_DYN_PROPERTY_CLASS(StackDynProperty)

    // The base keys, required; an empty list.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    DynPropertyList properties;
};

} // namespace quantelo
