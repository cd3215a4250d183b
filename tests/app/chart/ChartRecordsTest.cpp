// Chart records: the distance formulas, the bar time holder and its
// calendar, the visible bar record and the price labels' painting order.
#include "chart/core/ChartCalendar.h"
#include "chart/core/ChartCashItemSeriesCacheScreenData.h"
#include "chart/core/ChartMath.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/TimeHolder.h"
#include "chart/core/VisibleBarData.h"

#include <gtest/gtest.h>

#include <limits>

namespace quantelo {
namespace {

// Pins small chart value types to results worked out by hand. Each test builds its own objects, so
// the tests share no state and can run in any order. Times go in as UTC milliseconds and are split
// into parts by the calendar handed to the holder, while bar records go out to JSON and back.
// Within a test the order of calls can matter, as when a session kind is set over an earlier one.
TEST(ChartRecordsTest, DistancesToSegmentAndLine) {
    const ChartMath::Point a{0, 0};
    const ChartMath::Point b{10, 0};
    EXPECT_DOUBLE_EQ(ChartMath::squaredDistanceToSegment(a, b, {5, 3}), 9);
    // The foot of the perpendicular falls before a, so the nearest point is a itself: 4² + 3² =
    // 25. Past b, the next check gives 3² + 4².
    EXPECT_DOUBLE_EQ(ChartMath::squaredDistanceToSegment(a, b, {-4, 3}), 25);
    EXPECT_DOUBLE_EQ(ChartMath::squaredDistanceToSegment(a, b, {13, 4}), 25);
    // A line has no ends, so x = 20 still measures only the height, 3² = 9; the segment would give
    // 10² + 3² = 109.
    EXPECT_DOUBLE_EQ(ChartMath::squaredDistanceToLine(a, b, {20, 3}), 9);
    // Both ends coincide, so there is no direction to project on and the distance to that one
    // point counts.
    EXPECT_DOUBLE_EQ(ChartMath::squaredDistanceToSegment(a, a, {3, 4}), 25);
}

// A calendar that cannot split.
class BrokenCalendar : public ChartCalendar {
public:
    std::optional<Parts> split(double) const override { return std::nullopt; }
};

TEST(ChartRecordsTest, TimeHolderSplitsInItsCalendar) {
    TimeHolder holder(std::make_shared<ChartCalendar>("UTC", "en_GB"), 86'400'000);
    EXPECT_EQ(holder.date().toString(Qt::ISODate), "1970-01-02T00:00:00Z");
    EXPECT_EQ(holder.day(), 2);
    EXPECT_EQ(holder.month(), 1);
    EXPECT_EQ(holder.year(), 1970);
    EXPECT_EQ(holder.weekOfYear(), 1);

    // The zone moves the day; the locale's week rules move the week: 1 Jan
    // 2023 is a Sunday, in week 52 of 2022 by ISO rules, week 1 in the US.
    TimeHolder tokyo(std::make_shared<ChartCalendar>("Asia/Tokyo", "en_GB"), 86'400'000 - 3'600'000);
    // The time is 23:00 UTC on 1 January, which is 08:00 on the 2nd in Tokyo, nine hours ahead.
    EXPECT_EQ(tokyo.day(), 2);
    TimeHolder iso(std::make_shared<ChartCalendar>("UTC", "de_DE"), 1'672'531'200'000);
    TimeHolder us(std::make_shared<ChartCalendar>("UTC", "en_US"), 1'672'531'200'000);
    EXPECT_EQ(iso.weekOfYear(), 52);
    EXPECT_EQ(us.weekOfYear(), 1);

    // A failed split yields zeros rather than an exception; no real day or month is 0, so the two
    // cannot be confused.
    TimeHolder broken(std::make_shared<BrokenCalendar>(), 86'400'000);
    EXPECT_EQ(broken.day(), 0);
    EXPECT_EQ(broken.month(), 0);
    EXPECT_EQ(broken._year, 0);
    EXPECT_EQ(broken._weekOfYear, 0);
}

TEST(ChartRecordsTest, ScreenDataSessionKinds) {
    ChartCashItemSeriesCacheScreenData bar;
    EXPECT_FALSE(bar.isMainSession.has_value());
    bar.setSessionPeriodType(TradeSessionPeriodType::mainContinuous2);
    EXPECT_EQ(bar.isMainSession, true);
    bar.setSessionPeriodType(TradeSessionPeriodType::postContinuous);
    EXPECT_EQ(bar.isMainSession, false);
    // Set after a real kind, so this shows that null clears the earlier false instead of leaving
    // it in place.
    bar.setSessionPeriodType(TradeSessionPeriodType::null);
    EXPECT_FALSE(bar.isMainSession.has_value());
}

TEST(ChartRecordsTest, VisibleBarDataRoundTripAndMissingKey) {
    const VisibleBarData record{"86400000", "1.10", "1.20", "1.00", "1.15", "42"};
    const auto json = record.encode();
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "open", "high", "low", "close", "volume"}));
    // Parsing into a plain json object sorts the keys by name, so decode has to find fields by
    // key, not by position.
    EXPECT_EQ(VisibleBarData::decode(nlohmann::json::parse(json.dump())), record);

    auto missing = nlohmann::json::parse(json.dump());
    missing.erase("volume");
    EXPECT_THROW(VisibleBarData::decode(missing), nlohmann::json::exception);
    auto notText = nlohmann::json::parse(json.dump());
    // Prices travel as text; a JSON number is refused rather than converted.
    notText["open"] = 1.1;
    EXPECT_THROW(VisibleBarData::decode(notText), nlohmann::json::exception);
}

TEST(ChartRecordsTest, PriceLabelsPaintByKindThenPrice) {
    const auto label = [](DrawPointerTypeEnum kind, double price, const char* text) {
        DrawPointer out;
        out.drawPointerTypeEnum = kind;
        out.priceValue = price;
        out.formatPriceValue = text;
        return out;
    };
    std::vector<DrawPointer> labels{label(DrawPointerTypeEnum::bidAsk, 1.10, "bid"),
                                    label(DrawPointerTypeEnum::indicator, 1.20, "indicator"),
                                    label(DrawPointerTypeEnum::lowPriority, 1.15, "low"),
                                    label(DrawPointerTypeEnum::indicator, 1.20, "indicator tie"),
                                    label(DrawPointerTypeEnum::indicator, 1.05, "indicator lower")};
    DrawPointer::drawingOrder(labels);
    std::vector<QString> order;
    for (const auto& l : labels) {
        order.push_back(l.formatPriceValue);
    }
    // Kind outranks price: "low" at 1.15 comes before the indicator at 1.05. Equal kinds go by
    // rising price, and the two at 1.20 keep their input order.
    EXPECT_EQ(order, (std::vector<QString>{"low", "indicator lower", "indicator", "indicator tie", "bid"}));
}

} // namespace
} // namespace quantelo
