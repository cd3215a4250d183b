#pragma once

#include "properties/kinds/TableDynProperty.h"

namespace quantelo {

// The levels of a Fibonacci tool.
class LevelsTableDynProperty : public TableDynProperty {
public:
    using ViewClosure =
        std::function<std::shared_ptr<DynProperty>(const std::shared_ptr<PropertyTableRecord>&)>;

    LevelsTableDynProperty(PropertyTableRecords levels, std::string key, EPropertyGroupID groupID,
                           EPropertySubGroupID subGroupId, ViewClosure viewClosure = {},
                           std::function<std::shared_ptr<PropertyTableRecord>()> addClosure = {},
                           std::function<void(const PropertyTableRecords&)> changeClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(LevelsTableDynProperty)

    std::string_view recordKind() const override { return "level"; }
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    ViewClosure viewClosure;

protected:
    std::shared_ptr<DynProperty> propertyForRow(const std::shared_ptr<PropertyTableRecord>& record,
                                                int row) const override;
};

} // namespace quantelo
