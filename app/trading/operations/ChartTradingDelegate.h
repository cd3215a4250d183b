#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {

class Order;
class Position;
struct AlortModel;
enum class ProductType : std::int64_t;

// What a chart (its quick trading, its order, position and alert lines) and
// a price ladder ask of the trade panel that trades for them. Every item is
// a copy that already carries the change; the stored orders, positions and
// alerts are never touched. Nothing is answered: the new state comes back
// through the library's notifications, and a change that is not sent (the
// user declined, the stored item is gone, nothing differs, the trading rules
// refuse) through the matching refuse notification, so the line that showed
// the change goes back. Main thread.
class ChartTradingDelegate {
public:
    virtual ~ChartTradingDelegate() = default;

    // A new order of the template's type, side, price and stop price (when it
    // has one), with the trade panel's account, instrument, quantity and
    // validity.
    virtual void placeOrderAtPrice(const Order& templateOrder) = 0;
    // The product type the chart's quick trading is checked for: the trade
    // panel's own while it shows; none stands for general.
    virtual std::optional<ProductType> quickTradingProductType() const { return std::nullopt; }
    // Working orders and protective orders at their new values, in order.
    virtual void modifyOrders(std::vector<Order> orders) = 0;
    // A position with its new stop loss and take profit.
    virtual void modifyPosition(const Position& position) = 0;
    virtual void closePositions(std::vector<Position> positions) = 0;
    virtual void cancelOrders(std::vector<Order> orders) = 0;
    // A price alert deleted (after the question the settings ask for), opened
    // in the alert window, created, or moved to a new price.
    virtual void removeAlort(const AlortModel& alort) = 0;
    virtual void editAlort(const AlortModel& alort) = 0;
    virtual void createAlort(const AlortModel& alort) = 0;
    virtual void modifyAlort(const AlortModel& alort) = 0;
};

} // namespace quantelo
