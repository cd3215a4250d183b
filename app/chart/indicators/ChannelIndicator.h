#pragma once

#include "chart/indicators/BaseIndicator.h"

#include <memory>
#include <string>

namespace quantelo {

// The price channel over the price: a filled band between the highest high
// (output 0) and the lowest low (output 1) of the last `period` bars; no line
// of its own, and only the base's settings.
class ChannelIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ChannelIndicator)

    EIndicatorType group() const override { return EIndicatorType::channels; }
    std::string nameKey() const override { return "indicators.name.Channel"; }
    std::string descriptionKey() const override { return "indicators.description.Channel"; }
    std::string typeName() const override { return "ChannelIndicator"; }
    void createLines() override;
    // "Channel(10)" once there is a calculator.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;

private:
    friend class BaseIndicator;
    ChannelIndicator() = default;
};

} // namespace quantelo
