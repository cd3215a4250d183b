#include "chart/panel/ChartAggregationsManager.h"

#include "chart/panel/ChartAggregationsCollection.h"
#include "chart/panel/ChartAggregationsCollectionDynProperty.h"
#include "foundation/locale/LanguageSwitch.h"

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/FileManager.h"
#include "platform/JsonFileStore.h"
#include "platform/NotificationCenter.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

// The stored file's name without its extension, as the stores name files.
constexpr const char* kAggregationsFileStem = "PropertiesChartAggregationsManager";

} // namespace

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

ChartAggregationsManager::ChartAggregationsManager(std::shared_ptr<PropertyManager> properties,
                                                   std::shared_ptr<NotificationCenter> notifications)
    : properties_(properties ? std::move(properties) : std::make_shared<PropertyManager>()),
      notifications_(std::move(notifications)), life_(std::make_shared<ChartAggregationsManager*>(this)) {
    adopt(std::make_shared<ChartAggregationsCollection>());
    // The stored setting is read through the property class table.
    registerChartAggregationsCollectionProperty();
    // Asked before the load, which writes the general file on a first run.
    const bool stored = FileManager::jsonExists(kAggregationsFileStem);
    properties_->restoreProperties(*this, nullptr);
    if (stored) {
        takeWhatTheStoreCannotRead(false);
    }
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

// The list of a file's text in either form, under the settings entry `key`;
// throws (std::exception) saying why on a text that holds none.
ChartAggregationList aggregationsOfText(const std::string& text, const std::string& key, bool& olderForm) {
    const nlohmann::json root = nlohmann::json::parse(text);
    if (!jsonNestsWithin(root, kMaxJsonDepth)) {
        throw std::invalid_argument("the file nests too deep");
    }
    if (!root.is_object()) {
        throw std::invalid_argument("the file is not an object");
    }
    const nlohmann::json& stored = root.at(key);
    olderForm = stored.is_object() && stored.contains("aggregations");
    if (olderForm) {
        return olderFormList(stored.at("aggregations"));
    }
    return storedSettingList(stored);
}

// One layer of the stored list as the settings store reads it: the folder's
// file, or the bundle's copy when that cannot be read.
struct StoredAggregationsLayer {
    std::optional<ChartAggregationList> list; // none: no readable list
    bool olderForm = false;
    bool inFolder = false; // the folder's own file was read
    std::string path;
    std::string why; // why a file that was read holds no list
};

StoredAggregationsLayer storedAggregationsLayer(const std::string& folder, const std::string& key) {
    StoredAggregationsLayer layer;
    std::optional<std::string> data;
    if (!folder.empty()) {
        layer.path = jsonFilePath(folder, kAggregationsFileStem);
        FileContent content = readFileContent(layer.path);
        // There but not readable: set aside, the bundle's list in its place.
        if (content.unreadable && !isHeldUnreadable(layer.path)) {
            setUnreadableFileAside(layer.path, content.error);
        }
        data = std::move(content.data);
        layer.inFolder = data.has_value();
    }
    if (!data) {
        layer.path = bundleResourcePath(kAggregationsFileStem, "json");
        if (!layer.path.empty()) {
            data = readFileData(layer.path);
        }
    }
    if (!data) {
        return layer;
    }
    try {
        layer.list = aggregationsOfText(*data, key, layer.olderForm);
    } catch (const std::exception& error) {
        layer.why = error.what();
    }
    return layer;
}

} // namespace

ChartAggregationList ChartAggregationsManager::decodeList(const std::string& text) {
    bool olderForm = false;
    return aggregationsOfText(text, PropertyManager().key, olderForm);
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

void ChartAggregationsManager::restoreStored(bool factoryOnly) {
    properties_->resetProperties(*this, factoryOnly, false);
    takeWhatTheStoreCannotRead(factoryOnly);
}

void ChartAggregationsManager::takeWhatTheStoreCannotRead(bool factoryOnly) {
    const auto take = [this](ChartAggregationList list) {
        auto read = std::make_shared<ChartAggregationsCollection>();
        read->aggregationsList = std::move(list);
        adopt(std::move(read));
    };
    if (!factoryOnly) {
        StoredAggregationsLayer user = storedAggregationsLayer(userPropertiesFolder(), properties_->key);
        if (user.list) {
            // One in the settings form the store has taken already.
            if (user.olderForm) {
                take(std::move(*user.list));
            }
            return;
        }
        if (user.inFolder) {
            // The general list stays; the next edit's file goes beside this one.
            std::printf("The aggregations list %s does not read (%s); the list stays as it was\n",
                        user.path.c_str(), user.why.c_str());
            std::fflush(stdout);
            keepJsonFileAside(user.path);
        }
    }
    StoredAggregationsLayer general = storedAggregationsLayer(generalPropertiesFolder(), properties_->key);
    if (general.list && general.olderForm) {
        take(std::move(*general.list));
    }
}

void ChartAggregationsManager::setAggregations(ChartAggregationList aggregations) {
    collection_->aggregationsList = std::move(aggregations);
    collection_->propertiesDidChange();
}

void ChartAggregationsManager::store() const {
    // Written to a save file that then replaces the old one, so an
    // interrupted write leaves the old list whole.
    writeJsonFile(encodeList(collection_->aggregationsList), userPropertiesFolder(), kAggregationsFileStem);
}

} // namespace quantelo
