#pragma once

#include <optional>

namespace quantelo {

// Turns a price into the value a series shows and back. The base leaves
// values as they are; the relative and logarithmic forms work against
// `basisValue`, the price that 0 % or log 0 stands for, and answer 0 without
// one.
class ChartSeriesDataConverter {
public:
    virtual ~ChartSeriesDataConverter() = default;

    std::optional<double> basisValue;

    virtual double convert(double price) const { return price; }
    virtual double convertBack(double value) const { return value; }
};

// Percent against the basis; 100 for a basis of 0.
class ChartSeriesRelativeDataConverter : public ChartSeriesDataConverter {
public:
    double convert(double price) const override;
    double convertBack(double value) const override;
};

// The natural logarithm of price ÷ basis, a zero price taken as 1e-7.
class ChartSeriesLogDataConverter : public ChartSeriesDataConverter {
public:
    double convert(double price) const override;
    double convertBack(double value) const override;
};

} // namespace quantelo
