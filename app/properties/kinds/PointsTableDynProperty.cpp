#include "properties/kinds/PointsTableDynProperty.h"

namespace quantelo {

PointsTableDynProperty::PointsTableDynProperty(
    PropertyTableRecords points, std::string key, EPropertyGroupID groupID, EPropertySubGroupID subGroupId,
    ViewClosure viewClosure, std::function<std::shared_ptr<PropertyTableRecord>()> addClosure,
    std::function<void(const PropertyTableRecords&)> changeClosure)
    : TableDynProperty(std::move(points), std::move(key), groupID, subGroupId),
      viewClosure(std::move(viewClosure)) {
    this->addClosure = std::move(addClosure);
    this->changeClosure = std::move(changeClosure);
}

std::shared_ptr<DynProperty>
PointsTableDynProperty::propertyForRow(const std::shared_ptr<PropertyTableRecord>& record, int row) const {
    return viewClosure ? viewClosure(record, row) : nullptr;
}

std::shared_ptr<DynProperty> PointsTableDynProperty::decode(const nlohmann::json& in) {
    auto property = std::make_shared<PointsTableDynProperty>(
        PropertyTableRecords{}, std::string(), EPropertyGroupID::general, EPropertySubGroupID::general);
    return property->decodeRows(in) ? property : nullptr;
}

} // namespace quantelo
