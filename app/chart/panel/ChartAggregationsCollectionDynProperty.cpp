/*
 * Carries an aggregation list as a single setting with a fixed key and group. Copying passes on
 * the shared collection and then tells valueChanged, through which a holder can take it over.
 * Decoding answers null for a form it refuses.
 */
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"

#include "chart/panel/ChartAggregationsCollection.h"
#include "properties/model/DynPropertyEncoder.h"

#include <utility>

namespace quantelo {

ChartAggregationsCollectionDynProperty::ChartAggregationsCollectionDynProperty(
    std::shared_ptr<ChartAggregationsCollection> value, ValueChanged valueChanged)
    : DynProperty(DynProperty::Init{.key = std::string("ChartAggregationsCollection"),
                                    .label = std::string(),
                                    .groupID = EPropertyGroupID::agregationStyle,
                                    .subGroupId = EPropertySubGroupID::chart}),
      valueChanged(std::move(valueChanged)), value(std::move(value)) {}

void ChartAggregationsCollectionDynProperty::copyValue(const DynProperty& other) {
    const auto* list = dynamic_cast<const ChartAggregationsCollectionDynProperty*>(&other);
    if (list == nullptr) {
        return;
    }
    // Both settings now hold the same collection, so an edit through one shows in the other.
    value = list->value;
    if (valueChanged) {
        valueChanged(value);
    }
}

void ChartAggregationsCollectionDynProperty::encode(nlohmann::json& out) const {
    DynProperty::encode(out);
    if (value) {
        nlohmann::json stored = nlohmann::json::object();
        value->encode(stored);
        out["value"] = std::move(stored);
    } else {
        // Written out because decode refuses a missing "value" but reads null as a setting without
        // a list.
        out["value"] = nullptr;
    }
}

std::shared_ptr<DynProperty> ChartAggregationsCollectionDynProperty::decode(const nlohmann::json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto stored = in.find("value");
    if (stored == in.end()) {
        return nullptr;
    }
    std::shared_ptr<ChartAggregationsCollection> collection;
    if (!stored->is_null()) {
        try {
            collection = ChartAggregationsCollection::decode(*stored);
        } catch (const nlohmann::json::exception&) {
            return nullptr;
        }
    }
    // Built without a callback: when it is copied into another setting, that setting's own
    // valueChanged runs.
    auto property = std::make_shared<ChartAggregationsCollectionDynProperty>(std::move(collection), nullptr);
    return property->decodeBaseKeys(in) ? property : nullptr;
}

bool registerChartAggregationsCollectionProperty() {
    // The manager compares a stored entry's type with this same name, so the two must stay equal.
    return registerDynPropertyDecoder("ChartAggregationsCollectionDynProperty",
                                      &ChartAggregationsCollectionDynProperty::decode);
}

} // namespace quantelo
