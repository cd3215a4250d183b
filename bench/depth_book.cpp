// The Level 2 book's work between two timer ticks.
// (1) A book of 1,000 levels a side takes 500 changes (size updates of known
//     quote ids) and is refreshed: priced, sorted, aggregated and totalled,
//     its levels copied out. Anchor: the same changes written into plain
//     structs by index, then std::sort and one pass of running totals.
//     Goal: at most 2x the anchor, under 1 ms a refresh.
// (2) One merge of a changed record. Goal: under 2 us.

#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthBook.h"

#include "BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kLevels = 1000;
constexpr int kChanges = 500;
const SymbolID kSymbol(1, 2001);

QuoteLevel2Ptr record(bool bid, int index, double size, std::int64_t date) {
    auto quote = std::make_shared<QuoteLevel2>();
    quote->symbolID = kSymbol;
    quote->side = bid ? Level2QuoteSide::bid : Level2QuoteSide::ask;
    quote->quoteID = (bid ? "B" : "A") + std::to_string(index);
    quote->price = bid ? 6000.0 - index * 0.25 : 6000.25 + index * 0.25;
    quote->size = size;
    quote->date = date;
    return quote;
}

// The changes of one tick, made before the timing: which level and its new
// record.
struct Changes {
    std::vector<QuoteLevel2Ptr> records;
    std::vector<int> indices;
};

Changes makeChanges(std::mt19937& random, std::int64_t date) {
    Changes changes;
    std::uniform_int_distribution<int> level(0, kLevels - 1);
    std::uniform_int_distribution<int> size(1, 10);
    for (int i = 0; i < kChanges; ++i) {
        const bool bid = i % 2 == 0;
        const int at = level(random);
        changes.indices.push_back(at + (bid ? 0 : kLevels));
        changes.records.push_back(record(bid, at, size(random), date));
    }
    return changes;
}

MDBookPricing pricing() {
    MDBookPricing given;
    SymbolInfo::Fields fields;
    fields.symbolID = kSymbol;
    fields.defaultTickGroup = VariableTickGroup(0, 0.25, 12.5);
    given.symbol = std::make_shared<SymbolInfo>(fields);
    return given;
}

void BM_BookMergesAndRefresh(benchmark::State& state) {
    MarketDepthBook book;
    for (int i = 0; i < kLevels; ++i) {
        book.mergeLevel2Quote(record(true, i, 1, 1), kSymbol);
        book.mergeLevel2Quote(record(false, i, 1, 1), kSymbol);
    }
    const MDBookPricing given = pricing();
    std::mt19937 random(3);
    std::vector<Changes> ticks;
    for (int i = 0; i < 16; ++i) {
        ticks.push_back(makeChanges(random, 2 + i));
    }
    std::size_t tick = 0;
    for (auto _ : state) {
        const Changes& changes = ticks[tick++ % ticks.size()];
        for (const QuoteLevel2Ptr& change : changes.records) {
            book.mergeLevel2Quote(change, kSymbol);
        }
        MDBookResult result = book.computeBook(given);
        benchmark::DoNotOptimize(result.bids.data());
    }
}
BENCHMARK(BM_BookMergesAndRefresh)->Unit(benchmark::kMicrosecond);

struct PlainLevel {
    double price;
    double size;
    std::int64_t date;
    double total;
    double vwap;
};

void BM_PlainSortAndTotals(benchmark::State& state) {
    std::vector<PlainLevel> levels;
    for (int i = 0; i < kLevels; ++i) {
        levels.push_back({6000.0 - i * 0.25, 1, 1, 0, 0});
    }
    for (int i = 0; i < kLevels; ++i) {
        levels.push_back({6000.25 + i * 0.25, 1, 1, 0, 0});
    }
    std::mt19937 random(3);
    std::vector<Changes> ticks;
    for (int i = 0; i < 16; ++i) {
        ticks.push_back(makeChanges(random, 2 + i));
    }
    std::vector<PlainLevel> bids(levels.begin(), levels.begin() + kLevels);
    std::vector<PlainLevel> asks(levels.begin() + kLevels, levels.end());
    std::size_t tick = 0;
    for (auto _ : state) {
        const Changes& changes = ticks[tick++ % ticks.size()];
        for (std::size_t i = 0; i < changes.records.size(); ++i) {
            const int at = changes.indices[i];
            PlainLevel& level = at < kLevels ? bids[static_cast<std::size_t>(at)]
                                             : asks[static_cast<std::size_t>(at - kLevels)];
            level.size = changes.records[i]->size;
            level.date = changes.records[i]->date;
        }
        for (auto* side : {&bids, &asks}) {
            const bool bid = side == &bids;
            std::sort(side->begin(), side->end(), [bid](const PlainLevel& a, const PlainLevel& b) {
                if (a.price != b.price) {
                    return bid ? a.price > b.price : a.price < b.price;
                }
                return a.date > b.date;
            });
            double size = 0;
            double notional = 0;
            for (PlainLevel& level : *side) {
                size += level.size;
                notional += level.size * level.price;
                level.total = size;
                level.vwap = notional / size;
            }
        }
        // The copies handed to the main thread.
        std::vector<PlainLevel> outBids = bids;
        std::vector<PlainLevel> outAsks = asks;
        benchmark::DoNotOptimize(outBids.data());
        benchmark::DoNotOptimize(outAsks.data());
    }
}
BENCHMARK(BM_PlainSortAndTotals)->Unit(benchmark::kMicrosecond);

void BM_OneMerge(benchmark::State& state) {
    MarketDepthBook book;
    for (int i = 0; i < kLevels; ++i) {
        book.mergeLevel2Quote(record(true, i, 1, 1), kSymbol);
    }
    std::vector<QuoteLevel2Ptr> changes;
    for (int i = 0; i < 1024; ++i) {
        changes.push_back(record(true, (i * 37) % kLevels, 1 + i % 10, 2));
    }
    std::size_t at = 0;
    for (auto _ : state) {
        book.mergeLevel2Quote(changes[at++ % changes.size()], kSymbol);
    }
}
BENCHMARK(BM_OneMerge)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kRatios = {
    {"BM_BookMergesAndRefresh", "BM_PlainSortAndTotals"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kRatios)
