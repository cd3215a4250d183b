#pragma once

#include "cache/InstrumentListRequestParams.h"
#include "foundation/concurrency/Mutex.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueChecker.h"
#include "protocol/DemoSymbolID.h"
#include "protocol/SymbolID.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace quantelo {

class CustomListMessage;
class DataCache;
class ExpirationDateGroup;
class InstrumentListResponseMessage;
class InstrumentMessage;
class OptionContractGroup;
class RouteMessage;
class SerialQueue;
class StoreContext;
class YTMMessage;

// The symbol store: turns the instruments of the data cache into symbols (one
// instrument, futures contract or option strike on one route) and keeps the
// cache's symbol indexes current; applies route, instrument, yield and custom
// list messages; answers instrument searches from the cache or asks the server.
//
// Threads: every writing operation runs on "trade_queue", the only writer of
// the model. Instruments, routes and symbols are published whole as
// shared_ptr<const T>: a change makes a new record and replaces the old one in
// every index, so a reader on another thread holds a consistent (if older)
// record. A rebuild that changes nothing keeps the published objects. The
// static look-ups read the cache's guarded collections and are safe from any
// thread.
class SymbolBox final : public ISymbolBox, public std::enable_shared_from_this<SymbolBox> {
public:
    using SymbolPtr = std::shared_ptr<const SymbolInfo>;
    using InstrumentPtr = std::shared_ptr<const Instrument>;
    // The symbols of a search answer, the request they answer, and what went
    // wrong when the search failed (no symbols then).
    using ListCompletion =
        std::function<void(const std::vector<SymbolPtr>& symbols, const InstrumentListRequestParams& params,
                           const std::optional<std::string>& error)>;
    // The symbols of a loaded option series.
    using SeriesCompletion = std::function<void(const std::vector<SymbolPtr>& symbols)>;

    // The store of the cache it is given (the session's setup cache of the
    // logon), reading the rest of the session through the context (a store
    // without a session: StoreContext::standalone over the cache).
    SymbolBox(std::shared_ptr<DataCache> cache, std::shared_ptr<const StoreContext> context);
    ~SymbolBox() override;
    SymbolBox(const SymbolBox&) = delete;
    SymbolBox& operator=(const SymbolBox&) = delete;

    const std::shared_ptr<DataCache>& dataCache() const { return cache_; }

    // ---- what the session calls, on "trade_queue"
    void applyRoute(const std::shared_ptr<const RouteMessage>& message) override;
    void applyInstrument(const std::shared_ptr<const InstrumentMessage>& message,
                         bool finishLoading) override;
    // Builds the symbols aside and publishes them whole (buildAllSymbolsAside).
    void finishInstrumentTransfer(std::function<void()> then) override {
        buildAllSymbolsAside(std::move(then));
    }
    void indexRoutesByInfoRoute() override { indexRoutesByQuoteRoute(); }

    // ---- symbol building
    // Builds the symbols of every instrument of the cache; after a reconnect
    // with fast reconnect on, also refreshes the session status of the symbols
    // the application holds. Builds and publishes on the calling thread.
    void buildAllSymbols();
    // The same without holding up "trade_queue" (where it is called): the
    // symbols are built on the symbol build queue from a copy of the inputs
    // taken now, while quotes and other messages go on; then, on
    // "trade_queue", every index takes its new contents in one step, the
    // instruments that changed meanwhile are built over them, and `then` runs.
    // Readers see the indexes before or after the build, never half of it.
    void buildAllSymbolsAside(std::function<void()> then);
    // The library queue that whole builds run on.
    static SerialQueue& buildQueue();
    // The session status of every symbol the application holds, from its
    // trade session's current period.
    void refreshSymbolStatuses();
    // The symbols of one instrument, filed in the cache's indexes (those of a
    // pseudo instrument only by name and data source).
    std::vector<SymbolPtr> buildSymbols(const InstrumentPtr& instrument, bool clearPseudo,
                                        bool includeFakeSeries, bool fromInstrumentList);
    // Files the symbol under its data-source symbol, when it has one.
    void registerDataSourceSymbol(const SymbolInfo& symbol);
    // Pseudo instruments from the records of an instrument list answer, by
    // instrument id; `skipKnown` leaves out instruments the cache holds.
    std::map<std::int32_t, std::shared_ptr<Instrument>>
    makePseudoInstruments(const InstrumentListResponseMessage& message, bool skipKnown) const;
    // The symbols of the instruments of a list answer.
    std::vector<SymbolPtr> makeSymbolsForInstrumentList(const InstrumentListResponseMessage& message,
                                                        bool includeFakeSeries, bool skipKnown);

    // ---- server messages
    void processRouteMessage(const RouteMessage& message);
    // Lists every route under the route that serves its quotes.
    void indexRoutesByQuoteRoute();
    void processYieldMessage(const YTMMessage& message);
    void processInstrumentMessage(const InstrumentMessage& message, bool finishLoading);
    void processCustomListMessage(const CustomListMessage& message);

    // The one custom list of the indices chart: its localised title and its
    // tradable ids; none and empty unless exactly one such list exists.
    std::pair<std::optional<std::string>, std::vector<std::int64_t>> indicesChartList() const;
    // The same with the full names of the symbols of each tradable id; an id
    // without symbols is asked for once and contributes nothing.
    std::pair<std::optional<std::string>, std::vector<std::string>> indicesChartSymbols();

    // ---- requests
    // Answers from the remembered answer of an equal request, else asks the
    // server. The completion runs on "trade_queue" with the symbols, or with
    // none when the request cannot be sent or is refused; a refusal is not
    // remembered.
    void requestInstrumentList(const InstrumentListRequestParams& params, ListCompletion completion);
    // Asks the trade connection for one instrument (by instrument or tradable
    // id) while the user's instrument list is not fixed; the answer arrives as
    // an instrument message.
    void requestInstrument(std::int32_t instrumentID);
    void requestInstrumentsByTradableID(std::int64_t tradableID);
    void requestYield(std::int32_t instrumentID, std::int32_t routeID);
    // Loads the strikes of a contract of an instrument (a fake option series)
    // and hands its symbols to the completion on "trade_queue".
    void loadOptionSeries(std::int64_t contractID, const InstrumentPtr& instrument,
                          SeriesCompletion completion);

    // ---- look-ups (any thread)
    // The symbol id market data is requested under: instrument id -1, not
    // continuous, on the quote route of the symbol's route when that differs
    // (routes of the session's cache, else of its setup cache).
    SymbolID marketDataSymbolID(const SymbolID& symbolID) const;
    // The same over the caches of any store context.
    static SymbolID marketDataSymbolID(const StoreContext& session, const SymbolID& symbolID);
    static SymbolPtr symbol(const DataCache& cache, const SymbolID& symbolID);
    // The symbol of an instrument (its own tradable id) on a route.
    static SymbolPtr symbolForInstrument(const DataCache& cache, std::int32_t instrumentID,
                                         std::int32_t routeID);
    // The symbol of a tradable id on a route, not continuous.
    static SymbolPtr symbolForTradableID(const DataCache& cache, std::int64_t tradableID,
                                         std::int32_t routeID);
    static std::vector<SymbolPtr> symbolsOfTradableID(const DataCache& cache, std::int64_t tradableID);
    static SymbolPtr symbolNamed(const DataCache& cache, const std::string& name);
    // The same over this store's cache.
    SymbolPtr symbol(const SymbolID& symbolID) const;
    SymbolPtr symbolForInstrument(std::int32_t instrumentID, std::int32_t routeID) const;
    SymbolPtr symbolForTradableID(std::int64_t tradableID, std::int32_t routeID) const;

private:
    struct Build;
    struct ZoneCalendar;
    struct Aside;
    struct Candidate;

    // The inputs of a whole build, taken on the writer's queue.
    std::shared_ptr<Aside> prepareAside() const;
    // Makes every symbol of the inputs into the aside indexes (any thread).
    void buildAside(Aside& aside) const;
    // Files the aside indexes into the cache (the writer's queue).
    void publishAside(Aside& aside);
    // The symbols of the instrument of the build (and of its routes).
    std::vector<SymbolPtr> makeSymbols(Build& build, bool includeFakeSeries) const;
    void fileAside(Build& build, const std::vector<SymbolPtr>& symbols) const;

    void processInstrumentListResponse(const InstrumentListResponseMessage& response,
                                       const InstrumentListRequestParams& params,
                                       const ListCompletion& completion);
    void replayInstrumentList(const std::vector<DemoSymbolID>& ids, const ListCompletion& completion,
                              const InstrumentListRequestParams& params) const;
    void sendInstrumentListRequest(const InstrumentListRequestParams& params,
                                   const ListCompletion& completion);
    void sendInstrumentRequest(bool byTradableID, std::int64_t id);

    SymbolPtr existingSymbol(Build& build, const SymbolID& symbolID) const;
    SymbolPtr ordinarySymbol(Build& build, const Route& route,
                             const std::shared_ptr<const Route>& routePtr) const;
    // `finish(SymbolInfo::Fields&)` sets what is particular to the contract.
    template <typename Finish>
    SymbolPtr futuresContractSymbol(Build& build, const SymbolID& symbolID,
                                    const std::shared_ptr<const Route>& route,
                                    const ExpirationDateGroup& group, std::int64_t optionExpirationDate,
                                    const std::shared_ptr<OptionContractGroup>& contract,
                                    const std::string& name, const Finish& finish) const;
    std::vector<SymbolPtr>
    optionSeriesSymbols(Build& build, const std::shared_ptr<const Route>& route,
                        const ExpirationDateGroup& group, std::int64_t optionExpirationDate,
                        const std::vector<std::shared_ptr<OptionContractGroup>>& contracts,
                        bool makePlaceholder) const;
    SymbolPtr publish(Build& build, const SymbolID& symbolID, Candidate&& candidate,
                      const SymbolPtr& existing) const;
    void fileIndexes(Build& build);
    std::int64_t optionExpirationDate(const ExpirationDateGroup& group) const;
    static std::int64_t optionExpirationDate(const ExpirationDateGroup& group, const ZoneCalendar& calendar);
    void updateTimeZone();

    const std::shared_ptr<DataCache> cache_;
    const std::shared_ptr<const StoreContext> context_;
    const std::shared_ptr<const SymbolEnvironment> environment_;
    // The calendar of the server's time zone, set before every build.
    std::unique_ptr<ZoneCalendar> calendar_;
    // Chart-index tradable ids already asked for.
    mutable Mutex chartMutex_;
    std::unordered_set<std::int64_t> requestedChartTradableIDs_ GUARDED_BY(chartMutex_);
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

// Fills a symbol from its instrument, refined by an expiration group and an
// option contract: the most specific source wins.
void fillSymbolFromInstrument(SymbolInfo& symbol, const Instrument& instrument,
                              const ExpirationDateGroup* group, const OptionContractGroup* contract);
// Fills the symbol's tick table: from the rows when there are any, else one
// default group of the tick size; false (nothing changed) without rows and
// with a NaN tick size.
bool applyVariableTickSizes(double tickSize, double tickCost, SymbolInfo::Fields& fields,
                            const std::vector<VariableTickGroupBean>* beans);

} // namespace quantelo
