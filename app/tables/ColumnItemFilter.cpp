/*
 * Decides whether a column gets a filter, and gives the base filter its saved form.
 */
#include "tables/ColumnItemFilter.h"

#include "tables/ColumnItem.h"

namespace quantelo {

ColumnItemFilter::~ColumnItemFilter() = default;

std::shared_ptr<ColumnItemFilter> ColumnItemFilter::make(const ColumnItem& column) {
    if (column.filterType == ColumnFilterType::none) {
        return nullptr;
    }
    return std::make_shared<ColumnItemFilter>();
}

nlohmann::ordered_json ColumnItemFilter::encode() const {
    return {{"filterEncoder", nlohmann::ordered_json::object()}};
}

// The content of the object is not read: {} gives a filter that passes every row, while null, an
// array or a string gives none.
std::shared_ptr<ColumnItemFilter> ColumnItemFilter::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    return std::make_shared<ColumnItemFilter>();
}

} // namespace quantelo
