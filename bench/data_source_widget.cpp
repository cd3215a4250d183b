// A data-source host in a panel receiving 1,000 source quotes a second for
// 10 seconds: each quote is published into the symbol's data-source slot and
// runs the host's updateWidget (six values, three venues and the delayed
// marker). The anchor sets six labels to the same texts, formatted
// beforehand, in a widget shown as the host's is (a shown label's text asks
// for its repaint). Goal: at most 3× the anchor. The same labels never shown
// (a hidden label only stores its text) are reported beside it as a floor.
// Both check that the last quote's values are the ones shown.
//
// Two streams: every value of every quote changes (argument 1: the worst
// case), or each quote changes one of the six values in turn (argument 0, as
// a level 1 feed mostly does: a new bid size, a new last price).
#include "BenchRatios.h"

#include "cache/DataCache.h"
#include "controls/datasource/DataSourceArrowButtonView.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SourceInfo.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"

#include <QApplication>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kQuotes = 10'000; // 1,000 a second for 10 seconds

QApplication& dataSourceApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);
    return *application;
}

class BenchPanel final : public QObject, public DataSourceParentViewDelegate {
public:
    SymbolID symbol{1, 1001};
    std::shared_ptr<IQuoteListener> listener = std::make_shared<IQuoteListener>();
    std::optional<SymbolID> currentSymbolID() const override { return symbol; }
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override { return listener; }
};

class NoDelayStore final : public DataSourceQuoteStore {
public:
    void subscribe(KXSubscriptionType, const SymbolID&, const SymbolID&,
                   const std::shared_ptr<IQuoteListener>&) override {}
    void unsubscribe(KXSubscriptionType, const SymbolID&, const SymbolID&,
                     const std::shared_ptr<IQuoteListener>&) override {}
    std::int64_t quoteDelay(const SymbolID&, const std::vector<KXSubscriptionType>&) const override {
        return 0;
    }
};

struct DataSourceBench {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<SymbolInfo> symbol;
    std::vector<std::shared_ptr<const Quote>> quotes;

    explicit DataSourceBench(bool everyValueChanges) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = 101;
        instrument->type = KXInstrumentType::equities;
        instrument->dataSourceRouteId = 2;
        instrument->dataSourceTrInstrId = 5001;
        auto route = std::make_shared<Route>();
        route->routeID = 1;
        route->quoteRouteID = 1;
        VariableTickGroup tick;
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        tick.setPrecision(2);
        SymbolInfo::Fields fields;
        fields.symbolID = SymbolID(1, 1001);
        fields.instrument = instrument;
        fields.route = route;
        fields.defaultTickGroup = tick;
        symbol = std::make_shared<SymbolInfo>(std::move(fields));
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        cache->sourceDictionary.set(
            {{2, {{1, SourceInfo(1, "N", "NYSE")}, {2, SourceInfo(2, "A", "ARCA")}}}});
        double values[6] = {100.00, 100.02, 100.01, 100, 200, 1};
        for (int at = 0; at < kQuotes; ++at) {
            auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
            for (int field = 0; field < 6; ++field) {
                if (everyValueChanges || at % 6 == field) {
                    values[field] += field < 3 ? 0.01 : 1;
                }
            }
            quote->setRealBid(values[0]);
            quote->setRealAsk(values[1]);
            quote->setLastPrice(values[2]);
            quote->bidSize = values[3];
            quote->askSize = values[4];
            quote->lastSize = values[5];
            quote->bidVenue = 1;
            quote->askVenue = 2;
            quote->lastVenue = static_cast<std::int16_t>(everyValueChanges ? 1 + at % 2 : 1);
            quotes.push_back(std::move(quote));
        }
    }

    DataSourceServices services() const {
        DataSourceServices made;
        const std::shared_ptr<const DataCache> held = cache;
        made.dataCache = [held] { return held; };
        made.isDataSource = [](const Instrument&) { return true; };
        made.quotes = std::make_shared<NoDelayStore>();
        return made;
    }
};

// The six labels show the last quote's values.
bool showsLastQuote(const DataSourceWidgetView& widget, const DataSourceBench& bench) {
    const SnapshotInfoMaker& maker = widget.snapshotInfoMaker();
    const Quote* last = bench.quotes.back().get();
    const SymbolInfo& symbol = *bench.symbol;
    const std::pair<QLabel*, std::optional<ValueData>> shown[] = {
        {widget.bidPriceLb, maker.bidPriceInfo(symbol, last)},
        {widget.askPriceLb, maker.askPriceInfo(symbol, last)},
        {widget.lastPriceLb, maker.lastPriceInfo(symbol, last)},
        {widget.bidSizeLb, maker.bidSizeInfo(symbol, last)},
        {widget.askSizeLb, maker.askSizeInfo(symbol, last)},
        {widget.lastSizeLb, maker.lastSizeInfo(symbol, last)},
    };
    for (const auto& [label, value] : shown) {
        if (!value || label->text() != QString::fromStdString(value->value)) {
            return false;
        }
    }
    return true;
}

void BM_HostUpdateWidget(benchmark::State& state) {
    dataSourceApplication();
    DataSourceBench bench(state.range(0) != 0);
    BenchPanel panel;
    DataSourceArrowButtonView host;
    host.setServices(bench.services());
    host.setDelegate(&panel);
    host.refresh();
    host.toggleWidget();
    bool finalShown = true;
    for (auto _ : state) {
        for (const auto& quote : bench.quotes) {
            bench.symbol->liveQuote()->publishDataSource(quote);
            host.updateWidget(panel.symbol);
        }
        finalShown = finalShown && showsLastQuote(*host.widgetVw(), bench);
    }
    state.counters["finalValueShown"] = finalShown ? 1 : 0;
    state.counters["labelsVisible"] = host.widgetVw()->bidPriceLb->isVisible() ? 1 : 0;
    state.counters["perQuote_ns"] =
        benchmark::Counter(static_cast<double>(kQuotes) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HostUpdateWidget)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The anchor: six labels take the same texts, formatted before the clock runs.
// Run twice: with the widget never shown (a hidden label only stores its
// text: the floor, less work than a shown widget's), and shown as the host's
// widget is, the fastest way there: which labels change is known before the
// clock runs too; a single changed label takes its text as it is (its own
// repaint request), several take theirs with their requests held back and
// their parent repaints their cells once.
void sixPreformattedLabels(benchmark::State& state, bool shown) {
    dataSourceApplication();
    DataSourceBench bench(state.range(0) != 0);
    DataSourceWidgetView widget;
    if (shown) {
        widget.show();
    }
    const SnapshotInfoMaker& maker = widget.snapshotInfoMaker();
    std::vector<std::array<QString, 6>> texts;
    for (const auto& quote : bench.quotes) {
        texts.push_back({QString::fromStdString(maker.bidPriceInfo(*bench.symbol, quote.get())->value),
                         QString::fromStdString(maker.askPriceInfo(*bench.symbol, quote.get())->value),
                         QString::fromStdString(maker.lastPriceInfo(*bench.symbol, quote.get())->value),
                         QString::fromStdString(maker.bidSizeInfo(*bench.symbol, quote.get())->value),
                         QString::fromStdString(maker.askSizeInfo(*bench.symbol, quote.get())->value),
                         QString::fromStdString(maker.lastSizeInfo(*bench.symbol, quote.get())->value)});
    }
    // Which texts differ from the quote's before (all at the first quote).
    std::vector<std::array<bool, 6>> changes(texts.size());
    for (std::size_t at = 0; at < texts.size(); ++at) {
        for (int i = 0; i < 6; ++i) {
            changes[at][i] = at == 0 || texts[at][i] != texts[at - 1][i];
        }
    }
    QLabel* labels[] = {widget.bidPriceLb, widget.askPriceLb, widget.lastPriceLb,
                        widget.bidSizeLb,  widget.askSizeLb,  widget.lastSizeLb};
    bool finalShown = true;
    for (auto _ : state) {
        for (std::size_t at = 0; at < texts.size(); ++at) {
            const auto& quoteTexts = texts[at];
            if (!shown) {
                for (int i = 0; i < 6; ++i) {
                    labels[i]->setText(quoteTexts[i]);
                }
                continue;
            }
            const auto& changed = changes[at];
            int count = 0;
            int only = 0;
            for (int i = 0; i < 6; ++i) {
                if (changed[i]) {
                    ++count;
                    only = i;
                }
            }
            if (count == 1) {
                labels[only]->setText(quoteTexts[only]);
                continue;
            }
            QRect held;
            for (int i = 0; i < 6; ++i) {
                if (!changed[i]) {
                    continue;
                }
                labels[i]->setAttribute(Qt::WA_UpdatesDisabled, true);
                labels[i]->setText(quoteTexts[i]);
                labels[i]->setAttribute(Qt::WA_UpdatesDisabled, false);
                held |= labels[i]->geometry();
            }
            if (!held.isEmpty()) {
                widget.contentVw->update(held);
            }
        }
        finalShown = finalShown && showsLastQuote(widget, bench);
    }
    state.counters["finalValueShown"] = finalShown ? 1 : 0;
    state.counters["labelsVisible"] = widget.bidPriceLb->isVisible() ? 1 : 0;
    state.counters["perQuote_ns"] =
        benchmark::Counter(static_cast<double>(kQuotes) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SixPreformattedLabels(benchmark::State& state) { sixPreformattedLabels(state, false); }
BENCHMARK(BM_SixPreformattedLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SixPreformattedShownLabels(benchmark::State& state) { sixPreformattedLabels(state, true); }
BENCHMARK(BM_SixPreformattedShownLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quantelo

const std::vector<quantelo::bench::RatioPair> kDataSourceWidgetRatios = {
    {"BM_HostUpdateWidget/0", "BM_SixPreformattedLabels/0"},
    {"BM_HostUpdateWidget/1", "BM_SixPreformattedLabels/1"},
    {"BM_HostUpdateWidget/0", "BM_SixPreformattedShownLabels/0", 3},
    {"BM_HostUpdateWidget/1", "BM_SixPreformattedShownLabels/1", 3},
};
QUANTELO_BENCH_MAIN_WITH_RATIOS(kDataSourceWidgetRatios)
