#pragma once

#include <memory>
#include <vector>

namespace quantelo {

class Message;
class TradingRequestContext;
struct AlortModel;
struct Order;
struct Position;

// The requests written from trading records: orders, positions, margin checks
// and price alerts. Like the codec's MessageBuilder, each call returns a new,
// complete message, keeps no state, sends nothing and may be used from any
// thread; what the records do not say (the user's order choices, the account
// and the instrument an order names) is read from the TradingRequestContext it
// is made with on every call. Inputs that cannot be written are refused with
// MessageBuilderError.
class TradingMessageBuilder {
public:
    // Over the context that knows nothing, or the given one (null: none).
    TradingMessageBuilder();
    explicit TradingMessageBuilder(std::shared_ptr<const TradingRequestContext> context);

    const std::shared_ptr<const TradingRequestContext>& context() const { return context_; }

    // One order, or the two linked legs of a one-cancels-other order.
    std::shared_ptr<Message> newOrder(const Order& order) const;
    std::shared_ptr<Message> closePositions(const std::vector<Position>& positions) const;
    std::shared_ptr<Message> mutualClosePositions(const std::vector<Position>& positions) const;
    // Closes the position and opens it again as modified, with two linked orders.
    std::shared_ptr<Message> modifyPositionByOrders(const Position& position) const;
    // Sends what changed from `stored` to `modified`. A market order first takes
    // the current market price for its side into modified.price.
    std::shared_ptr<Message> replaceOrder(const Order& stored, Order& modified) const;
    std::shared_ptr<Message> cancelOrder(const Order& order) const;
    std::shared_ptr<Message> modifyPosition(const Position& position) const;
    std::shared_ptr<Message> checkMargin(const Order& order) const;
    std::shared_ptr<Message> createAlort(const AlortModel& alort) const;
    std::shared_ptr<Message> replaceAlort(const AlortModel& alort) const;

private:
    std::shared_ptr<const TradingRequestContext> context_;
};

} // namespace quantelo
