// What the subscribed products grant for an instrument, asked for every
// instrument a panel subscribes: 10,000 look-ups against a warm answer cache,
// next to a plain hash-map look-up of the same answers.

#include "BenchRatios.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "messages/ProductMessages.h"
#include "platform/SerialQueue.h"
#include "stores/ProductBox.h"
#include "trading/Product.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {
namespace {

// Compares ProductBox::definitionGroup(), asked again for answers it has already given, with
// find() on an unordered_map. The box reads 20 approved products from a cache built for the
// purpose, and both benchmarks go through the same 10,000 instruments in the same order with the
// same key parts. One iteration is a full pass, so the two times can be compared directly.
constexpr int kStoreInstruments = 10000;

// Product id covers every twentieth instrument, 500 in all: product 3 has 3, 23, up to 9983. The
// 20 lists don't overlap and together cover all instruments.
std::shared_ptr<DataCache> productBenchCache() {
    auto cache = std::make_shared<DataCache>();
    std::unordered_map<std::int32_t, std::shared_ptr<const Product>> products;
    for (int id = 0; id < 20; ++id) {
        ProductMessage message;
        message.productID = id;
        message.name = "Product " + std::to_string(id);
        ProductDefinitionGroup byInstrument;
        byInstrument.productBasisType = ProductBasisType::instrument;
        // The loop inserts through ->, so there has to be a set here first, even an empty one.
        byInstrument.instrumentIDs = std::set<std::int32_t>{};
        for (int instrument = id; instrument < kStoreInstruments; instrument += 20) {
            byInstrument.instrumentIDs->insert(instrument);
        }
        byInstrument.isL1 = true;
        ProductDefinitionGroup byExchange;
        byExchange.productBasisType = ProductBasisType::tradingExchange;
        // XLON is left out on purpose of neither list but this one: an instrument there, such as
        // 5, is covered by its product's instrument list alone.
        byExchange.tradingExchanges = std::set<std::string>{"XNAS", "XNYS"};
        byExchange.isMD = true;
        message.productDefinitionGroups = std::vector<ProductDefinitionGroup>{byInstrument, byExchange};
        ProductSubscriptionManagementResponseMessage approved;
        approved.productRequestType = ProductRequestType::subscribe;
        approved.productRequestStatus = ProductRequestStatus::approved;
        auto product = std::make_shared<Product>(id);
        // The definition goes in first, then the approval; the product is complete before it is
        // published as const.
        product->update(message);
        product->applySubscriptionResponse(approved);
        products.emplace(id, std::move(product));
    }
    cache->productByID.set(std::move(products));
    return cache;
}

// Returns a reference to a static string, so the call itself copies nothing. Instruments 0, 1 and
// 2 get XNAS, XNYS and XLON, then it starts over.
const std::string& productBenchExchange(int instrument) {
    static const std::string exchanges[] = {"XNAS", "XNYS", "XLON"};
    return exchanges[instrument % 3];
}

void BM_DefinitionGroupWarm(benchmark::State& state) {
    const auto cache = productBenchCache();
    ProductBox::Dependencies deps;
    deps.context = StoreContext::standalone(cache, std::make_shared<SerialQueue>("trade_queue"));
    ProductBox box(std::move(deps));
    // Asks every question once, untimed. The arguments have to match those of the timed loop, or
    // that loop would measure first-time answers.
    for (int instrument = 0; instrument < kStoreInstruments; ++instrument) {
        box.definitionGroup(instrument, 7, productBenchExchange(instrument), true);
    }
    for (auto _ : state) {
        for (int instrument = 0; instrument < kStoreInstruments; ++instrument) {
            benchmark::DoNotOptimize(
                box.definitionGroup(instrument, 7, productBenchExchange(instrument), true));
        }
    }
    // Counts look-ups, not passes, so the reported rate is per instrument.
    state.SetItemsProcessed(state.iterations() * kStoreInstruments);
}
BENCHMARK(BM_DefinitionGroupWarm);

void BM_DefinitionGroupHashMapAnchor(benchmark::State& state) {
    const auto cache = productBenchCache();
    ProductDefinitionGroup answer;
    answer.isL1 = true;
    std::unordered_map<ProductDefinitionKey, std::shared_ptr<const ProductDefinitionGroup>> answers;
    for (int instrument = 0; instrument < kStoreInstruments; ++instrument) {
        answers.emplace(ProductDefinitionKey{instrument, 7, productBenchExchange(instrument)},
                        std::make_shared<const ProductDefinitionGroup>(answer));
    }
    for (auto _ : state) {
        for (int instrument = 0; instrument < kStoreInstruments; ++instrument) {
            // The key is built inside the loop, exchange string included, so its cost is part of
            // the anchor's time.
            const auto found =
                answers.find(ProductDefinitionKey{instrument, 7, productBenchExchange(instrument)});
            // A hit copies the shared pointer, so a reference is counted and released per look-up.
            benchmark::DoNotOptimize(found == answers.end() ? nullptr : found->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * kStoreInstruments);
}
BENCHMARK(BM_DefinitionGroupHashMapAnchor);

} // namespace

const std::vector<bench::RatioPair> kProductStoreRatios = {
    {"BM_DefinitionGroupWarm", "BM_DefinitionGroupHashMapAnchor"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kProductStoreRatios)
