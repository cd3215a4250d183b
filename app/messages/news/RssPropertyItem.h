#pragma once

// One configured news feed of the user's feed list: whether it is switched
// on, its name and its address (several addresses joined by ", " are loaded
// one by one). The list is the file "RssProperties.json" in the general
// properties folder: a pretty-printed JSON array of {"active", "name", "url"}
// objects, all three keys required. No list is shipped: without the user's
// file (or a broker's bundle file of that name) there are no feeds.

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class RssPropertyItem {
public:
    static constexpr std::string_view jsonTypeText = "RssPropertyItem";
    static constexpr const char* fileName = "RssProperties";

    // A new feed as the settings page adds it: on, named, without an address.
    explicit RssPropertyItem(std::string name);
    RssPropertyItem(bool active, std::string name, std::string url);

    bool active = true;
    std::string name;
    std::string url;

    friend bool operator==(const RssPropertyItem&, const RssPropertyItem&) = default;
};

void to_json(nlohmann::json& out, const RssPropertyItem& item);

using RssPropertyItems = std::vector<RssPropertyItem>;

// The stored list of the folder (by default the general properties folder),
// else the bundle's. Nothing when neither is there; nothing, too, when the
// user's file does not decode, which is then moved aside to
// "RssProperties.json.bad" so that the next save cannot overwrite it.
std::optional<RssPropertyItems> loadRssPropertiesFile(const std::string& directory = {});
// Writes the list (pretty-printed, atomically); answers whether it was written.
bool saveRssPropertiesFile(const RssPropertyItems& items, const std::string& directory = {});

} // namespace quantelo

namespace nlohmann {
template <>
struct adl_serializer<quantelo::RssPropertyItem> {
    // Throws when a key is missing or holds another type.
    static quantelo::RssPropertyItem from_json(const json& in);
    static void to_json(json& out, const quantelo::RssPropertyItem& item) { quantelo::to_json(out, item); }
};
} // namespace nlohmann
