#pragma once

#include "history/bars/BaseInterval.h"

namespace quantelo {

// A tick bar of bid and ask history with the ask-side volume of its own. It is
// made from a quote, or from a history tick with the ask side's volume: the
// other initializers of BaseInterval are not offered, so a tick bar cannot be
// made empty or from loose history values by mistake.
class BaseIntervalTick final : public BaseInterval {
public:
    double pAskVolume = 0;

    // As the quote initializer of BaseInterval, then the volume is the quote's
    // ask size and the ticks 1.
    BaseIntervalTick(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                     std::int64_t period, const SymbolInfo* symbol, bool showExtSession,
                     const ISpreadLevel* spreadLevel, const BarCalendar& instrumentCalendar,
                     std::optional<TradeSessionPeriodType> sessionPeriodType);

    // A history tick: the bar's fields and the ask side's volume.
    BaseIntervalTick(const BaseInterval& bar, double askVolume) : BaseInterval(bar), pAskVolume(askVolume) {}

    double askVolume() const override { return pAskVolume; }
    void setAskVolume(double value) override { pAskVolume = value; }
    std::shared_ptr<BaseInterval> clone() const override {
        return std::shared_ptr<BaseInterval>(new BaseIntervalTick(*this));
    }

private:
    BaseIntervalTick(const BaseIntervalTick&) = default;
};

} // namespace quantelo
