// Tick arithmetic of a depth book: 1,000 rows of a symbol with 20 tick bands,
// each row converted to ticks, and each row's price under a spread level that
// shifts by ticks.

#include "instruments/QuoteLevel2.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace quantelo {
namespace {

// Builds a synthetic symbol and a ladder of prices once per benchmark, then times a full pass over
// the ladder, so a reported time covers 1,000 rows: 5 µs would mean 5 ns a row.
constexpr int kTickRows = 1'000;
constexpr int kBands = 20;

class PipsLevel final : public ISpreadLevel {
public:
    double bidShift() const override { return -2; }
    double askShift() const override { return 2; }
    SpreadMode spreadMode() const override { return SpreadMode::notFixed; }
    SpreadMeasure spreadMeasure() const override { return SpreadMeasure::pips; }
    // Shifts only the ask it is given and ignores the flag and the bid; the literal 2 repeats
    // askShift(), so the two have to change together.
    double askPrice(const SymbolInfo& symbol, bool, double ask, double) const override {
        return symbol.shiftPrice(ask, 2);
    }
    double bidPrice(const SymbolInfo& symbol, bool, double, double bid) const override {
        return symbol.shiftPrice(bid, -2);
    }
};

SymbolInfo bandedSymbol() {
    SymbolInfo::Fields fields;
    for (int i = 0; i < kBands; ++i) {
        VariableTickGroup band;
        // Band i starts at 10 × i with a tick of 0.01 × (i + 1): band 0 starts at 0 with 0.01,
        // band 19 at 190 with 0.20.
        band.setLowLimit(i * 10.0);
        band.setTickSize(0.01 * (i + 1));
        fields.variableTickSizes.push_back(band);
    }
    // front() needs a non-empty list, so kBands must stay at least 1.
    fields.defaultTickGroup = fields.variableTickSizes.front();
    return SymbolInfo(fields);
}

std::vector<QuoteLevel2> depthRows() {
    std::vector<QuoteLevel2> rows(kTickRows);
    for (int i = 0; i < kTickRows; ++i) {
        // Prices run from 0 to 199.8, about 50 rows to a band, so the pass reaches all 20 bands;
        // fewer rows would leave the upper ones out.
        rows[i].price = 0.2 * i;
        rows[i].side = i % 2 ? Level2QuoteSide::bid : Level2QuoteSide::ask;
    }
    return rows;
}

void BM_TicksForPriceOfDepthRows(benchmark::State& state) {
    const SymbolInfo symbol = bandedSymbol();
    const auto rows = depthRows();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& row : rows) {
            sum += symbol.ticksForPrice(row.price);
        }
        // Consuming the sum keeps the compiler from dropping the loop as dead code.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TicksForPriceOfDepthRows)->Unit(benchmark::kMicrosecond);

void BM_SpreadPriceOfDepthRows(benchmark::State& state) {
    const SymbolInfo symbol = bandedSymbol();
    const auto rows = depthRows();
    const PipsLevel level;
    for (auto _ : state) {
        double sum = 0;
        for (const auto& row : rows) {
            sum += row.spreadPrice(symbol, 1.0, 2.0, &level);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SpreadPriceOfDepthRows)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quantelo
