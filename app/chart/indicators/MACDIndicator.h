#pragma once

#include "chart/indicators/PaneIndicator.h"
#include "foundation/numbers/Decimal.h"
#include "history/bars/EPriceType.h"
#include "indicators/IndMACDDataSource.h"

namespace quantelo {

// The moving average convergence divergence: its histogram, MACD line and
// signal line from three periods (decimals the calculator takes whole).
// No period row of its own; values in the instrument's price format.
class MACDIndicator final : public PaneIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(MACDIndicator)

    Decimal fastPeriod = Decimal(12);
    Decimal slowPeriod = Decimal(26);
    Decimal signalPeriod = Decimal(9);
    EPriceType priceType = EPriceType::close;

    // "MACD(12,26,9)": the three periods' decimal texts.
    QString shortName() const override;
    // The base's list, then the price type and the three periods (0 to 100
    // by 1).
    DynPropertyList getProperties() override;

protected:
    Member member() const override {
        return {"MACD",
                "MACD",
                EIndicatorType::oscilators,
                std::nullopt,
                1,
                false,
                5,
                true,
                {line("", "property.indicator.macd.histogram", "", IndMACDDataSource::histogramIndex,
                      ColorEntry::chart_indicator_line_color_4, 2.0, true),
                 line("", "property.indicator.macd.MACDLine", "", IndMACDDataSource::macdLineIndex,
                      ColorEntry::chart_indicator_line_color_1),
                 line("", "property.indicator.macd.signalLine", "", IndMACDDataSource::signalLineIndex,
                      ColorEntry::chart_indicator_line_color_2)},
                std::nullopt};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndMACDDataSource::make(series, signalPeriod.int64Value(), fastPeriod.int64Value(),
                                       slowPeriod.int64Value(), priceType);
    }

private:
    friend class BaseIndicator;
    MACDIndicator() = default;
};

} // namespace quantelo
