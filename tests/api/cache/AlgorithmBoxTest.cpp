/*
 * Drives the scanner store on its own: ScannerStoreScene builds it over a fresh cache, with a list
 * of request strings in place of the server and a map in place of the user's product rights.
 * Messages and entries go in through the scene, which runs them on the shared trade queue; results
 * come out through the cache, the store's queries and RecordingScannerPanel. Subscribing only
 * queues the first delivery, so a test flushes the queue before it reads or clears what a panel
 * heard. Panels are held weakly, so the tests' own pointers decide when a panel counts as
 * released.
 */
#include "cache/AlgorithmBox.h"

#include "accounts/Account.h"
#include "accounts/UserRules.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "foundation/concurrency/Mutex.h"
#include "messages/ProductDefinitionGroups.h"
#include "messages/ScannerMessages.h"
#include "platform/NotificationCenter.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using Infos = AlgorithmBox::Infos;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// sub-type added later. The words end up in the recorded lines that the tests compare literally;
// changing one changes the expected lines as well.
const char* scannerSubTypeName(AlgorithmSubType subType) {
    switch (subType) {
    case AlgorithmSubType::high: return "high";
    case AlgorithmSubType::low: return "low";
    case AlgorithmSubType::gainers: return "gainers";
    case AlgorithmSubType::losers: return "losers";
    case AlgorithmSubType::mostTraded: return "mostTraded";
    case AlgorithmSubType::topVolume: return "topVolume";
    case AlgorithmSubType::marketConsensusLong: return "long";
    case AlgorithmSubType::marketConsensusShort: return "short";
    case AlgorithmSubType::historicalGainers: return "historicalGainers";
    case AlgorithmSubType::historicalLosers: return "historicalLosers";
    case AlgorithmSubType::heatmap: return "heatmap";
    }
    return "?";
}

// A scanner panel that writes down what it is told, one line per call
// ("changed gainers 2", "added low 0", "heatmap 9"), and the lists it got.
// A call off the store's "trade_queue" is written down as such.
class RecordingScannerPanel final : public AlgorithmDelegate {
public:
    // Both list callbacks go through record(), so one log shows how "added" and "changed" calls
    // follow each other across sub-types. The tests depend on that order, not just on the sizes.
    void algorithmInfosAdded(const Infos& infos, AlgorithmSubType subType) override {
        record("added", infos, subType);
    }
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) override {
        record("changed", infos, subType);
    }
    // A heatmap adds a line but no entry to lists_. Positions in lines() and lists() therefore
    // match only for a panel that has heard no heatmap since it was last cleared.
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>& heatmap) override {
        MutexLock lock(mutex_);
        lines_.push_back(offQueue() + "heatmap " + std::to_string(heatmap->algorithmID));
        heatmaps_.push_back(heatmap);
    }

    // Returns a copy taken under the lock, because the test thread reads while the trade queue may
    // still be writing. The other getters do the same.
    std::vector<std::string> lines() const {
        MutexLock lock(mutex_);
        return lines_;
    }
    // Every list handed with a line, in order.
    std::vector<Infos> lists() const {
        MutexLock lock(mutex_);
        return lists_;
    }
    std::vector<std::shared_ptr<const HeatmapInfo>> heatmaps() const {
        MutexLock lock(mutex_);
        return heatmaps_;
    }
    void clear() {
        MutexLock lock(mutex_);
        lines_.clear();
        lists_.clear();
        heatmaps_.clear();
    }

private:
    // Evaluated inside the callback, on the thread that makes the call. The prefix makes a line
    // differ from the expected one, so each comparison of lines also checks that the store called
    // from its queue.
    static std::string offQueue() { return test::storeTradeQueue()->isCurrent() ? "" : "off queue: "; }
    void record(const char* kind, const Infos& infos, AlgorithmSubType subType) {
        MutexLock lock(mutex_);
        lines_.push_back(offQueue() + kind + " " + scannerSubTypeName(subType) + " " +
                         std::to_string(infos.size()));
        // Copies the list but shares its entries. The tests can thus compare entry pointers with
        // those in the cache, and can see whether a later message altered an entry that was handed
        // out earlier.
        lists_.push_back(infos);
    }

    mutable Mutex mutex_;
    std::vector<std::string> lines_ GUARDED_BY(mutex_);
    std::vector<Infos> lists_ GUARDED_BY(mutex_);
    std::vector<std::shared_ptr<const HeatmapInfo>> heatmaps_ GUARDED_BY(mutex_);
};

// A scanner store over a cache of its own on the tests' "trade_queue". Its
// requests are written down as "+id" and "-id" while the server is up; the
// user's market-data rights are granted per instrument id.
class ScannerStoreScene {
public:
    // Members are built in the order they are declared: cache comes before box because makeBox()
    // hands it to the store, while mutex_, requests_ and rights_ come after. makeBox() may
    // therefore only store lambdas that capture this; it must not lock or read those later members
    // itself.
    ScannerStoreScene() : box(makeBox()) {}

    // Can be called again to put a second store over the same cache, as after a reset. The
    // callbacks capture this, so the scene has to outlive every store made here.
    std::shared_ptr<AlgorithmBox> makeBox() {
        AlgorithmBox::Dependencies deps;
        deps.context =
            StoreContext::standalone(cache, test::storeTradeQueue(), NotificationCenter::defaultCenter());
        // With the server down the request is dropped, not kept for later: setServerUp(true)
        // brings nothing back. The lock is needed because requests may be sent from the test
        // thread as well as from the queue.
        deps.sendRequest = [this](std::int64_t id, SubscriptionAction action) {
            MutexLock lock(mutex_);
            if (serverUp_) {
                requests_.push_back((action == SubscriptionAction::subscribe ? "+" : "-") +
                                    std::to_string(id));
            }
        };
        // Looks only at the instrument id and ignores the other two arguments. Null means that
        // nothing was granted, which is a different case from a group with both flags false. The
        // caller gets a copy, so a later grant() does not alter a group already handed out.
        deps.definitionGroup = [this](std::int32_t instrumentID, std::int32_t,
                                      const std::string&) -> std::shared_ptr<const ProductDefinitionGroup> {
            MutexLock lock(mutex_);
            const auto found = rights_.find(instrumentID);
            return found == rights_.end() ? nullptr : std::make_shared<ProductDefinitionGroup>(found->second);
        };
        return std::make_shared<AlgorithmBox>(std::move(deps));
    }

    // Requests in the order sent, or sorted.
    std::vector<std::string> requests() const {
        MutexLock lock(mutex_);
        return requests_;
    }
    // For cases where the order of sending is not part of the expectation. In ASCII the plus sign
    // comes before the minus sign, so subscribes are listed first: "-7" and "+8" come back as
    // "+8", "-7".
    std::vector<std::string> sortedRequests() const {
        auto sorted = requests();
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    void clearRequests() {
        MutexLock lock(mutex_);
        requests_.clear();
    }
    void setServerUp(bool up) {
        MutexLock lock(mutex_);
        serverUp_ = up;
    }
    // Rights of the instrument: real time (level 3) and delayed.
    void grant(std::int32_t instrumentID, bool isL3, bool isDelay) {
        // Only the two flags matter to the rights filter, so the rest keeps its defaults. A second
        // grant for the same instrument replaces the first.
        ProductDefinitionGroup group;
        group.isL3 = isL3;
        group.isDelay = isDelay;
        MutexLock lock(mutex_);
        rights_[instrumentID] = group;
    }

    // Callers pass lambdas that capture locals by reference and read the outcome on the next line,
    // so this has to return only once the work has run. It must not be called while the queue is
    // blocked, as it would then wait for work that cannot start.
    template <typename Work>
    auto onQueue(Work&& work) {
        return test::runOnTradeQueue(std::forward<Work>(work));
    }
    // The defaults describe an algorithm in no container, with no country (-1) and no filter name.
    // Offering an id that is already offered replaces its record.
    void offer(std::int64_t id, AlgorithmType type,
               AlgorithmContainerType container = AlgorithmContainerType::none, std::int32_t countryID = -1,
               std::optional<std::string> filterName = std::nullopt) {
        AlgorithmAvailableMessage message;
        message.algorithmId = id;
        message.algorithmType = type;
        message.algorithmName = "algorithm " + std::to_string(id);
        message.containerType = container;
        message.countryID = countryID;
        message.filterName = std::move(filterName);
        onQueue([&] { box->applyAlgorithmAvailable(message); });
    }
    // Passes false for the rights filter, so entries are stored whatever was granted. Tests about
    // rights call storeLatestInfos themselves or go through the apply methods.
    void store(std::int64_t id, AlgorithmSubType subType, Infos entries, AlgorithmTimeRange range = {}) {
        onQueue([&] { box->storeLatestInfos(false, id, subType, range, entries); });
    }
    // A message with nothing but an id is enough for the cache to hold a heatmap under that id,
    // which is all the subscription cases need.
    void storeHeatmap(std::int64_t id) {
        AlgorithmHeatmapMessage message;
        message.algorithmId = id;
        onQueue([&] { box->applyHeatmap(message); });
    }
    // Lets the queued work of the store run.
    void flush() {
        onQueue([] {});
    }

    // Belongs to the scene and not to the store, so results survive when box is replaced. The
    // high/low test relies on this to find an old entry next to new ones.
    const std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<AlgorithmBox> box;

private:
    mutable Mutex mutex_;
    std::vector<std::string> requests_ GUARDED_BY(mutex_);
    bool serverUp_ GUARDED_BY(mutex_) = true;
    std::map<std::int32_t, ProductDefinitionGroup> rights_ GUARDED_BY(mutex_);
};

// Builds an entry on route 1. Instrument, delay and priority matter only to tests of the rights
// filter and of the order of high lists, so they have defaults.
std::shared_ptr<AlgorithmInfo> scannerEntry(std::int64_t algorithmID, std::int64_t tradable,
                                            std::int32_t instrumentID = 1, bool isDelay = false,
                                            std::uint64_t priority = 0) {
    auto entry = std::make_shared<AlgorithmInfo>(algorithmID, SymbolID(1, tradable));
    entry->instrumentID = instrumentID;
    entry->isDelay = isDelay;
    entry->priority = priority;
    return entry;
}

std::vector<std::int64_t> scannerTradables(const Infos& infos) {
    std::vector<std::int64_t> tradables;
    for (const auto& info : infos) {
        tradables.push_back(info->infoSymbolID.tradableID());
    }
    return tradables;
}

// Sorted, because the order in which the store lists its records is not part of what these checks
// promise. A test that does care about order looks at the records directly.
std::vector<std::int64_t> scannerIDs(const std::vector<AlgorithmBox::Available>& records) {
    std::vector<std::int64_t> ids;
    for (const auto& record : records) {
        ids.push_back(record->id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// --- subscriptions

// What a subscription case works with: the scene with gainers/losers 7 (one
// gainer held), high/low 8 and heatmap 9 offered, and two panels.
struct ScannerSubscriptionSteps {
    // Panels a and b are the only lasting owners of their recorders, so resetting one in a case
    // releases it as far as the store is concerned.
    ScannerStoreScene scene;
    std::shared_ptr<RecordingScannerPanel> a = std::make_shared<RecordingScannerPanel>();
    std::shared_ptr<RecordingScannerPanel> b = std::make_shared<RecordingScannerPanel>();

    void subscribe(std::vector<std::int64_t> ids, const std::shared_ptr<RecordingScannerPanel>& panel) {
        scene.box->subscribeToAlgorithms(ids, panel);
    }
    // A case may have reset the panel. It then counts as having heard nothing, which lets the
    // runner check both panels in every case.
    static std::vector<std::string> linesOf(const std::shared_ptr<RecordingScannerPanel>& panel) {
        return panel ? panel->lines() : std::vector<std::string>{};
    }
    // Each algorithm's subscriber count ("-": no list).
    std::string table() const {
        // Keeps two states apart that both mean nobody listens. "7:0" is a list that was emptied;
        // "7:-" is no list at all, either because nobody ever subscribed or because unsubscribing
        // from everything removed it.
        std::string text;
        for (const std::int64_t id : {7, 8, 9}) {
            const auto list = scene.box->subscribers(id);
            text += (text.empty() ? "" : " ") + std::to_string(id) + ":" +
                    (list ? std::to_string(list->size()) : "-");
        }
        return text;
    }
    // Shows whether results are still held. When an algorithm loses its last subscriber its
    // results go too, so "gainers 1" turns into "gainers 0" and the heatmap part disappears.
    std::string results() const {
        const bool heatmap =
            scene.cache->heatmapDictionary.read([](const auto& maps) { return maps.count(9) != 0; });
        return "gainers " + std::to_string(scene.box->latestInfos(AlgorithmSubType::gainers).size()) +
               (heatmap ? ", heatmap" : "");
    }
};

// One row of the table. Requests and lines caused by arrange are thrown away, so the expected
// values describe act alone, while table and results describe the state after both steps.
struct ScannerSubscriptionCase {
    const char* name;
    std::function<void(ScannerSubscriptionSteps&)> arrange;
    std::function<void(ScannerSubscriptionSteps&)> act;
    std::vector<std::string> requests; // sorted
    std::vector<std::string> toA;
    std::vector<std::string> toB;
    std::string table;
    std::string results;
};

TEST(AlgorithmBoxTest, SubscriptionsTurnIntoRequestsDeliveriesAndTableChanges) {
    using S = ScannerSubscriptionSteps;
    const auto nothing = [](S&) {};
    // The first delivery to a new gainers/losers subscriber: gainers before losers, with the
    // losers told although the list is empty. When results arrive later the order is the other way
    // round, losers first.
    const std::vector<std::string> gainersFirst = {"changed gainers 1", "changed losers 0"};
    const ScannerSubscriptionCase cases[] = {
        {"the same panel twice",
         nothing,
         [](S& s) {
             // The second call finds the panel already subscribed, so there is one request, one
             // delivery and one entry in the list. attachDelegate, in contrast, adds the panel
             // again.
             s.subscribe({7}, s.a);
             s.subscribe({7}, s.a);
         },
         {"+7"},
         gainersFirst,
         {},
         "7:1 8:- 9:-",
         "gainers 1"},
        {"a second panel",
         [](S& s) { s.subscribe({7}, s.a); },
         [](S& s) { s.subscribe({7}, s.b); },
         {},
         {},
         gainersFirst,
         "7:2 8:- 9:-",
         "gainers 1"},
        {"a released panel goes at the next subscription",
         [](S& s) {
             // The store gets no signal when a panel is released. The entry stays in the list of 7
             // until the next subscription, here to 8, sweeps it out, sends "-7" and drops the
             // held gainer.
             s.subscribe({7}, s.a);
             s.a.reset();
         },
         [](S& s) { s.subscribe({8}, s.b); },
         {"+8", "-7"},
         {},
         {"changed high 0", "changed low 0"},
         "7:0 8:1 9:-",
         "gainers 0"},
        {"the last subscriber of two leaves, twice",
         [](S& s) {
             // Stored before the subscription so that leaving has both a list and a heatmap to
             // drop. The second removeDelegate finds nothing to remove and sends nothing, hence
             // one "-7" and one "-9".
             s.scene.storeHeatmap(9);
             s.subscribe({7, 9}, s.a);
         },
         [](S& s) {
             s.scene.box->removeDelegate(s.a);
             s.scene.box->removeDelegate(s.a);
         },
         {"-7", "-9"},
         {},
         {},
         "7:0 8:- 9:0",
         "gainers 0"},
        {"a panel leaving before its first delivery gets none",
         nothing,
         [](S& s) {
             // The delivery is still waiting in the blocked queue when the panel leaves. The panel
             // itself is alive, so it is the missing subscription, not a dead pointer, that has to
             // stop the delivery.
             s.subscribe({7}, s.a);
             s.scene.box->removeDelegate(s.a);
         },
         {"+7", "-7"},
         {},
         {},
         "7:0 8:- 9:-",
         "gainers 0"},
        {"no ids", nothing, [](S& s) { s.subscribe({}, s.a); }, {}, {}, {}, "7:- 8:- 9:-", "gainers 1"},
        {"no ids clears released entries",
         [](S& s) {
             // A subscription sweeps released entries even if it names no algorithm, so the empty
             // call by b sends "-7" but adds no subscriber.
             s.subscribe({7}, s.a);
             s.a.reset();
         },
         [](S& s) { s.subscribe({}, s.b); },
         {"-7"},
         {},
         {},
         "7:0 8:- 9:-",
         "gainers 0"},
        {"a type without scanners only clears",
         [](S& s) {
             // No topVolume algorithm is offered, so subscribing by type finds no ids. It then
             // acts like the empty list above: released entries are swept and nothing is
             // requested.
             s.subscribe({7}, s.a);
             s.a.reset();
         },
         [](S& s) { s.scene.box->subscribeToType(AlgorithmType::topVolume, s.b); },
         {"-7"},
         {},
         {},
         "7:0 8:- 9:-",
         "gainers 0"},
        {"high/low by type: high first, even empty",
         nothing,
         [](S& s) { s.scene.box->subscribeToType(AlgorithmType::highLow, s.a); },
         {"+8"},
         {"changed high 0", "changed low 0"},
         {},
         "7:- 8:1 9:-",
         "gainers 1"},
        {"a heatmap not held is not delivered",
         nothing,
         [](S& s) { s.subscribe({9}, s.a); },
         {"+9"},
         {},
         {},
         "7:- 8:- 9:1",
         "gainers 1"},
        {"a held heatmap is delivered",
         [](S& s) { s.scene.storeHeatmap(9); },
         [](S& s) { s.subscribe({9}, s.a); },
         {"+9"},
         {"heatmap 9"},
         {},
         "7:- 8:- 9:1",
         "gainers 1, heatmap"},
        {"unsubscribe all, then subscribe",
         [](S& s) { s.subscribe({7}, s.a); },
         [](S& s) {
             // Unsubscribes every offered algorithm, with or without subscribers, which explains
             // "-8" and "-9". The lists and results are gone afterwards, so the new subscription
             // sends a fresh "+7" and is handed two empty lists.
             s.scene.box->unsubscribeAllAvailable();
             s.subscribe({7}, s.a);
         },
         {"+7", "-7", "-8", "-9"},
         {"changed gainers 0", "changed losers 0"},
         {},
         "7:1 8:- 9:-",
         "gainers 0"},
        {"no server",
         nothing,
         [](S& s) {
             // The request is lost, but the subscription is still entered and the held gainer
             // still delivered. What a panel is shown at first does not depend on the server.
             s.scene.setServerUp(false);
             s.subscribe({7}, s.a);
         },
         {},
         gainersFirst,
         {},
         "7:1 8:- 9:-",
         "gainers 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, since requests, lists and results from one case would
        // otherwise show up in the next.
        S s;
        s.scene.offer(7, AlgorithmType::gainersLosers);
        s.scene.offer(8, AlgorithmType::highLow);
        s.scene.offer(9, AlgorithmType::heatmap);
        s.scene.store(7, AlgorithmSubType::gainers, {scannerEntry(7, 1001)});
        c.arrange(s);
        // Deliveries queued by arrange have to arrive before the logs are cleared. Without this
        // flush they would run later and be counted as lines of act.
        s.scene.flush();
        s.scene.clearRequests();
        for (const auto& panel : {s.a, s.b}) {
            if (panel) {
                panel->clear();
            }
        }
        // The store's queue waits while the case acts, so what it queues runs after.
        std::promise<void> release;
        // Blocks the queue with a task that waits for the promise. share() turns the future into a
        // copyable one, so the lambda holding it can be copied too.
        test::storeTradeQueue()->async([held = release.get_future().share()] { held.wait(); });
        // While the queue is blocked, act may call the store directly but must not use scene
        // helpers that wait for the queue, such as store() or storeHeatmap(); those belong in
        // arrange.
        c.act(s);
        // Has to come before the flush, which would otherwise wait behind the blocked task without
        // end.
        release.set_value();
        s.scene.flush();
        EXPECT_EQ(s.scene.sortedRequests(), c.requests);
        EXPECT_EQ(S::linesOf(s.a), c.toA);
        EXPECT_EQ(S::linesOf(s.b), c.toB);
        EXPECT_EQ(s.table(), c.table);
        EXPECT_EQ(s.results(), c.results);
    }
}

// attachDelegate only enters a panel in the lists of the offered algorithms of a type, without the
// request, the delivery or the check for duplicates that a subscription brings. The weak pointer
// watched shows from outside whether the store holds on to a panel.
TEST(AlgorithmBoxTest, DelegatesAreHeldWeaklyAndAttachingAndDroppingFollowTheirRules) {
    ScannerStoreScene scene;
    scene.offer(4, AlgorithmType::marketConsensus);
    auto panel = std::make_shared<RecordingScannerPanel>();
    const std::weak_ptr<RecordingScannerPanel> watched = panel;
    // Attaching sends nothing, delivers nothing and adds a panel already there again.
    scene.box->attachDelegate(AlgorithmType::marketConsensus, panel);
    scene.box->attachDelegate(AlgorithmType::marketConsensus, panel);
    // Gives a delivery that was wrongly queued the chance to arrive, so the two empty checks below
    // mean something.
    scene.flush();
    EXPECT_TRUE(scene.requests().empty());
    EXPECT_TRUE(panel->lines().empty());
    EXPECT_EQ(scene.box->subscribers(4)->size(), 2u);
    // The store does not keep a panel alive.
    panel.reset();
    EXPECT_TRUE(watched.expired());
    // Dropping released entries unsubscribes an emptied list, again on every call.
    scene.box->dropReleasedDelegates(AlgorithmType::marketConsensus);
    scene.box->dropReleasedDelegates(AlgorithmType::marketConsensus);
    EXPECT_EQ(scene.requests(), (std::vector<std::string>{"-4", "-4"}));
    EXPECT_EQ(scene.box->subscribers(4)->size(), 0u);
}

// --- questions

TEST(AlgorithmBoxTest, QuestionsAboutTheAvailableAlgorithms) {
    ScannerStoreScene scene;
    const CountryExchange known = CountryExchange::countries().at(10);
    // Each record covers one branch of the questions: 1 has no country, 2 a known country plus a
    // filter name that must not make it custom, 3 an unknown country, 4 and 5 share a filter name
    // across two types, 6 is custom without a name, and 7 is in no container.
    scene.offer(1, AlgorithmType::gainersLosers, AlgorithmContainerType::country, -1);
    scene.offer(2, AlgorithmType::gainersLosers, AlgorithmContainerType::country, known.id, "Country filter");
    scene.offer(3, AlgorithmType::highLow, AlgorithmContainerType::country, 9999);
    scene.offer(4, AlgorithmType::highLow, AlgorithmContainerType::custom, -1, "Tech");
    scene.offer(5, AlgorithmType::gainersLosers, AlgorithmContainerType::custom, -1, "Tech");
    scene.offer(6, AlgorithmType::gainersLosers, AlgorithmContainerType::custom);
    scene.offer(7, AlgorithmType::historicalGainersLosers);
    const auto& box = *scene.box;

    EXPECT_EQ(scannerIDs(box.availableAlgorithms(AlgorithmType::gainersLosers, {})),
              (std::vector<std::int64_t>{1, 2, 5, 6}));
    // An id of another type is left out.
    EXPECT_EQ(scannerIDs(box.availableAlgorithms(AlgorithmType::gainersLosers, {1, 4, 99})),
              (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(box.hasAvailableAlgorithms(AlgorithmType::highLow));
    EXPECT_FALSE(box.hasAvailableAlgorithms(AlgorithmType::topVolume));
    const auto ofTypes =
        box.availableAlgorithmsOfTypes({AlgorithmType::historicalGainersLosers, AlgorithmType::highLow});
    ASSERT_EQ(ofTypes.size(), 3u);
    // The result follows the order of the requested types, not the ids: 7 comes before 3 and 4
    // because its type was asked for first. The order within one type is left open.
    EXPECT_EQ(ofTypes.front()->id, 7);

    // An empty id list means no types here, while availableAlgorithms takes an empty id list as no
    // restriction and returns all four gainers/losers algorithms.
    EXPECT_TRUE(box.algorithmTypes({}).empty());
    EXPECT_EQ(box.algorithmTypes({1, 2}), (std::vector<AlgorithmType>{AlgorithmType::gainersLosers}));
    // The unknown id 99 is ignored. The types are compared as sets because their order is not
    // fixed.
    const auto types = box.algorithmTypes({1, 4, 99});
    EXPECT_EQ(std::set<AlgorithmType>(types.begin(), types.end()),
              (std::set<AlgorithmType>{AlgorithmType::gainersLosers, AlgorithmType::highLow}));

    // Country -1 is the country without texts; an unknown country and the
    // custom algorithms are never listed.
    const auto countries = box.countryAlgorithmIDs({});
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries.at(CountryExchange{-1, "", "", ""}), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(countries.at(known), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(box.countryAlgorithmIDs({AlgorithmType::topVolume}).empty());

    // Custom algorithms by filter name; country ones and nameless ones are out.
    auto custom = box.customAlgorithmIDs({});
    ASSERT_EQ(custom.size(), 1u);
    std::sort(custom["Tech"].begin(), custom["Tech"].end());
    EXPECT_EQ(custom["Tech"], (std::vector<std::int64_t>{4, 5}));
    EXPECT_EQ(box.customAlgorithmIDs({AlgorithmType::gainersLosers}).at("Tech"),
              (std::vector<std::int64_t>{5}));

    // The latest entries of a sub-type join every time range.
    scene.store(7, AlgorithmSubType::historicalGainers, {scannerEntry(7, 1)},
                {AlgorithmTimeRangeType::day, 1});
    scene.store(7, AlgorithmSubType::historicalGainers, {scannerEntry(7, 2), scannerEntry(7, 3)},
                {AlgorithmTimeRangeType::week, 1});
    auto joined = scannerTradables(box.latestInfos(AlgorithmSubType::historicalGainers));
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_TRUE(box.latestInfos(AlgorithmSubType::topVolume).empty());
}

// --- availability and results cache

TEST(AlgorithmBoxTest, ARepeatedAvailabilityReplacesTheRecordAndItsTimeRanges) {
    ScannerStoreScene scene;
    AlgorithmAvailableMessage first;
    first.algorithmId = 12;
    first.algorithmType = AlgorithmType::historicalGainersLosers;
    first.algorithmName = "Movers";
    first.algorithmStatus = AlgorithmStatus::running;
    first.countryID = 5;
    first.filterName = "DAX";
    first.routeIDs = {1};
    first.instrumentGroupIDs = {2};
    // Each pair is a unit code and a count: 0 is day, 1 week, 2 month, and both 3 and -1 become
    // none. Order, length and counts are kept, so {2, 6} is six months and {-1, 0} stays in the
    // list as none with 0.
    first.rangeGroups = {{3, 4}, {1, 2}, {0, 1}, {2, 6}, {-1, 0}};
    scene.onQueue([&] { scene.box->applyAlgorithmAvailable(first); });
    const auto held = scene.box->availableAlgorithms(AlgorithmType::historicalGainersLosers, {});
    ASSERT_EQ(held.size(), 1u);
    // An unknown unit (3) is none; 1 is week.
    EXPECT_EQ(held.front()->timeRanges, (std::vector<AlgorithmTimeRange>{{AlgorithmTimeRangeType::none, 4},
                                                                         {AlgorithmTimeRangeType::week, 2},
                                                                         {AlgorithmTimeRangeType::day, 1},
                                                                         {AlgorithmTimeRangeType::month, 6},
                                                                         {AlgorithmTimeRangeType::none, 0}}));

    // Starts as a copy so that id and type stay the same, then changes the other fields. A field
    // that is empty in the second message must end up empty in the record and not keep its old
    // value.
    auto second = first;
    second.algorithmName = "Movers II";
    second.algorithmStatus = AlgorithmStatus::stopped;
    second.countryID = 7;
    second.filterName = std::nullopt;
    second.routeIDs = {3, 4};
    second.instrumentGroupIDs = {};
    second.rangeGroups = {{1, 2}};
    scene.onQueue([&] { scene.box->applyAlgorithmAvailable(second); });
    const auto replaced = scene.box->availableAlgorithms(AlgorithmType::historicalGainersLosers, {});
    ASSERT_EQ(replaced.size(), 1u);
    const auto& record = *replaced.front();
    EXPECT_EQ(record.id, 12);
    EXPECT_EQ(record.type, AlgorithmType::historicalGainersLosers);
    EXPECT_EQ(record.name, "Movers II");
    EXPECT_EQ(record.status, AlgorithmStatus::stopped);
    EXPECT_EQ(record.countryID, 7);
    EXPECT_EQ(record.filterName, std::nullopt);
    EXPECT_EQ(record.routeIDs, (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(record.instrumentGroupIDs.empty());
    // The ranges are those of the last message, each once.
    EXPECT_EQ(record.timeRanges, (std::vector<AlgorithmTimeRange>{{AlgorithmTimeRangeType::week, 2}}));
    // The first record is left as it was handed out.
    EXPECT_EQ(held.front()->name, "Movers");
}

// A real-time entry needs the level 3 flag. A delayed entry needs the delay flag and must not have
// level 3, since such a user gets the live data instead. Without a definition group an entry is
// dropped. With the filter switched off none of this is asked.
TEST(AlgorithmBoxTest, TheRightsFilterKeepsEntriesTheUserMaySee) {
    struct Row {
        const char* name;
        bool isDelay;
        std::optional<std::pair<bool, bool>> rights; // isL3, isDelay; none: no definition group
        bool filter;
        bool kept;
    };
    const Row rows[] = {
        {"real time with level 3", false, std::pair{true, false}, true, true},
        {"real time without level 3", false, std::pair{false, true}, true, false},
        {"delayed with delay rights", true, std::pair{false, true}, true, true},
        {"delayed under level 3", true, std::pair{true, true}, true, false},
        {"delayed without delay rights", true, std::pair{false, false}, true, false},
        {"no definition group", false, std::nullopt, true, false},
        {"unfiltered without rights", false, std::pair{false, false}, false, true},
        {"unfiltered without a group", true, std::nullopt, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScannerStoreScene scene;
        if (row.rights) {
            scene.grant(5, row.rights->first, row.rights->second);
        }
        scene.onQueue([&] {
            // Instrument 5 is the one granted above, so the row's rights are those the filter
            // finds. The list holds a single entry, which makes its size the answer: 1 kept, 0
            // dropped.
            scene.box->storeLatestInfos(row.filter, 3, AlgorithmSubType::topVolume, {},
                                        {scannerEntry(3, 1, 5, row.isDelay)});
        });
        EXPECT_EQ(scene.box->latestInfos(AlgorithmSubType::topVolume).size(), row.kept ? 1u : 0u);
    }
}

// Three messages of 60 make 180 entries with priorities 0 to 179, and the list is capped at 100.
// Those with priorities 0 to 79 fall out, leaving 179 down to 80.
TEST(AlgorithmBoxTest, HighListsMergeUpToAHundredNewestFirstOtherListsAreReplaced) {
    ScannerStoreScene scene;
    for (std::uint64_t message = 0; message < 3; ++message) {
        Infos entries;
        for (std::uint64_t i = 0; i < 60; ++i) {
            // The tradable id equals the priority, so all 180 entries are different symbols and
            // only the cap can remove one. They are stored in rising order, while the list has to
            // come back in falling order.
            entries.push_back(
                scannerEntry(2, static_cast<std::int64_t>(message * 60 + i), 1, false, message * 60 + i));
        }
        scene.store(2, AlgorithmSubType::high, entries);
    }
    const auto highs = scene.box->latestInfos(AlgorithmSubType::high);
    ASSERT_EQ(highs.size(), AlgorithmBox::kMaxHighLowCache);
    // The last 60 (179 down to 120), then the 40 highest of the one before.
    EXPECT_EQ(highs.front()->priority, 179u);
    EXPECT_EQ(highs[59]->priority, 120u);
    EXPECT_EQ(highs[60]->priority, 119u);
    EXPECT_EQ(highs.back()->priority, 80u);
    EXPECT_TRUE(std::is_sorted(highs.begin(), highs.end(),
                               [](const auto& a, const auto& b) { return a->priority > b->priority; }));

    Infos twenty;
    for (int i = 0; i < 20; ++i) {
        twenty.push_back(scannerEntry(2, i));
    }
    // Gainers are a snapshot, not a running list: after 20 entries and then 5, the list has 5. A
    // merge would leave at least 20.
    scene.store(2, AlgorithmSubType::gainers, twenty);
    scene.store(2, AlgorithmSubType::gainers, Infos(twenty.begin(), twenty.begin() + 5));
    EXPECT_EQ(scene.box->latestInfos(AlgorithmSubType::gainers).size(), 5u);

    // Two time ranges of one algorithm are two keys.
    scene.store(2, AlgorithmSubType::historicalGainers, {scannerEntry(2, 1)},
                {AlgorithmTimeRangeType::day, 1});
    scene.store(2, AlgorithmSubType::historicalGainers, {scannerEntry(2, 2)},
                {AlgorithmTimeRangeType::week, 1});
    EXPECT_TRUE(scene.cache->latestAlgorithmsBySubID.containsKey(
        {2, AlgorithmSubType::historicalGainers, {AlgorithmTimeRangeType::day, 1}}));
    EXPECT_TRUE(scene.cache->latestAlgorithmsBySubID.containsKey(
        {2, AlgorithmSubType::historicalGainers, {AlgorithmTimeRangeType::week, 1}}));
}

// --- intake

AlgorithmGainersLosersInstrumentGroup scannerInstrument(std::optional<std::int64_t> tradable,
                                                        GainerLoserBehavior behaviour,
                                                        double lastPrice = 1.0) {
    AlgorithmGainersLosersInstrumentGroup group;
    // Without a tradable id the group has no symbol; intake must skip it, as there is no key to
    // file a row under.
    if (tradable) {
        group.symbolID = SymbolID(1, *tradable);
    }
    group.behavior = behaviour;
    group.lastPrice = lastPrice;
    // All instruments built here are number 5, for which the tests grant real-time rights only. A
    // delayed entry therefore passes the filter only if the test gives it another instrument with
    // delay rights.
    group.instrumentID = 5;
    group.instrumentName = "instrument " + std::to_string(tradable.value_or(0));
    return group;
}

// Rows are filed by algorithm, symbol and delay flag. "Added" calls hand over all listed rows of
// the message before the rights filter; "changed" calls hand over the stored list after it. The
// same message therefore gives "added gainers 3" but "changed gainers 2".
TEST(AlgorithmBoxTest, GainersAndLosersBuildRowsPerSymbolAndDelayAndTellEverySubscriber) {
    ScannerStoreScene scene;
    scene.grant(5, true, false);
    auto panel = std::make_shared<RecordingScannerPanel>();
    auto gone = std::make_shared<RecordingScannerPanel>();
    scene.box->subscribeToAlgorithms({7}, gone);
    scene.box->subscribeToAlgorithms({7}, panel);
    // Released only after both subscriptions, so no later one sweeps it out. The dead entry is
    // still in the list when the message arrives, and the store has to step over it.
    gone.reset();
    scene.flush();
    panel->clear();

    AlgorithmGainersLosersMessage message;
    message.algorithmId = 7;
    message.algorithmName = "Movers";
    message.algorithmTop = 10;
    AlgorithmGainersLosersExchangeGroup live;
    live.mdExchangeName = "XNAS";
    live.algorithmGainersLosersInstrumentGroups = {
        scannerInstrument(1001, GainerLoserBehavior::gainer, 1.0),
        scannerInstrument(1001, GainerLoserBehavior::gainer, 2.0),
        scannerInstrument(1002, GainerLoserBehavior::none),
        scannerInstrument(std::nullopt, GainerLoserBehavior::gainer),
        scannerInstrument(1003, GainerLoserBehavior::loser),
    };
    AlgorithmGainersLosersExchangeGroup delayed;
    delayed.isDelayed = true;
    delayed.algorithmGainersLosersInstrumentGroups = {scannerInstrument(1001, GainerLoserBehavior::gainer)};
    message.algorithmGainersLosersExchangeGroups = {live};
    message.algorithmGainersLosersDelayGroups = {delayed};
    scene.onQueue([&] { scene.box->applyGainersLosers(message); });

    // A released subscriber is skipped; the other hears losers, then gainers.
    EXPECT_EQ(panel->lines(), (std::vector<std::string>{"added losers 1", "added gainers 3",
                                                        "changed losers 1", "changed gainers 2"}));
    // This panel has heard no heatmaps, so positions in lists() match those in lines(): 1 is
    // "added gainers" and 3 is "changed gainers".
    const auto added = panel->lists().at(1);
    // One symbol twice: each line with its own values, the table keeping the
    // later; the delayed one is a row of its own.
    ASSERT_EQ(added.size(), 3u);
    EXPECT_NE(added[0], added[1]);
    EXPECT_EQ(added[0]->lastPrice, 1.0);
    EXPECT_EQ(added[1]->lastPrice, 2.0);
    EXPECT_EQ(added[1]->mdExchangeName, "XNAS");
    EXPECT_EQ(added[1]->algorithmTop, 10);
    EXPECT_EQ(scene.cache->algorithmsDictionary.get().at(AlgorithmSymbolID(7, SymbolID(1, 1001), false)),
              added[1]);
    EXPECT_NE(added[2], added[0]);
    EXPECT_TRUE(added[2]->isDelay);
    // A row of behaviour none is listed nowhere but kept as a row.
    EXPECT_EQ(scene.cache->algorithmsDictionary.get().size(), 4u);
    // Without delay rights the delayed row is not in the stored list.
    EXPECT_EQ(scannerTradables(panel->lists().at(3)), (std::vector<std::int64_t>{1001, 1001}));

    // A later message makes a new row from the held one; the list handed
    // first keeps its values, the next one has the new.
    message.algorithmGainersLosersExchangeGroups[0].algorithmGainersLosersInstrumentGroups = {
        scannerInstrument(1001, GainerLoserBehavior::gainer, 3.0)};
    message.algorithmGainersLosersDelayGroups.clear();
    scene.onQueue([&] { scene.box->applyGainersLosers(message); });
    const auto later = panel->lists().back();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]->lastPrice, 3.0);
    // Changing the held row in place would alter lists that panels already have and may be reading
    // on another thread. A new row keeps those lists as they were, and the table points to the new
    // one.
    EXPECT_NE(later[0], added[1]);
    EXPECT_EQ(added[1]->lastPrice, 2.0);
    EXPECT_EQ(scene.cache->algorithmsDictionary.get().at(AlgorithmSymbolID(7, SymbolID(1, 1001), false)),
              later[0]);

    // An algorithm nobody subscribed to is stored and announced to nobody.
    message.algorithmId = 8;
    const auto heard = panel->lines().size();
    scene.onQueue([&] { scene.box->applyGainersLosers(message); });
    EXPECT_EQ(panel->lines().size(), heard);
    // latestInfos joins the lists of all algorithms: one gainer of 7 and one of 8.
    EXPECT_EQ(scene.box->latestInfos(AlgorithmSubType::gainers).size(), 2u);
}

// Applying the same message twice shows both rules for top volume: the second list replaces the
// first, and its row is a new object. Nothing is filed in the row table, whereas a most traded row
// is.
TEST(AlgorithmBoxTest, TopVolumeNeverReusesRowsAndMostTradedDoes) {
    ScannerStoreScene scene;
    scene.grant(5, true, false);
    AlgorithmTopVolumeMessage volume;
    volume.algorithmId = 3;
    AlgorithmTopVolumeInstrumentGroup group;
    group.tradableId = 1001;
    group.routeId = 1;
    group.instrumentId = 5;
    group.volumeTotal = 1500;
    volume.algorithmGroups = {group};
    scene.onQueue([&] { scene.box->applyTopVolume(volume); });
    const auto first = scene.box->latestInfos(AlgorithmSubType::topVolume);
    scene.onQueue([&] { scene.box->applyTopVolume(volume); });
    const auto second = scene.box->latestInfos(AlgorithmSubType::topVolume);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(second[0]->volumeTotal, 1500);
    EXPECT_EQ(second[0]->lastPrice, std::nullopt);
    EXPECT_TRUE(scene.cache->algorithmsDictionary.get().empty());

    AlgorithmMostTradedMessage traded;
    traded.algorithmId = 4;
    AlgorithmMostTradedInstrumentGroup instrument;
    instrument.tradableId = 1001;
    instrument.routeId = 1;
    instrument.instrumentId = 5;
    instrument.ticks = 42;
    traded.algorithmRTGroups = {AlgorithmMostTradedGroup{{instrument}, false}};
    scene.onQueue([&] { scene.box->applyMostTraded(traded); });
    const auto rows = scene.box->latestInfos(AlgorithmSubType::mostTraded);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->trades, 42);
    EXPECT_EQ(scene.cache->algorithmsDictionary.get().at(AlgorithmSymbolID(4, SymbolID(1, 1001), false)),
              rows[0]);
}

TEST(AlgorithmBoxTest, HistoricalListsAreFiledByTheirFirstTimeRange) {
    ScannerStoreScene scene;
    scene.grant(5, true, false);
    scene.grant(6, false, true);
    auto panel = std::make_shared<RecordingScannerPanel>();
    scene.box->subscribeToAlgorithms({5}, panel);
    scene.flush();
    panel->clear();

    const auto group = [](std::vector<AlgorithmHistoricalGainerLoserTimeRangeGroup> ranges,
                          std::vector<AlgorithmGainersLosersInstrumentGroup> instruments) {
        return AlgorithmHistoricalGainerLoserGroup{std::move(ranges), std::move(instruments)};
    };
    // Moved to instrument 6, which has delay rights without level 3. On instrument 5 the rights
    // filter would drop it and the day list would hold 2001 alone.
    auto delayedGainer = scannerInstrument(2004, GainerLoserBehavior::gainer);
    delayedGainer.instrumentID = 6;
    AlgorithmHistoricalGainersLosersMessage message;
    message.algorithmId = 5;
    // Only the first range of a group counts: 2001 and 2002 go under day 1, not week 1 as well.
    // The unknown unit 5 becomes none, and 2006 has no range and is stored nowhere.
    message.algorithmRTGroups = {
        group({{0, 1}, {1, 1}}, {scannerInstrument(2001, GainerLoserBehavior::gainer),
                                 scannerInstrument(2002, GainerLoserBehavior::loser)}),
        group({{1, 1}}, {scannerInstrument(2003, GainerLoserBehavior::gainer)}),
        group({{5, 1}}, {scannerInstrument(2005, GainerLoserBehavior::gainer)}),
        group({}, {scannerInstrument(2006, GainerLoserBehavior::gainer)}),
    };
    message.algorithmDelayGroups = {group({{0, 1}}, {delayedGainer})};
    scene.onQueue([&] { scene.box->applyHistoricalGainersLosers(message); });

    // Returns -1 when the key is missing, so a stored empty list can be told from one that was
    // never stored. The losers of week 1 are such an empty list.
    const auto listed = [&](AlgorithmSubType subType, AlgorithmTimeRange range) {
        const auto list = scene.cache->latestAlgorithmsBySubID.valueForKey({5, subType, range});
        return list ? scannerTradables(*list) : std::vector<std::int64_t>{-1};
    };
    const AlgorithmTimeRange day1{AlgorithmTimeRangeType::day, 1};
    const AlgorithmTimeRange week1{AlgorithmTimeRangeType::week, 1};
    const AlgorithmTimeRange none1{AlgorithmTimeRangeType::none, 1};
    EXPECT_EQ(listed(AlgorithmSubType::historicalGainers, day1), (std::vector<std::int64_t>{2001, 2004}));
    EXPECT_EQ(listed(AlgorithmSubType::historicalLosers, day1), (std::vector<std::int64_t>{2002}));
    EXPECT_EQ(listed(AlgorithmSubType::historicalGainers, week1), (std::vector<std::int64_t>{2003}));
    EXPECT_EQ(listed(AlgorithmSubType::historicalLosers, week1), (std::vector<std::int64_t>{}));
    EXPECT_EQ(listed(AlgorithmSubType::historicalGainers, none1), (std::vector<std::int64_t>{2005}));
    // Three ranges (day, week, none) times gainers and losers. The delayed day group joins the
    // real-time one and adds no key.
    EXPECT_EQ(scene.cache->latestAlgorithmsBySubID.count(), 6u);
    // A delayed group's instruments are delayed; rows carry their range;
    // new historical rows are not kept in the row table.
    const auto dayGainers =
        *scene.cache->latestAlgorithmsBySubID.valueForKey({5, AlgorithmSubType::historicalGainers, day1});
    EXPECT_TRUE(dayGainers[1]->isDelay);
    EXPECT_EQ(dayGainers[0]->timeRange, day1);
    EXPECT_TRUE(scene.cache->algorithmsDictionary.get().empty());
    // One round of calls: the lists of the range handled last.
    EXPECT_EQ(panel->lines(),
              (std::vector<std::string>{"added historicalLosers 0", "added historicalGainers 1",
                                        "changed historicalLosers 1", "changed historicalGainers 4"}));
}

TEST(AlgorithmBoxTest, HighLowEntriesTakeRisingPrioritiesAcrossStores) {
    ScannerStoreScene scene;
    scene.grant(5, true, false);
    const auto highLow = [](std::optional<std::int64_t> tradable, HighLowType event) {
        AlgorithmHighLowGroup group;
        if (tradable) {
            group.symbolID = SymbolID(1, *tradable);
        }
        group.highLowEvent = event;
        group.instrumentID = 5;
        return group;
    };
    AlgorithmHighLowMessage message;
    message.algorithmId = 8;
    // Numbers are given out in message order: n to tradable 1, n + 1 to the event none, which is
    // listed nowhere, and n + 2 to tradable 3. The group without a symbol is passed over before it
    // takes a number.
    message.algorithmHighLowGroups = {highLow(1, HighLowType::touchHigh), highLow(2, HighLowType::none),
                                      highLow(std::nullopt, HighLowType::touchHigh),
                                      highLow(3, HighLowType::breakingLow)};
    scene.onQueue([&] { scene.box->applyHighLow(message); });
    const auto highs = scene.box->latestInfos(AlgorithmSubType::high);
    const auto lows = scene.box->latestInfos(AlgorithmSubType::low);
    ASSERT_EQ(highs.size(), 1u);
    ASSERT_EQ(lows.size(), 1u);
    // Read from the first entry, not assumed, since earlier stores may have moved the counter on.
    // The checks below use only the distance from n.
    const std::uint64_t n = highs[0]->priority;
    // none uses a priority, a group without a symbol does not.
    EXPECT_EQ(lows[0]->priority, n + 2);

    // A store made after a reset goes on counting; delayed entries follow
    // the real-time ones, so they rank first.
    scene.box = scene.makeBox();
    AlgorithmHighLowMessage next;
    next.algorithmId = 8;
    // The first message used n to n + 2, so tradable 4 gets n + 3 and the delayed 5 gets n + 4.
    // With tradable 1 still in the cache, the list reads 5, 4, 1.
    next.algorithmHighLowGroups = {highLow(4, HighLowType::breakingHigh)};
    next.algorithmHighLowDelayGroups = {highLow(5, HighLowType::touchHigh)};
    next.algorithmHighLowDelayGroups[0].isDelayed = true;
    next.algorithmHighLowDelayGroups[0].instrumentID = 6;
    scene.grant(6, false, true);
    scene.onQueue([&] { scene.box->applyHighLow(next); });
    const auto afterReset = scene.box->latestInfos(AlgorithmSubType::high);
    ASSERT_EQ(afterReset.size(), 3u);
    EXPECT_EQ(scannerTradables(afterReset), (std::vector<std::int64_t>{5, 4, 1}));
    EXPECT_EQ(afterReset[0]->priority, n + 4);
    EXPECT_EQ(afterReset[1]->priority, n + 3);
}

TEST(AlgorithmBoxTest, MarketConsensusKeepsWhatTheUserMaySeeWithoutRights) {
    ScannerStoreScene scene;
    auto account = std::make_shared<Account>();
    account->accountID = 1;
    account->rules.visibilityRoutes = {5};
    account->rules.visibilityInstrumentGroup = {3};
    // The account has to be in the cache before the two rebuild calls, which work out the visible
    // routes and instrument groups from it. After that, route 5 and group 3 are visible.
    scene.cache->accountsDictionary.setValue(account, 1);
    scene.cache->userRules.get()->rebuildVisibleRoutes(*scene.cache);
    scene.cache->userRules.get()->rebuildVisibleInstrumentGroups(*scene.cache);
    auto panel = std::make_shared<RecordingScannerPanel>();
    scene.box->subscribeToAlgorithms({4}, panel);
    scene.flush();
    panel->clear();

    const auto row = [](std::optional<std::int64_t> tradable, std::optional<std::int32_t> route,
                        std::optional<std::int32_t> group, std::optional<std::int32_t> type) {
        AlgorithmTopLongShortRTDataGroup entry;
        entry.tradableId = tradable;
        entry.tradableRouteId = route;
        entry.instrumentGroupId = group;
        entry.percentType = type;
        return entry;
    };
    AlgorithmMarketConsensusMessage message;
    message.algorithmName = "Consensus A";
    // Tradable 1 is a visible long and 2 a visible short, since a missing group does not hide a
    // row. The rest drop out: 3 has a type that is neither, 4 has no route, 5 is on hidden route
    // 7, and 6 is in hidden group 9.
    message.algorithmLongShortGroups = {row(1, 5, 3, 0), row(2, 5, std::nullopt, 1),
                                        row(3, 5, 3, 2), row(4, std::nullopt, 3, 0),
                                        row(5, 7, 3, 0), row(6, 5, 9, 0)};
    message.algorithmLongShortGroups[0].percent = 61.5;
    message.algorithmLongShortGroups[0].instrumentName = "EUR/USD";
    // Without an algorithm id nothing happens.
    scene.onQueue([&] { scene.box->applyMarketConsensus(message); });
    EXPECT_TRUE(panel->lines().empty());
    // The cache is checked as well as the panel, so a message without an id must not leave lists
    // filed under some default id.
    EXPECT_TRUE(scene.cache->latestAlgorithmsBySubID.isEmpty());

    message.algorithmId = 4;
    scene.onQueue([&] { scene.box->applyMarketConsensus(message); });
    const auto longs = scene.box->latestInfos(AlgorithmSubType::marketConsensusLong);
    const auto shorts = scene.box->latestInfos(AlgorithmSubType::marketConsensusShort);
    // Type 0 long, 1 short, 2 neither; a hidden route or group, or a missing
    // route, is skipped; no rights are asked.
    EXPECT_EQ(scannerTradables(longs), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(scannerTradables(shorts), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(longs[0]->changeInPercent, 61.5);
    EXPECT_EQ(longs[0]->instrumentName, "EUR/USD");
    // The algorithm's name is carried in tradingExchange. Values missing from the message take
    // fixed forms: -1 for instrument and group, an empty name, and no value for the percentage.
    EXPECT_EQ(longs[0]->tradingExchange, "Consensus A");
    EXPECT_EQ(longs[0]->instrumentID, -1);
    EXPECT_EQ(shorts[0]->instrumentGroupID, -1);
    EXPECT_EQ(shorts[0]->instrumentName, "");
    EXPECT_EQ(shorts[0]->changeInPercent, std::nullopt);
    EXPECT_EQ(panel->lines(), (std::vector<std::string>{"added long 1", "added short 1", "changed long 1",
                                                        "changed short 1"}));

    // One symbol on both sides keeps each side's share.
    message.algorithmLongShortGroups = {row(1, 5, 3, 0), row(1, 5, 3, 1)};
    message.algorithmLongShortGroups[0].percent = 70;
    message.algorithmLongShortGroups[1].percent = 30;
    message.algorithmLongShortGroups[1].expertChoice = true;
    scene.onQueue([&] { scene.box->applyMarketConsensus(message); });
    const auto bothLong = scene.box->latestInfos(AlgorithmSubType::marketConsensusLong);
    const auto bothShort = scene.box->latestInfos(AlgorithmSubType::marketConsensusShort);
    ASSERT_EQ(bothLong.size(), 1u);
    ASSERT_EQ(bothShort.size(), 1u);
    EXPECT_EQ(bothLong[0]->changeInPercent, 70);
    EXPECT_EQ(bothLong[0]->expertChoice, std::nullopt);
    EXPECT_EQ(bothShort[0]->changeInPercent, 30);
    EXPECT_EQ(bothShort[0]->expertChoice, true);
}

// A heatmap cell of the instrument on info route 1.
AlgorithmHeatmapGroup scannerHeatCell(std::int64_t tradable, std::optional<double> absolute,
                                      std::optional<double> interest) {
    // A missing change stays missing in the message. The store decides what it means: keep the
    // held value, or take 0 for a cell it does not know yet.
    AlgorithmHeatmapGroup group;
    group.symbolID = SymbolID(1, tradable);
    group.absoluteChange = absolute;
    group.interestChange = interest;
    return group;
}

TEST(AlgorithmBoxTest, HeatmapsMergeMessageByMessage) {
    ScannerStoreScene scene;
    auto panel = std::make_shared<RecordingScannerPanel>();
    scene.box->subscribeToAlgorithms({9}, panel);
    scene.flush();

    AlgorithmHeatmapMessage message;
    message.algorithmId = 9;
    message.algorithmName = "Heat";
    message.instrumentListID = 3;
    message.realtimeGroups = {scannerHeatCell(1001, 1.5, 0.2)};
    message.delayGroups = {scannerHeatCell(1002, std::nullopt, std::nullopt)};
    scene.onQueue([&] { scene.box->applyHeatmap(message); });
    // The update names only the algorithm and one cell. Name, list id, the absolute change 1.5 and
    // the delayed cell must be kept from the first message, while the interest change goes from
    // 0.2 to 0.4.
    AlgorithmHeatmapMessage update;
    update.algorithmId = 9;
    update.realtimeGroups = {scannerHeatCell(1001, std::nullopt, 0.4)};
    scene.onQueue([&] { scene.box->applyHeatmap(update); });

    const auto heatmaps = panel->heatmaps();
    ASSERT_EQ(heatmaps.size(), 2u);
    const auto& merged = *heatmaps[1];
    EXPECT_EQ(merged.algorithmName, "Heat");
    EXPECT_EQ(merged.instrumentListId, 3);
    EXPECT_EQ(merged.realtimeEntries.at(SymbolID(1, 1001)).absoluteChange, 1.5);
    EXPECT_EQ(merged.realtimeEntries.at(SymbolID(1, 1001)).interestChange, 0.4);
    EXPECT_EQ(merged.delayEntries.at(SymbolID(1, 1002)).absoluteChange, 0.0);
    // The first heatmap handed out keeps its values.
    EXPECT_EQ(heatmaps[0]->realtimeEntries.at(SymbolID(1, 1001)).interestChange, 0.2);
}

TEST(AlgorithmBoxTest, VisibleHeatmapEntriesFollowTradeRoutesAndRights) {
    ScannerStoreScene scene;
    // Info route 1 is served by trade routes 11 and 12; instrument 5 has
    // real-time rights, 6 delayed ones only.
    scene.cache->routeByInfoRouteDictionary.set({{1, {11, 12}}});
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    // Symbols are filed under trade routes, while heatmap cells carry the info route. Cell (1,
    // 1001) is therefore found as (11, 1001) and as (12, 1001).
    const auto addSymbol = [&](std::int32_t route, std::int64_t tradable, std::int32_t instrumentID) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = instrumentID;
        symbols->setValue(test::SymbolBuilder().id(SymbolID(route, tradable)).instrument(instrument).shared(),
                          SymbolID(route, tradable));
    };
    addSymbol(11, 1001, 5);
    addSymbol(12, 1001, 5);
    addSymbol(11, 1002, 6);
    addSymbol(11, 1003, 5);
    scene.cache->symbolsDictionary.set(symbols);
    scene.grant(5, true, false);
    scene.grant(6, false, true);

    AlgorithmHeatmapMessage first;
    first.algorithmId = 1;
    first.realtimeGroups = {scannerHeatCell(1001, 1.0, 1.0)};
    // Tradable 1003 belongs to instrument 5, which has real-time rights, so its delayed cell must
    // not be shown. Tradable 1002 belongs to instrument 6 and is shown from the delayed cells.
    first.delayGroups = {scannerHeatCell(1002, 2.0, 2.0), scannerHeatCell(1003, 3.0, 3.0)};
    AlgorithmHeatmapMessage second;
    second.algorithmId = 2;
    second.realtimeGroups = {scannerHeatCell(1001, 4.0, 4.0)};
    second.delayGroups = {scannerHeatCell(1001, 5.0, 5.0), scannerHeatCell(1002, 6.0, 6.0)};
    scene.onQueue([&] {
        scene.box->applyHeatmap(first);
        scene.box->applyHeatmap(second);
    });

    const auto visible = scene.box->visibleHeatmapEntries();
    // Two trade routes, two keys; a delayed cell of a real-time symbol and
    // one without delayed rights are not shown.
    ASSERT_EQ(visible.size(), 3u);
    EXPECT_FALSE(visible.count(SymbolID(11, 1003)));
    // Of two real-time heatmaps, the one visited later wins; of two delayed
    // ones, the one visited first keeps its place.
    const auto order = scene.cache->heatmapDictionary.get();
    // The order in which the dictionary is visited is not fixed, so it is read and the expected
    // values follow from it. If 1 is visited first, the delayed cell shows 2.0 and the real-time
    // ones 4.0; otherwise they show 6.0 and 1.0. The delayed 5.0 for tradable 1001 never appears.
    const bool firstVisitedFirst = order.begin()->first == 1;
    EXPECT_EQ(visible.at(SymbolID(11, 1002)).absoluteChange, firstVisitedFirst ? 2.0 : 6.0);
    const double later = firstVisitedFirst ? 4.0 : 1.0;
    EXPECT_EQ(visible.at(SymbolID(11, 1001)).absoluteChange, later);
    EXPECT_EQ(visible.at(SymbolID(12, 1001)).absoluteChange, later);
}

// --- threads

TEST(AlgorithmBoxTest, PanelsComeAndGoWhileResultsArrive) {
    ScannerStoreScene scene;
    scene.grant(5, true, false);
    scene.offer(7, AlgorithmType::gainersLosers);
    std::atomic<bool> done{false};
    std::atomic<int> applied{0};
    // Each round waits for the queue, so this thread has at most one message pending and cannot
    // flood the queue while panels come and go on the test thread.
    std::thread results([&] {
        AlgorithmGainersLosersMessage message;
        message.algorithmId = 7;
        AlgorithmGainersLosersExchangeGroup group;
        group.algorithmGainersLosersInstrumentGroups = {scannerInstrument(1001, GainerLoserBehavior::gainer)};
        message.algorithmGainersLosersExchangeGroups = {group};
        while (!done.load()) {
            scene.onQueue([&] { scene.box->applyGainersLosers(message); });
            ++applied;
        }
    });
    // A bounded number of rounds at a pace the queue keeps up with (each
    // subscription queues a delivery), with results arriving all along.
    for (int round = 0; round < 500; ++round) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        auto panel = std::make_shared<RecordingScannerPanel>();
        auto other = std::make_shared<RecordingScannerPanel>();
        scene.box->subscribeToAlgorithms({7}, panel);
        scene.box->subscribeToAlgorithms({7}, other);
        // Every second round the first panel leaves properly; otherwise it is just released. The
        // other panel is always released at the end of the round without leaving, so both ways of
        // going away meet arriving results.
        if (round % 2 == 0) {
            scene.box->removeDelegate(panel);
        }
        // Released without leaving: dropped at the next subscription.
        panel.reset();
        (void)scene.box->latestInfos(AlgorithmSubType::gainers);
    }
    // Must be set before the join, as the results thread ends only when it sees it.
    done = true;
    results.join();
    EXPECT_GT(applied.load(), 0);
    // No panel is named, but the call still sweeps released entries. The last round leaves some
    // behind with no later subscription to drop them; without this the list would not be empty and
    // the last "+7" would have no "-7".
    scene.box->removeDelegate(nullptr);
    scene.flush();
    EXPECT_EQ(scene.box->subscribers(7)->size(), 0u);
    // Every subscribe was answered by one unsubscribe.
    const auto requests = scene.requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "+7"),
              std::count(requests.begin(), requests.end(), "-7"));
}

} // namespace
} // namespace quantelo
