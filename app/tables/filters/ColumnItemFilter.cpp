/*
 * Picks the filtering model that suits a column's filter type and passes activity checks, row
 * tests and saving on to it. The model does the real work, and FilterEncoder turns it into JSON
 * and back. A filter read back is bound to no column, unlike one from makeColumnFilter.
 */
#include "tables/filters/ColumnItemFilter.h"

#include "tables/engine/model/ColumnItem.h"
#include "tables/filters/DatesFilteringModel.h"
#include "tables/filters/FilterEncoder.h"
#include "tables/filters/QuickFilteringModel.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/ValuesFilteringModel.h"

namespace quantelo {

ColumnItemFilter::ColumnItemFilter(std::shared_ptr<FilteringModel> model)
    : filteringModel(std::move(model)) {}

ColumnItemFilter::~ColumnItemFilter() = default;

std::shared_ptr<ColumnItemFilter>
ColumnItemFilter::makeColumnFilter(const std::shared_ptr<ColumnItem>& column) {
    if (!column) {
        return nullptr;
    }
    std::shared_ptr<FilteringModel> model;
    // A filter type without a case here would leave the model null, and such a filter lets every
    // row through.
    switch (column->filterType) {
    case ColumnFilterType::none: return nullptr;
    case ColumnFilterType::quick: model = std::make_shared<QuickFilteringModel>(column); break;
    case ColumnFilterType::simple: model = std::make_shared<SimpleFilteringModel>(column); break;
    case ColumnFilterType::value: model = std::make_shared<ValuesFilteringModel>(column); break;
    case ColumnFilterType::date:
        // The presets are worked out now, so the daily range is that of the day the filter is
        // made.
        model = std::make_shared<DatesFilteringModel>(column, DatesFilteringModel::defaultPresets(),
                                                      FilteringMenuItemViewStyle::dateTime);
        break;
    case ColumnFilterType::time:
        model = std::make_shared<DatesFilteringModel>(column, std::vector<PresetValue>{},
                                                      FilteringMenuItemViewStyle::time);
        break;
    }
    return std::make_shared<ColumnItemFilter>(std::move(model));
}

bool ColumnItemFilter::isActive() const { return filteringModel && filteringModel->isActive(); }

bool ColumnItemFilter::matches(const RowItem& row) const {
    // Without a model nothing is filtered: each row matches, while isActive answers false.
    return !filteringModel || filteringModel->matches(row);
}

nlohmann::ordered_json ColumnItemFilter::encode() const {
    return {{"filterEncoder", FilterEncoder::encode(filteringModel.get())}};
}

std::shared_ptr<ColumnItemFilter> ColumnItemFilter::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto encoder = in.find("filterEncoder");
    if (encoder == in.end()) {
        return nullptr;
    }
    auto decoded = FilterEncoder::decode(*encoder);
    if (!decoded) {
        return nullptr;
    }
    // The encoder was readable but held nothing to restore. A model without a column stands in, so
    // the caller can tell this from the null of a failed read.
    if (!decoded->model) {
        return std::make_shared<ColumnItemFilter>(std::make_shared<SimpleFilteringModel>(nullptr));
    }
    return std::make_shared<ColumnItemFilter>(std::move(decoded->model));
}

} // namespace quantelo
