#pragma once

#include "market/depth/DepthText.h"

#include <QRectF>

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

class DomTradingObjectsBox;

// The special price a ladder row stands for.
enum class SuperDomRowType { none, bid, ask, low, high, settlement, prevSettlement };

// One price row of the ladder: its price in ticks, where it lies, what it
// stands for, its formatted texts and the marker boxes at its price. The
// ladder series fills it. Main thread only.
class SuperDomRow {
public:
    explicit SuperDomRow(std::int64_t priceInTicks) : priceInTicks(priceInTicks) {}

    std::int64_t priceInTicks;
    QRectF rowRect;
    SuperDomRowType rowType = SuperDomRowType::none;
    // Between the best bid and the best ask.
    bool isSpread = false;

    std::optional<DepthText> attributedPrice;
    std::optional<DepthText> attributedSpread;
    std::optional<DepthText> attributedBestBidPrice;
    std::optional<DepthText> attributedBestAskPrice;
    std::optional<DepthText> attributedLow;
    std::optional<DepthText> attributedLowShort;
    std::optional<DepthText> attributedHigh;
    std::optional<DepthText> attributedHighShort;
    std::optional<DepthText> attributedSettlement;
    std::optional<DepthText> attributedSettlementShort;
    std::optional<DepthText> attributedPrevSettlemnt;
    std::optional<DepthText> attributedPrevSettlemntShort;

    std::shared_ptr<DomTradingObjectsBox> buyOrderBox;
    std::shared_ptr<DomTradingObjectsBox> sellOrderBox;
    std::shared_ptr<DomTradingObjectsBox> buyPositionBox;
    std::shared_ptr<DomTradingObjectsBox> sellPositionBox;
};

} // namespace quantelo
