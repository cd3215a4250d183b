#pragma once

#include "sim/AccountCrossRates.h"
#include "sim/Scenario.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quantelo {
class Message;
} // namespace quantelo

namespace quantelo::sim {

// Messages to send, each with the connection it goes to, in order.
using Deliveries = std::vector<std::pair<uint64_t, std::shared_ptr<Message>>>;

// One open position of the trade node.
struct SimPosition {
    int64_t id = 0;
    // The user whose orders opened it; empty for the scenario's own positions,
    // which every user may act on.
    std::string login;
    int32_t accountId = 0;
    int32_t route = 0;
    int64_t tradable = 0;
    // 0 buy (long), 1 sell (short).
    int8_t side = 0;
    double amount = 0;
    double openPrice = 0;
    // One unit of the instrument's currency in the account's money when the
    // position opened; none where the platform knows no rate.
    std::optional<double> openCrossPrice;
    // The fees of the fills that opened it, in the account's money, and its
    // swaps: a platform tells both, 0 for none. What a fill takes from the
    // position takes its share of the fees along.
    double commission = 0;
    double swap = 0;
    int8_t productType = 0;
    // The super position of a sub-position; none for a main position.
    std::optional<int64_t> superId;
    int64_t createdAt = 0;
    int64_t lastOrderId = 0;
    // The working stop-loss and take-profit orders that close it.
    std::optional<int64_t> stopLossOrderId;
    std::optional<int64_t> takeProfitOrderId;
    // OptionExerciseStatus wire values: 0 pending exercise, 1 exercised, 2 cancelled.
    std::optional<int8_t> exerciseStatus;
};

// The trade node's positions, netted per account, instrument and product
// type: a fill on the side of the account's position adds to it (at the
// average open price), a fill on the other side takes from it, and a position
// whose amount reaches zero is closed; the rest of a fill beyond the position
// opens a position on the fill's side. An order that names a position (a
// closing order) only ever takes from that position.
//
// With sub-positions (OrderSettings::subPositions) the netted position is a
// super position, and every fill that adds to it opens a sub-position of its
// own under it; taking from the super position takes from its sub-positions,
// oldest first.
//
// A position carries the cross rate of its opening (AccountCrossRates): the
// rate of its first fill, averaged by quantity over the fills that add to it.
//
// Each change is reported on the given connection: an open-position message
// for a new or changed position (the super position before its
// sub-positions), a close-position message for a closed one. Nothing here
// sends or waits: the caller delivers the messages. Runs on the simulator's
// thread only.
class PositionBook {
public:
    // `transfer` is the scenario's initial transfer: its open-position
    // messages are the positions the node starts with. The cross rates are
    // the quote node's.
    PositionBook(const OrderSettings& settings, const std::vector<WireTemplate>& transfer,
                 const std::vector<QuoteCrossRate>& crossRates = {});

    struct Fill {
        uint64_t connection = 0;
        std::string login;
        int32_t accountId = 0;
        int32_t route = 0;
        int64_t tradable = 0;
        int8_t side = 0;
        double quantity = 0;
        double price = 0;
        int8_t productType = 0;
        int64_t orderId = 0;
        int64_t now = 0;
        // The position a closing order names.
        std::optional<int64_t> closes;
        // What the fill cost, in the account's money: the part of it that
        // opens or adds to a position is the position's commission.
        double fee = 0;
    };
    // Answers the profit the fill realised on what it took from a position,
    // in the money of the account's asset account (AccountCrossRates):
    // side × quantity × point cost × (rate now × fill price − open price ×
    // open cross rate), 0 where it took nothing or no rate is known.
    double applyFill(const Fill& fill, Deliveries& out);
    // What closing the whole position at the price would realise, as above.
    double openProfit(const SimPosition& position, double closingPrice) const {
        return realisedOn(position, position.amount, closingPrice);
    }

    const AccountCrossRates& rates() const { return rates_; }
    // Every open position by id.
    const std::map<int64_t, SimPosition>& all() const { return positions_; }

    // The open-position message of the position as it stands.
    std::shared_ptr<Message> message(const SimPosition& position) const;

    // The open position of the id that the user may act on; nullptr otherwise.
    const SimPosition* find(const std::string& login, int64_t id) const;
    const SimPosition* find(int64_t id) const;

    // Makes the order the position's stop loss (or take profit); answers the
    // order it replaces, which the caller cancels.
    std::optional<int64_t> linkProtectiveOrder(int64_t positionId, int64_t orderId, bool stopLoss,
                                               uint64_t connection, Deliveries& out);
    // An order that left the book stops protecting its position; `report`
    // tells the position's new state.
    void orderEnded(int64_t orderId, uint64_t connection, bool report, Deliveries& out);

    // Moves `quantity` of the main position to the product type (the whole
    // position when the quantity is its amount); the changed position
    // carries the moved quantity as its modified amount. Answers a refusal.
    std::optional<std::string> changeProductType(int64_t positionId, int8_t productType, double quantity,
                                                 uint64_t connection, int64_t now, Deliveries& out);

    // Exercise (true) or stop exercising (false) the position. Answers a refusal.
    std::optional<std::string> exercise(int64_t positionId, bool start, uint64_t connection, Deliveries& out);

    // The protective orders of the positions closed since the last call,
    // which the caller cancels.
    std::vector<int64_t> takeOrphanedOrders();

private:
    using NetKey = std::tuple<int32_t, int32_t, int64_t, int8_t>;
    static NetKey keyOf(const SimPosition& position);

    // Nets the fill against the account's position of its instrument and
    // product type; answers the main position left, if any.
    // `modifiedAmount` goes with the main position's report.
    // `realised`, when given, gains the profit of what the fill took.
    SimPosition* net(const Fill& fill, Deliveries& out, std::optional<double> modifiedAmount = std::nullopt,
                     double* realised = nullptr);
    double realisedOn(const SimPosition& position, double quantity, double price) const;
    SimPosition& open(const Fill& fill, double quantity, std::optional<int64_t> superId);
    void addTo(SimPosition& main, const Fill& fill, double quantity, Deliveries& out,
               std::optional<double> modifiedAmount);
    void takeFrom(SimPosition& position, double quantity, int64_t orderId, uint64_t connection,
                  Deliveries& out);
    void close(int64_t id, uint64_t connection, Deliveries& out);
    void report(const SimPosition& position, uint64_t connection, Deliveries& out,
                std::optional<double> modifiedAmount = std::nullopt) const;
    std::vector<int64_t> subPositionsOf(int64_t superId) const;

    const OrderSettings& settings_;
    const AccountCrossRates rates_;
    int64_t nextPositionId_;
    std::map<int64_t, SimPosition> positions_;
    // The main position of each account, instrument and product type.
    std::map<NetKey, int64_t> net_;
    // Protective orders of closed positions, until the caller takes them.
    std::vector<int64_t> orphanedOrders_;
};

} // namespace quantelo::sim
