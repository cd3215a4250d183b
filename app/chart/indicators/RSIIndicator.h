#pragma once

#include "chart/indicators/LineOscillatorIndicator.h"
#include "indicators/IndRSIDataSource.h"

namespace quantelo {

// The relative strength index: 14 bars by default, a 70/30 band.
class RSIIndicator final : public LineOscillatorIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(RSIIndicator)

protected:
    Member member() const override {
        return {
            "RSI",
            "RSI",
            14,
            2,
            static_cast<std::int64_t>(IndRSIDataSource::rsiLineIndex),
            ColorEntry::chart_indicator_line_color_4,
            Band{70, 30, ColorEntry::chart_indicator_line_color_5, ColorEntry::chart_indicator_background_5},
            false,
            Option::averageType};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndRSIDataSource::make(series, period, movingAverageType);
    }
    void applyOption(IndDataSource& calculator, EMovingAverageType average, EPriceType price) const override {
        if (auto* own = dynamic_cast<IndRSIDataSource*>(&calculator)) {
            own->setMovingAverageType(average);
        }
        (void)average;
        (void)price;
    }

private:
    friend class BaseIndicator;
    RSIIndicator() = default;
};

} // namespace quantelo
