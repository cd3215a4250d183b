// The scanner store's intake: a gainers/losers message of 500 instruments
// (rows, the rights filter, the store and one subscriber's full lists), next
// to a hand-written loop that builds the same two lists into vectors with the
// same filter; and the merge of 60 high entries into a held list of 100.
// Aims: at most 2x the loop and 1 ms a message; the merge at most 50 us.

#include "BenchRatios.h"

#include "cache/AlgorithmBox.h"
#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/ProductDefinitionGroups.h"
#include "messages/ScannerMessages.h"
#include "platform/SerialQueue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {
namespace {

// Times a scanner store taking in one gainers/losers message, beside a loop that builds the same
// lists by hand, and then the merge of new entries into a held list. Rights and message are made
// from the instrument's index, so both sides filter the same data through the same look-up.
// ScannerBenchStore ties cache, queue and look-up to the store, and the store's intake calls go
// through onQueue. The panel must be subscribed before the timed loop for its delivery to be part
// of the measured work.
constexpr int kScannerInstruments = 500;

// Rights per instrument: real time for three in four, delayed rights for the rest.
using ScannerRights = std::unordered_map<std::int32_t, std::shared_ptr<const ProductDefinitionGroup>>;

ScannerRights scannerBenchRights() {
    ScannerRights rights;
    for (int instrument = 0; instrument < kScannerInstruments; ++instrument) {
        auto group = std::make_shared<ProductDefinitionGroup>();
        // Exactly one of the two flags is set: instruments 0, 4, 8 and so on are delayed (125),
        // the other 375 real time.
        group->isL3 = instrument % 4 != 0;
        group->isDelay = !group->isL3;
        rights.emplace(instrument, std::move(group));
    }
    return rights;
}

// Half gainers, half losers, on two exchanges.
AlgorithmGainersLosersMessage scannerBenchMessage() {
    AlgorithmGainersLosersMessage message;
    message.algorithmId = 7;
    message.algorithmName = "Movers";
    // As large as the message itself, so a cut to this number has nothing to remove.
    message.algorithmTop = kScannerInstruments;
    for (int exchange = 0; exchange < 2; ++exchange) {
        AlgorithmGainersLosersExchangeGroup group;
        group.mdExchangeName = exchange == 0 ? "XNAS" : "XNYS";
        // Starts at the exchange's index and steps by two: even instruments go to the first
        // exchange, odd ones to the second, 250 each.
        for (int i = exchange; i < kScannerInstruments; i += 2) {
            AlgorithmGainersLosersInstrumentGroup instrument;
            instrument.symbolID = SymbolID(1, 10000 + i);
            // The key into the rights table, which is separate from the symbol's number, 10000 +
            // i.
            instrument.instrumentID = i;
            instrument.instrumentGroupID = 4;
            instrument.tradingExchange = group.mdExchangeName;
            instrument.instrumentName = "Instrument " + std::to_string(i);
            instrument.lastPrice = 100.0 + i;
            instrument.interestChange = (i % 2 == 0 ? 1.0 : -1.0) * (i % 17);
            // The side is set apart from the sign of the change: instrument 33 is a gainer with a
            // change of -16. Code that splits the rows must go by behavior.
            instrument.behavior = i % 4 < 2 ? GainerLoserBehavior::gainer : GainerLoserBehavior::loser;
            group.algorithmGainersLosersInstrumentGroups.push_back(std::move(instrument));
        }
        message.algorithmGainersLosersExchangeGroups.push_back(std::move(group));
    }
    return message;
}

// Tells whether an entry may be shown. An instrument without rights is refused, a real-time entry
// needs isL3, and a delayed one needs isDelay without isL3. So a real-time entry for instrument 4
// is dropped, while one for instrument 5 is kept.
bool scannerBenchAllowed(const AlgorithmBox::DefinitionGroupLookup& lookup, const AlgorithmInfo& entry) {
    const auto group =
        lookup(entry.instrumentID, static_cast<std::int32_t>(entry.instrumentGroupID), entry.tradingExchange);
    if (!group) {
        return false;
    }
    return entry.isDelay ? !group->isL3 && group->isDelay : group->isL3;
}

// A subscriber that does next to nothing: it reads the size of each list, so the measured time is
// the store's work and the delivery, not a panel's.
class ScannerBenchPanel final : public AlgorithmDelegate {
public:
    void algorithmInfosAdded(const Infos& infos, AlgorithmSubType) override {
        benchmark::DoNotOptimize(infos.size());
    }
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType) override {
        benchmark::DoNotOptimize(infos.size());
    }
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>&) override {}
};

struct ScannerBenchStore {
    ScannerBenchStore() {
        // Captures this, so the struct must stay where it was built; a copy's look-up would still
        // read the first one's rights. The instrument alone decides, and an unknown one gives
        // null.
        lookup = [this](std::int32_t instrumentID, std::int32_t, const std::string&) {
            const auto found = rights.find(instrumentID);
            return found == rights.end() ? nullptr : found->second;
        };
        AlgorithmBox::Dependencies deps;
        deps.context = StoreContext::standalone(cache, queue);
        // Copied, not moved, because the hand-written loop asks store.lookup afterwards.
        deps.definitionGroup = lookup;
        box = std::make_shared<AlgorithmBox>(std::move(deps));
    }
    // The store's entries run on its queue: here, on the calling thread.
    template <typename Work>
    void onQueue(Work&& work) {
        queue->syncHereIfIdle(std::forward<Work>(work));
    }

    // Members are built in this order and destroyed in reverse, so box goes first, while the
    // rights its look-up reads still exist.
    const ScannerRights rights = scannerBenchRights();
    const std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    const std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("trade_queue");
    AlgorithmBox::DefinitionGroupLookup lookup;
    std::shared_ptr<AlgorithmBox> box;
};

void BM_ScannerGainersLosersMessage(benchmark::State& state) {
    ScannerBenchStore store;
    const auto message = scannerBenchMessage();
    // Held here for the whole run, so the subscriber stays alive however the store refers to it.
    const auto panel = std::make_shared<ScannerBenchPanel>();
    store.box->subscribeToAlgorithms({message.algorithmId}, panel);
    for (auto _ : state) {
        // The same message each time: from the second pass on, the store has already taken in
        // these very rows.
        store.onQueue([&] { store.box->applyGainersLosers(message); });
    }
    state.SetItemsProcessed(state.iterations() * kScannerInstruments);
}
BENCHMARK(BM_ScannerGainersLosersMessage);

void BM_ScannerGainersLosersLoopAnchor(benchmark::State& state) {
    // The store's rights look-up, asked the same way.
    const ScannerBenchStore store;
    const auto& lookup = store.lookup;
    const auto message = scannerBenchMessage();
    for (auto _ : state) {
        // Fresh lists in each pass, so their growth and the release of the rows are timed too.
        std::vector<std::shared_ptr<const AlgorithmInfo>> gainers;
        std::vector<std::shared_ptr<const AlgorithmInfo>> losers;
        for (const auto& exchange : message.algorithmGainersLosersExchangeGroups) {
            for (const auto& instrument : exchange.algorithmGainersLosersInstrumentGroups) {
                // The symbol is read without a test, which holds because scannerBenchMessage sets
                // it for every instrument.
                auto row = std::make_shared<AlgorithmInfo>(message.algorithmId, *instrument.symbolID);
                row->algorithmName = message.algorithmName;
                row->changeInPercent = instrument.interestChange;
                row->lastPrice = instrument.lastPrice;
                row->instrumentID = instrument.instrumentID;
                row->instrumentGroupID = instrument.instrumentGroupID;
                row->algorithmTop = message.algorithmTop;
                row->mdExchangeName = exchange.mdExchangeName;
                row->tradingExchange = instrument.tradingExchange;
                row->instrumentName = instrument.instrumentName;
                row->isDelay = exchange.isDelayed;
                // Comes after the fields are filled, as the test reads the row's instrument,
                // group, exchange and delay flag. A refused row has thus already cost its
                // allocation.
                if (!scannerBenchAllowed(lookup, *row)) {
                    continue;
                }
                (instrument.behavior == GainerLoserBehavior::gainer ? gainers : losers)
                    .push_back(std::move(row));
            }
        }
        benchmark::DoNotOptimize(gainers.data());
        benchmark::DoNotOptimize(losers.data());
    }
    state.SetItemsProcessed(state.iterations() * kScannerInstruments);
}
BENCHMARK(BM_ScannerGainersLosersLoopAnchor);

void BM_ScannerHighLowMerge(benchmark::State& state) {
    ScannerBenchStore store;
    // Builds entries with symbols from 10000 up and priorities rising by one from first.
    const auto entries = [](std::uint64_t first, int count) {
        AlgorithmBox::Infos infos;
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_shared<AlgorithmInfo>(8, SymbolID(1, 10000 + i));
            entry->priority = first + static_cast<std::uint64_t>(i);
            infos.push_back(std::move(entry));
        }
        return infos;
    };
    // The held list: 100 entries with priorities 0 to 99, stored before timing starts.
    store.onQueue(
        [&] { store.box->storeLatestInfos(false, 8, AlgorithmSubType::high, {}, entries(0, 100)); });
    // These 60 share their symbols with the first 60 held entries but have higher priorities, 1000
    // to 1059. The merge therefore meets known symbols instead of new ones.
    const auto received = entries(1000, 60);
    for (auto _ : state) {
        // received is passed unmoved, so each pass merges the same 60 entries; after the first
        // pass they have been stored before.
        store.onQueue([&] { store.box->storeLatestInfos(false, 8, AlgorithmSubType::high, {}, received); });
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ScannerHighLowMerge);

} // namespace

// The merge has no hand-written partner, so it has no entry here. The last number is the highest
// ratio aimed at.
const std::vector<bench::RatioPair> kScannerRatios = {
    {"BM_ScannerGainersLosersMessage", "BM_ScannerGainersLosersLoopAnchor", 2},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kScannerRatios)
