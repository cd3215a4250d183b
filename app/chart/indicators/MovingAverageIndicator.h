#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "history/bars/EPriceType.h"
#include "theme/Colors.h"

#include <memory>

namespace quantelo {

class IndMADataSource;

// The moving averages drawn over the price: one line over the only output
// of the library's average of one price of the bars. The five members differ
// by their code, default and least period, line colour and calculator.
class MovingAverageIndicator : public BaseIndicator {
public:
    // Which price of each bar is averaged.
    EPriceType priceType = EPriceType::close;

    EIndicatorType group() const override { return EIndicatorType::movingAvarages; }
    std::string nameKey() const override;
    std::string descriptionKey() const override;
    std::string typeName() const override;
    void createLines() override;
    // The code, then the calculator's period in parentheses once there is one.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The base's list and the price type (a pop-up of the seven prices).
    DynPropertyList getProperties() override;

protected:
    struct Member {
        const char* code;
        std::int64_t defaultPeriod;
        std::int64_t minimumPeriod;
        ColorEntry colour;
    };
    virtual Member member() const = 0;
    // The member's calculator (registered with the series).
    virtual std::shared_ptr<IndMADataSource>
    makeCalculator(const std::shared_ptr<CashItem>& series) const = 0;
    // Whether the calculator is the member's own class.
    virtual bool isOwnCalculator(const IndDataSource& calculator) const = 0;
};

} // namespace quantelo
