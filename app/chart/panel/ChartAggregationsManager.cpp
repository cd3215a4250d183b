#include "chart/panel/ChartAggregationsManager.h"

#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace quantelo {

ChartAggregationsManager::ChartAggregationsManager(Folders folders,
                                                   std::shared_ptr<NotificationCenter> notifications)
    : folders_(std::move(folders)), notifications_(std::move(notifications)) {}

std::vector<ChartPanelAggregation> ChartAggregationsManager::decodeList(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text);
    std::vector<ChartPanelAggregation> list;
    for (const auto& entry : root.at("propertyObject").at("aggregations")) {
        list.push_back(ChartPanelAggregation::decode(entry));
    }
    return list;
}

std::string ChartAggregationsManager::encodeList(const std::vector<ChartPanelAggregation>& aggregations) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ChartPanelAggregation& aggregation : aggregations) {
        list.push_back(aggregation.encoded());
    }
    nlohmann::ordered_json root;
    root["propertyObject"]["aggregations"] = std::move(list);
    return root.dump(2);
}

bool ChartAggregationsManager::readFile(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    const std::optional<std::string> data = readFileData(path);
    if (!data) {
        return false;
    }
    try {
        aggregations_ = decodeList(*data);
        return true;
    } catch (const nlohmann::json::exception&) {
        // A bad file keeps the list read so far.
        return false;
    }
}

bool ChartAggregationsManager::load() {
    const std::string general = folders_.general.empty()
                                    ? std::string()
                                    : (std::filesystem::path(folders_.general) / kFileName).string();
    bool read = readFile(general);
    if (!read) {
        read = readFile(folders_.bundleFile);
    }
    if (!folders_.user.empty()) {
        read = readFile((std::filesystem::path(folders_.user) / kFileName).string()) || read;
    }
    return read;
}

void ChartAggregationsManager::setAggregations(std::vector<ChartPanelAggregation> aggregations) {
    aggregations_ = std::move(aggregations);
    if (!folders_.user.empty()) {
        // The store adds the extension.
        writeJsonFile(encodeList(aggregations_), folders_.user,
                      std::filesystem::path(kFileName).stem().string());
    }
    if (notifications_) {
        notifications_->post(std::string(kChartAggregationsChangedNotification));
    }
}

} // namespace quantelo
