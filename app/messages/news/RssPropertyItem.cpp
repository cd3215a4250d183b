/*
 * Turns feeds into JSON and back, and keeps the list in one file, in the given folder or, if that
 * is empty, the general properties folder.
 */
#include "messages/news/RssPropertyItem.h"

#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"

#include <utility>

namespace quantelo {

RssPropertyItem::RssPropertyItem(std::string name) : name(std::move(name)) {}

RssPropertyItem::RssPropertyItem(bool active, std::string name, std::string url)
    : active(active), name(std::move(name)), url(std::move(url)) {}

void to_json(nlohmann::json& out, const RssPropertyItem& item) {
    out = nlohmann::json::object();
    out["active"] = item.active;
    out["name"] = item.name;
    out["url"] = item.url;
}

std::optional<RssPropertyItems> loadRssPropertiesFile(const std::string& directory) {
    const std::string folder = directory.empty() ? generalPropertiesFolder() : directory;
    JsonFileRead<RssPropertyItems> read =
        readJsonFile<RssPropertyItems>(std::string(), folder, RssPropertyItem::fileName);
    // An unreadable file of the user's is set aside, because the next save writes to the same file
    // name.
    if (read.state == JsonFileState::undecodable && !read.fromBundle) {
        keepJsonFileAside(read.path);
    }
    return std::move(read.value);
}

bool saveRssPropertiesFile(const RssPropertyItems& items, const std::string& directory) {
    const std::string folder = directory.empty() ? generalPropertiesFolder() : directory;
    return saveJsonFile(items, folder, RssPropertyItem::fileName);
}

} // namespace quantelo

namespace nlohmann {

// All three keys are required: a missing one or a wrong type throws, so no half-filled feed comes
// out. Returning by value is the nlohmann form that lets the item be built by its constructor.
quantelo::RssPropertyItem adl_serializer<quantelo::RssPropertyItem>::from_json(const json& in) {
    return quantelo::RssPropertyItem(in.at("active").get<bool>(), in.at("name").get<std::string>(),
                                     in.at("url").get<std::string>());
}

} // namespace nlohmann
