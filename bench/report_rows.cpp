// The order store's conversion of a year's filled-orders report: 100,000
// rows of the trades report into trades. The anchor is a hand-written loop
// that reads the same cells (account by name, symbol by id, the same numbers,
// decimals and times) into a vector of records with the same fields; the
// project adds what the panels need on top of that (the records' own
// initialisation, the bought and sold texts, the sort by time).

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "messages/ReportMessages.h"
#include "stores/OrderBox.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kRows = 100000;
// The id 501 has to agree with the "tradableinstrumentid" cells, and the -1 with the id that the
// plain loop puts together for its look-up.
const SymbolID kBenchSymbolID(-1, 501);

// Holds one account and one symbol, which all the report's rows refer to. The account's key must
// equal the "account" cell, or the plain loop would skip the rows and time next to nothing.
std::shared_ptr<DataCache> benchCache() {
    auto cache = std::make_shared<DataCache>();
    auto account = std::make_shared<Account>();
    account->accountID = 21;
    account->name = "ACC-21";
    cache->accountsByNameDictionary.modify([&](auto& map) { map["ACC-21"] = account; });
    SymbolInfo::Fields fields;
    fields.symbolID = kBenchSymbolID;
    fields.name = "ACME";
    cache->symbolsDictionary.get()->setValue(std::make_shared<const SymbolInfo>(fields), kBenchSymbolID);
    return cache;
}

// Row 51 has price 101.25, amount 7, trade 52, order 26 and "Buy"; row 50 is a "Sell" of the same
// order 26. So two trades share an order, and the times rise by one second per row.
ReportTableMessage benchReport() {
    ReportTableMessage report;
    report.mutableRows->reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        report.mutableRows->push_back({
            {"account", "ACC-21"},
            {"tradableinstrumentid", "501"},
            {"instrumentname", "ACME"},
            {"price", std::to_string(100 + i % 50) + ".25"},
            {"amount", std::to_string(1 + i % 9)},
            {"time", std::to_string(1700000000000LL + i * 1000LL)},
            {"tradeid", std::to_string(i + 1)},
            {"orderid", std::to_string(i / 2 + 1)},
            {"operation", i % 2 ? "Buy" : "Sell"},
            {"type", "Limit"},
            {"profit", "12.5"},
            {"executionfee", "-1.5"},
            {"tradevolume", "1002.5"},
            {"purchaseprice", "1000"},
        });
    }
    return report;
}

void BM_TradesFromReport(benchmark::State& state) {
    OrderBox::Dependencies deps;
    // Only the cache is set, the other dependencies keep their defaults. The cache and the report
    // are made ahead of the loop and are not timed.
    deps.setupCache = benchCache();
    const OrderBox box(std::move(deps));
    const auto report = benchReport();
    for (auto _ : state) {
        auto trades = box.tradesFromReport(report);
        benchmark::DoNotOptimize(trades.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TradesFromReport)->Unit(benchmark::kMillisecond);

// The same fields as the trade keeps from a row.
struct PlainTradeRow {
    std::shared_ptr<const Account> account;
    std::shared_ptr<const SymbolInfo> symbol;
    Decimal price;
    Decimal amount;
    Decimal tradeVolume;
    Date createdDate;
    std::int64_t tradeID = 0;
    std::int64_t orderID = 0;
    bool buy = false;
    OrderType orderType = OrderType::market;
    double grossPnL = 0;
    double commission = 0;
    double exposure = 0;
};

// Returns a pointer to the row's own text, without a copy, valid as long as the row is. A missing
// column gives nullptr.
const std::string* plainCell(const ReportTableMessage::Row& row, const char* column) {
    const auto found = row.find(column);
    return found == row.end() ? nullptr : &found->second;
}

template <typename T>
T plainNumber(const ReportTableMessage::Row& row, const char* column) {
    // Starts at zero and stays so when the cell is missing or holds no number, as from_chars
    // leaves the value alone on failure. It reads as far as the text fits the type: "12.5" read as
    // an integer would give 12.
    T value{};
    if (const auto* text = plainCell(row, column)) {
        std::from_chars(text->data(), text->data() + text->size(), value);
    }
    return value;
}

void BM_PlainRowLoopAnchor(benchmark::State& state) {
    const auto cache = benchCache();
    const auto report = benchReport();
    for (auto _ : state) {
        std::vector<PlainTradeRow> trades;
        trades.reserve(report.mutableRows->size());
        // Walks from the last row to the first. As the times rise through the report, the records
        // come out newest first.
        for (auto row = report.mutableRows->rbegin(); row != report.mutableRows->rend(); ++row) {
            PlainTradeRow trade;
            const auto* name = plainCell(*row, "account");
            trade.account = cache->accountsByNameDictionary.read([&](const auto& map) {
                // A row without the cell is looked up under the empty name, which the cache built
                // above does not hold, so it is skipped below.
                const auto found = map.find(name ? *name : std::string());
                return found == map.end() ? nullptr : found->second;
            });
            if (!trade.account) {
                continue;
            }
            trade.symbol =
                cache->symbolWithID(SymbolID(-1, plainNumber<std::int64_t>(*row, "tradableinstrumentid")));
            // From here some cells are read without a test for nullptr, so price, amount,
            // tradevolume, operation and type must be present in each row, as benchReport() writes
            // them.
            trade.price = Decimal::fromString(*plainCell(*row, "price"));
            trade.amount = Decimal::fromString(*plainCell(*row, "amount"));
            trade.tradeVolume = Decimal::fromString(*plainCell(*row, "tradevolume"));
            trade.createdDate = dateFromMilliseconds(plainNumber<std::int64_t>(*row, "time"));
            trade.tradeID = plainNumber<std::int64_t>(*row, "tradeid");
            trade.orderID = plainNumber<std::int64_t>(*row, "orderid");
            // Any text but "Buy" counts as a sale, and on the next line any type but "Limit" as a
            // market order.
            trade.buy = *plainCell(*row, "operation") == "Buy";
            trade.orderType = *plainCell(*row, "type") == "Limit" ? OrderType::limit : OrderType::market;
            trade.grossPnL = plainNumber<double>(*row, "profit");
            trade.commission = plainNumber<double>(*row, "executionfee");
            trade.exposure = plainNumber<double>(*row, "purchaseprice");
            trades.push_back(std::move(trade));
        }
        benchmark::DoNotOptimize(trades.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainRowLoopAnchor)->Unit(benchmark::kMillisecond);

} // namespace

// Both names stand without a suffix, since neither benchmark is registered with UseRealTime(). The
// pair gives no limit of its own.
const std::vector<bench::RatioPair> kReportRowsRatios = {
    {"BM_TradesFromReport", "BM_PlainRowLoopAnchor"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kReportRowsRatios)
