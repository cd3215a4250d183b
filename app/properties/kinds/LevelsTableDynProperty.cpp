#include "properties/kinds/LevelsTableDynProperty.h"

namespace quantelo {

LevelsTableDynProperty::LevelsTableDynProperty(
    PropertyTableRecords levels, std::string key, EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
    ViewClosure viewClosure, std::function<std::shared_ptr<PropertyTableRecord>()> addClosure,
    std::function<void(const PropertyTableRecords&)> changeClosure)
    : TableDynProperty(std::move(levels), std::move(key), groupID, subGroupId),
      viewClosure(std::move(viewClosure)) {
    this->addClosure = std::move(addClosure);
    this->changeClosure = std::move(changeClosure);
}

std::shared_ptr<DynProperty>
LevelsTableDynProperty::propertyForRow(const std::shared_ptr<PropertyTableRecord>& record, int) const {
    return viewClosure ? viewClosure(record) : nullptr;
}

std::shared_ptr<DynProperty> LevelsTableDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<LevelsTableDynProperty>(
        PropertyTableRecords{}, std::string(), EPropertyGroupID::general, EPropertySubGroupID::general);
    return property->decodeRows(in) ? property : nullptr;
}

} // namespace quantelo
