/*
 * Holds the lists in a map by user key and mirrors them to a JSON file. Reading falls back from
 * the current key's entry to the shared one; a change, a load or a seed goes into the map first
 * and then through saveLists, which writes the file and announces the change. The panel and the
 * load marker are set before that save, because the announcement takes them from the members.
 */
#include "market/watchlist/WatchListManager.h"

#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "theme/branding/SelectedConnection.h"

#include <utility>

namespace quantelo {

std::string symbolListKey(const std::optional<std::string>& login,
                          const std::vector<ServerSetting>& connections,
                          std::optional<std::int64_t> selectedServerIndex) {
    std::optional<std::string> alias;
    if (!connections.empty()) {
        // The index is used as a subscript, so it is worked out only when the list has an element.
        alias = connections[selectedConnectionIndex(selectedServerIndex, connections.size())].alias;
    }
    return symbolListKey(login, alias);
}

std::string symbolListKey(const std::optional<std::string>& login, const std::optional<std::string>& alias) {
    if (!login || login->empty()) {
        return std::string();
    }
    // Login "ann" with alias "Demo" gives "SymbolListID_ann_Demo"; without an alias the last
    // underscore stays, "SymbolListID_ann_".
    return "SymbolListID_" + *login + "_" + alias.value_or(std::string());
}

WatchListManager::WatchListManager(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

std::string WatchListManager::folder() const {
    return dependencies_.folder.empty() ? dataFolder() : dependencies_.folder;
}

WatchLists WatchListManager::currentLists() const {
    const std::string key = dependencies_.listKey ? dependencies_.listKey() : std::string();
    if (const auto own = listsSymbols_.find(key); own != listsSymbols_.end()) {
        return own->second;
    }
    if (const auto shared = listsSymbols_.find(kDefaultListKey); shared != listsSymbols_.end()) {
        return shared->second;
    }
    return {};
}

void WatchListManager::setCurrentLists(WatchLists lists, const WatchListTableViewController* panel) {
    const std::string key = dependencies_.listKey ? dependencies_.listKey() : std::string();
    listsSymbols_[key] = std::move(lists);
    // A null panel leaves the one already pending in place.
    if (panel != nullptr) {
        watchList_ = panel;
    }
    saveLists();
}

bool WatchListManager::replaceFrom(const nlohmann::json& json) {
    try {
        // The whole value is decoded before the assignment, so a decoding error leaves the former
        // lists untouched.
        listsSymbols_ = json.get<WatchListsByUser>();
    } catch (const std::exception&) {
        return false;
    }
    saveLists();
    return true;
}

void WatchListManager::loadLists(const WatchListTableViewController* panel) {
    watchList_ = panel;
    userInfo_ = kLoadListInfo;
    const json_store_detail::RawRead file = json_store_detail::readJson(std::string(), folder(), kFileName);
    if (file.state == JsonFileState::loaded && replaceFrom(*file.json)) {
        return;
    }
    // What the next save would overwrite is kept for the user.
    if (file.state != JsonFileState::missing && !file.fromBundle) {
        // Comes before the seed, whose save writes to the same file name. A file that was read but
        // did not decode gets here too.
        keepJsonFileAside(file.path);
    }
    const std::string resource = bundleResourcePath(kFirstRunResource, "json");
    if (resource.empty()) {
        return;
    }
    const json_store_detail::RawRead seed =
        json_store_detail::readJson(resource, std::string(), kFirstRunResource);
    if (seed.state == JsonFileState::loaded) {
        replaceFrom(*seed.json);
    }
}

void WatchListManager::saveLists() {
    // The initial symbols are saved only after a successful write; a failed one still announces
    // the change held in memory.
    if (saveJsonFile(listsSymbols_, folder(), kFileName) && dependencies_.saveInitialSymbols) {
        dependencies_.saveInitialSymbols();
    }
    const bool silenced = !needNotification && (silencedPanel == nullptr || watchList_ == silencedPanel);
    if (!silenced) {
        postListsChanged();
    }
    userInfo_.clear();
}

bool WatchListManager::writeLists() const { return saveJsonFile(listsSymbols_, folder(), kFileName); }

void WatchListManager::postListsChanged() {
    UserInfo info{{std::string(), userInfo_}};
    if (dependencies_.notifications) {
        dependencies_.notifications->post(Notification(kDidChangeNotification, watchList_, std::move(info)));
    }
    // Cleared even without a notification centre; a silenced save does not get here and keeps the
    // panel pending.
    watchList_ = nullptr;
}

std::vector<SymbolID> WatchListManager::allSymbols() const {
    WatchListSymbols all;
    for (const auto& [name, symbols] : currentLists()) {
        // The set merges an instrument that sits in two lists.
        all.insert(symbols.begin(), symbols.end());
    }
    return std::vector<SymbolID>(all.begin(), all.end());
}

} // namespace quantelo
