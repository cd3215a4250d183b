#include "session/SessionBarSeries.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "history/bars/PlanSpreadLevelSource.h"
#include "history/loader/ChartHistoryLoader.h"
#include "history/loader/HistoryLoaderDelegate.h"
#include "history/series/CashItem.h"
#include "platform/BackgroundRelease.h"
#include "session/Session.h"
#include "session/connection/SessionServer.h"
#include "stores/SpreadPlanBox.h"

namespace quantelo {

namespace {

// Hands the quote store's deliveries to a series, as long as it exists.
class CashItemQuoteListener final : public IQuoteListener {
public:
    explicit CashItemQuoteListener(std::weak_ptr<CashItem> series) : series_(std::move(series)) {}

    void newQuote(const QuoteSnapshot& quote, KXSubscriptionType type) override {
        if (const auto series = series_.lock())
            series->onQuote(quote, type);
    }
    void newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage&) override {
        if (const auto series = series_.lock())
            series->onTrade(quote);
    }

private:
    const std::weak_ptr<CashItem> series_;
};

// Hands a loader's answer to a series, as long as it exists.
class CashItemLoadListener final : public HistoryLoaderDelegate {
public:
    explicit CashItemLoadListener(std::weak_ptr<CashItem> series) : series_(std::move(series)) {}

    void historyLoaded(const std::shared_ptr<const LoadedHistory>& records, const HistoryLoader&,
                       const ReloadHistoryParams& params, std::optional<std::uint16_t> subID,
                       std::int64_t subIDDate, bool failed) override {
        if (const auto series = series_.lock())
            series->historyLoaded(records, params, subID, subIDDate, failed);
    }

private:
    const std::weak_ptr<CashItem> series_;
};

// The levels of named plans in the session's current spread-plan store.
class SessionSpreadPlans final : public PlanSpreadLevelSource {
public:
    explicit SessionSpreadPlans(const Session& session) : session_(session), life_(session.life()) {}

    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument& instrument,
                                                    std::int64_t planID) const override {
        const auto alive = life_->use();
        const auto box = alive ? session_.spreadPlanBox() : nullptr;
        return box ? box->spreadLevel(instrument, planID) : nullptr;
    }

private:
    const Session& session_;
    const std::shared_ptr<const SessionLife> life_;
};

} // namespace

std::shared_ptr<const CashItemEnvironment> makeCashItemEnvironment(Session& session) {
    auto environment = std::make_shared<CashItemEnvironment>();
    // The series live on queues of their own and may outlast the session:
    // each call holds a use of its life, and answers nothing once it has
    // begun to go.
    const std::shared_ptr<const SessionLife> life = session.life();
    environment->symbol = [&session, life](const SymbolID& symbolID) -> std::shared_ptr<const SymbolInfo> {
        const auto alive = life->use();
        const auto cache = alive ? session.dataCache() : nullptr;
        return cache ? cache->symbolWithID(symbolID) : nullptr;
    };
    environment->hasServer = [&session, life] {
        const auto alive = life->use();
        return alive && session.server() != nullptr;
    };
    environment->spreadPlans = std::make_shared<SessionSpreadPlans>(session);
    environment->supportsPeriod = [&session, life](std::int64_t period) {
        const auto alive = life->use();
        const auto server = alive ? session.server() : nullptr;
        return server && server->supportsHistoryPeriod(period);
    };
    environment->startHistoryLoad = [&session,
                                     life](const ReloadHistoryParams& params,
                                           std::weak_ptr<CashItem> series) -> std::shared_ptr<void> {
        const auto alive = life->use();
        const auto server = alive ? session.server() : nullptr;
        if (!server)
            return nullptr;
        auto listener = std::make_shared<CashItemLoadListener>(std::move(series));
        const std::weak_ptr<HistoryLoaderDelegate> delegate = listener;
        if (!server->loadHistory(ChartHistoryRequest::make(params, delegate), listener))
            return nullptr;
        return listener;
    };
    environment->subscribe = [&session, life](const SymbolID& symbolID,
                                              std::weak_ptr<CashItem> series) -> std::shared_ptr<void> {
        const auto alive = life->use();
        if (!alive)
            return nullptr;
        auto listener = std::make_shared<CashItemQuoteListener>(std::move(series));
        session.quoteBox().subscribeTrades(symbolID, std::nullopt, listener);
        session.quoteBox().subscribeQuotes(symbolID, std::nullopt, listener);
        return listener;
    };
    environment->quoteDelayMinutes = [&session, life](const SymbolID& symbolID) {
        const auto alive = life->use();
        return alive ? session.quoteBox().quoteDelay(
                           symbolID, {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2,
                                      KXSubscriptionType::quoteLevel3, KXSubscriptionType::idbm})
                     : 0;
    };
    // The session's series let go of their previous loads there.
    environment->releaseQueue = makeBackgroundReleaseQueue("com.quantelo.release.queue");
    environment->released = [&session, life] {
        const auto alive = life->use();
        if (!alive)
            return;
        session.quoteBox().schedulePurge();
        if (const auto server = session.server())
            server->scheduleHistoryLoaderCleanup();
    };
    return environment;
}

} // namespace quantelo
