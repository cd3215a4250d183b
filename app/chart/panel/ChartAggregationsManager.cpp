#include "chart/panel/ChartAggregationsManager.h"

#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"
#include "foundation/locale/LanguageSwitch.h"

#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace quantelo {

nlohmann::ordered_json encodedAggregation(const ChartAggregation& aggregation) {
    nlohmann::json plain = nlohmann::json::object();
    aggregation.encode(plain);
    // The order the stored files have always had.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const char* key :
         {"key", "groupID", "type", "value", "period", "brickSize", "rExtension", "inversion", "buildsFrom",
          "showWicks", "buildCurrent", "style", "newBoxOnBreak"}) {
        if (const auto found = plain.find(key); found != plain.end()) {
            object[key] = *found;
        }
    }
    return object;
}

std::shared_ptr<ChartAggregation> decodedAggregation(const nlohmann::json& object,
                                                     std::vector<ChartAggregationType> allowedTypes) {
    std::string error;
    auto aggregation = ChartAggregation::decode(object, &error, std::move(allowedTypes));
    if (!aggregation) {
        throw nlohmann::json::other_error::create(501, error, nullptr);
    }
    return aggregation;
}

bool sameAggregation(const ChartAggregation& a, const ChartAggregation& b) {
    return a.type() == b.type() && a.value() == b.value() && a.period() == b.period() &&
           a.brickSize() == b.brickSize() && a.showWicks() == b.showWicks() &&
           a.rExtension() == b.rExtension() && a.inversion() == b.inversion() &&
           a.buildsFrom() == b.buildsFrom() && a.buildCurrent() == b.buildCurrent() &&
           a.newBoxOnBreak() == b.newBoxOnBreak() && a.style() == b.style();
}

ChartAggregationsManager::ChartAggregationsManager(Folders folders,
                                                   std::shared_ptr<NotificationCenter> notifications)
    : folders_(std::move(folders)), notifications_(std::move(notifications)),
      life_(std::make_shared<ChartAggregationsManager*>(this)) {
    adopt(std::make_shared<ChartAggregationsCollection>());
}

ChartAggregationsManager::~ChartAggregationsManager() = default;

const ChartAggregationList& ChartAggregationsManager::aggregations() const {
    return collection_->aggregationsList;
}

void ChartAggregationsManager::adopt(std::shared_ptr<ChartAggregationsCollection> collection) {
    collection->notifications = notifications_;
    collection->ownerDidChange = [life = std::weak_ptr<ChartAggregationsManager*>(life_)] {
        if (const std::shared_ptr<ChartAggregationsManager*> held = life.lock()) {
            ChartAggregationsManager& manager = **held;
            manager.store();
            manager.collection_->postChanged();
        }
    };
    collection_ = std::move(collection);
}

DynPropertyList ChartAggregationsManager::getProperties() {
    auto list = std::make_shared<ChartAggregationsCollectionDynProperty>(
        collection_, [life = std::weak_ptr<ChartAggregationsManager*>(life_)](
                         const std::shared_ptr<ChartAggregationsCollection>& next) {
            const std::shared_ptr<ChartAggregationsManager*> held = life.lock();
            if (held && next) {
                (*held)->adopt(next);
            }
        });
    return {list};
}

std::string ChartAggregationsManager::propertiesKey() const { return localized("ChartAggregationsList"); }

ChartAggregationList ChartAggregationsManager::decodeList(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text);
    ChartAggregationList list;
    for (const auto& entry : root.at("propertyObject").at("aggregations")) {
        list.push_back(decodedAggregation(entry));
    }
    return list;
}

std::string ChartAggregationsManager::encodeList(const ChartAggregationList& aggregations) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& aggregation : aggregations) {
        if (aggregation) {
            list.push_back(encodedAggregation(*aggregation));
        }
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
        auto read = std::make_shared<ChartAggregationsCollection>();
        read->aggregationsList = decodeList(*data);
        adopt(std::move(read));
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

bool ChartAggregationsManager::restoreStored(bool factoryOnly) {
    if (!factoryOnly && !folders_.user.empty() &&
        readFile((std::filesystem::path(folders_.user) / kFileName).string())) {
        return true;
    }
    const std::string general = folders_.general.empty()
                                    ? std::string()
                                    : (std::filesystem::path(folders_.general) / kFileName).string();
    return readFile(general) || readFile(folders_.bundleFile);
}

void ChartAggregationsManager::setAggregations(ChartAggregationList aggregations) {
    collection_->aggregationsList = std::move(aggregations);
    collection_->propertiesDidChange();
}

void ChartAggregationsManager::store() const {
    if (!folders_.user.empty()) {
        // The store adds the extension.
        writeJsonFile(encodeList(collection_->aggregationsList), folders_.user,
                      std::filesystem::path(kFileName).stem().string());
    }
}

} // namespace quantelo
