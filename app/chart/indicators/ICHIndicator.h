#pragma once

#include "chart/indicators/BaseIndicator.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

// The Ichimoku cloud over the price: the conversion, base and lagging lines
// and the cloud between the two leading spans. The lagging span and the
// cloud are shifted by the kijun period the lines were made with (-26 and
// +26 bars); a later kijun edit leaves the shifts alone.
class ICHIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ICHIndicator)

    std::int64_t tenkanPeriod = 9;
    std::int64_t kijunPeriod = 26;
    std::int64_t senkouSpanBPeriod = 52;

    EIndicatorType group() const override { return EIndicatorType::trend; }
    std::string nameKey() const override { return "indicators.name.ICH"; }
    std::string descriptionKey() const override { return "indicators.description.ICH"; }
    std::string typeName() const override { return "ICHIndicator"; }
    void createLines() override;
    // "ICH(9,26,52)" once there is a calculator.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The base's list, then the three periods.
    DynPropertyList getProperties() override;

private:
    friend class BaseIndicator;
    ICHIndicator() = default;
};

} // namespace quantelo
