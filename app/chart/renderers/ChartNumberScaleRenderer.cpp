/*
 * Snaps the raw distance between scale marks, worked out from a value range and its Y extent, to
 * the nearest entry of a fixed table.
 */
#include "chart/renderers/ChartNumberScaleRenderer.h"

#include <cmath>

namespace quantelo {

const std::vector<double>& ChartNumberScaleRenderer::steps() {
    static const std::vector<double> table = [] {
        std::vector<double> out{1e10, 5e9,  1e9, 5e8, 1e8, 5e7, 1e7, 5e6, 1e6, 5e5, 1e5, 5e4, 2e4, 1e4, 5000,
                                2000, 1000, 500, 200, 100, 50,  20,  10,  7.5, 5,   2.5, 1,   0.5, 0.2, 0.1};
        // Continues with 0.05, 0.02, 0.01 down to 1e-9; the order must stay descending for the
        // bracket search.
        for (int exponent = -2; exponent >= -9; --exponent) {
            const double decade = std::pow(10.0, exponent);
            for (const double digit : {5.0, 2.0, 1.0}) {
                out.push_back(digit * decade);
            }
        }
        return out;
    }();
    return table;
}

double ChartNumberScaleRenderer::calculateStep(double maxValue, double minValue, double maxY, double minY,
                                               double spacing) {
    const std::vector<double>& table = steps();
    const double v = (maxValue - minValue) * spacing / (maxY - minY);
    if (v >= table.front()) {
        return table.front();
    }
    // Stays 10 when no bracket holds v: below 1e-9, as for a flat range, or NaN.
    double result = 10;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const double upper = table[i - 1];
        const double lower = table[i];
        if (lower <= v && v < upper) {
            // Range 100 over height 500 with spacing 40 gives v = 8, so 7.5 wins over 10; a tie
            // takes the lower.
            result = upper - v < v - lower ? upper : lower;
        }
    }
    return result;
}

} // namespace quantelo
