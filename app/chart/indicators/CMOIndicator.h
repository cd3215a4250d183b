#pragma once

#include "chart/indicators/LineOscillatorIndicator.h"
#include "indicators/IndCMODataSource.h"

namespace quantelo {

// The Chande momentum oscillator: 9 bars by default, a 50/-50 band.
class CMOIndicator final : public LineOscillatorIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(CMOIndicator)

protected:
    Member member() const override {
        return {
            "CMO",
            "CMO",
            9,
            1,
            static_cast<std::int64_t>(IndCMODataSource::cmoLineIndex),
            ColorEntry::chart_indicator_line_color_1,
            Band{50, -50, ColorEntry::chart_indicator_line_color_5, ColorEntry::chart_indicator_background_5},
            false,
            Option::priceType};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndCMODataSource::make(series, period, priceType);
    }
    void applyOption(IndDataSource& calculator, EMovingAverageType average, EPriceType price) const override {
        if (auto* own = dynamic_cast<IndCMODataSource*>(&calculator)) {
            own->setPriceType(price);
        }
        (void)average;
        (void)price;
    }

private:
    friend class BaseIndicator;
    CMOIndicator() = default;
};

} // namespace quantelo
