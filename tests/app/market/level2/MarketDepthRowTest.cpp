#include "market/level2/MarketDepthRow.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(MarketDepthRowTest, NewRowIsEmptyWithLevelOne) {
    const MarketDepthRow row(12);
    EXPECT_EQ(row.priceInTicks, 12);
    EXPECT_TRUE(row.attributedStrings.empty());
    EXPECT_EQ(row.priceValue, 0);
    EXPECT_EQ(row.sizeValue, 0);
    EXPECT_EQ(row.timeStamp, 0);
    EXPECT_EQ(row.sequenceNumber, 0);
    EXPECT_FALSE(row.createdFromOrder);
    EXPECT_FALSE(row.orderType.has_value());
    EXPECT_EQ(row.priceLevel, 1);
    for (const QRectF* rect : {&row.rowRect, &row.timeRect, &row.priceRect, &row.sizeRect, &row.sourceRect,
                               &row.mpidRect, &row.totalSizeRect, &row.vwapRect, &row.counterCcyValueRect,
                               &row.counterCcyTotalValueRect, &row.numberOfOrdersRect}) {
        EXPECT_EQ(*rect, QRectF());
    }
}

TEST(MarketDepthRowTest, CellKeysAreSpelledAsTheirNames) {
    const MarketDepthRow row(0);
    EXPECT_EQ(row.time, "time");
    EXPECT_EQ(row.price, "price");
    EXPECT_EQ(row.size, "size");
    EXPECT_EQ(row.source, "source");
    EXPECT_EQ(row.mpid, "mpid");
    EXPECT_EQ(row.totalSize, "totalSize");
    EXPECT_EQ(row.vwap, "vwap");
    EXPECT_EQ(row.counterCcy, "counterCcy");
    EXPECT_EQ(row.counterCcyTotal, "counterCcyTotal");
    EXPECT_EQ(row.numberOfOrders, "numberOfOrders");
}

} // namespace
} // namespace quantelo
