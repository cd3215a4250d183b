// The order store applying one trade message while 10,000 trades are stored,
// next to the order road's anchor (the message found in a plain hash map,
// copied, updated and put back), and the per-keystroke quantity checks of an
// order form.

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/SymbolInfo.h"
#include "messages/MarketOperationMessages.h"
#include "platform/SerialQueue.h"
#include "stores/OrderBox.h"
#include "trading/Order.h"
#include "trading/RiskPlanEntry.h"
#include "trading/Validator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>

namespace quantelo {
namespace {

constexpr std::int32_t kTradeAccountID = 21;
constexpr int kStoredTrades = 10'000;
// The 7 appears again in makeTradeSymbol, as the instrument's tradeRouteIDs entry and as the
// route's routeID, so the three have to change together.
const SymbolID kTradeSymbolID(7, 1001);

std::shared_ptr<SymbolInfo> makeTradeSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->name = "ACME";
    instrument->exp1 = "ACME";
    instrument->exp2 = "USD";
    instrument->tradeMode = TradeMode::tradingAllowed;
    instrument->tradeRouteIDs = {7};
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    route->name = "ROUTE";
    SymbolInfo::Fields fields;
    fields.symbolID = kTradeSymbolID;
    fields.name = "ACME";
    fields.instrument = instrument;
    fields.route = route;
    VariableTickGroup group;
    group.setTickSize(0.01);
    group.setTickCost(0.01);
    fields.defaultTickGroup = group;
    auto symbol = std::make_shared<SymbolInfo>(std::move(fields));
    symbol->setLotStep(Decimal::fromString("0.01"));
    symbol->setLotSize(Decimal(100));
    return symbol;
}

std::shared_ptr<Account> makeTradeAccount() {
    auto account = std::make_shared<Account>();
    account->accountID = kTradeAccountID;
    account->name = "ACC-21";
    account->maxOrderAmount = 50'000;
    // The balance is stored under "ACME", the same text makeTradeSymbol gives the instrument as
    // name and exp1. It goes in before adoptAssetBalances runs on the account.
    account->assetBalances["ACME"] =
        std::make_shared<AssetBalance>("ACME", account, CalculationMethod::last, AssetTradingMode::general);
    Account::adoptAssetBalances(account);
    return account;
}

std::shared_ptr<TradeMessage> tradeMessage(std::int64_t id) {
    auto m = std::make_shared<TradeMessage>();
    m->tradeId = id;
    m->orderId = id;
    m->symbolId = kTradeSymbolID;
    m->accountId = kTradeAccountID;
    m->amount = 1;
    // The last two digits of the id move the price between 100.00 and 100.99: id 250 gives 100 +
    // 50 * 0.01 = 100.50 and, being even, a buy.
    m->price = 100.0 + static_cast<double>(id % 100) * 0.01;
    m->isBuy = id % 2 == 0;
    m->productType = ProductType::general;
    m->commission = -1;
    m->grossPl = 2;
    return m;
}

// The 10,000 trades are applied before the state loop starts, so filling the box is not timed.
// Building the message is timed, here as in the anchor, which keeps the two sides comparable.
void BM_ApplyTradeMessageAmongStoredTrades(benchmark::State& state) {
    auto cache = std::make_shared<DataCache>();
    cache->symbolsDictionary.get()->setValue(makeTradeSymbol(), kTradeSymbolID);
    cache->accountsDictionary.setValue(makeTradeAccount(), kTradeAccountID);
    OrderBox::Dependencies deps;
    deps.setupCache = cache;
    deps.finishLoading = [] { return true; };
    OrderBox box(std::move(deps));
    // The store runs on the trade queue; the bench's thread lends itself to
    // the idle queue, so no hop is timed.
    const auto tradeQueue = std::make_shared<SerialQueue>("trade_queue");
    tradeQueue->syncHereIfIdle([&] {
        for (int id = 1; id <= kStoredTrades; ++id) {
            box.applyTradeMessage(tradeMessage(id));
        }
        // Incremented before use, so the first timed message has id 10,001. No timed id repeats a
        // stored one: this measures a new trade arriving, not an update of a known one.
        std::int64_t id = kStoredTrades;
        for (auto _ : state) {
            box.applyTradeMessage(tradeMessage(++id));
        }
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyTradeMessageAmongStoredTrades);

// The order road's anchor: find the order, update a copy from the message and
// publish it in place of the old one.
void BM_AnchorReplaceTradeOrderInHashMap(benchmark::State& state) {
    // The stored orders are const, so an update cannot edit one in place. It has to copy the
    // order, change the copy and swap the pointer.
    std::unordered_map<std::int64_t, std::shared_ptr<const Order>> orders;
    for (int id = 1; id <= kStoredTrades; ++id) {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->symbolID = kTradeSymbolID;
        order->accountID = kTradeAccountID;
        order->status = OrderStatus::accepted;
        orders.emplace(id, std::move(order));
    }
    std::int64_t id = 1;
    for (auto _ : state) {
        const auto message = tradeMessage(id);
        // The result of find is used without a check against end(). That holds because id stays
        // within 1 to kStoredTrades and the loop above inserted exactly those keys.
        auto& slot = orders.find(message->orderId)->second;
        auto updated = std::make_shared<Order>(*slot);
        updated->status = OrderStatus::replaced;
        updated->setPrice(Decimal::fromDouble(*message->price));
        updated->setAmount(Decimal::fromDouble(*message->amount));
        // slot refers to the pointer inside the map, so this assignment publishes the new order
        // without a second lookup. The old order loses the map's reference here, within the timed
        // part.
        slot = std::move(updated);
        benchmark::DoNotOptimize(slot);
        // Steps through the stored ids and wraps: 9,999 gives 10,000, and 10,000 gives 0 + 1 = 1.
        // The value 0, which has no order, never comes up.
        id = id % kStoredTrades + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
// The registered name differs from the function's name. The ratio table below refers to the
// registered one, so a rename has to be made in both places.
BENCHMARK(BM_AnchorReplaceTradeOrderInHashMap)->Name("BM_AnchorReplaceOrderInHashMap");

// A plan source with a fixed answer: whatever symbol and number are passed, it returns the same
// single entry, filed under ProductType::general, and its update number stays 1.
class OnePlan final : public RiskPlanSource {
public:
    OnePlan() {
        auto entry = std::make_shared<RiskPlanEntry>();
        entry->setMaxLot(200);
        entry->setMinimalLot(0.01);
        entry_ = entry;
    }
    std::int64_t riskPlanUpdate() const override { return 1; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override {
        return {{static_cast<std::int64_t>(ProductType::general), entry_}};
    }

private:
    std::shared_ptr<const RiskPlanEntry> entry_;
};

void BM_ValidateValue(benchmark::State& state) {
    const Decimal value = Decimal::fromString("12.34");
    const Decimal min = Decimal::fromString("0.01");
    const Decimal max = Decimal(200);
    const Decimal step = Decimal::fromString("0.01");
    for (auto _ : state) {
        benchmark::DoNotOptimize(Validator::validateValue(value, min, max, step, true));
    }
}
BENCHMARK(BM_ValidateValue);

void BM_MaxOrderQuantity(benchmark::State& state) {
    auto plans = std::make_shared<SymbolEnvironment>();
    plans->setRiskPlans(std::make_shared<OnePlan>());
    const auto symbol = makeTradeSymbol();
    // The plans are attached to the symbol before timing starts, so the loop works on a symbol,
    // plan and account that stay the same from one pass to the next.
    symbol->editFields().environment = plans;
    const auto account = makeTradeAccount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Validator::maxOrderQuantity(*symbol, *account));
    }
}
BENCHMARK(BM_MaxOrderQuantity);

// No limit is given as a third value, so the pair takes whatever RatioPair uses when it is left
// out.
const std::vector<bench::RatioPair> kTradeRoadRatios = {
    {"BM_ApplyTradeMessageAmongStoredTrades", "BM_AnchorReplaceOrderInHashMap"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kTradeRoadRatios)
