#pragma once

#include "history/bars/AggregationBaseInterval.h"
#include "history/series/CashItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// Why a derived bar could not be added: the series holds too many.
struct AggregationError {
    int code = 0;
    std::string domain;
};

// A bar series whose bars are derived from the loaded history rather than
// being its time bars (Renko bricks). It keeps the base bars of the last load
// aside, rebuilds the derived bars from scratch after every load and keeps
// them in the series' own bars, so that the chart and the indicators read
// them like any bars. A concrete aggregation builds the bars (aggregateBar,
// aggregateUnfinishedBar) through the operations that add, complete and
// replace them.
//
// Threads: as CashItem; everything below runs on the series' queue.
class BaseAggregationCashItem : public CashItem {
public:
    // The most derived bars a series holds: a series at the limit takes one
    // more, then refuses.
    static constexpr std::int64_t maxAggregatedBars = 400'000;
    static constexpr int overflowErrorCode = 3;

    // The error of a refused bar: code 3, "OVERFLOW = 400000".
    static AggregationError overflowError();

    // ---- On the queue
    // The latest base bar seen (history or live), not the latest derived bar.
    std::shared_ptr<BaseInterval> lastBar() const override { return lastBI(); }
    const std::shared_ptr<BaseInterval>& lastBI() const { return trackedLast_ ? *trackedLast_ : pLastBI_; }
    void setLastBI(std::shared_ptr<BaseInterval> bar) {
        settleTracking();
        pLastBI_ = std::move(bar);
    }
    const std::shared_ptr<BaseInterval>& prevBI() const { return trackedPrev_ ? *trackedPrev_ : prevBI_; }
    const BaseIntervalHolder& aggregationNonEmptyCashArray() const { return aggregationNonEmptyCashArray_; }
    const std::shared_ptr<AggregationBaseInterval>& firstRenkoBar() const { return firstRenkoBar_; }
    std::int64_t oneTic() const { return oneTic_; }
    std::int64_t leftBorder() const { return leftBorder_; }

    // Takes a base bar as the latest one unless it equals it (bar equality):
    // the latest becomes the one before.
    void trackBaseBar(const std::shared_ptr<BaseInterval>& bar);

    // Rebuilds the derived bars from scratch from the base bars of a load
    // (filtered and merged); they are kept as the base bars.
    void setBars(BaseIntervalHolder holder) override;
    // Feeds the base bars of a load to the aggregation: every finished one,
    // then the one still running (the market data's delay counted).
    virtual void aggregate(const BaseIntervalHolder& holder);
    virtual void resetAggregation() {}
    virtual void aggregateBar(const std::shared_ptr<BaseInterval>& bar) { (void)bar; }
    virtual void aggregateUnfinishedBar(const std::shared_ptr<BaseInterval>& bar) { (void)bar; }
    // Adds a derived bar, or replaces the last one while it is incomplete;
    // the bar then is `complete`. With a base bar the derived bars never
    // overlap: a new one starts no earlier than its predecessor's end, a
    // replaced one keeps its start.
    virtual std::optional<AggregationError> addOrReplaceAggregatedBar(const BaseInterval& bar,
                                                                      std::uint8_t notify, bool complete,
                                                                      const BaseInterval* baseBar);
    // The last derived bar takes the prices of `bar`; its owner is told.
    virtual void replaceLastAggregatedBar(const BaseInterval* bar);
    // Appends a complete derived bar; with notify the owner and the
    // calculators are told as of a bar that opened.
    virtual std::optional<AggregationError> appendAggregatedBar(const BaseInterval& bar, std::uint8_t notify);

protected:
    BaseAggregationCashItem(const TimeFrameInfo& timeFrameInfo, const SymbolID& symbolID,
                            bool showExtendedSession, std::shared_ptr<const CashItemEnvironment> environment);

    void finishWithCurrentBars(bool failed) override;
    BaseIntervalHolder& loadedBaseBars() override { return aggregationNonEmptyCashArray_; }

    // The seed from which the first derived bar is measured.
    std::shared_ptr<AggregationBaseInterval> firstRenkoBar_;

private:
    // The rebuild's trackBaseBar: the load's holder keeps its bars for the
    // whole rebuild, so the latest two are followed by where they are held,
    // and shared once, when it ends (settleTracking).
    void trackLoadedBar(const std::shared_ptr<BaseInterval>& bar);
    void settleTracking();
    std::optional<AggregationError> appendBar(const BaseInterval& bar, std::uint8_t notify,
                                              std::optional<BarRange> range);
    void dropAggregatedBars();

    std::shared_ptr<BaseInterval> pLastBI_;
    BaseIntervalHolder aggregationNonEmptyCashArray_;
    std::shared_ptr<BaseInterval> prevBI_;
    // While a rebuild tracks its bars: where the latest base bar and the one
    // before are held (the members above, the load's holder or noBar_).
    const std::shared_ptr<BaseInterval>* trackedLast_ = nullptr;
    const std::shared_ptr<BaseInterval>* trackedPrev_ = nullptr;
    const std::shared_ptr<BaseInterval> noBar_;
    std::int64_t oneTic_ = 1;
    std::int64_t leftBorder_ = 0;
    // A rebuild reports an overflow once, not at every refused bar.
    bool rebuilding_ = false;
};

} // namespace quantelo
