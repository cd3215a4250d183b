/*
 * Edits the stored watchlists on behalf of one panel. Each change takes a copy with lists(),
 * alters it and hands it back through setCurrentLists() together with the panel; an altered copy
 * that is not handed back has no effect. currentListName and renamedListName are plain names, not
 * references into the lists, so a change can leave the current name without a list until refresh()
 * picks one. Symbols that addSymbols() cannot add yet wait in waitingSymbolIDs_ and enter it again
 * through releaseWaitingSymbols() or retryWaitingSymbols().
 */
#include "market/watchlist/WatchListSymbolLists.h"

#include "accounts/Account.h"
#include "platform/Notification.h"

#include <QString>

#include <algorithm>

namespace quantelo {

namespace {

QString lowerText(const std::string& text) { return QString::fromStdString(text).toLower(); }

} // namespace

bool isLegalListName(const std::string& typed) { return !QString::fromStdString(typed).trimmed().isEmpty(); }

// With "Tech" and "tech (1)" stored, both have the base name "tech" in lower case, so typing
// "TECH" gives "TECH (2)".
std::string uniqueListName(const WatchLists& lists, const std::string& name) {
    const QString wanted = lowerText(name);
    std::size_t count = 0;
    for (const auto& [listName, symbols] : lists) {
        const std::size_t mark = listName.find(" (");
        const std::string base = mark == std::string::npos ? listName : listName.substr(0, mark);
        if (lowerText(base) == wanted) {
            ++count;
        }
    }
    return count == 0 ? name : name + " (" + std::to_string(count) + ")";
}

// The upper-case key is made once per name rather than in each comparison. Names with equal keys,
// such as "abc" and "ABC", keep the order in which the lists hold them, because the sort is
// stable.
std::vector<std::string> sortedListNames(const WatchLists& lists) {
    std::vector<std::pair<QString, std::string>> keyed;
    for (const auto& [name, symbols] : lists) {
        keyed.emplace_back(QString::fromStdString(name).toUpper(), name);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& [upper, name] : keyed) {
        names.push_back(std::move(name));
    }
    return names;
}

std::size_t listMenuEntryCount(std::size_t listCount) { return listCount == 0 ? 1 : listCount + 4; }

// No lists give 1 entry and the number 1; three lists give 7 entries and 7 - 3 = 4, one past the
// list count.
std::size_t proposedListNumber(std::size_t menuEntryCount) {
    return menuEntryCount >= 4 ? menuEntryCount - 3 : 1;
}

std::optional<std::int64_t> watchlistRowLimit(const Account* mainUsersAccount) {
    if (mainUsersAccount == nullptr || mainUsersAccount->rules.watchlistPanelRows.empty()) {
        return std::nullopt;
    }
    const std::int64_t limit = mainUsersAccount->rules.watchlistPanelRows.front();
    // Zero is kept as a real limit that leaves no room for a row, while a negative number means no
    // limit.
    return limit < 0 ? std::nullopt : std::optional<std::int64_t>(limit);
}

std::size_t storedSymbolCount(const WatchLists& lists) {
    std::size_t total = 0;
    for (const auto& [name, symbols] : lists) {
        total += symbols.size();
    }
    return total;
}

bool followsListChange(const Notification& notification, const WatchListTableViewController* self) {
    const std::string* info = notification.userInfoValue<std::string>(std::string());
    if (info == nullptr || *info != WatchListManager::kLoadListInfo) {
        return true;
    }
    // A load that names no panel, or a null one, is followed by every panel.
    const auto* const* loader = notification.objectAs<const WatchListTableViewController*>();
    return loader == nullptr || *loader == nullptr || *loader == self;
}

WatchListSymbolLists::WatchListSymbolLists(WatchListManager& manager,
                                           const WatchListTableViewController* panel)
    : manager_(manager), panel_(panel) {}

std::optional<WatchListSymbols> WatchListSymbolLists::currentSymbols() const {
    const WatchLists stored = lists();
    const auto found = stored.find(currentListName);
    return found == stored.end() ? std::nullopt : std::optional<WatchListSymbols>(found->second);
}

std::string WatchListSymbolLists::proposedListName(const std::string& newListTitle) const {
    return newListTitle + std::to_string(proposedListNumber(listMenuEntryCount(lists().size())));
}

std::optional<std::string> WatchListSymbolLists::createList(const std::string& typed,
                                                            const std::vector<SymbolID>& symbols) {
    if (!isLegalListName(typed)) {
        return std::nullopt;
    }
    WatchLists stored = lists();
    // Set before the save, so code that runs during it already reads the new current name.
    currentListName = uniqueListName(stored, typed);
    stored[currentListName] = WatchListSymbols(symbols.begin(), symbols.end());
    manager_.setCurrentLists(std::move(stored), panel_);
    return currentListName;
}

std::optional<std::string> WatchListSymbolLists::renameList(const std::string& old,
                                                            const std::string& typed) {
    if (!isLegalListName(typed)) {
        return std::nullopt;
    }
    WatchLists stored = lists();
    const auto found = stored.find(old);
    const std::optional<WatchListSymbols> symbols =
        found == stored.end() ? std::nullopt : std::optional<WatchListSymbols>(found->second);
    // The old name leaves the lists before the new one is chosen, so it does not count as taken: a
    // lone "Tech" renamed to "tech" becomes "tech", not "tech (1)". The symbols were copied above
    // because erasing invalidates the iterator.
    stored.erase(old);
    manager_.setCurrentLists(stored, panel_);
    renamedListName = uniqueListName(stored, typed);
    if (symbols) {
        stored[renamedListName] = *symbols;
    } else {
        stored.erase(renamedListName);
    }
    manager_.setCurrentLists(std::move(stored), panel_);
    return renamedListName;
}

void WatchListSymbolLists::deleteList(const std::string& name) {
    WatchLists stored = lists();
    stored.erase(name);
    manager_.setCurrentLists(std::move(stored), panel_);
    currentListName.clear();
}

void WatchListSymbolLists::removeAllLists() {
    // The names are a separate sorted copy, so the saves inside the loop cannot disturb the
    // iteration.
    for (const std::string& name : sortedListNames(lists())) {
        WatchLists stored = lists();
        stored.erase(name);
        manager_.setCurrentLists(std::move(stored), panel_);
    }
    currentListName.clear();
}

void WatchListSymbolLists::refresh() {
    const WatchLists stored = lists();
    if (stored.count(currentListName) != 0) {
        return;
    }
    if (!renamedListName.empty()) {
        currentListName = renamedListName;
    } else {
        currentListName = stored.empty() ? std::string() : stored.begin()->first;
    }
}

bool WatchListSymbolLists::fitsRowLimit(std::size_t requested, std::optional<std::int64_t> limit) const {
    // With 7 symbols stored and a limit of 10, 3 more fit (10 >= 10) and 4 do not (10 < 11). The
    // cast needs a limit that is not negative, which watchlistRowLimit() ensures.
    return !limit || static_cast<std::uint64_t>(*limit) >= storedSymbolCount(lists()) + requested;
}

std::vector<SymbolID> WatchListSymbolLists::addSymbols(const std::vector<SymbolID>& symbols,
                                                       const std::function<bool(const SymbolID&)>& known,
                                                       const std::string& proposedName) {
    // This path does not ask `known`: symbols the cache does not hold yet are stored with the new
    // list too, instead of waiting.
    if (lists().empty() && currentListName.empty()) {
        return createList(proposedName, symbols) ? symbols : std::vector<SymbolID>();
    }
    // This panel's batch posts nothing; other panels learn of it at the next
    // change that does.
    manager_.needNotification = false;
    manager_.silencedPanel = panel_;
    std::vector<SymbolID> added;
    for (const SymbolID& symbol : symbols) {
        if (!known(symbol)) {
            waitingSymbolIDs_.push_back(symbol);
            continue;
        }
        // Read anew for each symbol, since an earlier pass may have saved a changed copy.
        WatchLists stored = lists();
        const auto current = stored.find(currentListName);
        if (current != stored.end()) {
            // insert() reports false for a symbol the list already holds, which then gets neither
            // a save nor a place in the answer.
            if (!current->second.insert(symbol).second) {
                continue;
            }
        } else if (std::find(added.begin(), added.end(), symbol) != added.end()) {
            // Without a stored list, `added` is what shows that the request repeats a symbol.
            continue;
        }
        manager_.setCurrentLists(std::move(stored), panel_);
        added.push_back(symbol);
    }
    // Both settings belong to the manager, not to this object, so they must be put back before
    // returning or they would outlast the batch.
    manager_.needNotification = true;
    manager_.silencedPanel = nullptr;
    return added;
}

std::vector<SymbolID> WatchListSymbolLists::releaseWaitingSymbols(
    std::int32_t instrumentID,
    const std::function<std::optional<std::int32_t>(const SymbolID&)>& instrumentOf) {
    for (const SymbolID& waiting : waitingSymbolIDs_) {
        const std::optional<std::int32_t> instrument = instrumentOf(waiting);
        // A symbol not held ends the search even if a later one matches: with A (not held) waiting
        // before B (instrument 7), the arrival of 7 releases nothing.
        if (!instrument) {
            return {};
        }
        if (*instrument == instrumentID) {
            // Taken out first, because addSymbols() appends the symbols it still cannot add to
            // waitingSymbolIDs_. The clear() gives the moved-from vector a definite empty state.
            std::vector<SymbolID> taken = std::move(waitingSymbolIDs_);
            waitingSymbolIDs_.clear();
            return addSymbols(
                taken, [&](const SymbolID& symbol) { return instrumentOf(symbol).has_value(); },
                std::string());
        }
    }
    return {};
}

std::vector<SymbolID>
WatchListSymbolLists::retryWaitingSymbols(const std::function<bool(const SymbolID&)>& known,
                                          const std::string& proposedName) {
    if (waitingSymbolIDs_.empty()) {
        return {};
    }
    std::vector<SymbolID> taken = std::move(waitingSymbolIDs_);
    waitingSymbolIDs_.clear();
    return addSymbols(taken, known, proposedName);
}

void WatchListSymbolLists::removeSymbols(const std::vector<SymbolID>& symbols) {
    WatchLists stored = lists();
    if (const auto current = stored.find(currentListName); current != stored.end()) {
        for (const SymbolID& symbol : symbols) {
            current->second.erase(symbol);
        }
    }
    manager_.setCurrentLists(std::move(stored), panel_);
}

void WatchListSymbolLists::clearCurrentList() {
    WatchLists stored = lists();
    // The entry is emptied rather than erased, so currentListName still finds its list.
    if (const auto current = stored.find(currentListName); current != stored.end()) {
        current->second.clear();
    }
    manager_.setCurrentLists(std::move(stored), panel_);
}

} // namespace quantelo
