#include "properties/model/PropertyManager.h"

#include "platform/AppFolders.h"
#include "platform/FileManager.h"
#include "platform/JsonFileStore.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace quantelo {

namespace {

// A settings file: file keys to stored property sets.
using PropertyObjectsFile = std::map<std::string, PropertyObject>;

std::string fileNameOf(const IProperty& holder) {
    return "Properties" + std::string(holder.holderClassName());
}

// Keeps a file that did not decode beside the one about to replace it.
void keepUndecodableFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(path, path + ".bad", ec);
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

void PropertyManager::applyPropertyObject(const PropertyObject& object, const DynPropertyList& properties,
                                          bool onlyColumnGroup) {
    for (const auto& property : properties) {
        if (!property || (onlyColumnGroup && property->groupID != EPropertyGroupID::column)) {
            continue;
        }
        const std::string storageKey = property->storageKey();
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
                applyPropertyObject(*it->second, *children, false);
            }
        }
    }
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
}

void PropertyManager::restoreProperties(IProperty& holder, const PropertyObject* instanceObject) {
    const std::string fileName = fileNameOf(holder);
    holder.propertiesWillLoad();
    const DynPropertyList properties = holder.getProperties();
    FileManager::createDirectory(dataFolder());
    FileManager::createDirectory(generalPropertiesFolder());
    FileManager::createDirectory(userPropertiesFolder());
    if (FileManager::jsonExists(fileName)) {
        for (const std::string& folder : {generalPropertiesFolder(), userPropertiesFolder()}) {
            if (std::optional<PropertyObject> object = storedObject(folder, fileName)) {
                applyPropertyObject(*object, properties, false);
            }
        }
    } else {
        // First use of the class: its present values become its factory
        // defaults; the instance's own values still apply.
        saveProperties(properties, generalPropertiesFolder(), fileName);
    }
    if (instanceObject != nullptr) {
        applyPropertyObject(*instanceObject, properties, false);
    }
    holder.propertiesDidLoad();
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
