#pragma once

#include "chart/trading/TradingToolView.h"

#include <memory>
#include <optional>

namespace quantelo {

// The base of the stop-loss and take-profit lines of an order or a
// position. A line has one of three forms: the protective price an order
// carries (no operation of its own), the protective order of a position
// (its operation is that order), or a placeholder while the parent has none.
// This is the part the parent lines read: the price, the placeholder test
// and the reference prices. Main thread.
class ClosingOrderToolView : public TradingToolView {
public:
    ClosingOrderToolView(std::weak_ptr<TradingToolsRenderer> renderer, std::weak_ptr<TradingToolView> parent,
                         std::shared_ptr<const MarketOperation> operation);
    ~ClosingOrderToolView() override;

    // Neither an order of its own nor a price on the parent order (a
    // position's line without an order always is one).
    virtual bool isPlaceholder() const;
    // The parent's rounded price (-1 without), 0 without a parent; for a
    // position, its closing price on the market.
    virtual double referencePrice() const;
    // As referencePrice(), except that a position's closing price is used
    // only for a trailing stop; otherwise the parent's rounded price.
    virtual double trailingReferencePrice() const;

    // The protective order's own price (the stop of a stop-limit order not
    // yet activated), else the protective price the parent order carries.
    std::optional<double> price() const override;
    MarketOperationType side() const override;

protected:
    // The parent order's protective price, as a price; a take profit's here.
    virtual std::optional<double> parentProtectivePrice() const;
    // Whether the parent order carries a protective price of this kind.
    virtual bool parentCarriesPrice() const;
    // The parent's operation while the parent lives.
    std::shared_ptr<const MarketOperation> parentOperation() const;
};

} // namespace quantelo
