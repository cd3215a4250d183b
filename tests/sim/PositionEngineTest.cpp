// The trade node's positions as a function of data: a scenario, the requests
// of a client and the prices, against what the order engine sends back, read
// through the wire and the client's decoders.

#include "SimClient.h"

#include "codec/wire/MessageDecoder.h"
#include "decoders/trading/MarketOperationDecoders.h"
#include "sim/OrderEngine.h"
#include "sim/QuoteFeed.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quantelo::sim::positionengine {
namespace {

using namespace test;

// Plays scripted client requests and price changes against an OrderEngine and compares a text
// digest of the last step's answers with the expected lines. Builders such as orders and modify
// produce wire messages, and a Step holds either one of them with a login or a pair of prices.
// Platform passes each step to the engine, and summary encodes and decodes each delivery before
// turning it into text. Steps of one case share an engine, so a later step names position and
// order ids that earlier steps caused to be handed out.
constexpr int32_t kRoute = 1;
// The instrument, route and account ids are repeated as literals inside kScenario, which is a raw
// string and cannot refer to these constants. Change both together.
constexpr int64_t kEurUsd = 1001;
constexpr int64_t kGbpUsd = 1002;
// The same number as kEurUsd but an id of another kind: this one goes into accountId, the other
// into tradableInstrumentId.
constexpr int32_t kAccount = 1001;

// EUR/USD quoted 1.0842 / 1.0844; the scenario's own position 7001 is long 2
// GBP/USD on account 1001.
constexpr const char* kScenario = R"({
    "transfer": [{"type": "openPosition", "fields": {
        "positionId": 7001, "lastOrderId": 4990, "accountId": 1001, "routeId": 1,
        "tradableInstrumentId": 1002, "amount": 2.0, "openPrice": 1.26, "operationType": 0,
        "productType": 0, "date": 1797332400000}}],
    "quotes": {"instruments": [
        {"route": 1, "tradableId": 1001, "bid": 1.0842, "ask": 1.0844, "step": 0.0001},
        {"route": 1, "tradableId": 1002, "bid": 1.265, "ask": 1.2652, "step": 0.0001}]},
    "orders": {"firstOrderId": 900001, "firstPositionId": 800001}
})";

std::shared_ptr<Message> makeRequest(MessageID type) {
    // The type is given twice, once to the Message itself and once through addMessageType, so a
    // request built without this helper needs both calls.
    auto message = std::make_shared<Message>(rawType(type));
    addMessageType(*message, rawType(type));
    return message;
}

// One order group as the client writes it: a market buy of 1 on EUR/USD of
// account 1001 unless told otherwise; a closing order names its position.
struct Leg {
    // 0 buys and 1 sells. Closing orders may also carry -1, and the cases expect the engine to
    // take the direction from the position then: closing 2 of a sell 5 with side -1 leaves a sell
    // 3.
    int8_t side_ = 0;
    double amount_ = 1;
    // 1 is a market order, 2 a stop and 3 a limit; stop() and limit() set the number together with
    // the price.
    int8_t type_ = 1;
    // Left unset for a market order, which orders() then sends as NaN rather than leaving the
    // field out.
    std::optional<double> price_;
    // Whether this is set decides if the order opens or closes: orders() derives isOpen from it.
    std::optional<int64_t> closes_;
    int64_t tradable_ = kEurUsd;
    std::optional<int32_t> linkType_;
    std::string clientOrderId_;
    std::string linkTo_;

    // The comma operator assigns first and then yields the leg itself, so calls chain on a
    // temporary, as in Leg().side(1).amount(2). The returned reference is good only until the end
    // of the full expression, so pass it on or copy it there.
    Leg& side(int8_t value) { return side_ = value, *this; }
    Leg& amount(double value) { return amount_ = value, *this; }
    // Type and price change together, so a stop without a price cannot be built this way. If
    // limit() is called as well, the later call wins.
    Leg& stop(double value) { return type_ = 2, price_ = value, *this; }
    Leg& limit(double value) { return type_ = 3, price_ = value, *this; }
    Leg& closes(int64_t position) { return closes_ = position, *this; }
    Leg& tradable(int64_t value) { return tradable_ = value, *this; }
    // Each leg of a linked pair gives its own id and the id of the other, so the two calls mirror
    // each other. A type of nullopt leaves orderLinkType out of the message.
    Leg& link(std::string own, std::string other, std::optional<int32_t> type) {
        clientOrderId_ = std::move(own);
        linkTo_ = std::move(other);
        linkType_ = type;
        return *this;
    }
};

// All legs travel as groups of a single newOrder message, so the engine receives linked orders in
// one request and not one after the other.
std::shared_ptr<Message> orders(const std::vector<Leg>& legs) {
    auto message = makeRequest(MessageID::newOrder);
    for (const Leg& leg : legs) {
        Group& group = *message->addGroup(static_cast<int32_t>(rawValue(GroupType::order)));
        // Empty ids and an unset link type are left out altogether, so an ordinary order carries
        // none of the link fields.
        if (!leg.clientOrderId_.empty())
            setString(group, FieldID::clientOrderId, leg.clientOrderId_);
        if (!leg.linkTo_.empty())
            setString(group, FieldID::clientOrderIdToLink, leg.linkTo_);
        if (leg.linkType_)
            setInt32(group, FieldID::orderLinkType, *leg.linkType_);
        setInt8(group, FieldID::operationType, leg.side_);
        setInt8(group, FieldID::orderType, leg.type_);
        setInt8(group, FieldID::validity, 1);
        setDouble(group, FieldID::amount, leg.amount_);
        // The price field is written for each order; NaN stands for no price, which keeps it
        // distinct from a real price of 0.
        setDouble(group, FieldID::price, leg.price_.value_or(std::nan("")));
        // Tests whether the optional is set, not the id in it: a leg that names a position is sent
        // with isOpen false.
        setBool(group, FieldID::isOpen, !leg.closes_);
        setInt32(group, FieldID::accountId, kAccount);
        setInt32(group, FieldID::routeId, kRoute);
        setInt64(group, FieldID::tradableInstrumentId, leg.tradable_);
        // A closing order names its position twice, in boundToOrderId and in a nested orderId
        // group.
        if (leg.closes_) {
            setInt64(group, FieldID::boundToOrderId, *leg.closes_);
            setInt64(*group.addGroup(static_cast<int32_t>(rawValue(GroupType::orderId))), FieldID::orderId,
                     *leg.closes_);
        }
    }
    return message;
}

std::shared_ptr<Message> order(const Leg& leg) { return orders({leg}); }

// The client's close of a position: a market order of side -1 naming it.
std::shared_ptr<Message> closing(int64_t position, double amount) {
    // The leg keeps the default instrument EUR/USD, so this works for EUR/USD positions only.
    // Closing 7001, which is GBP/USD, needs a leg with tradable(kGbpUsd), otherwise the instrument
    // would not match the position's.
    return order(Leg().side(-1).amount(amount).closes(position));
}

// The client's reverse of a long position: a closing order (of the side the
// client's copy leaves it) and an opening sell, linked.
std::shared_ptr<Message> reverseLong(int64_t position, double amount) {
    // The closing leg is "c" and points at "o", the opening leg is "o" and points back at "c";
    // only the opening leg carries a link type. For a long 2, reverseLong(800001, 2) is expected
    // to close 800001 and open 800002 as a sell of 2 at the bid.
    return orders({Leg().side(0).amount(amount).closes(position).link("c", "o", std::nullopt),
                   Leg().side(1).amount(amount).link("o", "c", 1)});
}

// The changes a modify request asks for; a member left empty is not sent. The cases fill it by
// position, so the order of members matters: {1, 2.0, {}, {}} is a product type with its amount,
// {{}, {}, 1.08, 1.09} a stop loss with a take profit.
struct Modify {
    std::optional<int8_t> productType;
    std::optional<double> amount;
    std::optional<double> stopLoss;
    std::optional<double> takeProfit;
};

std::shared_ptr<Message> modify(int64_t position, const Modify& change) {
    auto message = makeRequest(MessageID::modifyPosition);
    setInt64(*message, FieldID::positionId, position);
    // Checks presence and not value, so a product type of 0 is still sent. The case of a modify
    // that changes nothing depends on this: it sends type 0 and amount 2 to a position that
    // already has both.
    if (change.productType)
        setInt8(*message, FieldID::productType, *change.productType);
    if (change.amount)
        setDouble(*message, FieldID::amount, *change.amount);
    if (change.stopLoss)
        setDouble(*message, FieldID::slPrice, *change.stopLoss);
    if (change.takeProfit)
        setDouble(*message, FieldID::tpPrice, *change.takeProfit);
    return message;
}

// The exercise request; its flag cancels a pending exercise when set.
std::shared_ptr<Message> exercise(int64_t position, int32_t cancel) {
    // The cancel flag travels in the status field and is passed on unchecked, which lets a case
    // send 7 to provoke the reject.
    auto message = makeRequest(MessageID::exerciseRequest);
    setInt64(*message, FieldID::positionId, position);
    setInt32(*message, FieldID::status, cancel);
    return message;
}

std::shared_ptr<Message> cancel(int64_t orderId) {
    auto message = makeRequest(MessageID::cancelOrder);
    // Takes an order id, not a position id. In the cases the opening order uses up 900001, so the
    // first stop loss placed after it is 900002.
    setInt64(*message, FieldID::orderId, orderId);
    return message;
}

// A request of a user, or new EUR/USD prices.
struct Step {
    // Null marks a price step: run() then reads bid and ask and ignores the login. With a request
    // it is the other way round.
    std::shared_ptr<Message> request;
    std::string login = "demo";
    double bid = 0;
    double ask = 0;
};

// Carries no instrument, because run() applies the prices to EUR/USD on the one route.
Step prices(double bid, double ask) { return Step{nullptr, "", bid, ask}; }
Step as(std::string login, std::shared_ptr<Message> request) {
    return Step{std::move(request), std::move(login)};
}

std::string number(double value) {
    std::ostringstream text;
    // Stream output keeps six significant digits and drops trailing zeros, so 1.085 prints as
    // "1.085" and 2.0 as "2". It also hides the last-digit noise of averaged prices, which lets
    // the cases compare plain text.
    text << value;
    return text.str();
}

// What the client reads of the engine's answers, one line per message that
// concerns positions: positions, closes, rejects, and the orders refused,
// cancelled or replaced.
std::vector<std::string> summary(const Deliveries& deliveries) {
    std::vector<std::string> lines;
    MessageDecoder decoder;
    // The connection is not looked at: answers to different connections end up in one list, in the
    // order of delivery.
    for (const auto& [connection, sent] : deliveries) {
        // Going through encode and decode means a case sees only what survives the wire, so a
        // field that the encoding loses shows up as a failed comparison.
        auto result = decoder.decode(sent->encode(909, startingProtocolVersion()));
        EXPECT_FALSE(result.error);
        // Guards the front() below, which needs at least one message. A delivery that does not
        // decode to exactly one message adds no line.
        if (result.messages.size() != 1)
            continue;
        const Message& message = *result.messages.front();
        const int16_t type = message.type();
        // Types not matched by this chain add no line, so an engine answer of another kind does
        // not disturb the expected lists.
        if (type == rawType(MessageID::openPosition)) {
            const auto position = PositionMessageDecoder::decode(message);
            std::string line = "position " + std::to_string(position->positionID) + " " +
                               (position->operationType == MarketOperationType::buy ? "buy " : "sell ") +
                               number(position->amount.value_or(-1)) + " at " +
                               number(position->openPrice.value_or(-1));
            // An id of -1 counts as no super position, just like a missing one, so only
            // sub-positions get the "super" part.
            if (position->superPositionID && *position->superPositionID != -1)
                line += " super " + std::to_string(*position->superPositionID);
            // The general product type is left unsaid; "product" appears only for a position moved
            // to another type.
            if (position->productType && *position->productType != ProductType::general)
                line += " product " + std::to_string(rawValue(*position->productType));
            // Prints the id of the stop loss order, not its price, as the take profit below does.
            // The case that replaces a stop loss relies on it: the position goes from sl 900002 to
            // sl 900003.
            if (position->stopLossOrderId)
                line += " sl " + std::to_string(*position->stopLossOrderId);
            if (position->takeProfitOrderId)
                line += " tp " + std::to_string(*position->takeProfitOrderId);
            // Prints the raw status: in the cases 0 is a pending exercise and 2 a cancelled one. A
            // position never exercised has no such part, so 0 is not the same as absent.
            if (position->optionExerciseStatus)
                line += " exercise " + std::to_string(rawValue(*position->optionExerciseStatus));
            if (position->modifiedAmount)
                line += " modified " + number(*position->modifiedAmount);
            lines.push_back(line);
        } else if (type == rawType(MessageID::closePosition)) {
            lines.push_back("closed " + std::to_string(getInt64(message, FieldID::positionId).value_or(-1)));
        } else if (type == rawType(MessageID::businessReject)) {
            lines.push_back("rejected: " + getString(message, FieldID::comment).value_or(""));
        } else if (type == rawType(MessageID::openOrder)) {
            const auto orderMessage = OrderMessageDecoder::decode(message);
            const std::string id = std::to_string(orderMessage->orderId);
            // Only refused, cancelled and replaced orders give a line. Any other status, or none,
            // is passed over, which is why a plain buy is expected to yield just its position
            // line.
            switch (orderMessage->status.value_or(OrderStatus::none)) {
            case OrderStatus::refused:
                lines.push_back("refused: " + orderMessage->comment.value_or(""));
                break;
            case OrderStatus::cancelled: lines.push_back("cancelled " + id); break;
            case OrderStatus::replaced:
                lines.push_back("replaced " + id + " at " + number(orderMessage->price.value_or(-1)));
                break;
            default: break;
            }
        }
    }
    return lines;
}

// An order engine over the scenario; each step answers its summary.
class Platform {
public:
    // The initializers run in the order the members are declared. The switches must be written
    // into scenario_.orders before the engine is constructed, which is why withSwitches is called
    // inside the engine's own initializer.
    explicit Platform(bool subPositions, bool refuseCloses = false)
        : scenario_(parseScenario(kScenario, "positions.json")), feed_(scenario_.quotes),
          engine_(withSwitches(scenario_, subPositions, refuseCloses), feed_, scenario_.transfer) {}

    std::vector<std::string> run(const Step& step) {
        if (!step.request) {
            // The feed has to be updated first: pricesChanged is told only the route and the
            // instrument, not the prices. Its answers are the orders the move sets off, such as a
            // stop loss that fills.
            feed_.setPrice(kRoute, kEurUsd, step.bid, step.ask);
            return summary(engine_.pricesChanged(kRoute, kEurUsd));
        }
        // Stands in for a completed logon: the state is built anew for each request with loggedOn
        // already set. Ownership is tested through the login, where "demo" is connection 1 and any
        // other name is connection 2.
        ConnectionState connection;
        connection.id = step.login == "demo" ? 1 : 2;
        connection.role = SimRole::tradeNode;
        connection.loggedOn = true;
        connection.login = step.login;
        // A request the engine does not claim is recorded as a failure, but is still handed over
        // below so that the case can finish.
        EXPECT_TRUE(OrderEngine::handles(*step.request));
        return summary(engine_.handle(connection, *step.request));
    }

    const OrderEngine& engine() const { return engine_; }

private:
    // Overwrites the switches in the caller's scenario and returns a reference into it, not a
    // copy, so the scenario must outlive the use of the result.
    static const OrderSettings& withSwitches(Scenario& scenario, bool subPositions, bool refuseCloses) {
        scenario.orders.subPositions = subPositions;
        scenario.orders.refuseCloses = refuseCloses;
        return scenario.orders;
    }

    // The order of these three members matters: the feed is built from scenario_ and the engine
    // from both, and they are destroyed in reverse, the engine first.
    Scenario scenario_;
    QuoteFeed feed_;
    OrderEngine engine_;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // The summary of the last step.
    std::vector<std::string> last;
    // The switches come last and default to off, so a case adds "true" for sub-positions and
    // "false, true" for refused closes.
    bool subPositions = false;
    bool refuseCloses = false;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case starts the ids again at 800001 and 900001, so cases can be
        // added or reordered without changing the ids in the others.
        Platform platform(c.subPositions, c.refuseCloses);
        std::vector<std::string> last;
        // Each step overwrites the result, so only the last step's lines are compared; a wrong
        // answer earlier shows up only through its effect on later steps.
        for (const Step& step : c.steps)
            last = platform.run(step);
        // The order of lines counts as well as their text.
        EXPECT_EQ(last, c.last);
    }
}

// Market buys fill at the ask (1.0844), sells at the bid (1.0842); new
// positions count from 800001, new orders from 900001.
TEST(PositionEngineTest, FillsAndPositionRequestsChangePositions) {
    // The averages weigh by amount: (1 x 1.0844 + 3 x 1.0852) / 4 = 1.085, and for 7001 (2 x 1.26
    // + 2 x 1.2652) / 4 = 1.2626. The stop at 1.08 is set off by the bid of 1.0799, as the ask of
    // 1.0801 is still above it. With sub-positions the super position takes 800001 and the first
    // two fills 800002 and 800003; an opposite 2 then uses up the 1 of 800002 and takes 1 of the 2
    // in 800003.
    runCases({
        {"a fill opens a position", {Step{order(Leg().amount(1))}}, {"position 800001 buy 1 at 1.0844"}},
        {"a second fill changes it at the average open price",
         {Step{order(Leg().amount(1))}, prices(1.0850, 1.0852), Step{order(Leg().amount(3))}},
         {"position 800001 buy 4 at 1.085"}},
        {"an opposite fill that nets to zero closes it",
         {Step{order(Leg().amount(2))}, Step{order(Leg().side(1).amount(2))}},
         {"closed 800001"}},
        {"an opposite fill beyond it closes it and opens the other side",
         {Step{order(Leg().amount(1))}, Step{order(Leg().side(1).amount(3))}},
         {"closed 800001", "position 800002 sell 2 at 1.0842"}},
        {"a fill of another product type opens a position of its own",
         {Step{order(Leg().amount(1))}, Step{modify(800001, {1, 1.0, {}, {}})}, Step{order(Leg().amount(2))}},
         {"position 800002 buy 2 at 1.0844"}},
        {"a closing order reduces its position, trading against it",
         {Step{order(Leg().side(1).amount(5))}, Step{closing(800001, 2)}},
         {"position 800001 sell 3 at 1.0842"}},
        {"a closing order of the whole amount closes it",
         {Step{order(Leg().amount(2))}, Step{closing(800001, 2)}},
         {"closed 800001"}},
        {"a fill adds to the transfer's position",
         {Step{order(Leg().tradable(kGbpUsd).amount(2))}},
         {"position 7001 buy 4 at 1.2626"}},
        {"the transfer's position closes",
         {Step{order(Leg().side(-1).amount(2).closes(7001).tradable(kGbpUsd))}},
         {"closed 7001"}},
        {"a reverse closes the position and opens the other side",
         {Step{order(Leg().amount(2))}, Step{reverseLong(800001, 2)}},
         {"closed 800001", "position 800002 sell 2 at 1.0842"}},
        {"a working closing stop is the stop loss",
         {Step{order(Leg().amount(2))}, Step{order(Leg().side(1).amount(2).stop(1.08).closes(800001))}},
         {"position 800001 buy 2 at 1.0844 sl 900002"}},
        {"a working closing limit is the take profit",
         {Step{order(Leg().amount(2))}, Step{order(Leg().side(1).amount(2).limit(1.09).closes(800001))}},
         {"position 800001 buy 2 at 1.0844 tp 900002"}},
        {"a second stop loss replaces the first",
         {Step{order(Leg().amount(2))}, Step{order(Leg().side(1).amount(2).stop(1.08).closes(800001))},
          Step{order(Leg().side(1).amount(2).stop(1.081).closes(800001))}},
         {"position 800001 buy 2 at 1.0844 sl 900003", "cancelled 900002"}},
        {"the stop loss fills: the position closes and its take profit is cancelled",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {{}, {}, 1.08, 1.09})}, prices(1.0799, 1.0801)},
         {"closed 800001", "cancelled 900003"}},
        {"modifying the position places its stop loss and take profit",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {{}, {}, 1.08, 1.09})}},
         {"position 800001 buy 2 at 1.0844 sl 900002",
          "position 800001 buy 2 at 1.0844 sl 900002 tp 900003"}},
        {"modifying it again moves the stop loss",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {{}, {}, 1.08, {}})},
          Step{modify(800001, {{}, {}, 1.081, {}})}},
         {"replaced 900002 at 1.081"}},
        {"a cancelled stop loss leaves the position",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {{}, {}, 1.08, {}})}, Step{cancel(900002)}},
         {"cancelled 900002", "position 800001 buy 2 at 1.0844"}},
        {"a product type change of the whole position changes it in place",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {1, 2.0, {}, {}})}},
         {"position 800001 buy 2 at 1.0844 product 1 modified 2"}},
        {"a product type change of a part moves that part",
         {Step{order(Leg().amount(2))}, Step{modify(800001, {2, 0.5, {}, {}})}},
         {"position 800001 buy 1.5 at 1.0844", "position 800002 buy 0.5 at 1.0844 product 2 modified 0.5"}},
        {"exercise makes the position pending exercise",
         {Step{order(Leg().amount(1))}, Step{exercise(800001, 0)}},
         {"position 800001 buy 1 at 1.0844 exercise 0"}},
        {"cancel exercise of a pending position cancels it",
         {Step{order(Leg().amount(1))}, Step{exercise(800001, 0)}, Step{exercise(800001, 1)}},
         {"position 800001 buy 1 at 1.0844 exercise 2"}},
        {"a cancelled exercise can be asked for again",
         {Step{order(Leg().amount(1))}, Step{exercise(800001, 0)}, Step{exercise(800001, 1)},
          Step{exercise(800001, 0)}},
         {"position 800001 buy 1 at 1.0844 exercise 0"}},
        {"with sub-positions a fill opens a super position and a sub-position",
         {Step{order(Leg().amount(1))}},
         {"position 800001 buy 1 at 1.0844", "position 800002 buy 1 at 1.0844 super 800001"},
         true},
        {"each further fill adds a sub-position",
         {Step{order(Leg().amount(1))}, Step{order(Leg().amount(2))}},
         {"position 800001 buy 3 at 1.0844", "position 800003 buy 2 at 1.0844 super 800001"},
         true},
        {"an opposite fill takes from the oldest sub-positions first",
         {Step{order(Leg().amount(1))}, Step{order(Leg().amount(2))}, Step{order(Leg().side(1).amount(2))}},
         {"position 800001 buy 1 at 1.0844", "closed 800002", "position 800003 buy 1 at 1.0844 super 800001"},
         true},
        {"closing a sub-position reduces its super position",
         {Step{order(Leg().amount(1))}, Step{order(Leg().amount(2))}, Step{closing(800003, 2)}},
         {"position 800001 buy 1 at 1.0844", "closed 800003"},
         true},
        {"closing the super position closes its sub-positions",
         {Step{order(Leg().amount(1))}, Step{order(Leg().amount(2))}, Step{closing(800001, 3)}},
         {"closed 800002", "closed 800003", "closed 800001"},
         true},
    });
}

TEST(PositionEngineTest, BrokenPositionRequestsAreRefused) {
    // A buy of 2 that becomes position 800001, or with sub-positions super position 800001 and
    // sub-position 800002. Copies of this step share one Message, so the cases send the same
    // object to their separate platforms.
    const Step opened{order(Leg().amount(2))};
    // Orders and position requests fail in different ways: a bad closing order comes back as an
    // order with status refused ("refused:"), a bad modify or exercise as a business reject
    // ("rejected:"). Another user's position gets the same text as one that does not exist, so the
    // answer does not reveal it.
    runCases({
        {"a closing order of an unknown position", {Step{closing(123, 1)}}, {"refused: Unknown position"}},
        {"a closing order of another user's position",
         {opened, as("other", closing(800001, 2))},
         {"refused: Unknown position"}},
        {"a closing order above the position's amount",
         {opened, Step{closing(800001, 3)}},
         {"refused: The quantity is above the position's 2"}},
        {"a closing order of another instrument",
         {opened, Step{order(Leg().side(-1).amount(2).closes(800001).tradable(kGbpUsd))}},
         {"refused: The order's account or instrument is not its position's"}},
        {"a closing order while the platform refuses closes",
         {opened, Step{closing(800001, 2)}},
         {"refused: Closing positions is refused by the platform"},
         false,
         true},
        {"a closing order of a closed position",
         {opened, Step{closing(800001, 2)}, Step{closing(800001, 2)}},
         {"refused: Unknown position"}},
        {"a modify of an unknown position",
         {Step{modify(123, {1, 1.0, {}, {}})}},
         {"rejected: Unknown position"}},
        {"a modify of another user's position",
         {opened, as("other", modify(800001, {{}, {}, 1.08, {}}))},
         {"rejected: Unknown position"}},
        {"a modify that changes nothing",
         {opened, Step{modify(800001, {0, 2.0, {}, {}})}},
         {"rejected: The request changes nothing"}},
        {"a product type change above the position's amount",
         {opened, Step{modify(800001, {1, 5.0, {}, {}})}},
         {"rejected: The quantity is above the position's"}},
        {"a product type change of a sub-position",
         {opened, Step{modify(800002, {1, 2.0, {}, {}})}},
         {"rejected: A sub-position changes its product type with its super position"},
         true},
        {"an exercise of an unknown position", {Step{exercise(123, 0)}}, {"rejected: Unknown position"}},
        {"an exercise of a position already pending",
         {opened, Step{exercise(800001, 0)}, Step{exercise(800001, 0)}},
         {"rejected: The position is already pending exercise"}},
        {"a cancel exercise of a position not pending",
         {opened, Step{exercise(800001, 1)}},
         {"rejected: The position is not pending exercise"}},
        {"an exercise cancel flag other than 0 and 1",
         {opened, Step{exercise(800001, 7)}},
         {"rejected: The exercise cancel flag must be 0 (exercise) or 1 (cancel)"}},
    });
}

} // namespace
} // namespace quantelo::sim::positionengine
