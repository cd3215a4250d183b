// The quote fields' display texts: QuoteInfoMaker::valueData for every field
// of 1,000 symbols, against formatting the same numbers with NumberFormatting
// alone.
#include "BenchRatios.h"

#include "controls/formatters/QuoteInfoMaker.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr int kQuoteInfoSymbols = 1000;
// The benchmarks run field from 0 to kFields - 1 and cast it to QuoteInfoData, so an enumerator
// numbered above countdown would not be measured.
constexpr int kFields = static_cast<int>(QuoteInfoData::countdown) + 1;

// Made on the first call and returned again to the second benchmark, since a process may hold only
// one QApplication. It keeps a reference to argc and uses argv for its whole life, hence the
// statics.
QApplication& quoteInfoApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

// Every price is an offset from the one passed in, so symbols show different texts: for 100 the
// bid is 100, the ask 100.02 and the last price 100.01. At index 0 the funding rate is zero.
void fillQuoteInfoQuote(Quote& quote, double price, int at) {
    quote.setRealBid(price);
    quote.setRealAsk(price + 0.02);
    quote.setLastPrice(price + 0.01);
    quote.prevCloseTrade = price - 1.5;
    quote.openTrade = price - 1;
    quote.highTrade = price + 2;
    quote.lowTrade = price - 2;
    quote.volumeTotal = 1000 + at;
    quote.askSize = 10 + at;
    quote.bidSize = 20 + at;
    quote.lastSize = 5;
    quote.avgTradedPrice = price;
    quote.settlementPrice = price;
    quote.fiftyTwoWeekHighPrice = price * 1.5;
    quote.fundingRate = 0.0001 * at;
}

std::vector<std::shared_ptr<SymbolInfo>> quoteInfoSymbols() {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::equities;
    instrument->barType = QuoteBarType::trade;
    instrument->tradingEx = "XNAS";
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    VariableTickGroup tick;
    tick.setTickSize(0.01);
    tick.setTickCost(0.01);
    tick.setPrecision(2);
    std::vector<std::shared_ptr<SymbolInfo>> symbols;
    for (int at = 0; at < kQuoteInfoSymbols; ++at) {
        // Prices run from 100 for the first symbol to 469.63 for the last (100 + 999 * 0.37).
        const double price = 100 + at * 0.37;
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(7, at);
        fields.instrument = instrument;
        fields.route = route;
        fields.defaultTickGroup = tick;
        fields.priceLowLimit = price - 10;
        fields.priceHighLimit = price + 10;
        // The fields are moved from here, which is why each pass builds a new set, while the
        // instrument and route are shared by all symbols.
        auto symbol = std::make_shared<SymbolInfo>(std::move(fields));
        // The quote gets only a weak pointer to its symbol, so the returned vector must stay alive
        // while the symbols are in use. It is filled before it is published.
        auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
        fillQuoteInfoQuote(*quote, price, at);
        symbol->liveQuote()->publish(quote);
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

void BM_QuoteInfoMakerAllFields(benchmark::State& state) {
    quoteInfoApplication();
    const auto symbols = quoteInfoSymbols();
    const QuoteInfoMaker maker;
    for (auto _ : state) {
        for (const auto& symbol : symbols) {
            for (int field = 0; field < kFields; ++field) {
                benchmark::DoNotOptimize(
                    maker.valueData(static_cast<QuoteInfoData>(field), *symbol, nullptr));
            }
        }
    }
}
BENCHMARK(BM_QuoteInfoMakerAllFields)->Unit(benchmark::kMillisecond);

// The anchor: one amount text per field and symbol, of the numbers the fields show.
void BM_NumberFormattingAlone(benchmark::State& state) {
    quoteInfoApplication();
    const auto symbols = quoteInfoSymbols();
    for (auto _ : state) {
        for (const auto& symbol : symbols) {
            const auto quote = symbol->quote();
            // Five numbers stand in for all fields, picked by field % 5: field 7 formats the last
            // price. Each pass thus makes as many texts as BM_QuoteInfoMakerAllFields, which keeps
            // the two times comparable.
            const double numbers[] = {quote->realBid(), quote->realAsk(), quote->lastPrice(),
                                      quote->volumeTotal, quote->askSize};
            for (int field = 0; field < kFields; ++field) {
                benchmark::DoNotOptimize(NumberFormatting::formatAmount(numbers[field % 5], 2, 2));
            }
        }
    }
}
BENCHMARK(BM_NumberFormattingAlone)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

// The strings repeat the function names registered with BENCHMARK, so renaming a benchmark means
// changing its entry here too.
const std::vector<quantelo::bench::RatioPair> kQuoteInfoRatios = {
    {"BM_QuoteInfoMakerAllFields", "BM_NumberFormattingAlone"},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kQuoteInfoRatios)
