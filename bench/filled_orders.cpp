// The filled orders table's totals at 20,000 trades in two assets (USD and
// EUR accounts, the server currency EUR): calculateTotals with every total
// column on sum, against a hand-written loop over the same trades adding the
// same six figures (commission, gross and net P/L, signed quantity, exposure,
// rebates), converting the USD ones with the same rate lookup per trade.

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "trading/Trade.h"
#include "trading/TradingTableContext.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kTrades = 20000;

std::shared_ptr<const Account> filledBenchAccount(std::int64_t id,
                                                  const std::shared_ptr<const AssetType>& asset) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "A-" + std::to_string(id);
    account->rules.serverCurrency = "EUR";
    auto holding = std::make_shared<AssetAccount>();
    holding->assetID = asset->assetID;
    holding->assetType = asset;
    account->assetAccounts = {{asset->assetID, holding}};
    account->currentAsset = holding;
    return account;
}

double filledBenchRate(const std::string& from, const std::string& to) {
    return from == "USD" && to == "EUR" ? 0.92 : std::nan("");
}

// The session's data, the adapter with every total on sum, and one row per trade.
struct FilledBenchData {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::vector<std::shared_ptr<const Trade>> trades;
    std::shared_ptr<FilledOrdersTableAdapter> adapter;
    std::vector<RowItemPtr> rows;
    RowItemPtr total;

    FilledBenchData() {
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        auto eur = std::make_shared<AssetType>("EUR");
        eur->assetID = 2;
        cache->assetTypeByNameDictionary.setValue(usd, "USD");
        cache->assetTypeByNameDictionary.setValue(eur, "EUR");
        const auto inUsd = filledBenchAccount(1, usd);
        const auto inEur = filledBenchAccount(2, eur);
        cache->setMainUsersAccount(std::const_pointer_cast<Account>(inEur));
        auto instrument = std::make_shared<Instrument>();
        instrument->type = KXInstrumentType::forex;
        SymbolInfo::Fields fields;
        fields.instrument = instrument;
        fields.defaultTickGroup = VariableTickGroup(0, 0.0001, 0.0001);
        auto symbol = std::make_shared<SymbolInfo>(fields);
        symbol->setDefaultFullSymbolName("EUR/USD");
        for (int at = 0; at < kTrades; ++at) {
            auto trade = std::make_shared<Trade>();
            trade->account = at % 2 == 0 ? inUsd : inEur;
            trade->accountID = trade->account->accountID;
            trade->setSymbol(symbol);
            trade->operationType = at % 3 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
            trade->setAmount(Decimal(1 + at % 7));
            trade->commission = -0.25 * (1 + at % 5);
            trade->grossPnL = 0.5 * (at % 11) - 2;
            trade->netPnL = *trade->grossPnL + trade->commission;
            trade->exposure = 1000.0 + at % 13;
            trade->rebates = 0.01 * (at % 3);
            trade->tradeID = at + 1;
            trade->orderID = at / 2 + 1;
            trades.push_back(trade);
        }
        TradingTableContext context;
        context.dataCache = cache;
        context.crossRate = filledBenchRate;
        adapter = std::make_shared<FilledOrdersTableAdapter>(std::move(context));
        adapter->setUp(false);
        for (const auto& column : adapter->columnsDictionary.orderedColumns()) {
            if (auto* summed = dynamic_cast<TotalDecimalColumnItem*>(column.get())) {
                summed->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
                summed->showTotal = true;
            }
        }
        rows.reserve(trades.size());
        for (const auto& trade : trades) {
            rows.push_back(RowItem::make<FilledOrdersRowItem>(&adapter->columnsDictionary, trade));
        }
        total = adapter->makeTotalRow(rows.front());
    }
};

const FilledBenchData& filledBenchData() {
    static const FilledBenchData* data = new FilledBenchData();
    return *data;
}

void BM_CalculateTotals(benchmark::State& state) {
    const FilledBenchData& data = filledBenchData();
    for (auto _ : state) {
        data.adapter->calculateTotals(data.rows, *data.total);
        benchmark::DoNotOptimize(data.total.get());
    }
    const auto* total = dynamic_cast<const FilledOrdersRowItem*>(data.total.get());
    state.counters["commission"] = total && total->totalTrade ? total->totalTrade->commission : 0;
}
BENCHMARK(BM_CalculateTotals)->Unit(benchmark::kMicrosecond);

struct AnchorTotals {
    double commission = 0;
    double gross = 0;
    double net = 0;
    double quantity = 0;
    double exposure = 0;
    double rebates = 0;
};

void BM_CalculateTotalsAnchor(benchmark::State& state) {
    const FilledBenchData& data = filledBenchData();
    TradingTableContext context;
    context.crossRate = filledBenchRate;
    AnchorTotals totals;
    for (auto _ : state) {
        totals = AnchorTotals{};
        for (const auto& trade : data.trades) {
            const std::string& name = trade->account->currentAsset->assetType->name;
            const double rate = name == "EUR" ? 1.0 : context.rate(name, "EUR");
            totals.commission += trade->commission * rate;
            totals.gross += trade->grossPnL.value_or(0) * rate;
            totals.net += trade->netPnL.value_or(0) * rate;
            const double amount = trade->amountDouble().value_or(0);
            totals.quantity += trade->isSell() ? -amount : amount;
            totals.exposure += trade->exposure * rate;
            totals.rebates += trade->rebates * rate;
        }
        benchmark::DoNotOptimize(&totals);
    }
    state.counters["commission"] = totals.commission;
}
BENCHMARK(BM_CalculateTotalsAnchor)->Unit(benchmark::kMicrosecond);

} // namespace

const std::vector<bench::RatioPair> kRatios = {
    {"BM_CalculateTotals", "BM_CalculateTotalsAnchor"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kRatios)
