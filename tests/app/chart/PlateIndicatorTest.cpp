// The value texts of an indicator's plate: the calculator's values, and
// "---" where there is no bar or no value.
#include "ChartTestApplication.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/PlateIndicator.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A calculator whose one output holds the given values.
class FixedOutput : public IndDataSource {
public:
    explicit FixedOutput(std::vector<double> values) : IndDataSource(nullptr, 1) {
        addDataSet(0);
        replaceDataSet(0, std::make_shared<ArrayMath>(std::move(values)));
    }
};

TEST(PlateIndicatorTest, NoBarOrAMissingValueShowsDashes) {
    test::chartApplication();
    constexpr double kMax = std::numeric_limits<double>::max();
    auto indicator = std::make_shared<BaseIndicator>();
    indicator->precision = 2;
    indicator->dataSource =
        std::make_shared<FixedOutput>(std::vector<double>{1.5, std::nan(""), kMax, -kMax, 2.25, 3.0});
    auto line = std::make_shared<IndicatorLine>(indicator, 0, std::nullopt, "line", Pen{});
    indicator->indicatorLines.push_back(line);
    PlateIndicator plate(nullptr, indicator);
    struct Case {
        const char* name;
        std::int64_t bar;
        std::int64_t shift;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a value", 0, 0, "1.50"},
        {"NaN", 1, 0, "---"},
        {"the greatest double", 2, 0, "---"},
        {"its negative", 3, 0, "---"},
        {"a bar below 0", -1, 0, "---"},
        // Shifted lines read earlier values: a bar below 0 still shows none.
        {"a bar below 0 of a shifted line", -1, -5, "---"},
        {"a shifted line's value", 0, -4, "2.25"},
        {"past the last bar", 9, 0, "---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->timeShift = c.shift;
        EXPECT_EQ(plate.valueText(c.bar, 0, nullptr).toStdString(), c.text);
    }
}

} // namespace
} // namespace quantelo
