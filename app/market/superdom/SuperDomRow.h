#pragma once

#include "market/depth/DepthText.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class DomTradingObjectsBox;

// The special price a ladder row stands for.
enum class SuperDomRowType { none, bid, ask, low, high, settlement, prevSettlement };

// One price row of the ladder: its price in ticks, where it lies, what it
// stands for, its formatted texts, its depth size and the marker boxes at its
// price. The ladder series makes one per price and refreshes it at each
// build; its labelled texts are made once per row. Main thread only.
class SuperDomRow {
public:
    explicit SuperDomRow(std::int64_t priceInTicks, std::optional<DepthText> attributedPrice = std::nullopt,
                         QString priceInString = {})
        : attributedPrice(std::move(attributedPrice)), priceInTicks(priceInTicks),
          priceInString(std::move(priceInString)) {}

    std::shared_ptr<DomTradingObjectsBox> buyOrderBox;
    std::shared_ptr<DomTradingObjectsBox> sellOrderBox;
    std::shared_ptr<DomTradingObjectsBox> buyPositionBox;
    std::shared_ptr<DomTradingObjectsBox> sellPositionBox;
    SuperDomRowType rowType = SuperDomRowType::none;
    // Between the best bid and the best ask.
    bool isSpread = false;
    std::optional<DepthText> attributedPrice;
    std::int64_t priceInTicks;
    QString priceInString;
    // The size text's alignment: left, or right for ask sizes with
    // antagonistic bars.
    Qt::Alignment sizeAlignment = Qt::AlignLeft;
    std::optional<QColor> sizeBarColor;
    // The depth resting at the price; 0 for none.
    double size = 0;
    std::optional<DepthText> attributedSize;
    std::optional<DepthText> attributedBestBidPrice;
    std::optional<DepthText> attributedBestAskPrice;
    std::optional<DepthText> attributedSettlement;
    std::optional<DepthText> attributedSettlementShort;
    std::optional<DepthText> attributedPrevSettlemnt;
    std::optional<DepthText> attributedPrevSettlemntShort;
    std::optional<DepthText> attributedHigh;
    std::optional<DepthText> attributedHighShort;
    std::optional<DepthText> attributedLow;
    std::optional<DepthText> attributedLowShort;
    std::optional<DepthText> attributedSpread;
    // The whole row, and its buy and sell cells.
    QRectF rowRect;
    QRectF buyRect;
    bool inBuyRect = false;
    QRectF sellRect;
    bool inSellRect = false;

    // Some box of the row holds a marker.
    bool hasTradingObjects() const;
    // The boxes there are (empty ones too): buy order, sell order, buy
    // position, sell position.
    std::vector<std::shared_ptr<DomTradingObjectsBox>> tradingBoxes() const;
};

} // namespace quantelo
