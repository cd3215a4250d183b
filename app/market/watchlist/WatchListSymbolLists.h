#pragma once

// What one watchlist panel does to the stored lists, apart from its views: the
// current list (`currentListName`) and the last name a rename gave
// (`renamedListName`), the names of the list pop-up, new names made unique,
// creating, renaming and deleting lists, the row limit of the account rules,
// adding symbols (waiting for those the data cache does not hold yet),
// removing them and clearing the current list. Every change is a save of the
// manager; `panel` is the panel the changes are reported for. The panel
// shows the dialogs and the rows and subscribes. Main thread only.

#include "market/watchlist/WatchListManager.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

struct Account;
struct Notification;

// Whether a name typed for a list is one: something besides white space.
bool isLegalListName(const std::string& typed);

// The name stored for `name`: `name` itself when no list's base name (the text
// before its first " (") equals it in lower case, else `name` + " (n)" for n
// such lists.
std::string uniqueListName(const WatchLists& lists, const std::string& name);

// The list names in the pop-up's order: ascending by their upper-case forms.
std::vector<std::string> sortedListNames(const WatchLists& lists);

// The pop-up's entries: the new-list entry, and with lists a separator, one
// per list, a separator and the remove-all entry.
std::size_t listMenuEntryCount(std::size_t listCount);
// The number a new list's proposed name ends in, from the pop-up's entries.
std::size_t proposedListNumber(std::size_t menuEntryCount);

// The rows the account's rules allow over all lists together: the first of
// "watchlistPanelRows"; none without an account, with an empty list or a
// negative number.
std::optional<std::int64_t> watchlistRowLimit(const Account* mainUsersAccount);

// The symbols of all lists together (one in two lists counts twice).
std::size_t storedSymbolCount(const WatchLists& lists);

// Whether a panel on `self` follows a change of the lists: every change but a
// load started by another panel.
bool followsListChange(const Notification& notification, const WatchListTableViewController* self);

class WatchListSymbolLists {
public:
    WatchListSymbolLists(WatchListManager& manager, const WatchListTableViewController* panel);

    std::string currentListName;
    std::string renamedListName;

    WatchLists lists() const { return manager_.currentLists(); }
    // The symbols of the current list; none when it is not stored.
    std::optional<WatchListSymbols> currentSymbols() const;

    // The proposed name of a new list: `newListTitle` and the number.
    std::string proposedListName(const std::string& newListTitle) const;

    // Stores `symbols` as the list of the unique form of `typed` and makes it
    // current; the name, or none (and no change) when `typed` is no name.
    std::optional<std::string> createList(const std::string& typed, const std::vector<SymbolID>& symbols);
    // Moves the symbols of `old` under the unique form of `typed` (which
    // becomes `renamedListName`); the new name, or none (and no change) when
    // `typed` is no name.
    std::optional<std::string> renameList(const std::string& old, const std::string& typed);
    // Removes the list; the panel has no current list until refresh().
    void deleteList(const std::string& name);
    // Removes every list, one save each; no current list.
    void removeAllLists();
    // After a change of the lists: the current list stays if it is stored,
    // else the renamed name, else the first stored list, else none.
    void refresh();

    // Whether `symbols` fit in the row limit over all lists; every requested
    // symbol counts, also one already listed.
    bool fitsRowLimit(std::size_t requested, std::optional<std::int64_t> limit) const;

    // Adds to the current list, in order, the symbols `known` says the data
    // cache holds and the list does not yet; the others wait. Saves once per
    // added symbol without posting (this panel's batch); a current name
    // without a stored list stores nothing. Answers the symbols the panel
    // makes rows for and subscribes. With neither lists nor a current name a
    // list of `proposedName` is made holding them first.
    std::vector<SymbolID> addSymbols(const std::vector<SymbolID>& symbols,
                                     const std::function<bool(const SymbolID&)>& known,
                                     const std::string& proposedName);
    // The symbols waiting for their instrument data, in the order asked for.
    const std::vector<SymbolID>& waitingSymbols() const { return waitingSymbolIDs_; }
    // When instrument `instrumentID` arrives: if a waiting symbol of it is
    // reached before the first one the cache still does not hold, all waiting
    // symbols go through addSymbols again. `instrumentOf` answers a held
    // symbol's instrument id, none for a symbol the cache does not hold.
    std::vector<SymbolID>
    releaseWaitingSymbols(std::int32_t instrumentID,
                          const std::function<std::optional<std::int32_t>(const SymbolID&)>& instrumentOf);

    // After a completed transfer, which fills the data cache without a
    // notice per instrument: every waiting symbol goes through addSymbols
    // again (those still missing wait again).
    std::vector<SymbolID> retryWaitingSymbols(const std::function<bool(const SymbolID&)>& known,
                                              const std::string& proposedName);

    // Removes the symbols from the current list when it is stored; saves and
    // posts in either case.
    void removeSymbols(const std::vector<SymbolID>& symbols);
    // Empties the current list (kept); saves and posts in either case.
    void clearCurrentList();

private:
    WatchListManager& manager_;
    const WatchListTableViewController* panel_;
    std::vector<SymbolID> waitingSymbolIDs_;
};

} // namespace quantelo
