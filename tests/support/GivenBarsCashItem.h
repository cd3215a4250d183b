#pragma once

#include "history/Periods.h"
#include "history/TFAggregationModeRenko.h"
#include "history/TimeFrameInfo.h"
#include "history/bars/BaseInterval.h"
#include "history/series/CashItem.h"
#include "history/series/CashItemEnvironment.h"

#include <memory>
#include <utility>
#include <vector>

namespace quantelo::test {

// A bar series whose bars the test sets, with no session behind it.
class GivenBarsCashItem : public CashItem {
public:
    // `environment` gives the series its clock. Without one the clock stands
    // half a bar's time after the last bar's start, so what reads it (the
    // time-to-next-bar label) shows the same whenever the test runs.
    static std::shared_ptr<GivenBarsCashItem>
    make(std::int64_t period, bool renko = false, QuoteBarType historyType = QuoteBarType::bid,
         std::shared_ptr<const CashItemEnvironment> environment = {}) {
        std::shared_ptr<const TFAggregationMode> mode;
        if (renko) {
            mode = std::make_shared<const TFAggregationModeRenko>();
        }
        TimeFrameInfo info(SymbolID(1, 7), period, historyType, mode);
        std::shared_ptr<CashItemEnvironment> standing;
        if (!environment) {
            standing = std::make_shared<CashItemEnvironment>();
            environment = standing;
        }
        std::shared_ptr<GivenBarsCashItem> made(new GivenBarsCashItem(info, std::move(environment)));
        if (standing) {
            // Read on the series' queue, as the series reads its clock.
            standing->now = [weak = std::weak_ptr<GivenBarsCashItem>(made)]() -> std::int64_t {
                const auto self = weak.lock();
                const auto last = self ? self->lastBar() : nullptr;
                return last ? last->leftTimeTicks + (last->rightTimeTicks - last->leftTimeTicks) / 2 : 0;
            };
        }
        return made;
    }

    void set(std::vector<std::shared_ptr<BaseInterval>> bars) {
        perform([&] {
            BaseIntervalHolder holder(period());
            holder.setArray(std::move(bars));
            setBars(std::move(holder));
        });
    }
    void append(std::shared_ptr<BaseInterval> bar) {
        perform([&] {
            BaseIntervalHolder holder = bars();
            holder.append(std::move(bar));
            setBars(std::move(holder));
        });
    }

private:
    GivenBarsCashItem(const TimeFrameInfo& info, std::shared_ptr<const CashItemEnvironment> environment)
        : CashItem(info, SymbolID(1, 7), false, std::move(environment)) {}
};

// A bar of [left, right) with open, high, low and close.
inline std::shared_ptr<BaseInterval> givenBar(std::int64_t left, std::int64_t right, double open, double high,
                                              double low, double close) {
    auto made = BaseInterval::withRange(left, right, 1);
    made->open = open;
    made->high = high;
    made->low = low;
    made->close = close;
    made->volume = 5;
    return made;
}

} // namespace quantelo::test
