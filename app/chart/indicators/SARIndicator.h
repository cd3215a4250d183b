#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "foundation/numbers/Decimal.h"

#include <memory>
#include <string>

namespace quantelo {

// The parabolic stop and reverse over the price: dots on the calculator's
// output 1, broken wherever the trend side (output 0) turns.
class SARIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(SARIndicator)

    Decimal stepPeriod = Decimal::fromString("0.02");
    Decimal maxStepPeriod = Decimal::fromString("0.2");

    EIndicatorType group() const override { return EIndicatorType::trend; }
    std::string nameKey() const override { return "indicators.name.SAR"; }
    std::string descriptionKey() const override { return "indicators.description.SAR"; }
    std::string typeName() const override { return "SARIndicator"; }
    void createLines() override;
    // "SAR(0.02,0.2)": the two steps' decimal texts, always.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The base's list, then the step and the maximum step (0 to 100 by 0.01).
    DynPropertyList getProperties() override;

private:
    friend class BaseIndicator;
    SARIndicator() = default;
};

} // namespace quantelo
