// One valuation pass over 10,000 positions spread over 50 multi-asset
// accounts of 5 asset accounts each (every position walked once per asset
// account), against the 300 ms period of the valuation timer.

#include "platform/SerialQueue.h"
#include "session/Scheduler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Times the scheduler's account recalculation over data held in memory. Symbols and positions
// answer with constants or stored ids, so the time goes to the pass and its virtual calls rather
// than to lookups. One store object plays accounts, positions and rates at once: it hands out its
// lists and adds the written profit figures to a sum. Those lists are filled before the scheduler
// is made and stay unchanged while the timed loop runs.
constexpr int kAccounts = 50;
constexpr int kValuedAssets = 5;
constexpr int kPositions = 10'000;

class Symbol final : public IValuedSymbol {
public:
    explicit Symbol(std::int64_t asset) : asset_(asset) {}
    std::string currency() const override { return "USD"; }
    std::optional<std::int64_t> quoteAssetID() const override { return asset_; }
    std::int64_t instrumentGroupID() const override { return 1; }
    bool isOption() const override { return false; }
    OptionTradingStyle optionTradingStyle() const override { return OptionTradingStyle::future; }
    double lotSize() const override { return 1; }
    double priceMultiplier() const override { return 1; }
    // Rounded because 0.01 has no exact double, so the quotient can miss the whole number
    // slightly: 101.5 gives 10150 ticks.
    double ticksForPrice(double price) const override { return std::round(price / 0.01); }
    std::optional<ValuationRiskEntry> riskEntry(std::int64_t, ProductType) const override {
        return ValuationRiskEntry{};
    }

private:
    std::int64_t asset_;
};

class Position final : public IValuedPosition {
public:
    Position(std::int64_t id, std::int64_t account, std::shared_ptr<const IValuedSymbol> symbol)
        : id_(id), account_(account), symbol_(std::move(symbol)) {}
    std::int64_t accountID() const override { return account_; }
    std::int64_t positionID() const override { return id_; }
    std::optional<std::int64_t> superPositionID() const override { return std::nullopt; }
    ProductType productType() const override { return ProductType::general; }
    // Odd ids buy and even ids sell, 5,000 of each. With price() at 100 and the current price at
    // 101.5, the pass meets both gains and losses.
    MarketOperationType operationType() const override {
        return id_ % 2 ? MarketOperationType::buy : MarketOperationType::sell;
    }
    double amount() const override { return 2; }
    double price() const override { return 100; }
    double openCrossPrice() const override { return 1; }
    double commission() const override { return 0.5; }
    double swap() const override { return 0.1; }
    std::optional<double> stopLossPrice() const override { return 90.0; }
    std::shared_ptr<const IValuedSymbol> symbol() const override { return symbol_; }
    ValuationCurrentPrice currentPrice() const override { return {101.5, 1}; }

private:
    std::int64_t id_;
    std::int64_t account_;
    std::shared_ptr<const IValuedSymbol> symbol_;
};

class Stores final : public IValuationAccounts, public IValuationPositions, public IValuationRates {
public:
    std::vector<ValuedAccount> list;
    std::vector<std::shared_ptr<const IValuedPosition>> open;
    // Gathers the written results so that they have a use and the work behind them cannot be
    // dropped. The sum itself has no meaning.
    double sink = 0;

    std::vector<ValuedAccount> accounts() const override { return list; }
    void writeAssetAccount(std::int64_t, std::size_t, const AssetAccountFigures& figures) override {
        sink += figures.grossPL;
    }
    int orderCount(std::int64_t, std::int64_t, AccountType) const override { return 0; }
    // Returned by value: a call copies 10,000 shared pointers, and that copy counts towards the
    // time of a pass that makes it.
    std::vector<std::shared_ptr<const IValuedPosition>> positions() const override { return open; }
    void writeCurrentPrice(const IValuedPosition&, const ValuationCurrentPrice&) override {}
    void writeValuation(const IValuedPosition&, const PositionValuation& valuation) override {
        sink += valuation.netPnL;
    }
    void recalculatePositionBalances() override {}
    // The accounts' server currency is EUR and the symbols are in USD, so a conversion between
    // them gets 0.5; only equal currencies get 1.
    double crossRate(const std::string& from, const std::string& to) const override {
        return from == to ? 1.0 : 0.5;
    }
    std::shared_ptr<const ICrossRateMarkup> crossRateMarkup(std::int64_t, std::int64_t) const override {
        return nullptr;
    }
};

void BM_ValuationPass(benchmark::State& state) {
    auto stores = std::make_shared<Stores>();
    for (std::int64_t id = 1; id <= kAccounts; ++id) {
        ValuedAccount account;
        account.accountID = id;
        account.accountType = AccountType::multiAsset;
        account.serverCurrency = "EUR";
        for (std::int64_t asset = 0; asset < kValuedAssets; ++asset) {
            account.assetAccounts.push_back(ValuedAssetAccount{ValuedAsset{asset, "USD"}, {}});
        }
        stores->list.push_back(account);
    }
    std::vector<std::shared_ptr<const IValuedSymbol>> symbols;
    for (std::int64_t asset = 0; asset < kValuedAssets; ++asset) {
        symbols.push_back(std::make_shared<Symbol>(asset));
    }
    for (std::int64_t i = 0; i < kPositions; ++i) {
        // Five divides 50, so the 200 positions of one account share a symbol: account 1 gets i =
        // 0, 50, 100 and so on, each with symbols[0]. The same goes for the side, as i keeps its
        // parity within an account.
        stores->open.push_back(
            std::make_shared<Position>(i + 1, i % kAccounts + 1, symbols[i % kValuedAssets]));
    }
    const auto tradeQueue = std::make_shared<SerialQueue>("trade_queue");
    // The callable keeps its own shared pointer to the stores, so they live as long as it does,
    // and it passes the same object in three roles.
    const auto scheduler = Scheduler::create(
        [stores] {
            return ValuationSources{stores, stores, nullptr, stores};
        },
        tradeQueue, [] {});
    // The pass runs on the trade queue; the bench's thread lends itself to the
    // idle queue, so no hop is timed.
    tradeQueue->syncHereIfIdle([&] {
        for (auto _ : state) {
            scheduler->recalculateAccounts();
        }
    });
    // Read after the loop, so the compiler has to keep the sums made in it.
    benchmark::DoNotOptimize(stores->sink);
    state.counters["positions"] = kPositions;
}
BENCHMARK(BM_ValuationPass)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo
