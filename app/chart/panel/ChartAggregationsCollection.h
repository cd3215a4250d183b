#pragma once

#include "chart/panel/ChartAggregationsManager.h"
#include "properties/model/IProperty.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quantelo {

class NotificationCenter;

// The user's list of aggregations as one settings holder: its entries are
// the settings (each aggregation is a settings group), and ending an edit
// stores the owning manager's list and tells the change twice, once for the
// manager's list and once for this one (both under
// "CHART_AGGREGATIONS_COLLECTION_CHANGED_NOTIFICATION", also when this is
// the manager's own list). Stored as {"aggregationsList": [aggregation,
// ...]}. Main thread.
class ChartAggregationsCollection : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(ChartAggregationsCollection)

    static constexpr std::string_view changedNotification = kChartAggregationsChangedNotification;

    ChartAggregationList aggregationsList;

    // What ending an edit does besides this list's own notice: the owning
    // manager stores its list and posts its notice (none: only this notice).
    std::function<void()> ownerDidChange;
    // Where the notice goes (none: the default centre).
    std::shared_ptr<NotificationCenter> notifications;

    DynPropertyList getProperties() override;
    std::string propertiesKey() const override;
    void propertiesDidChange() override;

    void encode(nlohmann::json& out) const;
    // The stored form; throws (nlohmann::json::exception) without
    // "aggregationsList" or with an entry that does not decode.
    static std::shared_ptr<ChartAggregationsCollection> decode(const nlohmann::json& in);

    // Posts this list's change notice.
    void postChanged() const;
};

} // namespace quantelo
