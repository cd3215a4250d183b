/*
 * Drives a panel's symbol lists against a real WatchListManager set up over a temporary directory,
 * and records what the manager posts. Tests put lists in place through the fixture, change them
 * through WatchListSymbolLists, then read back the stored lists, the panel's current name and the
 * postings. The manager is the shared state: a second WatchListSymbolLists over it plays another
 * panel, with a current name of its own that is brought up to date by refresh. Postings pile up in
 * the fixture, so they have to be cleared before a step whose postings are counted.
 */
#include "market/watchlist/WatchListSymbolLists.h"

#include "accounts/Account.h"
#include "platform/NotificationCenter.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace quantelo {
namespace {

// Two distinct addresses that serve as panel identities. No controller lives there, so they may be
// passed on and compared but not dereferenced.
const auto* const kThisPanel = reinterpret_cast<const WatchListTableViewController*>(0x10);
const auto* const kSecondPanel = reinterpret_cast<const WatchListTableViewController*>(0x20);

SymbolID symbol(std::int64_t tradable) { return SymbolID(1, tradable); }

// Goes through insert, so a number given twice ends up in the result once.
WatchListSymbols symbols(std::initializer_list<std::int64_t> tradables) {
    WatchListSymbols out;
    for (const std::int64_t tradable : tradables) {
        out.insert(symbol(tradable));
    }
    return out;
}

class WatchListSymbolListsTest : public ::testing::Test {
protected:
    WatchListSymbolListsTest()
        : center_(std::make_shared<NotificationCenter>()),
          registration_(observe(center_, WatchListManager::kDidChangeNotification,
                                [this](const Notification& note) { postings.push_back(note); })),
          manager_({[] { return std::string("SymbolListID_L_A"); }, center_, nullptr,
                    test::makeTempDir("watchlist-lists").string()}),
          lists_(manager_, kThisPanel) {}

    // Replaces the stored lists as a whole. The clear comes last, so whatever this save posts is
    // not counted by the test.
    void store(WatchLists lists) {
        manager_.setCurrentLists(std::move(lists));
        postings.clear();
    }

    // Members are built in this order: the centre before the observer that needs it, and postings
    // before the manager, so the callback has a live vector throughout the manager's life.
    std::shared_ptr<NotificationCenter> center_;
    ObserverRegistration registration_;
    std::vector<Notification> postings;
    WatchListManager manager_;
    WatchListSymbolLists lists_;
};

TEST_F(WatchListSymbolListsTest, MenuShapeAndProposedNames) {
    EXPECT_EQ(listMenuEntryCount(0), 1u);
    EXPECT_EQ(lists_.proposedListName("List "), "List 1");
    store({{"beta", {}}, {"Alpha", {}}, {"Gamma", {}}});
    EXPECT_EQ(listMenuEntryCount(3), 7u);
    // The number follows how many lists are stored, not their names: none gives 1, three give 4,
    // though none of the three is called "List".
    EXPECT_EQ(lists_.proposedListName("List "), "List 4");
    // The order ignores case. Plain byte order would put "beta" after "Gamma".
    EXPECT_EQ(sortedListNames(lists_.lists()), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
}

TEST_F(WatchListSymbolListsTest, NewNamesAreCheckedAndMadeUnique) {
    store({{"Work", {}}, {"work (1)", {}}, {"Tech", {}}});
    struct Case {
        std::string typed;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"  ", std::nullopt}, // white space only: refused, nothing stored
        {"\t", std::nullopt}, //
        {"  Work", "  Work"}, // leading blanks are kept, and make another base
        {"Work", "Work (2)"}, // Work and work (1) share the base
        {"TECH", "TECH (1)"}, // case-insensitive
        {"Techno", "Techno"}, // a longer name is another base
    };
    // The lists are not reset between cases, so a name accepted by one case is already taken for
    // those after it.
    for (const Case& c : cases) {
        const std::size_t before = lists_.lists().size();
        // The same symbol is passed twice, and the stored list below holds it once.
        EXPECT_EQ(lists_.createList(c.typed, {symbol(1), symbol(1)}), c.stored) << '"' << c.typed << '"';
        if (c.stored) {
            EXPECT_EQ(lists_.currentListName, *c.stored);
            EXPECT_EQ(lists_.lists().at(*c.stored), symbols({1}));
        } else {
            EXPECT_EQ(lists_.lists().size(), before);
        }
    }
}

TEST_F(WatchListSymbolListsTest, RenameKeepsTheCurrentListUnderItsNewName) {
    store({{"Work", symbols({1, 2})}, {"Play", symbols({3})}});
    lists_.currentListName = "Work";
    EXPECT_EQ(lists_.renameList("Work", "Job"), "Job");
    // A refresh drops a current name that is no longer stored, so "Job" surviving it shows that
    // the stored list and the panel's name moved together.
    lists_.refresh();
    EXPECT_EQ(lists_.currentListName, "Job");
    EXPECT_EQ(lists_.currentSymbols(), symbols({1, 2}));
    EXPECT_EQ(lists_.lists().count("Work"), 0u);
    // A name differing only in case from another list.
    EXPECT_EQ(lists_.renameList("Job", "PLAY"), "PLAY (1)");
    // "PLAY" collides with "Play" when case is ignored, hence the suffix. The symbols are those
    // that began under "Work", carried along by two renames.
    EXPECT_EQ(lists_.lists().at("PLAY (1)"), symbols({1, 2}));
    // A blank name changes nothing.
    EXPECT_EQ(lists_.renameList("PLAY (1)", " "), std::nullopt);
    EXPECT_EQ(lists_.lists().size(), 2u);
}

TEST_F(WatchListSymbolListsTest, DeletingTheCurrentListChoosesAnother) {
    struct Case {
        const char* name;
        std::string renamedBefore;
        WatchLists stored;
        std::string deleted;
        std::string current; // after the refresh
    };
    // The refresh prefers the name left by a rename, then another stored list, then none. "Gone"
    // is taken although no list of that name is stored.
    const Case cases[] = {
        {"another stored list", "", {{"A", {}}, {"B", {}}}, "A", "B"},
        {"renamed before", "Gone", {{"A", {}}, {"B", {}}}, "A", "Gone"},
        {"last list", "", {{"A", {}}}, "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.stored);
        // A fresh panel per case, so that no current or renamed name carries over from the case
        // before.
        WatchListSymbolLists panel(manager_, kThisPanel);
        panel.currentListName = c.deleted;
        panel.renamedListName = c.renamedBefore;
        panel.deleteList(c.deleted);
        // Deleting just empties the name. The next list is chosen by the refresh, not by the
        // deletion.
        EXPECT_EQ(panel.currentListName, "");
        panel.refresh();
        EXPECT_EQ(panel.currentListName, c.current);
        // Of the expected names only "B" is stored. Its symbols are an empty set, which still
        // counts as a value; "Gone" and "" have no list and so give no value.
        EXPECT_EQ(panel.currentSymbols().has_value(), c.current == "B");
    }
    // Removing all: one save each, nothing current.
    store({{"A", {}}, {"B", {}}, {"C", {}}});
    lists_.currentListName = "B";
    lists_.removeAllLists();
    EXPECT_TRUE(lists_.lists().empty());
    EXPECT_EQ(postings.size(), 3u);
    lists_.refresh();
    EXPECT_EQ(lists_.currentListName, "");
}

TEST_F(WatchListSymbolListsTest, PanelsFollowChangesButNotAnothersLoad) {
    store({{"Mine", {}}, {"Theirs", {}}});
    WatchListSymbolLists other(manager_, kSecondPanel);
    other.currentListName = "Theirs";
    lists_.currentListName = "Mine";
    lists_.createList("New", {});
    lists_.renameList("Mine", "Renamed");
    // Without a posting the loop below would pass without checking anything.
    ASSERT_FALSE(postings.empty());
    for (const Notification& note : postings) {
        EXPECT_TRUE(followsListChange(note, kSecondPanel));
    }
    other.refresh();
    EXPECT_EQ(other.currentListName, "Theirs");
    lists_.deleteList("Theirs");
    other.refresh();
    // "New" and "Renamed" are both left, and the test does not fix which of them is chosen.
    EXPECT_NE(other.currentListName, "Theirs");

    postings.clear();
    // A load is posted on behalf of the panel that asked for it: that panel follows it, the other
    // does not. The saves above were followed by the other panel too.
    manager_.loadLists(kThisPanel);
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_TRUE(followsListChange(postings[0], kThisPanel));
    EXPECT_FALSE(followsListChange(postings[0], kSecondPanel));
}

TEST_F(WatchListSymbolListsTest, RowLimitCountsEveryListAndEveryRequest) {
    Account account;
    EXPECT_EQ(watchlistRowLimit(nullptr), std::nullopt);
    EXPECT_EQ(watchlistRowLimit(&account), std::nullopt);
    // A first entry of -1 means no limit, the same answer as for no account or no entries.
    account.rules.watchlistPanelRows = {-1};
    EXPECT_EQ(watchlistRowLimit(&account), std::nullopt);
    account.rules.watchlistPanelRows = {10, 3};
    EXPECT_EQ(watchlistRowLimit(&account), 10);
    // 8 stored over two lists, one symbol in both.
    store({{"A", symbols({1, 2, 3, 4, 5})}, {"B", symbols({1, 6, 7})}});
    // 5 + 3 = 8 rows are stored, so two more reach 10 exactly and still fit. Three more make 11;
    // counting the shared symbol once would give 7 + 3 = 10 and wrongly let them in.
    EXPECT_TRUE(lists_.fitsRowLimit(2, 10));
    EXPECT_FALSE(lists_.fitsRowLimit(3, 10));
    EXPECT_TRUE(lists_.fitsRowLimit(300, std::nullopt));
}

TEST_F(WatchListSymbolListsTest, AddingSkipsDuplicatesPostsNothingAndWaitsForUnknownSymbols) {
    // No list at all: a list of the proposed name is made with them.
    const auto all = [](const SymbolID&) { return true; };
    EXPECT_EQ(lists_.addSymbols({symbol(1), symbol(2)}, all, "List 1").size(), 2u);
    EXPECT_EQ(lists_.currentListName, "List 1");
    EXPECT_EQ(lists_.currentSymbols(), symbols({1, 2}));

    // A batch in order: a duplicate is skipped, unknown ones wait, no posting.
    postings.clear();
    std::set<std::int64_t> held = {1, 2, 3, 5};
    const auto known = [&held](const SymbolID& id) { return held.count(id.tradableID()) != 0; };
    // Symbol 1 is already in the list and is dropped, 4 and 6 are not held and wait. What is
    // returned keeps the order of the request: 5, then 3.
    const std::vector<SymbolID> added =
        lists_.addSymbols({symbol(5), symbol(1), symbol(4), symbol(3), symbol(6)}, known, "");
    EXPECT_EQ(added, (std::vector<SymbolID>{symbol(5), symbol(3)}));
    EXPECT_EQ(lists_.currentSymbols(), symbols({1, 2, 3, 5}));
    EXPECT_EQ(lists_.waitingSymbols(), (std::vector<SymbolID>{symbol(4), symbol(6)}));
    EXPECT_TRUE(postings.empty());
    // Other panels save through the same manager, so its flag must read true once the batch is
    // over.
    EXPECT_TRUE(manager_.needNotification);

    // Waiting symbols: blocked by a first one still missing, then released
    // together; the ones still missing wait again.
    std::map<std::int64_t, std::int32_t> instruments = {{1, 10}, {2, 10}, {3, 30}, {5, 50}};
    const auto instrumentOf = [&instruments](const SymbolID& id) -> std::optional<std::int32_t> {
        const auto found = instruments.find(id.tradableID());
        return found == instruments.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
    };
    // Symbol 6 now has its instrument, but 4 stands first in the queue and has none, so even the
    // arrival of 60 releases nothing.
    instruments[6] = 60;
    EXPECT_TRUE(lists_.releaseWaitingSymbols(60, instrumentOf).empty());
    EXPECT_EQ(lists_.waitingSymbols().size(), 2u);
    instruments.erase(6);
    instruments[4] = 40;
    EXPECT_TRUE(lists_.releaseWaitingSymbols(99, instrumentOf).empty()); // another instrument
    // The arrival matches the first waiting symbol, so the queue is worked through: 4 goes into
    // the list, 6 has no instrument any more and stays.
    EXPECT_EQ(lists_.releaseWaitingSymbols(40, instrumentOf), std::vector<SymbolID>{symbol(4)});
    EXPECT_EQ(lists_.waitingSymbols(), std::vector<SymbolID>{symbol(6)});
    // Released symbols are added to the current list by the call itself; the caller need not add
    // them again.
    EXPECT_EQ(lists_.currentSymbols(), symbols({1, 2, 3, 4, 5}));
}

TEST_F(WatchListSymbolListsTest, AnotherPanelsSavesPostDuringABatch) {
    store({{"A", {}}});
    lists_.currentListName = "A";
    WatchListSymbolLists other(manager_, kSecondPanel);
    other.currentListName = "A";
    // The other panel's save while this one's batch runs still posts.
    bool otherSaved = false;
    // addSymbols calls this while its batch is running, which lets the other panel save in the
    // middle of it. The flag keeps that to one save.
    const auto knownThenOtherSaves = [&](const SymbolID&) {
        if (!otherSaved) {
            otherSaved = true;
            other.createList("B", {});
        }
        return true;
    };
    lists_.addSymbols({symbol(1)}, knownThenOtherSaves, "");
    ASSERT_EQ(postings.size(), 1u);
    // The one posting carries the other panel as its object, so the batch itself posted nothing.
    EXPECT_EQ(*postings[0].objectAs<const WatchListTableViewController*>(), kSecondPanel);
}

TEST_F(WatchListSymbolListsTest, RemovingAndClearingKeepTheList) {
    store({{"A", symbols({1, 2, 3})}});
    lists_.currentListName = "A";
    lists_.removeSymbols({symbol(1), symbol(3)});
    EXPECT_EQ(lists_.currentSymbols(), symbols({2}));
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_TRUE(followsListChange(postings[0], kSecondPanel));
    lists_.removeSymbols({}); // nothing selected: still written and posted
    EXPECT_EQ(postings.size(), 2u);
    lists_.clearCurrentList();
    // An empty set, not a missing value: the list is still stored and still current.
    EXPECT_EQ(lists_.currentSymbols(), WatchListSymbols{});
    EXPECT_EQ(lists_.lists().size(), 1u);
}

} // namespace
} // namespace quantelo
