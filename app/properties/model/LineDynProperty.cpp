/*
 * Builds separator rows from their place in the settings or from stored base keys, giving null
 * when the stored value is not an object or its keys are refused.
 */
#include "properties/model/LineDynProperty.h"

namespace quantelo {

LineDynProperty::LineDynProperty(EPropertyGroupID groupID, EPropertySubGroupID subGroupId)
    : DynProperty(DynProperty::Init{.groupID = groupID, .subGroupId = subGroupId}) {}

std::shared_ptr<DynProperty> LineDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<LineDynProperty>(Init{});
    return in.is_object() && property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
