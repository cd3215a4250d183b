#include "chart/panel/ChartAggregationsManager.h"

#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"
#include "foundation/locale/LanguageSwitch.h"

#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"

#include <nlohmann/json.hpp>

#include <cstdio>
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

namespace {

// The settings store's entry of the one list setting.
std::string listStorageKey() { return ChartAggregationsCollectionDynProperty(nullptr, nullptr).storageKey(); }

// The list of the older form's {"aggregations": [...]}.
ChartAggregationList olderFormList(const nlohmann::json& aggregations) {
    if (!aggregations.is_array()) {
        throw std::invalid_argument("\"aggregations\" is not a list");
    }
    ChartAggregationList list;
    for (const auto& entry : aggregations) {
        list.push_back(decodedAggregation(entry));
    }
    return list;
}

// The list held by a stored settings object's list setting.
ChartAggregationList storedSettingList(const nlohmann::json& stored) {
    const PropertyObject object = PropertyObject::fromJson(stored);
    const auto entry = object.keyValueProperties.find(listStorageKey());
    if (entry == object.keyValueProperties.end() || !entry->second.holdsSomething()) {
        throw std::invalid_argument("no stored aggregations list");
    }
    std::shared_ptr<DynProperty> property = entry->second.dynProperty;
    if (!property) {
        // Read before the setting's decoder joined the class table (or
        // refused by it): read it here.
        const nlohmann::json& unread = entry->second.unread;
        const auto type = unread.is_object() ? unread.find("type") : unread.end();
        const auto body = unread.is_object() ? unread.find("dynProperty") : unread.end();
        if (type != unread.end() && *type == "ChartAggregationsCollectionDynProperty" &&
            body != unread.end()) {
            property = ChartAggregationsCollectionDynProperty::decode(*body);
        }
    }
    const auto* list = dynamic_cast<const ChartAggregationsCollectionDynProperty*>(property.get());
    if (list == nullptr) {
        throw std::invalid_argument("the stored aggregations list does not read");
    }
    if (!list->value) {
        throw std::invalid_argument("the stored aggregations list is empty (null)");
    }
    return list->value->aggregationsList;
}

} // namespace

ChartAggregationList ChartAggregationsManager::decodeList(const std::string& text) {
    const nlohmann::json root = nlohmann::json::parse(text);
    if (!jsonNestsWithin(root, kMaxJsonDepth)) {
        throw std::invalid_argument("the file nests too deep");
    }
    if (!root.is_object()) {
        throw std::invalid_argument("the file is not an object");
    }
    const nlohmann::json& stored = root.at(PropertyManager().key);
    if (stored.is_object() && stored.contains("aggregations")) {
        return olderFormList(stored.at("aggregations"));
    }
    return storedSettingList(stored);
}

std::string ChartAggregationsManager::encodeList(const ChartAggregationList& aggregations) {
    auto collection = std::make_shared<ChartAggregationsCollection>();
    for (const auto& aggregation : aggregations) {
        if (aggregation) {
            collection->aggregationsList.push_back(aggregation);
        }
    }
    PropertyManager store;
    PropertyObject object;
    store.makePropertyObject({std::make_shared<ChartAggregationsCollectionDynProperty>(collection, nullptr)},
                             object);
    nlohmann::json root = nlohmann::json::object();
    root[store.key] = object.toJson();
    return root.dump(4);
}

bool ChartAggregationsManager::readFile(const std::string& path, bool keepAside) {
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
    } catch (const std::exception& error) {
        // The list read so far stays; the user's own file is kept aside so
        // the next edit does not overwrite it.
        std::printf("The aggregations list %s does not read (%s); the list stays as it was\n", path.c_str(),
                    error.what());
        std::fflush(stdout);
        if (keepAside) {
            keepJsonFileAside(path);
        }
        return false;
    }
}

bool ChartAggregationsManager::load() {
    const std::string general = folders_.general.empty()
                                    ? std::string()
                                    : (std::filesystem::path(folders_.general) / kFileName).string();
    bool read = readFile(general, false);
    if (!read) {
        read = readFile(folders_.bundleFile, false);
    }
    if (!folders_.user.empty()) {
        read = readFile((std::filesystem::path(folders_.user) / kFileName).string(), true) || read;
    }
    return read;
}

bool ChartAggregationsManager::restoreStored(bool factoryOnly) {
    if (!factoryOnly && !folders_.user.empty() &&
        readFile((std::filesystem::path(folders_.user) / kFileName).string(), true)) {
        return true;
    }
    const std::string general = folders_.general.empty()
                                    ? std::string()
                                    : (std::filesystem::path(folders_.general) / kFileName).string();
    return readFile(general, false) || readFile(folders_.bundleFile, false);
}

void ChartAggregationsManager::setAggregations(ChartAggregationList aggregations) {
    collection_->aggregationsList = std::move(aggregations);
    collection_->propertiesDidChange();
}

void ChartAggregationsManager::store() const {
    if (!folders_.user.empty()) {
        // Written to a save file that then replaces the old one, so an
        // interrupted write leaves the old list whole. The store adds the
        // extension.
        writeJsonFile(encodeList(collection_->aggregationsList), folders_.user,
                      std::filesystem::path(kFileName).stem().string());
    }
}

} // namespace quantelo
