#pragma once

#include "chart/renderers/ChartAggregation.h"
#include "properties/model/IProperty.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class ChartAggregationsCollection;
class NotificationCenter;
class PropertyManager;

using ChartAggregationList = std::vector<std::shared_ptr<ChartAggregation>>;

// The stored form of an aggregation as the panel and the list file write it.
nlohmann::ordered_json encodedAggregation(const ChartAggregation& aggregation);
// Reads a stored aggregation; throws (nlohmann::json::exception) naming the
// bad key when it does not decode.
std::shared_ptr<ChartAggregation>
decodedAggregation(const nlohmann::json& object,
                   std::vector<ChartAggregationType> allowedTypes = ChartAggregation::brokerTypes());
// The same eleven fields.
bool sameAggregation(const ChartAggregation& a, const ChartAggregation& b);

// Posted (no object) when the shared aggregations list changed.
inline constexpr std::string_view kChartAggregationsChangedNotification =
    "CHART_AGGREGATIONS_COLLECTION_CHANGED_NOTIFICATION";

// The one user-wide list of aggregations the chart panels' time selectors
// offer, held as a ChartAggregationsCollection. A settings holder of one
// setting, the whole list, stored as "PropertiesChartAggregationsManager.json"
// in the settings folders and loaded and restored by the property manager
// like every holder's settings: made, it takes the general file (the general
// folder's, else the application bundle's) and then the user's, which wins; a
// first run without either writes the general file. Edits go to the user's
// file, {"propertyObject": the stored values of the list setting}.
//
// Two things the property manager does not do: the older form,
// {"propertyObject": {"aggregations": [aggregation, ...]}}, is still read
// (the next edit writes the new one), and a user file that holds no readable
// list (broken text, a bad entry) is moved aside to "<file>.bad" with a line
// saying why, so the next edit's file does not overwrite what it held.
//
// An edit of its collection (ended by the collection's propertiesDidChange)
// stores the list and tells the change twice (the manager's list, then the
// edited one). The application root owns it. Main thread.
class ChartAggregationsManager : public IProperty {
public:
    QUANTELO_PROPERTY_HOLDER(ChartAggregationsManager)

    static constexpr const char* kFileName = "PropertiesChartAggregationsManager.json";

    // Loads the stored list through `properties` (a plain manager when none).
    ChartAggregationsManager(std::shared_ptr<PropertyManager> properties,
                             std::shared_ptr<NotificationCenter> notifications);
    ~ChartAggregationsManager() override;

    const ChartAggregationList& aggregations() const;
    const std::shared_ptr<ChartAggregationsCollection>& collection() const { return collection_; }
    // Replaces the list and ends the edit as the collection does: the user
    // file is written and the change is told twice.
    void setAggregations(ChartAggregationList aggregations);

    // The stored list again in place of the present one, as a new
    // collection (an editor rebinds to `collection()`): the user's file
    // first unless `factoryOnly`, then the general file. No stored list
    // leaves the list as it was. Nothing is written.
    void restoreStored(bool factoryOnly);

    // One setting, made anew at each call: the list, whose new value becomes
    // the manager's list (nothing once the manager is gone).
    DynPropertyList getProperties() override;
    std::string propertiesKey() const override;

    // The list of a file's text in either form; throws (std::exception)
    // saying why on a text that holds no readable list.
    static ChartAggregationList decodeList(const std::string& text);
    // The file's text of a list, in the settings file's form.
    static std::string encodeList(const ChartAggregationList& aggregations);

private:
    // After the property manager's load or restore: the older form of the
    // files it read, and the user's unreadable file kept aside.
    void takeWhatTheStoreCannotRead(bool factoryOnly);
    // Makes the collection the manager's: its edits store and tell through it.
    void adopt(std::shared_ptr<ChartAggregationsCollection> collection);
    void store() const;

    std::shared_ptr<PropertyManager> properties_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::shared_ptr<ChartAggregationsCollection> collection_;
    // What the collection's and the setting's closures hold, weakly.
    std::shared_ptr<ChartAggregationsManager*> life_;
};

} // namespace quantelo
