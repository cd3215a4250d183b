#pragma once

#include "history/bars/BaseInterval.h"

#include <typeinfo>

namespace quantelo {

// A bar of an aggregated series: `complete` is false while the series is
// still forming it (the forming Renko brick).
class AggregationBaseInterval final : public BaseInterval {
public:
    bool complete = true;
    bool pBuildFromHistory = false;

    explicit AggregationBaseInterval(std::int64_t period) : BaseInterval(period) {}
    AggregationBaseInterval(std::int64_t period, std::int64_t timeInTicks, double volume, std::int64_t ticks,
                            const SymbolInfo* symbol, bool showExtSession, double open, double close,
                            std::optional<double> high, std::optional<double> low,
                            const BarCalendar& instrumentCalendar,
                            std::optional<TradeSessionPeriodType> sessionPeriodType)
        : BaseInterval(period, timeInTicks, volume, ticks, symbol, showExtSession, open, close, high, low,
                       instrumentCalendar, sessionPeriodType) {}

    bool buildFromHistory() const { return pBuildFromHistory; }
    void setBuildFromHistory(bool value) { pBuildFromHistory = value; }
    std::shared_ptr<BaseInterval> clone() const override {
        return std::shared_ptr<BaseInterval>(new AggregationBaseInterval(*this));
    }

private:
    AggregationBaseInterval(const AggregationBaseInterval&) = default;
};

// The bar as a bar of an aggregated series; nullptr for any other bar. The
// class is final, so its type alone says (cheaper than a dynamic_cast on
// every brick a rebuild looks at).
inline AggregationBaseInterval* asAggregationBar(BaseInterval* bar) {
    return bar && typeid(*bar) == typeid(AggregationBaseInterval) ? static_cast<AggregationBaseInterval*>(bar)
                                                                  : nullptr;
}
inline const AggregationBaseInterval* asAggregationBar(const BaseInterval* bar) {
    return bar && typeid(*bar) == typeid(AggregationBaseInterval)
               ? static_cast<const AggregationBaseInterval*>(bar)
               : nullptr;
}

} // namespace quantelo
