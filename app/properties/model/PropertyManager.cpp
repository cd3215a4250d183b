#include "properties/model/PropertyManager.h"

#include "platform/AppFolders.h"
#include "platform/FileManager.h"
#include "platform/JsonFileStore.h"
#include "platform/JsonTextWriter.h"

#include "foundation/concurrency/Mutex.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

// A settings file: file keys to stored property sets.
using PropertyObjectsFile = std::map<std::string, PropertyObject>;

std::string fileNameOf(const IProperty& holder) {
    return "Properties" + std::string(holder.holderClassName());
}

// Keeps a file that did not decode beside the one about to replace it,
// under a name of its own (an older copy stays).
void keepUndecodableFile(const std::string& path) { keepJsonFileAside(path); }

// What a file was when it was read: present or not, size, times, inode.
struct FileStamp {
    bool present = false;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since 1970
    std::int64_t changed = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    const auto nanoseconds = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    };
    return {true,
            static_cast<std::int64_t>(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_dev)};
}

// The settings files restores read, parsed once: a class's defaults are read
// for every holder of the class that is made (each drawing of a restored
// pane), and they change only when saved. An entry serves while its file's
// stamp is unchanged; this manager's own saves drop it. A file written within
// the file system's time step before it was read could change again without
// a new stamp, so such a read is not kept.
//
// The decoded file is kept beside the parsed one and its properties are
// shared by every holder restored from it, but for those whose copy would
// share state with the holder (DynProperty::copyValueSharesState): a holder
// could then edit what the next one takes, so each holder decodes those anew.
struct DecodedFile {
    std::optional<PropertyObjectsFile> file; // none: the file does not decode
};

struct CachedFile {
    std::shared_ptr<const json_store_detail::RawRead> read;
    std::shared_ptr<const DecodedFile> decoded; // none while `read` is not loaded
};

struct ReadFilesCache {
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const json_store_detail::RawRead> read;
        std::shared_ptr<const DecodedFile> decoded;
    };
    Mutex mutex;
    std::map<std::string, Entry> entries GUARDED_BY(mutex);
};

ReadFilesCache& readFilesCache() {
    static ReadFilesCache cache;
    return cache;
}

constexpr std::int64_t kFileTimeStepNs = 100'000'000;

// What a restore batch of this thread has checked already: the folders made
// and the files whose stamps were compared (while their entries last).
struct RestoreBatchState {
    int depth = 0;
    bool foldersMade = false;
    std::set<std::string> checkedPaths;
};

RestoreBatchState& restoreBatch() {
    thread_local RestoreBatchState state;
    return state;
}

bool sharesState(const PropertyObject& object) {
    for (const auto& [storageKey, entry] : object.keyValueProperties) {
        if (entry.dynProperty && entry.dynProperty->copyValueSharesState()) {
            return true;
        }
    }
    for (const auto& [storageKey, nested] : object.keyObjectProperties) {
        if (nested && sharesState(*nested)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const DecodedFile> decodedFile(const json_store_detail::RawRead& read) {
    if (read.state != JsonFileState::loaded) {
        return nullptr;
    }
    auto decoded = std::make_shared<DecodedFile>();
    try {
        decoded->file = read.json->get<PropertyObjectsFile>();
    } catch (const std::exception&) {
    }
    return decoded;
}

// A holder's own view of a decoded object: its properties shared, but those
// whose copy shares state decoded again from the stored JSON `in` (the object
// was decoded from it, so it reads the same).
PropertyObject objectForHolder(const PropertyObject& decoded, const nlohmann::json& in) {
    PropertyObject out;
    out.keyValueProperties = decoded.keyValueProperties;
    for (auto& [storageKey, entry] : out.keyValueProperties) {
        if (entry.dynProperty && entry.dynProperty->copyValueSharesState()) {
            entry = DynPropertyEncoder::fromJson(in.at("keyValueProperties").at(storageKey));
        }
    }
    out.keyObjectProperties = decoded.keyObjectProperties;
    for (auto& [storageKey, nested] : out.keyObjectProperties) {
        if (nested && sharesState(*nested)) {
            nested = std::make_shared<PropertyObject>(
                objectForHolder(*nested, in.at("keyObjectProperties").at(storageKey)));
        }
    }
    return out;
}

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The parsed file of folder/fileName (or the bundle's when the folder has
// none), as json_store_detail::readJson gives it, and its decoded form. Inside
// a restore batch a file's stamp is compared once: later holders of the batch
// take the kept entry as long as it lasts (a save drops it).
CachedFile cachedRead(const std::string& folder, const std::string& fileName) {
    const std::string path = folder.empty() ? std::string{} : jsonFilePath(folder, fileName);
    ReadFilesCache& cache = readFilesCache();
    RestoreBatchState& batch = restoreBatch();
    const bool checked = batch.depth > 0 && batch.checkedPaths.contains(path);
    const FileStamp stamp = checked ? FileStamp{} : stampOf(path);
    {
        MutexLock lock(cache.mutex);
        if (const auto it = cache.entries.find(path);
            it != cache.entries.end() && (checked || it->second.stamp == stamp)) {
            if (batch.depth > 0) {
                batch.checkedPaths.insert(path);
            }
            return {it->second.read, it->second.decoded};
        }
    }
    if (checked) {
        // The entry went (saved meanwhile): compared again.
        batch.checkedPaths.erase(path);
        return cachedRead(folder, fileName);
    }
    const std::int64_t readAt = nowNs();
    auto read =
        std::make_shared<const json_store_detail::RawRead>(json_store_detail::readJson({}, folder, fileName));
    std::shared_ptr<const DecodedFile> decoded = decodedFile(*read);
    MutexLock lock(cache.mutex);
    if (!stamp.present || stamp.modified < readAt - kFileTimeStepNs) {
        cache.entries[path] = {stamp, read, decoded};
        if (batch.depth > 0) {
            batch.checkedPaths.insert(path);
        }
    } else {
        cache.entries.erase(path);
    }
    return {std::move(read), std::move(decoded)};
}

void forgetRead(const std::string& folder, const std::string& fileName) {
    ReadFilesCache& cache = readFilesCache();
    MutexLock lock(cache.mutex);
    cache.entries.erase(folder.empty() ? std::string{} : jsonFilePath(folder, fileName));
}

// The storage keys of a holder's list, built once for the layers one restore
// applies. A property whose key or groups changed since is keyed anew, so each
// apply sees the key storageKey() would build at that moment.
class StorageKeys {
public:
    explicit StorageKeys(const DynPropertyList& properties) {
        entries_.reserve(properties.size());
        for (const auto& property : properties) {
            Entry entry;
            if (property) {
                entry.key = property->storageKey();
                entry.keyLength = property->key ? property->key->size() : 0;
                entry.groupID = property->groupID;
                entry.subGroupId = property->subGroupId;
            }
            entries_.push_back(std::move(entry));
        }
    }

    const std::string& of(std::size_t index, const DynProperty& property) {
        Entry& entry = entries_[index];
        const bool same = property.key ? !entry.key.empty() && entry.keyLength == property.key->size() &&
                                             entry.key.compare(0, entry.keyLength, *property.key) == 0
                                       : entry.key.empty();
        if (!same || entry.groupID != property.groupID || entry.subGroupId != property.subGroupId) {
            entry.key = property.storageKey();
            entry.keyLength = property.key ? property.key->size() : 0;
            entry.groupID = property.groupID;
            entry.subGroupId = property.subGroupId;
        }
        return entry.key;
    }

private:
    struct Entry {
        std::string key;
        std::size_t keyLength = 0;
        EPropertyGroupID groupID = EPropertyGroupID::general;
        EPropertySubGroupID subGroupId = EPropertySubGroupID::general;
    };
    std::vector<Entry> entries_;
};

// PropertyManager::applyPropertyObject, with the list's keys kept by the
// caller (none: each built here).
void applyObject(PropertyManager& manager, const PropertyObject& object, const DynPropertyList& properties,
                 StorageKeys* keys, bool onlyColumnGroup) {
    for (std::size_t index = 0; index < properties.size(); ++index) {
        const std::shared_ptr<DynProperty>& property = properties[index];
        if (!property || (onlyColumnGroup && property->groupID != EPropertyGroupID::column)) {
            continue;
        }
        std::string built;
        if (keys == nullptr) {
            built = property->storageKey();
        }
        const std::string& storageKey = keys != nullptr ? keys->of(index, *property) : built;
        if (storageKey.empty()) {
            continue;
        }
        if (const auto it = object.keyValueProperties.find(storageKey);
            it != object.keyValueProperties.end() && it->second.dynProperty &&
            it->second.dynProperty != property) {
            property->copyingRightNow = true;
            property->copyValue(*it->second.dynProperty);
            property->copyingRightNow = false;
        }
        if (onlyColumnGroup) {
            continue;
        }
        if (const DynPropertyList* children = property->children()) {
            if (const auto it = object.keyObjectProperties.find(storageKey);
                it != object.keyObjectProperties.end() && it->second) {
                manager.applyPropertyObject(*it->second, *children, false);
            }
        }
    }
}

} // namespace

bool PropertyManager::makePropertyObject(const DynPropertyList& properties, PropertyObject& object) {
    bool changed = false;
    for (const auto& property : properties) {
        if (!property) {
            continue;
        }
        std::string storageKey = property->storageKey();
        if (storageKey.empty()) {
            continue;
        }
        if (const DynPropertyList* children = property->children()) {
            std::shared_ptr<PropertyObject>& nested = object.keyObjectProperties[storageKey];
            if (!nested) {
                nested = std::make_shared<PropertyObject>();
            }
            if (makePropertyObject(*children, *nested)) {
                changed = true;
            }
        }
        DynPropertyEncoder& entry = object.keyValueProperties[storageKey];
        if (!entry.holdsSomething() || entry.dynProperty) {
            changed = true;
        }
        entry.dynProperty = property;
        entry.unread = nullptr;
    }
    return changed;
}

void PropertyManager::writePropertyObjectText(const DynPropertyList& properties, JsonTextWriter& out) {
    // Each stored property under its key, in the order of a plain object's
    // members; of properties of one key the last listed, as filing them in
    // turn leaves it.
    std::vector<std::pair<std::string, const DynProperty*>> entries;
    entries.reserve(properties.size());
    for (const auto& property : properties) {
        if (!property) {
            continue;
        }
        std::string storageKey = property->storageKey();
        if (storageKey.empty()) {
            continue;
        }
        if (property->children() != nullptr) {
            // Groups nest objects of their own: written from the object.
            PropertyObject object;
            PropertyManager().makePropertyObject(properties, object);
            out.value(object.toJson());
            return;
        }
        entries.emplace_back(std::move(storageKey), property.get());
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    out.beginObject();
    out.key("keyObjectProperties");
    out.beginObject();
    out.endObject();
    out.key("keyValueProperties");
    out.beginObject();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i + 1 < entries.size() && entries[i + 1].first == entries[i].first) {
            continue;
        }
        const DynProperty& property = *entries[i].second;
        out.key(entries[i].first);
        out.beginObject();
        out.key("dynProperty");
        property.writeEncodedText(out);
        if (findDynPropertyClass(property.className()) != nullptr) {
            out.key("type");
            out.value(property.className());
        }
        out.endObject();
    }
    out.endObject();
    out.endObject();
}

void PropertyManager::applyPropertyObject(const PropertyObject& object, const DynPropertyList& properties,
                                          bool onlyColumnGroup) {
    applyObject(*this, object, properties, nullptr, onlyColumnGroup);
}

void PropertyManager::saveProperties(const DynPropertyList& properties, const std::string& folder,
                                     const std::string& fileName) {
    if (properties.empty()) {
        return;
    }
    JsonFileRead<PropertyObjectsFile> stored = readJsonFile<PropertyObjectsFile>({}, folder, fileName);
    PropertyObject object;
    if (stored.value) {
        if (const auto it = stored.value->find(key); it != stored.value->end()) {
            object = std::move(it->second);
        }
    }
    if (!makePropertyObject(properties, object)) {
        return;
    }
    if (stored.state == JsonFileState::undecodable && !stored.fromBundle) {
        keepUndecodableFile(stored.path);
    }
    PropertyObjectsFile file;
    file.emplace(key, std::move(object));
    saveJsonFile(file, folder, fileName);
    forgetRead(folder, fileName);
}

void PropertyManager::restoreProperties(IProperty& holder, const PropertyObject* instanceObject) {
    const std::string fileName = fileNameOf(holder);
    holder.propertiesWillLoad();
    const DynPropertyList properties = holder.getProperties();
    StorageKeys keys(properties);
    RestoreBatchState& batch = restoreBatch();
    if (batch.depth == 0 || !batch.foldersMade) {
        FileManager::createDirectory(dataFolder());
        FileManager::createDirectory(generalPropertiesFolder());
        FileManager::createDirectory(userPropertiesFolder());
        batch.foldersMade = batch.depth > 0;
    }
    // The manager's object of a read file, shared when it may be; the
    // decode-failure lines for a file that does not decode.
    const auto applyFile = [&](const CachedFile& cached) {
        if (cached.read->state == JsonFileState::missing) {
            return;
        }
        if (!cached.decoded || !cached.decoded->file) {
            json_store_detail::printDecodeFailure(JsonTypeText<PropertyObjectsFile>::text(),
                                                  cached.read->path);
            return;
        }
        const auto it = cached.decoded->file->find(key);
        if (it == cached.decoded->file->end()) {
            return;
        }
        if (sharesState(it->second)) {
            applyObject(*this, objectForHolder(it->second, cached.read->json->at(key)), properties, &keys,
                        false);
        } else {
            applyObject(*this, it->second, properties, &keys, false);
        }
    };
    // The factory file read from the folder is there; only without one is
    // the bundle asked.
    const CachedFile factory = cachedRead(generalPropertiesFolder(), fileName);
    const bool factoryInFolder = factory.read->state != JsonFileState::missing && !factory.read->fromBundle;
    if (factoryInFolder || FileManager::jsonExists(fileName)) {
        applyFile(factory);
        applyFile(cachedRead(userPropertiesFolder(), fileName));
    } else {
        // First use of the class: its present values become its factory
        // defaults; the instance's own values still apply.
        saveProperties(properties, generalPropertiesFolder(), fileName);
    }
    if (instanceObject != nullptr) {
        applyObject(*this, *instanceObject, properties, &keys, false);
    }
    holder.propertiesDidLoad();
}

void PropertyManager::keepUndecodableFiles(const IProperty& holder) {
    const std::string fileName = fileNameOf(holder);
    for (const std::string& folder : {generalPropertiesFolder(), userPropertiesFolder()}) {
        if (folder.empty()) {
            continue;
        }
        const std::string path = jsonFilePath(folder, fileName);
        std::optional<std::string> data = readFileData(path);
        if (!data) {
            continue;
        }
        std::optional<nlohmann::json> parsed = parseJsonText(*data);
        bool decodes = false;
        if (parsed) {
            try {
                (void)parsed->get<PropertyObjectsFile>();
                decodes = true;
            } catch (const std::exception&) {
            }
            releaseJson(*parsed);
        }
        if (!decodes) {
            json_store_detail::printDecodeFailure(JsonTypeText<PropertyObjectsFile>::text(), path);
            keepUndecodableFile(path);
            forgetRead(folder, fileName);
        }
    }
}

PropertyManager::RestoreBatch::RestoreBatch() { ++restoreBatch().depth; }

PropertyManager::RestoreBatch::~RestoreBatch() {
    RestoreBatchState& batch = restoreBatch();
    if (--batch.depth == 0) {
        batch.foldersMade = false;
        batch.checkedPaths.clear();
    }
}

void PropertyManager::setAsDefault(IProperty& holder, const std::optional<std::string>& folder) {
    saveProperties(holder.getProperties(), folder.value_or(userPropertiesFolder()), fileNameOf(holder));
}

void PropertyManager::resetProperties(IProperty& holder, bool factoryOnly, bool onlyColumnGroup) {
    const std::string fileName = fileNameOf(holder);
    const DynPropertyList properties = holder.getProperties();
    if (!factoryOnly) {
        if (std::optional<PropertyObject> object = storedObject(userPropertiesFolder(), fileName)) {
            applyPropertyObject(*object, properties, onlyColumnGroup);
            return;
        }
    }
    if (std::optional<PropertyObject> object = storedObject(generalPropertiesFolder(), fileName)) {
        applyPropertyObject(*object, properties, onlyColumnGroup);
    }
}

std::optional<PropertyObject> PropertyManager::storedObject(const std::string& folder,
                                                            const std::string& fileName) const {
    std::optional<PropertyObjectsFile> file = loadJsonFile<PropertyObjectsFile>({}, folder, fileName);
    if (!file) {
        return std::nullopt;
    }
    const auto it = file->find(key);
    if (it == file->end()) {
        return std::nullopt;
    }
    return std::move(it->second);
}

} // namespace quantelo
