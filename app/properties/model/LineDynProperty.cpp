#include "properties/model/LineDynProperty.h"

namespace quantelo {

LineDynProperty::LineDynProperty(EPropertyGroupID groupID, EPropertySubGroupID subGroupId)
    : DynProperty(DynProperty::Init{.groupID = groupID, .subGroupId = subGroupId}) {}

} // namespace quantelo
