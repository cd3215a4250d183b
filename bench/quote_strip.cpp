// The depth panel's quote strip refreshing its nine slots for 1,000 quotes,
// one or two fields changing each, against the same nine field texts made by
// the quote formatter and set on nine plain labels (goal: at most 1.5× the
// labels' time and a p99 under 0.1 ms a quote; the runs report median and p99
// per quote in milliseconds).

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "controls/formatters/QuoteInfoMaker.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "properties/editors/CustomizeControl.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

constexpr int kQuoteStripQuotes = 1000;

// Both benchmarks walk this one list, so a field added here is added to both sides of the ratio.
const std::vector<QuoteInfoData> kSlots{
    QuoteInfoData::last, QuoteInfoData::changePercent, QuoteInfoData::volume,
    QuoteInfoData::open, QuoteInfoData::high,          QuoteInfoData::low,
    QuoteInfoData::bid,  QuoteInfoData::ask,           QuoteInfoData::spread};

// Made on the first call and never deleted. Each benchmark calls it before making a widget, since
// Qt needs the application object first. QApplication keeps references to argc and argv, so these
// are statics rather than locals.
QApplication& quoteStripBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = [] {
        auto* made = new QApplication(argc, argv);
        installColorThemeReader([] { return ColorTheme::light; });
        ColorManager::applyTheme(ColorTheme::light);
        return made;
    }();
    return *app;
}

// The quote holds its symbol through a weak pointer; the strong one here keeps the symbol alive
// while the quote is in use.
struct Market {
    std::shared_ptr<SymbolInfo> symbol;
    std::shared_ptr<Quote> quote;
};

Market makeMarket() {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::equities;
    instrument->barType = QuoteBarType::trade;
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    VariableTickGroup tick;
    tick.setTickSize(0.01);
    tick.setTickCost(0.01);
    tick.setPrecision(2);
    SymbolInfo::Fields fields;
    fields.symbolID = SymbolID(7, 1);
    fields.instrument = instrument;
    fields.route = route;
    fields.defaultTickGroup = tick;
    Market market;
    market.symbol = std::make_shared<SymbolInfo>(std::move(fields));
    market.quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(market.symbol));
    market.quote->setLastPrice(100);
    market.quote->setRealBid(99.99);
    market.quote->setRealAsk(100.01);
    market.quote->openTrade = 99;
    market.quote->highTrade = 101;
    market.quote->lowTrade = 98;
    market.quote->volumeTotal = 1000;
    // Published once: the runs afterwards change this same Quote object through market.quote and
    // do not publish again.
    market.symbol->liveQuote()->publish(market.quote);
    return market;
}

// One quote message: the last trade, and every other one the volume.
void nextQuote(Quote& quote, int index) {
    // The price climbs from 100.00 at index 0 to 100.49 at index 49 and is back at 100.00 at index
    // 50, so it differs from one quote to the next. The volume is never reset and gains 500 per
    // pass of 1,000 quotes.
    quote.setLastPrice(100 + (index % 50) * 0.01);
    if (index % 2 == 0) {
        quote.volumeTotal += 1;
    }
}

// Changes the quote outside the clock and times `update` alone, so that each benchmark is charged
// for its own refresh and not for the feed.
template <typename Update>
void runQuotes(benchmark::State& state, Quote& quote, Update update) {
    std::vector<double> quoteMs;
    for (auto _ : state) {
        // Cleared at each pass, so the percentiles below describe the last pass, while the
        // reported time covers all of them.
        quoteMs.clear();
        double total = 0;
        for (int index = 0; index < kQuoteStripQuotes; ++index) {
            nextQuote(quote, index);
            const auto start = std::chrono::steady_clock::now();
            update();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            quoteMs.push_back(seconds * 1000);
            total += seconds;
        }
        // UseManualTime takes the pass's time from this call, in seconds, hence the sum kept
        // beside the millisecond samples.
        state.SetIterationTime(total);
    }
    std::sort(quoteMs.begin(), quoteMs.end());
    state.counters["median_ms"] = quoteMs[quoteMs.size() / 2];
    // With 1,000 samples this is index 990, which leaves nine samples above it.
    state.counters["p99_ms"] = quoteMs[std::min(quoteMs.size() - 1, quoteMs.size() * 99 / 100)];
}

void BM_QuoteStripUpdateValues(benchmark::State& state) {
    quoteStripBenchApplication();
    const Market market = makeMarket();
    CustomizeControl control;
    control.setQuoteInfoPanelItems(kSlots);
    control.symbol = market.symbol;
    control.account = std::make_shared<Account>();
    control.resize(600, 60);
    control.updateValues();
    runQuotes(state, *market.quote, [&] { control.updateValues(); });
}
BENCHMARK(BM_QuoteStripUpdateValues)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The anchor: the nine texts set on nine labels at every quote.
void BM_NineLabelsSetText(benchmark::State& state) {
    quoteStripBenchApplication();
    const Market market = makeMarket();
    const auto account = std::make_shared<Account>();
    const QuoteInfoMaker maker;
    std::vector<std::unique_ptr<QLabel>> labels;
    std::vector<QString> captions;
    for (const QuoteInfoData field : kSlots) {
        labels.push_back(std::make_unique<QLabel>());
        // Built outside the timed part, so a quote costs the labels the formatting of the value,
        // the joining and setText.
        captions.push_back(QString::fromStdString(description(field)) + QStringLiteral(": "));
    }
    runQuotes(state, *market.quote, [&] {
        for (std::size_t slot = 0; slot < kSlots.size(); ++slot) {
            // A field without data gives an empty value, and its label then shows the caption
            // alone.
            const auto data = maker.valueData(kSlots[slot], *market.symbol, account.get());
            labels[slot]->setText(captions[slot] +
                                  QString::fromStdString(data ? data->value : std::string()));
        }
    });
}
BENCHMARK(BM_NineLabelsSetText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace quantelo

// The names must match what the library reports: Iterations(5) adds "/iterations:5" and
// UseManualTime adds "/manual_time", so a change to either registration has to be made here too.
const std::vector<quantelo::bench::RatioPair> kQuoteStripRatios = {
    {"BM_QuoteStripUpdateValues/iterations:5/manual_time", "BM_NineLabelsSetText/iterations:5/manual_time",
     1.5},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kQuoteStripRatios)
