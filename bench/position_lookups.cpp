// The position look-ups the depth panels run on every redraw, over 5,000 open
// positions (10 accounts, 50 instruments), next to the same scans written by
// hand over a vector of the same fields.

#include "BenchRatios.h"

#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "stores/PositionBox.h"
#include "trading/Position.h"

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace quantelo;

// Times three look-ups of a PositionBox and, beside each, a loop over a flat vector that answers
// the same question. book() builds one Book on first use and all six benchmarks share it, so both
// halves of a pair work on the same 5,000 positions. The account and instrument asked for are
// fixed, and the pairs at the end name the timings to set against each other.
constexpr int kPositions = 5000;
constexpr int kLookupAccounts = 10;
constexpr int kLookupInstruments = 50;
constexpr std::int32_t kRoute = 7;
constexpr std::int64_t kAskedAccount = 3;
// Has to lie in 1000 to 1049, the tradables Book makes, or the loops match nothing. 1017 belongs
// to i = 170 to 179, 670 to 679 and so on: 100 positions, 10 of them in account 3.
constexpr std::int64_t kAskedTradable = 1017;

// The fields the look-ups read, laid out flat.
struct PlainPosition {
    std::int64_t accountID;
    std::int64_t tradableID;
    std::int32_t routeID;
    bool sell;
    Decimal amount;
    Date createdDate;
    std::shared_ptr<const Position> position;
};

struct Book {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::unique_ptr<PositionBox> box;
    std::shared_ptr<const SymbolInfo> symbol;
    std::vector<PlainPosition> plain;

    // Fills the cache and the flat vector from the same Position objects, so both sides see equal
    // values. i = 173 gives account 3, tradable 1017, a buy (173 % 3 is 2) and amount 1 + 173 % 7
    // = 6.
    Book() {
        for (int i = 0; i < kPositions; ++i) {
            auto position = std::make_shared<Position>();
            position->positionID = i + 1;
            position->accountID = i % kLookupAccounts;
            // Dividing by the account count first gives ten neighbours, one per account, the same
            // instrument. With i % 50 instead, account 3 would never hold 1017.
            position->symbolID = SymbolID(kRoute, 1000 + (i / kLookupAccounts) % kLookupInstruments);
            position->operationType = i % 3 == 0 ? MarketOperationType::sell : MarketOperationType::buy;
            position->setAmount(Decimal(std::int64_t{1 + i % 7}));
            // Dates one millisecond apart leave no ties, so the highest matching i is the latest.
            position->createdDate = dateFromMilliseconds(1'700'000'000'000 + i);
            std::shared_ptr<const Position> published = position;
            cache->positionsDictionary.setValue(published, published->positionID);
            plain.push_back({published->accountID, published->symbolID->tradableID(), kRoute,
                             published->isSell(), published->amount(), published->createdDate, published});
        }
        PositionBox::Dependencies deps;
        deps.setupCache = cache;
        box = std::make_unique<PositionBox>(std::move(deps));
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(kRoute, kAskedTradable);
        fields.instrument = std::make_shared<Instrument>();
        symbol = std::make_shared<SymbolInfo>(std::move(fields));
    }
};

// Each benchmark calls this before its timing loop, which keeps the building out of the measured
// time.
Book& book() {
    static Book shared;
    return shared;
}

bool matches(const PlainPosition& p, std::int64_t accountID) {
    return p.tradableID == kAskedTradable && p.routeID == kRoute && p.accountID == accountID;
}

void BM_NetPositionAmount(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.box->netPositionAmount(kAskedAccount, b.symbol.get()));
    }
}
BENCHMARK(BM_NetPositionAmount);

// For account 3 the seven buys add up to 27 and the three sells to 14, so the loop ends at 13.
void BM_NetPositionAmountByHand(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        Decimal sum;
        for (const PlainPosition& p : b.plain) {
            if (!matches(p, kAskedAccount)) {
                continue;
            }
            // Once one amount is not a number the sum stays so, whatever follows.
            if (sum.isNaN() || p.amount.isNaN()) {
                sum = Decimal::notANumber();
            } else {
                sum = p.sell ? sum.subtracting(p.amount) : sum.adding(p.amount);
            }
        }
        // Positions that cancel out give an empty optional, not an amount of 0.
        std::optional<Decimal> result = sum.isZero() ? std::nullopt : std::optional<Decimal>(sum);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_NetPositionAmountByHand);

void BM_PositionsForInstrument(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.box->positionsForInstrument(kAskedAccount, b.symbol.get()));
    }
}
BENCHMARK(BM_PositionsForInstrument);

void BM_PositionsForInstrumentByHand(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        const PlainPosition* latest = nullptr;
        for (const PlainPosition& p : b.plain) {
            // Ends at i = 4673, the last of the ten matches, with amount 5.
            if (matches(p, kAskedAccount) && (!latest || p.createdDate > latest->createdDate)) {
                latest = &p;
            }
        }
        std::optional<Decimal> result = latest ? std::optional<Decimal>(latest->amount) : std::nullopt;
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PositionsForInstrumentByHand);

void BM_PositionsForSymbol(benchmark::State& state) {
    Book& b = book();
    const SymbolID asked(kRoute, kAskedTradable);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.box->positionsForSymbol(asked));
    }
}
BENCHMARK(BM_PositionsForSymbol);

void BM_PositionsForSymbolByHand(benchmark::State& state) {
    Book& b = book();
    for (auto _ : state) {
        std::vector<std::shared_ptr<const Position>> result;
        for (const PlainPosition& p : b.plain) {
            if (p.tradableID == kAskedTradable && p.routeID == kRoute) {
                // Copying the shared pointer counts a reference for each of the 100 matches, which
                // is part of the time.
                result.push_back(p.position);
            }
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PositionsForSymbolByHand);

const std::vector<quantelo::bench::RatioPair> kPositionLookupPairs = {
    {"BM_NetPositionAmount", "BM_NetPositionAmountByHand"},
    {"BM_PositionsForInstrument", "BM_PositionsForInstrumentByHand"},
    {"BM_PositionsForSymbol", "BM_PositionsForSymbolByHand"},
};

} // namespace

QUANTELO_BENCH_MAIN_WITH_RATIOS(kPositionLookupPairs)
