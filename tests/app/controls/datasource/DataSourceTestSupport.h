#pragma once

#include "cache/DataCache.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "controls/datasource/DataSourceServices.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/Quote.h"
#include "instruments/SourceInfo.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <QObject>
#include <QSizeF>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace quantelo::test {

// Makes the controls' application before the members that follow it.
struct ControlsApplicationFirst {
    ControlsApplicationFirst();
};

// One call the hosts made of the data-source quote store.
struct DataSourceCall {
    bool subscribe = true;
    KXSubscriptionType kind = KXSubscriptionType::none;
    SymbolID symbol;
    SymbolID dataSource;

    bool operator==(const DataSourceCall&) const = default;
};

// A quote store that records its calls and answers the delays a test sets.
class RecordingDataSourceStore final : public DataSourceQuoteStore {
public:
    std::vector<DataSourceCall> calls;
    std::unordered_map<SymbolID, std::int64_t> delays;

    void subscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                   const std::shared_ptr<IQuoteListener>& listener) override {
        (void)listener;
        calls.push_back({true, kind, symbolID, dataSourceID});
    }
    void unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID, const SymbolID& dataSourceID,
                     const std::shared_ptr<IQuoteListener>& listener) override {
        (void)listener;
        calls.push_back({false, kind, symbolID, dataSourceID});
    }
    std::int64_t quoteDelay(const SymbolID& symbolID,
                            const std::vector<KXSubscriptionType>& kinds) const override {
        (void)kinds;
        const auto found = delays.find(symbolID);
        return found == delays.end() ? 0 : found->second;
    }
};

// The two calls of one subscribe (or unsubscribe) of a pair: level 1, then trades.
inline std::vector<DataSourceCall> pairCalls(bool subscribe, const SymbolID& symbol, const SymbolID& source) {
    return {{subscribe, KXSubscriptionType::quoteLevel1, symbol, source},
            {subscribe, KXSubscriptionType::quoteLevel3, symbol, source}};
}

// Plain digits, quantities in units.
class PlainNumbers final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return "en_US"; }
};

// The panel side of a host: its symbol, its quote listener and the sizes it
// was told.
class FakeDataSourcePanel final : public QObject, public DataSourceParentViewDelegate {
public:
    std::optional<SymbolID> symbol;
    std::shared_ptr<IQuoteListener> listener = std::make_shared<IQuoteListener>();
    std::vector<QSizeF> sizes;
    std::vector<double> heights;

    std::optional<SymbolID> currentSymbolID() const override { return symbol; }
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override { return listener; }
    void widgetSizeChanged(double width, double height) override { sizes.emplace_back(width, height); }
    void widgetHeightChanged(double height) override { heights.push_back(height); }
};

// The instruments of the data-source tests, all on trading route 1 whose
// quotes come from route 1; data sources on route 2 (venues 1 "NYSE",
// 2 "ARCA"; route 3 names venue 1 "LSE").
struct DataSourceWorld {
    static constexpr std::int32_t tradingRoute = 1;
    static constexpr std::int32_t sourceRoute = 2;

    // A and B take their data from route 2; noProduct's products refuse it;
    // ownRefused is its own source on a route without quotes; noSource has
    // none; ownAllowed is its own source on a quoted route.
    SymbolID a{tradingRoute, 1001};
    SymbolID b{tradingRoute, 1002};
    SymbolID noProduct{tradingRoute, 1003};
    SymbolID ownRefused{tradingRoute, 1004};
    SymbolID noSource{tradingRoute, 1005};
    SymbolID ownAllowed{tradingRoute, 1006};
    SymbolID notCached{tradingRoute, 1999};
    SymbolID sourceA{sourceRoute, 5001};
    SymbolID sourceB{sourceRoute, 5002};

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<RecordingDataSourceStore> store = std::make_shared<RecordingDataSourceStore>();
    std::set<std::int32_t> grantedInstruments{101, 102, 104, 105, 106};
    std::unordered_map<SymbolID, std::shared_ptr<SymbolInfo>> symbols;
    FakeInstrumentDirectory directory;
    ScopedInstall<FormattingSettings> numbers{std::make_shared<PlainNumbers>()};

    DataSourceWorld() {
        auto route = std::make_shared<Route>();
        route->routeID = tradingRoute;
        route->quoteRouteID = tradingRoute;
        directory.routes[tradingRoute] = route;
        add(a, 101, sourceA, {});
        add(b, 102, sourceB, {});
        add(noProduct, 103, SymbolID(sourceRoute, 5003), {});
        add(ownRefused, 104, std::nullopt, {}, true);
        add(noSource, 105, std::nullopt, {});
        add(ownAllowed, 106, std::nullopt, {tradingRoute}, true);
        cache->sourceDictionary.set({
            {sourceRoute, {{1, SourceInfo(1, "N", "NYSE")}, {2, SourceInfo(2, "A", "ARCA")}}},
            {3, {{1, SourceInfo(1, "L", "LSE")}}},
        });
    }

    void add(const SymbolID& id, std::int32_t instrumentID, std::optional<SymbolID> source,
             std::vector<std::int32_t> infoRoutes, bool ownSource = false) {
        auto instrument = std::make_shared<Instrument>();
        instrument->instrumentID = instrumentID;
        instrument->type = KXInstrumentType::equities;
        instrument->barType = QuoteBarType::trade;
        instrument->infoRouteIDs = std::move(infoRoutes);
        if (ownSource) {
            instrument->dataSourceTrInstrId = -1;
            instrument->dataSourceRouteId = -1;
        } else if (source) {
            instrument->dataSourceTrInstrId = source->tradableID();
            instrument->dataSourceRouteId = source->routeID();
        }
        auto route = std::make_shared<Route>();
        route->routeID = id.routeID();
        route->quoteRouteID = id.routeID();
        auto symbol = SymbolBuilder().id(id).instrument(instrument).route(route).tickSize(0.01, 2).shared();
        symbols[id] = symbol;
        cache->symbolsDictionary.get()->setValue(symbol, id);
    }

    // Publishes the data-source quote of the symbol, as the quote store does.
    void publishSource(const SymbolID& id, const std::function<void(Quote&)>& fill) {
        const auto& symbol = symbols.at(id);
        auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
        fill(*quote);
        symbol->liveQuote()->publishDataSource(quote);
    }

    DataSourceServices services() const {
        DataSourceServices made;
        const std::shared_ptr<const DataCache> held = cache;
        made.dataCache = [held] { return held; };
        const std::set<std::int32_t>* granted = &grantedInstruments;
        made.isDataSource = [granted](const Instrument& instrument) {
            return granted->count(instrument.instrumentID) > 0;
        };
        made.quotes = store;
        return made;
    }
};

} // namespace quantelo::test
