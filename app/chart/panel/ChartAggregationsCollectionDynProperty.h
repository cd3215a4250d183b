#pragma once

#include "properties/model/DynProperty.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace quantelo {

class ChartAggregationsCollection;

// The whole aggregations list as one setting, so that it travels through the
// settings store like any other: key "ChartAggregationsCollection", group
// agregationStyle, sub-group chart. Stored as the base keys and "value" (the
// list's stored form, null without a list). Its decoder joins the property
// class table through registerChartAggregationsCollectionProperty, which the
// application's start calls. Main thread.
class ChartAggregationsCollectionDynProperty : public DynProperty {
public:
    using ValueChanged = std::function<void(const std::shared_ptr<ChartAggregationsCollection>&)>;

    ChartAggregationsCollectionDynProperty(std::shared_ptr<ChartAggregationsCollection> value,
                                           ValueChanged valueChanged);
    QUANTELO_DYN_PROPERTY_CLASS(ChartAggregationsCollectionDynProperty)

    // Called with the new list when another setting's list is copied in.
    ValueChanged valueChanged;
    std::shared_ptr<ChartAggregationsCollection> value;

    // Another list setting's list becomes this one's, then valueChanged runs;
    // a setting of another class is ignored.
    void copyValue(const DynProperty& other) override;
    // The collection is shared.
    bool copyValueSharesState() const override { return true; }
    void encode(nlohmann::json& out) const override;

    // The base keys and "value" are required; a "value" that is no list's
    // stored form (nor null) gives nothing.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);
};

// Puts the setting's decoder into the property class table; answers whether
// it was put there (false the second time).
bool registerChartAggregationsCollectionProperty();

} // namespace quantelo
