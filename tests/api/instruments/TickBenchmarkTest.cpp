// Timings for the closing figures; run with --gtest_also_run_disabled_tests.
#include "api/instruments/TickBands.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "support/FakeSpreadLevels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace quantelo {
namespace {

// The DISABLED_ prefix keeps this out of ordinary runs. It asserts nothing and only prints
// timings.
TEST(TickBenchmark, DISABLED_ThousandDepthRowsWithTwentyBands) {
    SymbolInfo::Fields fields;
    for (int i = 0; i < 20; ++i) {
        // Band i starts at 10 * i with a tick of 0.01 * (i + 1), so the last one starts at 190
        // with a tick of 0.2.
        fields.variableTickSizes.push_back(testing_bands::tickBand(i * 10.0, 0.01 * (i + 1)));
    }
    fields.defaultTickGroup = testing_bands::tickBand(0, 0.01);
    const SymbolInfo symbol(fields);
    std::vector<QuoteLevel2> rows(1000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Prices run from 0 to 199.8, which spreads the rows over all twenty bands, about 50 in
        // each.
        rows[i].price = 0.2 * static_cast<double>(i);
        rows[i].side = i % 2 ? Level2QuoteSide::bid : Level2QuoteSide::ask;
    }
    FakeSpreadLevel level;
    level.mode = SpreadMode::notFixed;
    level.measure = SpreadMeasure::pips;
    level.askShiftValue = 2;
    level.bidShiftValue = -2;

    constexpr int kRounds = 100;
    // Both loops add their results here and the sum is printed, so the calls cannot be dropped as
    // unused work.
    double sink = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& row : rows) {
            sink += symbol.ticksForPrice(row.price);
        }
    }
    // Dividing by the rounds gives the mean time of one pass over all 1000 rows, not of one call.
    const auto ticks =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start) / kRounds;
    start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& row : rows) {
            sink += row.spreadPrice(symbol, 1, 2, &level);
        }
    }
    const auto spread =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start) / kRounds;
    std::printf("1000 rows, 20 bands: ticksForPrice %.1f us, spreadPrice (pips) %.1f us (checksum %.0f)\n",
                ticks.count(), spread.count(), sink);
}

} // namespace
} // namespace quantelo
