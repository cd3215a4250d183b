/*
 * Builds an empty row, 3 points lower than the base height when default-constructed, and restores
 * one from its base keys.
 */
#include "properties/kinds/FreeSpaceProperty.h"

namespace quantelo {

FreeSpaceProperty::FreeSpaceProperty() : DynProperty(DynProperty::Init{}) { height -= kHeightReduction; }

std::shared_ptr<DynProperty> FreeSpaceProperty::decode(const nlohmann::json& in) {
    // Passing Init{} picks the constructor that leaves the height unreduced.
    auto property = std::make_shared<FreeSpaceProperty>(Init{});
    return in.is_object() && property->decodeBaseKeys(in) ? property : nullptr;
}

} // namespace quantelo
