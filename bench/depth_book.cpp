// The Level 2 book's work between two timer ticks.
// (1) A book of 1,000 levels a side takes 500 changes (size updates of known
//     quote ids) and is refreshed: priced, sorted, aggregated and totalled,
//     its levels copied out. Anchor: each change's level found by its quote
//     id in a flat hash table of the side's ids (the feed names a level by
//     its id alone, and finding it is a quarter of the book's profile:
//     FlatHashMap::indexOf, the ids' compare and hash), its values written
//     into a plain struct, then std::sort and one pass of running totals.
//     Goal: at most 2x the anchor, under 1 ms a refresh.
// (2) One merge of a changed record. Goal: under 2 us.
// (3) The row build of a Level 2 view with every column shown: 62 visible
//     rows a side laid out from the refreshed book (texts of all ten cells,
//     their faces and rectangles). Anchor: a hand-written loop formatting
//     the same numbers (fixed decimals, thousands grouped, by hand) into a
//     plain row of ten texts and ten rectangles; both make the time text
//     with the application's time formatter. Goal: at most 1.5x the anchor,
//     under 2 ms.

#include "accounts/Account.h"
#include "foundation/collections/FlatHashMap.h"
#include "foundation/dates/FormatType.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthBook.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"

#include "BenchRatios.h"
#include "WidgetPanels.h"

#include <QRectF>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kLevels = 1000;
constexpr int kChanges = 500;
const SymbolID kDepthBookSymbol(1, 2001);

QuoteLevel2Ptr record(bool bid, int index, double size, std::int64_t date) {
    auto quote = std::make_shared<QuoteLevel2>();
    quote->symbolID = kDepthBookSymbol;
    quote->side = bid ? Level2QuoteSide::bid : Level2QuoteSide::ask;
    char id[16];
    const int length = std::snprintf(id, sizeof id, "%c%d", bid ? 'B' : 'A', index);
    quote->quoteID = std::string(id, static_cast<std::size_t>(length));
    quote->price = bid ? 6000.0 - index * 0.25 : 6000.25 + index * 0.25;
    quote->size = size;
    quote->date = date;
    return quote;
}

// The changes of one tick, made before the timing: the levels' new records.
struct Changes {
    std::vector<QuoteLevel2Ptr> records;
};

Changes makeChanges(std::mt19937& random, std::int64_t date) {
    Changes changes;
    std::uniform_int_distribution<int> level(0, kLevels - 1);
    std::uniform_int_distribution<int> size(1, 10);
    for (int i = 0; i < kChanges; ++i) {
        const bool bid = i % 2 == 0;
        const int at = level(random);
        changes.records.push_back(record(bid, at, size(random), date));
    }
    return changes;
}

std::shared_ptr<const SymbolInfo> depthBookBenchSymbol() {
    static const std::shared_ptr<const SymbolInfo> symbol = [] {
        SymbolInfo::Fields fields;
        fields.symbolID = kDepthBookSymbol;
        auto instrument = std::make_shared<Instrument>();
        instrument->quoteAssetPrecision = 2;
        fields.instrument = instrument;
        VariableTickGroup tick(0, 0.25, 12.5);
        tick.setPrecision(2);
        fields.defaultTickGroup = tick;
        fields.precisionForMinTickSize = 2;
        return std::make_shared<const SymbolInfo>(fields);
    }();
    return symbol;
}

MDBookPricing pricing() {
    MDBookPricing given;
    given.symbol = depthBookBenchSymbol();
    return given;
}

void BM_BookMergesAndRefresh(benchmark::State& state) {
    MarketDepthBook book;
    for (int i = 0; i < kLevels; ++i) {
        book.mergeLevel2Quote(record(true, i, 1, 1), kDepthBookSymbol);
        book.mergeLevel2Quote(record(false, i, 1, 1), kDepthBookSymbol);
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
            book.mergeLevel2Quote(change, kDepthBookSymbol);
        }
        std::shared_ptr<const MDBookResult> result = book.computeBook(given);
        benchmark::DoNotOptimize(result->bids.data());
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
    // Each side's quote ids to their levels' places, as the feed names them.
    FlatHashMap<std::string, std::uint32_t> bidIds;
    FlatHashMap<std::string, std::uint32_t> askIds;
    for (int i = 0; i < kLevels; ++i) {
        bidIds.try_emplace(record(true, i, 1, 1)->quoteID, static_cast<std::uint32_t>(i));
        askIds.try_emplace(record(false, i, 1, 1)->quoteID, static_cast<std::uint32_t>(i));
    }
    std::size_t tick = 0;
    for (auto _ : state) {
        const Changes& changes = ticks[tick++ % ticks.size()];
        for (const QuoteLevel2Ptr& change : changes.records) {
            const bool bid = change->side == Level2QuoteSide::bid;
            const auto& ids = bid ? bidIds : askIds;
            const auto found = ids.find(change->quoteID);
            if (found == ids.end()) {
                continue;
            }
            PlainLevel& level = (bid ? bids : asks)[found->second];
            level.size = change->size;
            level.date = change->date;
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
        book.mergeLevel2Quote(record(true, i, 1, 1), kDepthBookSymbol);
    }
    std::vector<QuoteLevel2Ptr> changes;
    for (int i = 0; i < 1024; ++i) {
        changes.push_back(record(true, (i * 37) % kLevels, 1 + i % 10, 2));
    }
    std::size_t at = 0;
    for (auto _ : state) {
        book.mergeLevel2Quote(changes[at++ % changes.size()], kDepthBookSymbol);
    }
}
BENCHMARK(BM_OneMerge)->Unit(benchmark::kNanosecond);

// ---- The row build

constexpr int kVisibleRows = 62;
constexpr double kDepthBookRowHeight = 16;
constexpr double kHeaderHeight = 16;
constexpr double kViewWidth = 1600;
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// A refreshed book of 1,000 levels a side with sources, quote ids, order
// counts and times, as the view receives it.
std::shared_ptr<const MDBookResult> refreshedBook() {
    MarketDepthBook book;
    const char* sources[] = {"ARCA", "BATS", "EDGX"};
    for (int i = 0; i < kLevels; ++i) {
        for (const bool bid : {true, false}) {
            auto quote = std::const_pointer_cast<QuoteLevel2>(record(bid, i, 1 + i % 9, kStartMs + i * 37));
            quote->source = sources[i % 3];
            quote->numberOfOrders = 1 + i % 12;
            book.mergeLevel2Quote(quote, kDepthBookSymbol);
        }
    }
    return book.computeBook(pricing());
}

struct RowBuildBench {
    RowBuildBench() {
        view.symbol = depthBookBenchSymbol();
        view.account = std::make_shared<Account>();
        view.allowTimeColumn = view.allowPriceColumn = view.allowSizeColumn = view._allowSourceColumn = true;
        view.allowMpidColumn = view.allowTotalSizeColumn = view.allowVwapColumn = true;
        view.allowCounterCcyValueColumn = view.allowCounterCcyTotalValueColumn = true;
        view.allowNumberOfOrdersColumn = true;
        view.createColumns();
        const double height = kHeaderHeight + kVisibleRows * kDepthBookRowHeight;
        view.resize(static_cast<int>(kViewWidth), static_cast<int>(height));
        view.calculateLayout();
        view.headerHeight = kHeaderHeight;
        view.rowHeight = kDepthBookRowHeight;
        // The last row ends at the layer's bottom.
        view.layerFrame = QRectF(0, 0, kViewWidth, height - kDepthBookRowHeight);
        view.marketDepthTableRenderer->rectangle =
            QRectF(0, kHeaderHeight, kViewWidth, height - kHeaderHeight);
        view.series->values = refreshedBook();
        view.series->currentLocale = "en_US";
    }
    QApplication& application = bench::widgetBenchApplication(); // before any widget
    MarketDepthView view{std::vector<MarketDepthInfoData>{}};
};

void BM_DepthRowBuild(benchmark::State& state) {
    RowBuildBench bench;
    MarketDepthSeries& series = *bench.view.series;
    for (auto _ : state) {
        series.buildRows();
        benchmark::DoNotOptimize(series.mdRowsBid.data());
    }
    state.counters["rows"] = static_cast<double>(series.mdRowsBid.size() + series.mdRowsAsk.size());
}
BENCHMARK(BM_DepthRowBuild)->Unit(benchmark::kMicrosecond);

// The anchor's level and row: plain values, ten texts, ten rectangles.
struct PlainDepthLevel {
    double price;
    double size;
    double totalSize;
    double vwap;
    double counterValue;
    double counterTotal;
    std::int64_t date;
    std::string source;
    std::string quoteID;
    int orders;
};

struct PlainDepthRow {
    std::array<QString, 10> texts;
    std::array<QRectF, 10> rects;
};

// A number with fixed decimals and its thousands grouped with commas.
QString groupedFixed(double value, int decimals) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    const char* point = std::find(static_cast<const char*>(digits), static_cast<const char*>(end), '.');
    const char* first = digits + (digits[0] == '-' ? 1 : 0);
    char grouped[96];
    char* out = grouped;
    if (first != digits) {
        *out++ = '-';
    }
    for (const char* at = first; at < point; ++at) {
        if (at != first && (point - at) % 3 == 0) {
            *out++ = ',';
        }
        *out++ = *at;
    }
    out = std::copy(point, static_cast<const char*>(end), out);
    return QString::fromLatin1(grouped, static_cast<qsizetype>(out - grouped));
}

void BM_HandWrittenDepthRows(benchmark::State& state) {
    RowBuildBench bench;
    std::vector<PlainDepthLevel> bids;
    std::vector<PlainDepthLevel> asks;
    for (const auto& [from, into] : {std::pair{&bench.view.series->valuesArrayBid(), &bids},
                                     std::pair{&bench.view.series->valuesArrayAsk(), &asks}}) {
        for (const MDObject& level : *from) {
            into->push_back({level.price, level.size, level.totalSize, level.vwap, level.counterCcyValue,
                             level.counterCcyTotal, level.date, level.quote->source, level.quote->quoteID,
                             level.quote->numberOfOrders});
        }
    }
    const double width = kViewWidth / 2 / 10;
    std::vector<PlainDepthRow> rows;
    for (auto _ : state) {
        rows.clear();
        for (const auto* side : {&bids, &asks}) {
            const double left = side == &bids ? 0 : kViewWidth / 2;
            for (int i = 0; i < kVisibleRows; ++i) {
                const PlainDepthLevel& level = (*side)[static_cast<std::size_t>(i)];
                PlainDepthRow row;
                row.texts[0] = QString::fromStdString(
                    FormatType::mediumTimeString(Date(std::chrono::milliseconds(level.date))));
                row.texts[1] = groupedFixed(level.price, 2);
                row.texts[2] = groupedFixed(level.size, 0);
                row.texts[3] = QString::fromStdString(level.source);
                row.texts[4] = QString::fromStdString(level.quoteID);
                row.texts[5] = groupedFixed(level.totalSize, 0);
                row.texts[6] = groupedFixed(level.vwap, 2);
                row.texts[7] = groupedFixed(level.counterValue, 2);
                row.texts[8] = groupedFixed(level.counterTotal, 2);
                row.texts[9] = QString::number(level.orders);
                const double y = kHeaderHeight + i * kDepthBookRowHeight;
                for (std::size_t cell = 0; cell < row.rects.size(); ++cell) {
                    row.rects[cell] =
                        QRectF(left + static_cast<double>(cell) * width, y, width, kDepthBookRowHeight);
                }
                rows.push_back(std::move(row));
            }
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_HandWrittenDepthRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kDepthBookRatios = {
    {"BM_BookMergesAndRefresh", "BM_PlainSortAndTotals", 2},
    {"BM_DepthRowBuild", "BM_HandWrittenDepthRows", 1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kDepthBookRatios)
