#pragma once

#include "chart/indicators/BaseIndicator.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

// ZigZag over the price: straight legs between turning points, drawn by two
// lines of one pen (the first on the calculator's output 1, the second on
// output 0). Its name shows the calculator's deviation and depth. Read from
// stored lists; the catalogue lists it only by its key.
class ZZIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(ZZIndicator)

    std::int64_t deviation = 5;
    std::int64_t depth = 13;

    EIndicatorType group() const override { return EIndicatorType::trend; }
    std::string nameKey() const override { return "indicators.name.ZZ"; }
    std::string descriptionKey() const override { return "indicators.description.ZZ"; }
    std::string typeName() const override { return "ZZIndicator"; }
    void createLines() override;
    // "ZZ(5, 13)" from the calculator; ZZ without one.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The base's list, then the deviation and the depth.
    DynPropertyList getProperties() override;

private:
    friend class BaseIndicator;
    ZZIndicator() = default;
};

} // namespace quantelo
