#pragma once

// The user's watchlists: named lists of instruments, kept apart for each login
// and connection (the key below), saved to "WatchListSymbols.json" in the
// application's data folder after every change, seeded on first use from the
// resource "WatchlistSymbols.json", and announced to the open watchlist panels
// by "WatchListDidChangedNotification". The application root owns the run's
// one; the watchlist panels are its only writers. Main thread only.
//
// The lists of an outer key "DefaultList" serve every login and connection
// without an entry of its own: the first change of such a user copies them,
// changed, into his own entry.

#include "platform/JsonFileStore.h"
#include "protocol/ServerSetting.h"
#include "protocol/SymbolID.h"
#include "settings/connection/InitialSymbolsOwner.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quantelo {

class NotificationCenter;
class WatchListTableViewController;

using WatchListSymbols = std::unordered_set<SymbolID>;
// List name -> the instruments of the list.
using WatchLists = std::map<std::string, WatchListSymbols>;
// Login-and-connection key (or "DefaultList") -> its lists.
using WatchListsByUser = std::map<std::string, WatchLists>;

template <>
struct JsonTypeText<SymbolID> {
    static std::string text() { return "SymbolID"; }
};
template <>
struct JsonTypeText<WatchListSymbols> {
    static std::string text() { return "Set<SymbolID>"; }
};

// "SymbolListID_" + login + "_" + the alias of the chosen connection (the
// stored index, the first connection when it is missing or outside the list;
// an empty alias when there is no connection). Empty without a login.
std::string symbolListKey(const std::optional<std::string>& login,
                          const std::vector<ServerSetting>& connections,
                          std::optional<std::int64_t> selectedServerIndex);
// The same from the chosen connection's alias (none: an empty alias).
std::string symbolListKey(const std::optional<std::string>& login, const std::optional<std::string>& alias);

class WatchListManager : public InitialSymbolsOwner {
public:
    static constexpr const char* kDidChangeNotification = "WatchListDidChangedNotification";
    // Declared for the panels, which resubscribe their instruments on it;
    // nothing in the terminal posts it.
    static constexpr const char* kSubscribeNotification = "SubscribeNotification";
    static constexpr const char* kDefaultListKey = "DefaultList";
    // The user-information value of the announcement of a load.
    static constexpr const char* kLoadListInfo = "loadList";
    static constexpr const char* kFileName = "WatchListSymbols";
    static constexpr const char* kFirstRunResource = "WatchlistSymbols";

    struct Dependencies {
        // The current login-and-connection key (symbolListKey over the active
        // stored login and the branding's connections).
        std::function<std::string()> listKey;
        // The centre the changes are posted on; none: not posted.
        std::shared_ptr<NotificationCenter> notifications;
        // Writes the run's instruments for the next logon (the initial
        // instruments' save); called after each save of the lists.
        std::function<void()> saveInitialSymbols;
        // The folder of the file; the application's data folder when empty.
        std::string folder;
    };

    explicit WatchListManager(Dependencies dependencies);

    // Whether a save posts the change. While false, the saves caused by
    // `silencedPanel` (the panel adding a batch of symbols; every save when
    // none is named) post nothing; the saves of other panels still do.
    bool needNotification = true;
    const WatchListTableViewController* silencedPanel = nullptr;

    // The lists of the current key if it has an entry (even an empty one),
    // else those of "DefaultList", else none.
    WatchLists currentLists() const;
    // Stores the lists under the current key (never under "DefaultList") and
    // saves; `panel` is the panel that made the change, the notification's
    // object.
    void setCurrentLists(WatchLists lists, const WatchListTableViewController* panel = nullptr);

    // Re-reads the file (the bundle's "WatchListSymbols.json" when it cannot be
    // read, the first-run resource when neither decodes) and announces it
    // with the loading panel and "loadList". An undecodable user file is kept
    // aside as "WatchListSymbols.json.bad". Nothing readable leaves the lists
    // as they are, and the panel and "loadList" stay set until the next save.
    void loadLists(const WatchListTableViewController* panel);

    // Writes the lists, posts the change unless silenced, and resets the
    // user information.
    void saveLists();

    // Writes the lists as saveLists does, posting nothing and keeping the
    // user information (a panel's state being written); whether it wrote.
    bool writeLists() const;

    // Every instrument of the current lists, each once, in no order.
    std::vector<SymbolID> allSymbols() const;
    std::vector<SymbolID> initialSymbols() const override { return allSymbols(); }

    const WatchListsByUser& listsSymbols() const { return listsSymbols_; }
    // The panel and the user-information value the next posting carries.
    const WatchListTableViewController* pendingPanel() const { return watchList_; }
    const std::string& pendingInfo() const { return userInfo_; }

private:
    void postListsChanged();
    std::string folder() const;
    bool replaceFrom(const nlohmann::json& json);

    Dependencies dependencies_;
    const WatchListTableViewController* watchList_ = nullptr;
    // The value under the empty-text key of the notification's user
    // information: empty, or "loadList" while a load is announced.
    std::string userInfo_;
    WatchListsByUser listsSymbols_;
};

} // namespace quantelo
