#pragma once

#include "chart/indicators/LineOscillatorIndicator.h"
#include "indicators/IndCCIDataSource.h"

namespace quantelo {

// The commodity channel index: 14 bars by default, a 100/-100 band.
class CCIIndicator final : public LineOscillatorIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(CCIIndicator)

protected:
    Member member() const override {
        return {"CCI",
                "CCI",
                14,
                1,
                static_cast<std::int64_t>(IndCCIDataSource::cciLineIndex),
                ColorEntry::chart_indicator_line_color_1,
                Band{100, -100, ColorEntry::chart_indicator_line_color_5,
                     ColorEntry::chart_indicator_background_5},
                false,
                Option::averageType};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndCCIDataSource::make(series, period, movingAverageType);
    }
    void applyOption(IndDataSource& calculator, EMovingAverageType average, EPriceType price) const override {
        if (auto* own = dynamic_cast<IndCCIDataSource*>(&calculator)) {
            own->setMovingAverageType(average);
        }
        (void)average;
        (void)price;
    }

private:
    friend class BaseIndicator;
    CCIIndicator() = default;
};

} // namespace quantelo
