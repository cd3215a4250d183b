#pragma once

#include "properties/model/DynProperty.h"

namespace quantelo {

// A separator line: no value; never stored (empty key).
class LineDynProperty : public DynProperty {
public:
    LineDynProperty(EPropertyGroupID groupID, EPropertySubGroupID subGroupId);
    QUANTELO_DYN_PROPERTY_CLASS(LineDynProperty)
};

} // namespace quantelo
