/*
 * Presents a list of aggregations as settings, announces its changes and converts it to and from
 * JSON. The entries themselves are handed out, not copies, so editing a property edits the list.
 * Null entries are skipped on the way out.
 */
#include "chart/panel/ChartAggregationsCollection.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NotificationCenter.h"

namespace quantelo {

DynPropertyList ChartAggregationsCollection::getProperties() {
    DynPropertyList properties;
    for (const std::shared_ptr<ChartAggregation>& aggregation : aggregationsList) {
        if (aggregation) {
            properties.push_back(aggregation);
        }
    }
    return properties;
}

std::string ChartAggregationsCollection::propertiesKey() const {
    return localized("aggregation.selector.controller.title");
}

void ChartAggregationsCollection::propertiesDidChange() {
    // The owner goes first, so its work is done before this list's own notice is posted.
    if (ownerDidChange) {
        ownerDidChange();
    }
    postChanged();
}

void ChartAggregationsCollection::postChanged() const {
    if (notifications) {
        notifications->post(std::string(changedNotification));
    }
}

void ChartAggregationsCollection::encode(nlohmann::json& out) const {
    nlohmann::json list = nlohmann::json::array();
    for (const std::shared_ptr<ChartAggregation>& aggregation : aggregationsList) {
        if (aggregation) {
            // Plain json sorts keys by name, so the order encodedAggregation gives is not kept
            // here.
            list.push_back(nlohmann::json(encodedAggregation(*aggregation)));
        }
    }
    out["aggregationsList"] = std::move(list);
}

std::shared_ptr<ChartAggregationsCollection> ChartAggregationsCollection::decode(const nlohmann::json& in) {
    auto collection = std::make_shared<ChartAggregationsCollection>();
    // Throws when the key is absent; one bad entry below likewise abandons the whole list.
    const nlohmann::json& list = in.at("aggregationsList");
    if (!list.is_array()) {
        throw nlohmann::json::type_error::create(302, "\"aggregationsList\" is not a list", nullptr);
    }
    for (const nlohmann::json& entry : list) {
        collection->aggregationsList.push_back(decodedAggregation(entry));
    }
    return collection;
}

} // namespace quantelo
