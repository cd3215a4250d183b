#pragma once

#include "foundation/concurrency/Mutex.h"
#include "history/ReloadHistoryParams.h"
#include "history/TimeFrameInfo.h"
#include "history/bars/BarCalendar.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/LoadedHistory.h"
#include "history/series/BarColumns.h"
#include "history/series/CashItemDelegate.h"
#include "history/series/CashItemEnvironment.h"
#include "history/series/SeriesIndicator.h"
#include "instruments/Quote.h"
#include "messages/QuoteMessages.h"
#include "protocol/MarketDataEnums.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class Instrument;
class SerialQueue;

// A quote waiting for the end of a load, with the way it came.
struct QuoteSubTypeHolder {
    QuoteSnapshot quote;
    KXSubscriptionType subscriptionType = KXSubscriptionType::none;
};

// The bar series of one instrument in one time frame: it loads its history
// (older bars as the chart scrolls back), builds bars of its period, keeps
// its last bar current from live quotes and trades and drives its indicator
// calculators.
//
// Threads: everything after construction runs on the series' own serial
// queue ("CashItemQueue"): loads, answers, live quotes, indicator builds and
// the delegate's calls. The entry points marked "any thread" hop there with a
// weak reference, so a released series receives nothing. The members marked
// "on the queue" must be called there (perform() runs a task there); other
// threads read the bars through perform() or a copy (bars()).
class CashItem : public std::enable_shared_from_this<CashItem> {
public:
    // The most quotes kept while a load runs; further ones are dropped.
    static constexpr std::size_t maxQueuedQuotes = 32767;

    // Quotes that were not applied, by reason.
    struct DroppedQuotes {
        std::int64_t outsideSession = 0;
        std::int64_t older = 0;
        std::int64_t queueFull = 0;
    };

    // A plain series subscribed to the live data of its symbol (makeCashItem
    // picks the class of a time frame).
    static std::shared_ptr<CashItem> make(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                                          bool showExtendedSession,
                                          std::shared_ptr<const CashItemEnvironment> environment);
    virtual ~CashItem();
    CashItem(const CashItem&) = delete;
    CashItem& operator=(const CashItem&) = delete;

    // ---- Any thread
    const TimeFrameInfo& timeFrameInfo() const { return timeFrameInfo_; }
    const SymbolID& symbolID() const { return symbolID_; }
    std::int64_t period() const { return period_; }
    QuoteBarType historyType() const { return historyType_; }
    ChartDataType chartDataType() const { return chartDataType_; }
    const std::string& additionalKey() const { return additionalKey_; }
    SerialQueue& queue() const { return *cashItemQueue_; }
    // Runs the task on the series' queue and waits for it; at once when
    // called there. Never from a queue the series itself waits for.
    void perform(const std::function<void()>& task) const;
    // As perform, for a short task that only reads the series: when the
    // queue has nothing else to run it runs on the calling thread, as an item
    // of the queue (SerialQueue::syncHereIfIdle).
    void performRead(const std::function<void()>& task) const;
    // A copy of the bars, taken on the series' queue.
    BaseIntervalHolder bars() const;
    DroppedQuotes droppedQuotes() const;

    void setDelegate(std::weak_ptr<CashItemDelegate> delegate) EXCLUDES(delegateMutex_);
    // Starts a load; its end is the delegate's historyDidLoad.
    void reloadHistory(ReloadHistoryParams params);
    // The answer of a history load (the loader's queue): empty, or null, when
    // it brought nothing.
    void historyLoaded(std::shared_ptr<const LoadedHistory> records, ReloadHistoryParams params,
                       std::optional<std::uint16_t> subID, std::int64_t subIDDate, bool failed);
    // Live data from the quote store.
    void onQuote(QuoteSnapshot quote, KXSubscriptionType subscriptionType);
    void onTrade(QuoteSnapshot quote);

    // ---- On the queue
    const BaseIntervalHolder& nonEmptyCashArray() const { return nonEmptyCashArray_; }
    std::int64_t count() const { return nonEmptyCashArray_.count(); }
    virtual std::shared_ptr<BaseInterval> lastBar() const;
    // nullptr outside the bars.
    std::shared_ptr<BaseInterval> barAt(std::int64_t index) const;
    std::optional<std::int64_t> firstBarTime() const { return firstBarTime_; }
    std::int64_t startTime() const { return startTime_; }
    std::int64_t requestID() const { return requestID_; }
    bool loading() const { return loading_; }
    std::int64_t lastRequestedFromTime() const { return lastRequestedFromTime_; }
    std::size_t queuedQuotes() const { return quoteQueue_.size(); }
    bool showExtendedSession() const { return showExtendedSession_; }
    // The instrument, looked up in the session's cache on first use.
    std::shared_ptr<const SymbolInfo> symbol();
    // The same record without a count of its own, for a series' hot loops:
    // the series keeps it for its life.
    const SymbolInfo* symbolRecord();
    const BarCalendar& instrumentCalendar() const { return instrumentCalendar_; }

    // Calculators fed by this series, in the order they were added; each at
    // most once (identity).
    void addIndicator(const std::shared_ptr<SeriesIndicator>& indicator);
    void removeIndicator(const SeriesIndicator& indicator);
    const std::vector<std::shared_ptr<SeriesIndicator>>& indicators() const { return indicators_; }
    // Builds every calculator anew, then barsDidUpdate.
    void recalculateIndicators();
    // The bars' prices as columns, shared by the calculators that read them:
    // made on first use, kept while a calculator holds them.
    std::shared_ptr<BarColumns> barColumns();

    // Applies one live quote (it has passed onQuote or onTrade).
    void processQuote(const QuoteSnapshot& quote, KXSubscriptionType subscriptionType);
    // Applies the quotes kept during a load that are newer than the history
    // (by time, else by sequence), then empties the queue.
    void replayQueuedQuotes(std::optional<std::uint16_t> subID, std::int64_t subIDDate);
    // Ends a load: stores the bars, tells the delegate, replays the quotes.
    void finishLoading(const BaseIntervalHolder& holder, std::optional<std::uint16_t> subID,
                       std::int64_t subIDDate, bool failed);
    // The time left in the last bar ("60t" for a bar of ticks that lacks 60).
    virtual std::string timeToNextBarText();

    // ---- Bar building (on the queue: the calendar is the series')
    // (base unit, count) of a period: ticks (0), minutes (1) or days (1440).
    static std::pair<std::int64_t, std::int64_t> splitPeriod(std::int64_t period);
    void removeDailyDuplicates(BaseIntervalHolder& holder) const;
    BaseIntervalHolder filterValidBars(const BaseIntervalHolder& holder) const;
    BaseIntervalHolder mergeBars(const BaseIntervalHolder& current, const BaseIntervalHolder& loaded) const;
    BaseIntervalHolder buildBars(const BaseIntervalHolder& holder, std::int64_t count, std::int64_t period,
                                 const ReloadHistoryParams& params);
    BaseIntervalHolder aggregateBars(const BaseIntervalHolder& bars, std::int64_t period);
    BaseIntervalHolder buildTickBars(const BaseIntervalHolder& holder, std::int64_t period) const;
    BaseIntervalHolder buildSecondBars(const BaseIntervalHolder& holder, std::int64_t seconds) const;
    // The index in [low, high] of the bar equal to `bar`; -1 when none.
    static std::int64_t findBarIndex(const BaseIntervalHolder& holder, const BaseInterval& bar,
                                     std::int64_t low, std::int64_t high);
    // The bars a load's records make, before they are merged.
    BaseIntervalHolder barsOfRecords(const LoadedHistory& records, std::int64_t loadedPeriod);

protected:
    CashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID, bool showExtendedSession,
             std::shared_ptr<const CashItemEnvironment> environment);

    // Hooks of live updates.
    virtual void onBarOpened(const std::shared_ptr<BaseInterval>& bar);
    virtual void onBarUpdated(const std::shared_ptr<BaseInterval>& bar);
    virtual void onBarOutOfRange(const std::shared_ptr<BaseInterval>& bar);
    // Takes the filtered and merged bars of a load.
    virtual void setBars(BaseIntervalHolder holder);
    // Ends a load that brought no bars with the bars the series holds.
    virtual void finishWithCurrentBars(bool failed);
    // The bars a load's bars are merged with: the series' own, or the base
    // bars an aggregated series keeps aside.
    virtual BaseIntervalHolder& loadedBaseBars() { return nonEmptyCashArray_; }

    const CashItemEnvironment& environment() const { return *environment_; }
    // What a subclass changes of the series' state (on the queue).
    BaseIntervalHolder& mutableCashArray() { return nonEmptyCashArray_; }
    void setLoading(bool loading) { loading_ = loading; }
    std::vector<QuoteSubTypeHolder>& quoteQueue() { return quoteQueue_; }
    // The delegate when it is still there.
    std::shared_ptr<CashItemDelegate> delegate() const EXCLUDES(delegateMutex_);
    std::int64_t now() const;
    void assertOnQueue() const;
    void subscribe();

private:
    void startLoading(ReloadHistoryParams params);
    void loadHistory(ReloadHistoryParams params);
    void buildLoadedBars(const LoadedHistory& records, const ReloadHistoryParams& params,
                         std::optional<std::uint16_t> subID, std::int64_t subIDDate, bool failed);
    void applyLoadedBars(BaseIntervalHolder holder);
    void acceptQuote(const QuoteSnapshot& quote, KXSubscriptionType subscriptionType);
    void acceptTrade(const QuoteSnapshot& quote);
    bool passesSessionFilter(const Quote& quote) const;
    bool keepsHistoryBar(const BaseInterval& bar, const SymbolInfo* symbol) const;
    std::shared_ptr<BaseInterval> barOfQuote(const Quote& quote, KXSubscriptionType type, std::int64_t period,
                                             bool tick, const ISpreadLevel* level) const;
    // The level the time frame's named spread plan gives the instrument;
    // nullptr without a plan, an instrument or the environment's plans.
    std::shared_ptr<const ISpreadLevel> planSpreadLevel(const Instrument* instrument) const;
    void appendOpenedBar(const std::shared_ptr<BaseInterval>& bar);

    const std::shared_ptr<const CashItemEnvironment> environment_;
    const SymbolID symbolID_;
    const TimeFrameInfo timeFrameInfo_;
    const std::int64_t period_;
    const QuoteBarType historyType_;
    const ChartDataType chartDataType_;
    const std::string additionalKey_;
    const std::shared_ptr<SerialQueue> cashItemQueue_;

    mutable Mutex delegateMutex_;
    std::weak_ptr<CashItemDelegate> delegate_ GUARDED_BY(delegateMutex_);
    std::atomic<std::int64_t> droppedOutsideSession_{0};
    std::atomic<std::int64_t> droppedOlder_{0};
    std::atomic<std::int64_t> droppedQueueFull_{0};

    // Kept for the series' life: the quote store and the history loader hold
    // them weakly.
    std::shared_ptr<void> quoteListener_;
    std::shared_ptr<void> loadListener_;

    // The fields below belong to the series' queue.
    bool showExtendedSession_;
    std::optional<std::shared_ptr<const SymbolInfo>> symbol_;
    BarCalendar instrumentCalendar_;
    std::optional<std::int64_t> firstBarTime_;
    std::int64_t requestID_ = 0;
    std::vector<std::shared_ptr<SeriesIndicator>> indicators_;
    std::weak_ptr<BarColumns> barColumns_;
    std::int64_t lastRequestedFromTime_ = 0;
    std::vector<QuoteSubTypeHolder> quoteQueue_;
    bool loading_ = false;
    // Set from the subscription until the first load starts (or bars are
    // loaded): a quote that comes before it is held as during a load (the
    // load's start then takes the instrument's current quote instead), so
    // that no bar is made before the history the series is about to ask for.
    bool awaitingFirstLoad_ = false;
    std::int64_t startTime_ = 0;
    BaseIntervalHolder nonEmptyCashArray_;
};

} // namespace quantelo
