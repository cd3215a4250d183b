/*
 * Builds a group from its stored base keys alone, or null when they are refused.
 */
#include "properties/model/GroupDynProperty.h"

namespace quantelo {

std::shared_ptr<DynProperty> GroupDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<GroupDynProperty>(Init{});
    return property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
