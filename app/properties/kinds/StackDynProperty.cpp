/*
 * Builds a row around a list of shared properties and restores one from its base keys alone,
 * leaving the list empty because the children are not stored with it.
 */
#include "properties/kinds/StackDynProperty.h"

namespace quantelo {

StackDynProperty::StackDynProperty(DynPropertyList properties, EPropertyGroupID groupID,
                                   EPropertySubGroupID subGroupId)
    : DynProperty(Init{.key = std::string(), .groupID = groupID, .subGroupId = subGroupId}),
      properties(std::move(properties)) {}

std::shared_ptr<DynProperty> StackDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<StackDynProperty>(DynPropertyList{}, EPropertyGroupID::general,
                                                       EPropertySubGroupID::general);
    // Input that is not an object is turned down before decodeBaseKeys sees it.
    return in.is_object() && property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
