#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/QueueChecker.h"
#include "session/stores/ValuationSources.h"

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class SerialQueue;

class SymbolInfo;
class TimerSource;
struct Account;

// The valuation engine. Once started it revalues, every 300 ms on
// "trade_queue", every open position of every account against the latest
// prices and cross rates, sums the results per asset account, derives the
// margin figures, recomputes the exposure of every trade and posts
// "PROFITS_UPDATED".
//
// Each figure stays in one currency: gross and net P/L in the asset account's
// currency, their server-currency forms wholly in the server currency. A ratio
// with a zero divisor has no value.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
public:
    // Hands each pass its sources (an empty set while there are none).
    using SourcesProvider = std::function<ValuationSources()>;
    // Told at the end of every full pass (the session posts "PROFITS_UPDATED"
    // on its centre); none: nothing is told.
    using ProfitsUpdated = std::function<void()>;

    static constexpr int kIntervalMilliseconds = 300;

    // A scheduler whose passes run on the session's "trade_queue" handed.
    static std::shared_ptr<Scheduler> create(SourcesProvider sources, std::shared_ptr<SerialQueue> tradeQueue,
                                             ProfitsUpdated profitsUpdated = nullptr);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // (Re)starts the timer: a pass now, then one every 300 ms on "trade_queue".
    // The timer holds the scheduler weakly.
    void start();
    // Stops the timer; a pass already running finishes.
    void stop();
    bool isRunning() const;

    // One valuation pass over all accounts.
    void recalculateAccounts();
    // The exposure of every trade.
    void recalculateTradeExposure();

    // s × q × (rate × (1 − s × markup) × close − open × openRate) for markup
    // type 1, q = quantity × multiplier, s = +1 buy / −1 sell; otherwise the
    // plain profit converted at rate × (1 − markup) when not negative and at
    // rate × (1 + markup) when a loss.
    static double positionProfit(MarketOperationType side, int markupType, double quantity, double openPrice,
                                 double closePrice, double multiplier, double markup, double rate,
                                 double openRate);
    // The margin figures of one asset account from its balances and the sums
    // already in `figures`.
    static void updateAccountDerivedValues(const ValuedAccount& account, const AssetAccountInputs& inputs,
                                           AssetAccountFigures& figures);
    // The profit of a quantity between two prices in the account's currency;
    // none when the cross rate is unknown.
    std::optional<double> estimatedProfit(const IValuedSymbol& symbol, const ValuedAccount& account,
                                          MarketOperationType side, double quantity, double openPrice,
                                          double closePrice) const;
    // The same for an instrument and an account as the session's cache holds
    // them: in the currency of the account's current asset; none without one
    // or without the cross rate.
    std::optional<double> profitForClose(const SymbolInfo& symbol, const Account& account,
                                         MarketOperationType side, double quantity, double openPrice,
                                         double closePrice) const;

private:
    Scheduler(SourcesProvider sources, std::shared_ptr<SerialQueue> tradeQueue,
              ProfitsUpdated profitsUpdated);
    void tick();

    const SourcesProvider sources_;
    const std::shared_ptr<SerialQueue> tradeQueue_;
    const QueueChecker queueChecker_;
    const ProfitsUpdated profitsUpdated_;
    mutable Mutex mutex_;
    std::shared_ptr<TimerSource> timer_ GUARDED_BY(mutex_);
};

} // namespace quantelo
