#pragma once

#include "foundation/collections/FlatHashMap.h"
#include "market/depth/DepthText.h"
#include "protocol/OrderEnums.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One laid-out row of the Level 2 table: the numbers of one price level on
// one side, the text of each cell under the cell's key and the rectangle each
// cell is drawn in. The depth series makes and fills it; the table renderer
// draws from it. A plain record; main thread only.
class MarketDepthRow {
public:
    explicit MarketDepthRow(std::int64_t priceInTicks);

    double priceValue = 0;
    double sizeValue = 0;
    // The keys of the cells in `attributedStrings`, one per column, each its
    // own name; the same for every row (a row build makes hundreds of rows).
    static inline const std::string time = "time";
    static inline const std::string price = "price";
    static inline const std::string size = "size";
    static inline const std::string source = "source";
    static inline const std::string mpid = "mpid";
    static inline const std::string totalSize = "totalSize";
    static inline const std::string vwap = "vwap";
    static inline const std::string counterCcy = "counterCcy";
    static inline const std::string counterCcyTotal = "counterCcyTotal";
    static inline const std::string numberOfOrders = "numberOfOrders";
    QRectF rowRect;
    // The number the row was made with (the series' running row counter).
    const std::int64_t priceInTicks;
    bool createdFromOrder = false;
    std::optional<OrderType> orderType;
    std::int64_t timeStamp = 0;
    // The text of each cell the view allows, under the cell's key: a flat
    // table of a few entries, in the order they were made.
    FlatHashMap<std::string, DepthText> attributedStrings;
    std::int64_t priceLevel = 1;
    std::int64_t sequenceNumber = 0;
    QRectF timeRect;
    QRectF priceRect;
    QRectF sizeRect;
    QRectF sourceRect;
    QRectF mpidRect;
    QRectF totalSizeRect;
    QRectF vwapRect;
    QRectF counterCcyValueRect;
    QRectF counterCcyTotalValueRect;
    QRectF numberOfOrdersRect;
};

} // namespace quantelo
