#pragma once

#include "chart/panel/ChartPanelAggregation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class NotificationCenter;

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
    const std::vector<ChartPanelAggregation>& aggregations() const { return aggregations_; }
    // Replaces the list, writes the user file and posts the change.
    void setAggregations(std::vector<ChartPanelAggregation> aggregations);

    // The list of a file's text; throws on a text that does not decode.
    static std::vector<ChartPanelAggregation> decodeList(const std::string& text);
    static std::string encodeList(const std::vector<ChartPanelAggregation>& aggregations);

private:
    bool readFile(const std::string& path);

    Folders folders_;
    std::shared_ptr<NotificationCenter> notifications_;
    std::vector<ChartPanelAggregation> aggregations_;
};

} // namespace quantelo
