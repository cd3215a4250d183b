#pragma once

#include "chart/indicators/LineOscillatorIndicator.h"
#include "indicators/IndROCDataSource.h"

namespace quantelo {

// The rate of change: 12 bars by default, with a zero line.
class ROCIndicator final : public LineOscillatorIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ROCIndicator)

protected:
    Member member() const override {
        return {"ROC",
                "ROC",
                12,
                2,
                static_cast<std::int64_t>(IndROCDataSource::rocLineIndex),
                ColorEntry::chart_indicator_line_color_7,
                std::nullopt,
                true,
                Option::none};
    }
    std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const override {
        return IndROCDataSource::make(series, period);
    }

private:
    friend class BaseIndicator;
    ROCIndicator() = default;
};

} // namespace quantelo
