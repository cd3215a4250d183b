#pragma once

#include "chart/indicators/BaseIndicator.h"
#include "history/bars/EPriceType.h"
#include "indicators/EMovingAverageType.h"
#include "theme/Colors.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// An oscillator of one line in a pane of its own, with at most one level
// band, a zero marker and one pop-up of its own (the average or the price
// type). The members differ by their member table and calculator.
class LineOscillatorIndicator : public BaseIndicator {
public:
    EMovingAverageType movingAverageType = EMovingAverageType::simple;
    EPriceType priceType = EPriceType::close;

    EIndicatorType group() const override { return EIndicatorType::oscilators; }
    std::string nameKey() const override;
    std::string descriptionKey() const override;
    std::string typeName() const override;
    void createLines() override;
    // The zero marker, for a member that has one.
    void restoreMarkers() override;
    // "RSI(14)" once there is a calculator, else the code alone.
    QString shortName() const override;
    void createDataSource(const std::shared_ptr<CashItem>& series) override;
    // The base's list, then the member's pop-up.
    DynPropertyList getProperties() override;

protected:
    enum class Option { none, averageType, priceType };
    struct Band {
        double upper;
        double lower;
        ColorEntry pen;
        ColorEntry background;
    };
    struct Member {
        const char* key;       // "RSI": indicators.name.RSI, RSIIndicator
        const char* shortCode; // "Mom" for the momentum
        std::int64_t period;
        std::int64_t minimumPeriod;
        std::int64_t outputIndex;
        ColorEntry lineColour;
        std::optional<Band> band;
        bool zeroMarker;
        Option option;
    };
    virtual Member member() const = 0;
    virtual std::shared_ptr<IndDataSource> makeCalculator(const std::shared_ptr<CashItem>& series) const = 0;
    // Hands the pop-up's value to a calculator of the member's class (on
    // the calculator's queue, with the values taken when it was edited).
    virtual void applyOption(IndDataSource& /*calculator*/, EMovingAverageType /*average*/,
                             EPriceType /*price*/) const {}
};

} // namespace quantelo
