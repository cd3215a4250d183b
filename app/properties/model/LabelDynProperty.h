#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A heading row: its text (the label, shown by a LabelControl) and no
// value. Stored with the base keys only, when it has a key.
class LabelDynProperty : public DynProperty {
public:
    LabelDynProperty(std::string titleText, EPropertyGroupID groupID, EPropertySubGroupID subGroupId);
    // The designated start: the label is the heading's text.
    explicit LabelDynProperty(Init init) : DynProperty(std::move(init)) {}
    QUANTELO_DYN_PROPERTY_CLASS(LabelDynProperty)

    // The base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);
};

} // namespace quantelo
