// The series every indicator writes and the operations calculators build on.

#include "indicators/ArrayMath.h"
#include "foundation/numbers/NotANumber.h"
#include "indicators/IndFormulaInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr double kMathNaN = kNaN;

// Checks the length first, since the loop reads by position, and treats NaN as a value to be
// expected: NaN equals nothing, not even itself, so it needs isnan instead of an equality check. A
// failed ASSERT leaves only this helper, not the calling test.
void expectValues(const IArrayMath& series, const std::vector<double>& expected, const std::string& what) {
    ASSERT_EQ(series.count(), static_cast<std::int64_t>(expected.size())) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double value = series[static_cast<std::int64_t>(i)];
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(value)) << what << " at " << i << ": " << value;
        else
            EXPECT_DOUBLE_EQ(value, expected[i]) << what << " at " << i;
    }
}

TEST(ArrayMathTest, ReadsAndWritesOutsideTheValuesChangeNothing) {
    ArrayMath empty(0);
    EXPECT_EQ(empty.count(), 0);
    EXPECT_FALSE(empty.last().has_value());
    // set never lengthens a series: with no values, index 0 is already outside, so the write is
    // dropped and the read gives NaN.
    empty.set(0, 1);
    EXPECT_TRUE(std::isnan(empty[0]));
    EXPECT_EQ(empty.count(), 0);

    ArrayMath two(2);
    two.set(-1, 5);
    two.set(2, 5);
    // Only this write lands. Index 0 still reads NaN below, which shows that a series made by
    // length starts out as NaN, not 0.
    two.set(1, 3);
    expectValues(two, {kMathNaN, 3}, "writes out of range");
    EXPECT_TRUE(std::isnan(two[-1]));
    two.append(4);
    EXPECT_EQ(two.last(), 4.0);
}

// The run forms of a live step keep the single values' rules: a run that
// starts before the values or ends after them writes only its part inside.
TEST(ArrayMathTest, RunsReadAndWriteOnlyInsideTheValues) {
    ArrayMath values(std::vector<double>{1, 2, 3, 4});
    EXPECT_EQ(values.valuesFrom(2), (std::vector<double>{3, 4}));
    EXPECT_EQ(values.valuesFrom(-3), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(values.valuesFrom(9).empty());

    // The 10 falls on index -1 and is dropped, the 11 lands on index 0. In the next run 12 lands
    // on index 3 and 13 is dropped.
    values.setValues(-1, std::vector<double>{10, 11});
    values.setValues(3, std::vector<double>{12, 13});
    expectValues(values, {11, 2, 3, 12}, "a run across each end");
    // Both bounds belong to the run, and the function is given the series' index, not the offset
    // in the run: indices 0 and 1 become 20 and 21. A last index below the first, as in 3 to 2,
    // writes nothing.
    values.fill(-2, 1, [](std::int64_t i) { return 20.0 + static_cast<double>(i); });
    values.fill(2, 7, [](std::int64_t i) { return 30.0 + static_cast<double>(i); });
    expectValues(values, {20, 21, 32, 33}, "filled runs across each end");
    values.fill(3, 2, [](std::int64_t) { return 99.0; });
    expectValues(values, {20, 21, 32, 33}, "an empty run");

    // A step that rewrites the values from index 2 on: reads and writes
    // before it reach the output at once, the run waits for commit.
    const auto output = std::make_shared<ArrayMath>(std::vector<double>{1, 2, 3, 4});
    IndTailOutputs tail({output}, 2);
    EXPECT_EQ(tail.get(0, 1), 2);
    EXPECT_EQ(tail.get(0, 3), 4);
    EXPECT_TRUE(std::isnan(tail.get(0, 4)));
    EXPECT_TRUE(std::isnan(tail.get(0, -1)));
    // Index 0 lies before the tail's start at 2, so the 5 reaches the output at once. The 6 for
    // index 3 is held back, though get already returns it, and index 4 is past the end, so the 7
    // is lost even after commit.
    tail.put(0, 0, 5);
    tail.put(0, 3, 6);
    tail.put(0, 4, 7);
    EXPECT_EQ(tail.get(0, 3), 6);
    expectValues(*output, {5, 2, 3, 4}, "before commit");
    tail.commit();
    expectValues(*output, {5, 2, 3, 6}, "after commit");
}

// One row of the table: the operation is kept as a function and runs only when the loop reaches
// it. The functions capture the test's local series by reference, so a row must not outlive the
// test body.
struct SeriesCase {
    const char* what;
    std::function<std::shared_ptr<ArrayMath>()> make;
    std::vector<double> expected;
};

ArrayMath series(std::vector<double> values) { return ArrayMath(std::move(values)); }

TEST(ArrayMathTest, SeriesOperations) {
    const auto a = series({1, 4, 9});
    const auto b = series({2, kMathNaN, 3});
    const auto zeros = series({0, 2, 0, kMathNaN});
    // Paired with zeros this gives 0 by 0, 2 by 0, 0 by 5 and NaN by 1. Dividing 2 by 0 gives NaN,
    // not infinity, and the optional second argument replaces the result of 0 by 0 alone.
    const auto divisors = series({0, 0, 5, 1});
    const auto signs = series({-2, 0, 3, kMathNaN});
    const auto emptyWindows = series({kMathNaN, kMathNaN, kMathNaN, 5});
    const auto withGap = series({1, 2, kMathNaN, 4});
    // With a factor of 0.5 the second value is (2 + 4) / 2 = 3. The gap stays NaN and the
    // smoothing starts again after it: 6, then (6 + 8) / 2 = 7.
    const auto smoothing = series({2, 4, kMathNaN, 6, 8});
    const auto evens = series({2, 4, 6});
    // The mean is 5 and the squared deviations add up to 32. Divided by all 8 values that is 4,
    // whose root is the expected 2; a divisor of 7 would not give it.
    const auto flat = series({2, 4, 4, 4, 5, 5, 7, 9});
    const std::vector<SeriesCase> cases = {
        {"adding", [&] { return a.adding(b); }, {3, kMathNaN, 12}},
        {"subtracting", [&] { return a.subtracting(b); }, {-1, kMathNaN, 6}},
        {"subtracting a value", [&] { return b.subtracting(1.0); }, {1, kMathNaN, 2}},
        {"multiplying", [&] { return a.multiplying(b); }, {2, kMathNaN, 27}},
        {"multiplying by NaN", [&] { return a.multiplying(kMathNaN); }, {kMathNaN, kMathNaN, kMathNaN}},
        {"dividing", [&] { return zeros.dividing(divisors); }, {kMathNaN, kMathNaN, 0, kMathNaN}},
        {"dividing, 0 by 0 is 1", [&] { return zeros.dividing(divisors, 1.0); }, {1, kMathNaN, 0, kMathNaN}},
        {"slice", [&] { return a.slice(1, 0); }, {4, 9}},
        {"slice of two", [&] { return a.slice(0, 2); }, {1, 4}},
        {"absolute", [&] { return signs.absolute(); }, {2, 0, 3, kMathNaN}},
        {"differences", [&] { return a.differences(1); }, {kMathNaN, 3, 5}},
        {"shifted", [&] { return a.shifted(1); }, {kMathNaN, 1, 4}},
        {"shifted past the end", [&] { return a.shifted(5); }, {kMathNaN, kMathNaN, kMathNaN}},
        {"keeping above", [&] { return a.keepingAbove(b, 0.0); }, {0, 0, 9}},
        {"negative part", [&] { return signs.negativePart(0.0); }, {-2, 0, 0, 0}},
        {"positive part", [&] { return signs.positivePart(-1.0); }, {-1, -1, 3, -1}},
        // A window without numbers has no minimum or maximum.
        {"rolling minimum",
         [&] { return emptyWindows.rollingMinimum(3); },
         {kMathNaN, kMathNaN, kMathNaN, 5}},
        {"rolling maximum",
         [&] { return emptyWindows.rollingMaximum(3); },
         {kMathNaN, kMathNaN, kMathNaN, 5}},
        {"rolling minimum skips NaN", [&] { return withGap.rollingMinimum(2); }, {kMathNaN, 1, 2, 4}},
        {"simple average", [&] { return withGap.simpleAverage(2); }, {kMathNaN, 1.5, kMathNaN, kMathNaN}},
        {"standard deviation",
         [&] { return flat.standardDeviation(8); },
         {kMathNaN, kMathNaN, kMathNaN, kMathNaN, kMathNaN, kMathNaN, kMathNaN, 2}},
        {"exponential smoothing",
         [&] { return smoothing.exponentialSmoothing(0.5); },
         {2, 3, kMathNaN, 6, 7}},
        // Seeded with the mean of the two values ending at index 2.
        {"smoothed average", [&] { return evens.smoothedAverage(2); }, {kMathNaN, kMathNaN, 5}},
        {"smoothed average on",
         [&] {
             // The value after the seed is carried on from it: (5 × 1 + 8) / 2 = 6.5. A plain mean
             // of the last two values would be 7.
             return series({2, 4, 6, 8}).smoothedAverage(2);
         },
         {kMathNaN, kMathNaN, 5, 6.5}},
    };
    for (const auto& c : cases)
        expectValues(*c.make(), c.expected, c.what);
}

TEST(ArrayMathTest, SingleValues) {
    const auto emptyWindows = series({kMathNaN, kMathNaN, kMathNaN, 5});
    // The range covers indices 0 to 2 and stops before the 5; the call without a range below does
    // reach it.
    EXPECT_TRUE(std::isnan(emptyWindows.minimum(0, 3)));
    EXPECT_EQ(emptyWindows.maximum(), 5.0);
    EXPECT_TRUE(std::isnan(emptyWindows.minimum(0, 0)));

    // A NaN counts as 0 in the average and still in the divisor.
    const auto gap = series({3, kMathNaN, 6});
    // The arguments are the period and the index: (3 + 0 + 6) / 3 = 3. At index 1 a window of
    // three is not yet full, so the result is NaN.
    EXPECT_DOUBLE_EQ(gap.average(3, 2), 3.0);
    EXPECT_TRUE(std::isnan(gap.average(3, 1)));
    EXPECT_TRUE(std::isnan(gap.average(0, 2)));

    const auto values = series({2, 4, 6});
    EXPECT_TRUE(std::isnan(values.smoothedValue(2, 0, 0)));
    // Index 1 is the first with two values, so the result is their mean, (2 + 4) / 2 = 3, and the
    // previous value passed in plays no part. From index 2 on, the previous value loses its half
    // and gains the new one whole: 6 - 3 + 6 = 9.
    EXPECT_DOUBLE_EQ(values.smoothedValue(2, 1, 0), 3.0);
    EXPECT_DOUBLE_EQ(values.smoothedValue(2, 2, 6), 6 - 3 + 6);
}

} // namespace
} // namespace quantelo
