#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A heading row: its text (the label, shown by a LabelControl) and no
// value; never stored (empty key).
class LabelDynProperty : public DynProperty {
public:
    LabelDynProperty(std::string titleText, EPropertyGroupID groupID, EPropertySubGroupID subGroupId);
    QUANTELO_DYN_PROPERTY_CLASS(LabelDynProperty)
};

} // namespace quantelo
