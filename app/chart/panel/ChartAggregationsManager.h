#pragma once

#include "chart/renderers/ChartAggregation.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class NotificationCenter;

using ChartAggregationList = std::vector<std::shared_ptr<ChartAggregation>>;

// The stored form of an aggregation as the panel and the list file write it.
nlohmann::ordered_json encodedAggregation(const ChartAggregation& aggregation);
// Reads a stored aggregation; throws (nlohmann::json::exception) naming the
// bad key when it does not decode.
std::shared_ptr<ChartAggregation>
decodedAggregation(const nlohmann::json& object,
                   std::vector<ChartAggregationType> allowedTypes = ChartAggregation::allTypes());
// The same eleven fields.
bool sameAggregation(const ChartAggregation& a, const ChartAggregation& b);

// Posted (no object) when the shared aggregations list changed.
inline constexpr std::string_view kChartAggregationsChangedNotification =
    "CHART_AGGREGATIONS_COLLECTION_CHANGED_NOTIFICATION";

// The one user-wide list of aggregations the chart panels' time selectors
// offer. Stored as "PropertiesChartAggregationsManager.json": the general
// file (the general folder's, else the application bundle's) is read first,
// then the user's, which wins; edits go to the user's file. The file holds
// {"propertyObject": {"aggregations": [aggregation, ...]}}. Without any file
// the list is empty; a file with a bad entry leaves the list as it was.
// The application root owns it. Main thread.
class ChartAggregationsManager {
public:
    static constexpr const char* kFileName = "PropertiesChartAggregationsManager.json";

    struct Folders {
        // The general folder and the bundle's copy of the general file.
        std::string general;
        std::string bundleFile;
        std::string user;
    };

    ChartAggregationsManager(Folders folders, std::shared_ptr<NotificationCenter> notifications);

    // Reads general then user; answers whether a file was read.
    bool load();
    const ChartAggregationList& aggregations() const { return aggregations_; }
    // Replaces the list, writes the user file and posts the change.
    void setAggregations(ChartAggregationList aggregations);

    // The list of a file's text; throws on a text that does not decode.
    static ChartAggregationList decodeList(const std::string& text);
    static std::string encodeList(const ChartAggregationList& aggregations);

private:
    bool readFile(const std::string& path);

    Folders folders_;
    std::shared_ptr<NotificationCenter> notifications_;
    ChartAggregationList aggregations_;
};

} // namespace quantelo
