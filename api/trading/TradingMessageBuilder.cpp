/*
 * Turns orders, positions and alerts into request messages. Each public method makes a message,
 * fills it through the helpers in the unnamed namespace and hands it back. New orders and orders
 * attached to alerts share writeOrder, while closing and reopening positions share
 * writeMarketBody. Replacing an order has its own path, because it compares two records and writes
 * mainly the differences. Where two orders belong together, each group carries the client order id
 * of the other, so both ids must be drawn before the links can be written.
 */
#include "trading/TradingMessageBuilder.h"

#include "accounts/Account.h"
#include "codec/requests/MessageBuilder.h"
#include "codec/requests/MessageBuilderSupport.h"
#include "codec/wire/GroupType.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NotANumber.h"
#include "protocol/AssetEnums.h"
#include "trading/AlortModel.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/TradingRequestContext.h"

#include <cmath>
#include <limits>

namespace quantelo {

using namespace messagebuilder;

namespace {

// Does not return, so code after a call may rely on the value whose absence was just tested.
// requireSymbolID dereferences the optional straight after it.
[[noreturn]] void missing(const std::string& what) {
    throw MessageBuilderError(MessageBuilderError::Code::missingInput, what);
}

// The reference points into the operation itself, so it is usable only while that record lives and
// its symbolID is left alone.
const SymbolID& requireSymbolID(const MarketOperation& operation) {
    if (!operation.symbolID)
        missing("A trading request needs the instrument of its order or position");
    return *operation.symbolID;
}

// Raw enum values arrive as 64-bit integers and the field holds one byte, so the value passes
// through narrow with a label that names it.
void setEnum8(FieldOwner& owner, FieldID id, std::int64_t raw, const char* what) {
    setInt8(owner, id, narrow<std::int8_t>(raw, what));
}

void setPanel(FieldOwner& owner, KXPanelId panel) {
    setEnum8(owner, FieldID::clientPanelID, rawValue(panel), "The panel id");
}

// Account ids are 64-bit in the records and 32-bit in the message. An id such as 3000000000 does
// not fit, which is why it goes through narrow and not through a plain cast.
void setAccount(FieldOwner& owner, std::int64_t accountID) {
    setInt32(owner, FieldID::accountId, narrow<std::int32_t>(accountID, "The account id"));
}

void setDecimalValue(FieldOwner& owner, FieldID id, const Decimal& value) {
    setDouble(owner, id, wireDouble(value));
}

// Two absent values count as equal, and an absent value differs from a present one, even from
// zero. replaceOrder uses this to decide whether a field has changed.
bool sameDecimal(const std::optional<Decimal>& a, const std::optional<Decimal>& b) {
    if (!a || !b)
        return !a && !b;
    return Decimal::compare(*a, *b) == 0;
}

// The order type as the new-order writer sends it.
std::int8_t writerOrderType(OrderType type, bool useStopLimitInsteadStop) {
    // OCO stands for the stop leg here and gives 2, or 4 when the flag is set. The other leg of
    // the pair is passed in as a limit order and takes the default branch. The flag matters for
    // OCO alone: stopLimitInsteadStop gives 4 either way.
    switch (type) {
    case OrderType::OCO: return useStopLimitInsteadStop ? 4 : 2;
    case OrderType::stopLimitInsteadStop: return 4;
    default: return static_cast<std::int8_t>(rawValue(type));
    }
}

// The order type as replace and margin check send it.
std::int8_t plainOrderType(OrderType type) { return narrow<std::int8_t>(rawValue(type), "The order type"); }

// Whether a trigger may be sent for the account and instrument.
bool triggerAllowed(SLTPTriggerType trigger, const Account* account, const SymbolInfo* symbol) {
    // Needs a chosen trigger plus permission from both the account's rules and the instrument. A
    // null account or symbol answers false before it is dereferenced, so with a context that knows
    // neither, the trigger is left out and the request is still built.
    return trigger != SLTPTriggerType::noValue && account && account->rules.userAllowCustomSLTPTrigerPrice &&
           symbol && symbol->instrument() && symbol->instrument()->allowCustomSlTpTriggerPrice;
}

void setTrigger(FieldOwner& owner, FieldID id, SLTPTriggerType trigger) {
    setInt8(owner, id, static_cast<std::int8_t>(rawValue(trigger)));
}

// Each call adds one more subgroup, with the position's id in the orderId field. Calling it
// repeatedly on one group lists several positions under a single order.
void addClosedOrderID(FieldOwner& owner, std::int64_t positionID) {
    setInt64(addGroup(owner, GroupType::orderId), FieldID::orderId, positionID);
}

// Writes one order into an order group as `type`; answers its client order id.
std::string writeOrder(Group& group, const Order& order, OrderType type,
                       const TradingRequestContext& context) {
    // The instrument, the expiry date and the account id are tested before a field is set or a
    // client order id is drawn. The expiry is dereferenced further down without another test.
    const SymbolID& symbolID = requireSymbolID(order);
    if (order.validity == OrderValidity::gtd && !order.expireAtDate)
        missing("A good-till-date order needs its expiry date");
    const auto accountID = narrow<std::int32_t>(order.accountID, "The account id");

    const bool stopLimitInsteadStop = context.useStopLimitInsteadStop();
    // Account and symbol may both be null. They are used only to decide on triggers, so the rest
    // of the order is written without them.
    const auto account = context.account(order.accountID);
    const auto symbol = context.symbol(symbolID);

    if (order.tradingSignalID)
        setInt64(group, FieldID::tradingSignalId, *order.tradingSignalID);
    setEnum8(group, FieldID::productType, rawValue(order.productType), "The product type");
    setPanel(group, order.clientPanelID);
    // Drawn anew on each call and returned as well as written, because newOrder needs the id of
    // each leg to link it to the other.
    std::string clientOrderID = std::to_string(MessageBuilder::nextClientOrderID());
    setString(group, FieldID::clientOrderId, clientOrderID);
    setEnum8(group, FieldID::operationType, rawValue(order.operationType), "The side");
    // Takes the type argument and not order.orderType. The two differ for the limit leg of an OCO
    // order, which is written from the same record.
    setInt8(group, FieldID::orderType, writerOrderType(type, stopLimitInsteadStop));
    setEnum8(group, FieldID::validity, rawValue(order.validity), "The validity");
    if (order.validity == OrderValidity::gtd)
        setInt64(group, FieldID::expireAt, milliseconds(*order.expireAtDate));
    // A cash amount takes the place of the quantity, so one of the two fields is sent and not
    // both.
    if (order.cashAmount())
        setDecimalValue(group, FieldID::cashOrderQuantity, *order.cashAmount());
    else
        setDecimalValue(group, FieldID::amount, order.amount());
    if (order.disclosedAmount())
        setDecimalValue(group, FieldID::disclosedQuantity, *order.disclosedAmount());
    setBool(group, FieldID::isOpen, order.isOpen);

    // Prices.
    if (type == OrderType::OCO) {
        // The stop leg takes its level from price2. With price 110, price2 90 and
        // OCOStopLimitPrice 89, the leg carries price 90 when the flag is off, or stopPrice 90 and
        // price 89 when it is on. Without price2 it gets no price at all, whatever
        // OCOStopLimitPrice holds.
        if (order.price2()) {
            if (stopLimitInsteadStop) {
                setDecimalValue(group, FieldID::stopPrice, *order.price2());
                if (order.OCOStopLimitPrice())
                    setDecimalValue(group, FieldID::price, *order.OCOStopLimitPrice());
            } else {
                setDecimalValue(group, FieldID::price, *order.price2());
            }
        }
    } else if (type != OrderType::trailingStop) {
        // The limit leg of an OCO order also comes through here: it gets order.price(), 110 in the
        // example above, and no stopPrice because its type is limit. Trailing stops skip both
        // branches.
        setDecimalValue(group, FieldID::price, order.price());
        if (order.price2() && (type == OrderType::stopLimit || type == OrderType::stopLimitInsteadStop))
            setDecimalValue(group, FieldID::stopPrice, *order.price2());
    }
    // For a trailing stop this is the one place that can set a price, and only if the context
    // allows it. Otherwise the offset goes out alone.
    if (order.trailingOffset) {
        setDecimalValue(group, FieldID::trOffset, *order.trailingOffset);
        if (order.trailingStopPrice() && context.allowTrailingStopByPrice())
            setDecimalValue(group, FieldID::price, *order.trailingStopPrice());
    }

    setBool(group, FieldID::isByBroker, false);
    setString(group, FieldID::comment, std::string());
    setInt32(group, FieldID::accountId, accountID);
    // The limit price, price type and trigger are tied to the stop-loss price: without it they are
    // not written, even if the record holds them.
    if (order.stopLossPrice) {
        setDecimalValue(group, FieldID::slPrice, *order.stopLossPrice);
        setEnum8(group, FieldID::sLPriceType, rawValue(order.slPriceType), "The stop-loss price type");
        if (order.slLimitPrice)
            setDecimalValue(group, FieldID::slLimitPrice, *order.slLimitPrice);
        if (triggerAllowed(order.slTrigger, account.get(), symbol.get()))
            setTrigger(group, FieldID::slTriggerPrice, order.slTrigger);
    }
    if (order.takeProfitPrice) {
        setDecimalValue(group, FieldID::tpPrice, *order.takeProfitPrice);
        setEnum8(group, FieldID::tPPriceType, rawValue(order.tpPriceType), "The take-profit price type");
        if (triggerAllowed(order.tpTrigger, account.get(), symbol.get()))
            setTrigger(group, FieldID::tpTriggerPrice, order.tpTrigger);
    }
    // An order that closes a position has one trigger of its own, separate from the stop-loss and
    // take-profit triggers above.
    if (!order.isOpen && triggerAllowed(order.slTpTrigger, account.get(), symbol.get()))
        setTrigger(group, FieldID::slTpTriggerPrice, order.slTpTrigger);
    if (order.leverageShort)
        setInt16(group, FieldID::leverageShort, *order.leverageShort);
    setInt64(group, FieldID::date, nowMilliseconds());
    setInstrument(group, symbolID);
    // A closing order must name the position it closes. For an opening order positionID is
    // ignored.
    if (!order.isOpen)
        addClosedOrderID(group, order.positionID);
    return clientOrderID;
}

// Called once for each leg with the id of the other, so the link can be followed from both sides.
void setLink(FieldOwner& owner, std::int32_t linkType, const std::string& otherClientOrderID) {
    setInt32(owner, FieldID::orderLinkType, linkType);
    setString(owner, FieldID::clientOrderIdToLink, otherClientOrderID);
}

// The body of the market orders that close or reopen positions.
void writeMarketBody(Group& group, const Position& position, std::int64_t operationType, bool isOpen,
                     const char* comment, bool boundToPosition) {
    setEnum8(group, FieldID::productType, rawValue(position.productType), "The product type");
    setInt8(group, FieldID::orderType, 1);
    setInt8(group, FieldID::validity, 1);
    setAccount(group, position.accountID);
    // Set for plain and mutual closes. The pair from modifyPositionByOrders goes without it, and
    // its closing order names the position through addClosedOrderID alone.
    if (boundToPosition)
        setInt64(group, FieldID::boundToOrderId, position.positionID);
    setDecimalValue(group, FieldID::amount, position.amount());
    // A market order has no price of its own, so the field is sent as NaN and not left out.
    setDouble(group, FieldID::price, kNaN);
    setInt64(group, FieldID::date, nowMilliseconds());
    setEnum8(group, FieldID::operationType, operationType, "The side");
    setBool(group, FieldID::isOpen, isOpen);
    setString(group, FieldID::comment, comment);
    setBool(group, FieldID::isByBroker, false);
}

void writeAlortBody(Message& message, const AlortModel& alort, bool withPanel,
                    const TradingRequestContext& context) {
    // An alert may have no instrument. An order attached to it still needs its own, since
    // writeOrder checks that separately.
    if (alort.symbolID)
        setInstrument(message, *alort.symbolID);
    setInt8(message, FieldID::alortType, static_cast<std::int8_t>(alort.type));
    setInt8(message, FieldID::alortCondition, static_cast<std::int8_t>(alort.condition));
    setDecimalValue(message, FieldID::alortValue, alort.value);
    setInt8(message, FieldID::alortImportance, static_cast<std::int8_t>(alort.importance));
    setInt64(message, FieldID::date, alort.date);
    setInt8(message, FieldID::alortAfterEx, static_cast<std::int8_t>(alort.afterEx));
    setInt8(message, FieldID::alortAction, static_cast<std::int8_t>(alort.action));
    setInt32(message, FieldID::alortNotification, static_cast<std::int32_t>(alort.notifyTypes.rawValue()));
    setString(message, FieldID::text, alort.message);
    // Creating an alert sends the panel, replacing one does not.
    if (withPanel)
        setPanel(message, alort.clientPanelID);
    setAccount(message, alort.accountID);
    // The order goes through the same checks as a new one, so a missing instrument or expiry date
    // there refuses the whole alert request. The returned client order id is dropped, as there is
    // no second leg to link.
    if (alort.orderParametrs)
        writeOrder(addGroup(message, GroupType::order), *alort.orderParametrs,
                   alort.orderParametrs->orderType, context);
}

} // namespace

TradingMessageBuilder::TradingMessageBuilder() : context_(TradingRequestContext::none()) {}

// A null argument is replaced by none(), so context_ is never null after construction and the
// methods dereference it without a test.
TradingMessageBuilder::TradingMessageBuilder(std::shared_ptr<const TradingRequestContext> context)
    : context_(context ? std::move(context) : TradingRequestContext::none()) {}

std::shared_ptr<Message> TradingMessageBuilder::newOrder(const Order& order) const {
    auto message = makeRequest(MessageID::newOrder);
    if (order.orderType != OrderType::OCO) {
        writeOrder(addGroup(*message, GroupType::order), order, order.orderType, *context_);
        return message;
    }
    // stopLeg is used again after the second group has been added, so the reference from addGroup
    // must stay valid while the message grows.
    Group& stopLeg = addGroup(*message, GroupType::order);
    const std::string stopID = writeOrder(stopLeg, order, OrderType::OCO, *context_);
    Group& limitLeg = addGroup(*message, GroupType::order);
    const std::string limitID = writeOrder(limitLeg, order, OrderType::limit, *context_);
    // The links come last because each leg needs the id of the other, and the limit leg's id
    // exists only after that leg has been written.
    setLink(stopLeg, 0, limitID);
    setLink(limitLeg, 0, stopID);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::closePositions(const std::vector<Position>& positions) const {
    // Checked for the whole list before the message is made, so one position without an instrument
    // refuses the request for all of them. An empty list passes and gives a message with no order
    // groups.
    for (const Position& position : positions)
        requireSymbolID(position);
    auto message = makeRequest(MessageID::newOrder);
    for (const Position& position : positions) {
        Group& group = addGroup(*message, GroupType::order);
        setInstrument(group, *position.symbolID);
        writeMarketBody(group, position, -1, false, "Close position", true);
        addClosedOrderID(group, position.positionID);
        setPanel(group, position.clientPanelID);
    }
    return message;
}

std::shared_ptr<Message>
TradingMessageBuilder::mutualClosePositions(const std::vector<Position>& positions) const {
    if (positions.empty())
        missing("A mutual close needs at least one position");
    // The first position supplies the instrument, account, side, amount and panel; the others add
    // only their ids. Positions 11, 12 and 13 give one order bound to 11 with three orderId
    // subgroups, 11 included.
    const Position& first = positions.front();
    const SymbolID& symbolID = requireSymbolID(first);
    auto message = makeRequest(MessageID::newOrder);
    Group& group = addGroup(*message, GroupType::order);
    setInstrument(group, symbolID);
    writeMarketBody(group, first, rawValue(first.operationType), false, "Mutual close positions", true);
    for (const Position& position : positions)
        addClosedOrderID(group, position.positionID);
    setPanel(group, first.clientPanelID);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::modifyPositionByOrders(const Position& position) const {
    const SymbolID& symbolID = requireSymbolID(position);
    // The result is dropped on purpose: the call is there for its range check, made before any ids
    // are drawn. setAccount narrows the same id again later.
    narrow<std::int32_t>(position.accountID, "The account id");
    // Both ids are drawn up front, so each group can name the other as it is written, without a
    // second pass as in newOrder.
    const std::string closingID = std::to_string(MessageBuilder::nextClientOrderID());
    const std::string openingID = std::to_string(MessageBuilder::nextClientOrderID());
    const std::int64_t side = rawValue(position.operationType);
    // The closing order trades against the position and the opening one repeats its side: a buy
    // position is closed with 1 and opened again with its own raw value.
    const std::int64_t opposite = position.operationType == MarketOperationType::buy ? 1 : 0;

    auto message = makeRequest(MessageID::newOrder);
    Group& closing = addGroup(*message, GroupType::order);
    setInstrument(closing, symbolID);
    setString(closing, FieldID::clientOrderId, closingID);
    setString(closing, FieldID::clientOrderIdToLink, openingID);
    writeMarketBody(closing, position, opposite, false, "Modify position", false);
    setPanel(closing, position.clientPanelID);
    addClosedOrderID(closing, position.positionID);

    Group& opening = addGroup(*message, GroupType::order);
    setInstrument(opening, symbolID);
    setString(opening, FieldID::clientOrderId, openingID);
    setString(opening, FieldID::clientOrderIdToLink, closingID);
    writeMarketBody(opening, position, side, true, "Modify position", false);
    setPanel(opening, position.clientPanelID);
    // Only the opening order carries the link type; the closing one has just the other's id.
    setInt32(opening, FieldID::orderLinkType, 1);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::replaceOrder(const Order& stored, Order& modified) const {
    const OrderType type = modified.orderType;
    const bool atMarket = type == OrderType::market;
    // Execution at market reads the quote and the account from the stored order, so both are
    // required here and dereferenced below without a test. Other types do without them.
    if (atMarket && (!stored.symbol() || !stored.account))
        missing("Executing an order at market needs its account and instrument");
    if (modified.validity == OrderValidity::gtd && !modified.expireAtDate)
        missing("A good-till-date order needs its expiry date");
    if (atMarket) {
        // A null side in the modified order means the side is unchanged, so the stored one decides
        // between ask and bid.
        const MarketOperationType side = modified.operationType != MarketOperationType::null
                                             ? modified.operationType
                                             : stored.operationType;
        const QuoteSnapshot quote = stored.symbol()->quote();
        const double price = side == MarketOperationType::buy
                                 ? quote->askForAccount(stored.account->accountID)
                                 : quote->bidForAccount(stored.account->accountID);
        // Writes into the caller's order, which then holds the price that was sent. If there is no
        // quote for the side, the price is NaN and modified keeps the one it had.
        if (!std::isnan(price))
            modified.setPrice(Decimal::fromDouble(price).rounded(10, Decimal::RoundingMode::plain));
    }

    auto message = makeRequest(MessageID::replaceOrder);
    // Most fields below are written only when they differ from the stored order: a price going
    // from 100 to 101 is sent, one staying at 100 is not. The order id, validity and panel are
    // sent every time.
    setInt64(*message, FieldID::orderId, stored.orderID);
    if (type == OrderType::stopLimit && modified.price2() &&
        (!stored.price2() || !sameDecimal(stored.price2(), modified.price2())))
        setDecimalValue(*message, FieldID::stopPrice, *modified.price2());
    // The offset is sent whenever it is above zero, changed or not. At zero or below, neither it
    // nor the stop price is written.
    if (type == OrderType::trailingStop && modified.trailingOffset &&
        Decimal::compare(*modified.trailingOffset, Decimal::zero()) > 0) {
        setDecimalValue(*message, FieldID::trOffset, *modified.trailingOffset);
        if (modified.trailingStopPrice() && context_->allowTrailingStopByPrice())
            setDecimal(*message, FieldID::price, *modified.trailingStopPrice());
    }
    // An order at market sends its price even when it equals the stored one. A trailing stop is
    // kept out, since its price belongs to the block above.
    if (type != OrderType::trailingStop && (atMarket || !sameDecimal(stored.price(), modified.price())))
        setDecimalValue(*message, FieldID::price, modified.price());
    if (!sameDecimal(stored.amount(), modified.amount()))
        setDecimalValue(*message, FieldID::amount, modified.amount());
    if (modified.disclosedAmount() && !sameDecimal(stored.disclosedAmount(), modified.disclosedAmount()))
        setDecimalValue(*message, FieldID::disclosedQuantity, *modified.disclosedAmount());
    setEnum8(*message, FieldID::validity, rawValue(modified.validity), "The validity");
    if (modified.validity == OrderValidity::gtd)
        setInt64(*message, FieldID::expireAt, milliseconds(*modified.expireAtDate));
    // A null type means no new type was chosen, so none is sent. The side below follows the same
    // rule.
    if (type != OrderType::null && plainOrderType(type) != plainOrderType(stored.orderType))
        setInt8(*message, FieldID::orderType, plainOrderType(type));
    if (modified.operationType != MarketOperationType::null && modified.operationType != stored.operationType)
        setEnum8(*message, FieldID::operationType, rawValue(modified.operationType), "The side");

    const Account* account = stored.account.get();
    const SymbolInfo* symbol = stored.symbol().get();
    // Stop-loss and take-profit are written whether or not they changed. In a request that leaves
    // out unchanged fields, a missing price could not tell a removed level from an untouched one,
    // so a removed level goes out as NaN with price type -1.
    if (stored.isOpen) {
        if (modified.stopLossPrice) {
            setDecimalValue(*message, FieldID::slPrice, *modified.stopLossPrice);
            setEnum8(*message, FieldID::sLPriceType, rawValue(modified.slPriceType),
                     "The stop-loss price type");
            if (triggerAllowed(modified.slTrigger, account, symbol))
                setTrigger(*message, FieldID::slTriggerPrice, modified.slTrigger);
            if (modified.slLimitPrice)
                setDecimalValue(*message, FieldID::slLimitPrice, *modified.slLimitPrice);
        } else {
            setDouble(*message, FieldID::slPrice, kNaN);
            setInt8(*message, FieldID::sLPriceType, -1);
        }
        if (modified.takeProfitPrice) {
            setDecimalValue(*message, FieldID::tpPrice, *modified.takeProfitPrice);
            setEnum8(*message, FieldID::tPPriceType, rawValue(modified.tpPriceType),
                     "The take-profit price type");
            if (triggerAllowed(modified.tpTrigger, account, symbol))
                setTrigger(*message, FieldID::tpTriggerPrice, modified.tpTrigger);
        } else {
            setDouble(*message, FieldID::tpPrice, kNaN);
            setInt8(*message, FieldID::tPPriceType, -1);
        }
    } else if (triggerAllowed(modified.slTpTrigger, account, symbol)) {
        setTrigger(*message, FieldID::slTpTriggerPrice, modified.slTpTrigger);
    }
    setPanel(*message, modified.clientPanelID);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::cancelOrder(const Order& order) const {
    auto message = makeRequest(MessageID::cancelOrder);
    // The order id, account and panel are enough, so an order without an instrument can be
    // cancelled too.
    setInt64(*message, FieldID::orderId, order.orderID);
    setAccount(*message, order.accountID);
    setPanel(*message, order.clientPanelID);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::modifyPosition(const Position& position) const {
    auto message = makeRequest(MessageID::modifyPosition);
    // Only the id, product type and amount are taken from the record; a changed stop-loss or
    // take-profit in it does not reach this request.
    setInt64(*message, FieldID::positionId, position.positionID);
    setEnum8(*message, FieldID::productType, rawValue(position.productType), "The product type");
    setDecimal(*message, FieldID::amount, position.amount());
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::checkMargin(const Order& order) const {
    const SymbolID& symbolID = requireSymbolID(order);
    const auto accountID = narrow<std::int32_t>(order.accountID, "The account id");
    // An OCO order has two prices and the check takes one, the higher: 110 for price 110 and
    // price2 90, and 110 again if they are swapped.
    Decimal price = order.price();
    if (order.orderType == OrderType::OCO && order.price2() && Decimal::compare(*order.price2(), price) > 0)
        price = *order.price2();

    auto message = makeRequest(MessageID::checkMarginRequest);
    // One request asks about both sides, whatever side the order has. The groups differ only in
    // operationType, 0 then 1, and in operationMode, 1 then 2.
    for (const std::int8_t side : {0, 1}) {
        Group& group = addGroup(*message, GroupType::margin);
        if (order.cashAmount())
            setDecimalValue(group, FieldID::cashOrderQuantity, *order.cashAmount());
        else
            setDecimalValue(group, FieldID::amount, order.amount());
        if (order.disclosedAmount())
            setDecimalValue(group, FieldID::disclosedQuantity, *order.disclosedAmount());
        setInt8(group, FieldID::operationMode, static_cast<std::int8_t>(side + 1));
        setInt8(group, FieldID::orderType, plainOrderType(order.orderType));
        setInt8(group, FieldID::marginMode,
                static_cast<std::int8_t>(rawValue(FieldMarginMode::initMaintWarn)));
        setDecimalValue(group, FieldID::price, price);
        if (order.trailingOffset)
            setDecimalValue(group, FieldID::trOffset, *order.trailingOffset);
        if (order.orderType == OrderType::stopLimit && order.price2())
            setDecimalValue(group, FieldID::stopPrice, *order.price2());
        setInt8(group, FieldID::operationType, side);
        setInstrument(group, symbolID);
        setInt32(group, FieldID::accountId, accountID);
        setPanel(group, order.clientPanelID);
        setEnum8(group, FieldID::productType, rawValue(order.productType), "The product type");
        if (order.leverageShort)
            setInt16(group, FieldID::leverageShort, *order.leverageShort);
    }
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::createAlort(const AlortModel& alort) const {
    auto message = makeRequest(MessageID::createAlort);
    writeAlortBody(*message, alort, true, *context_);
    return message;
}

std::shared_ptr<Message> TradingMessageBuilder::replaceAlort(const AlortModel& alort) const {
    auto message = makeRequest(MessageID::replaceAlort);
    // The id tells which alert is replaced. The body is then written in full, with no comparison
    // against earlier values.
    setInt64(*message, FieldID::alortId, alort.alortID);
    writeAlortBody(*message, alort, false, *context_);
    return message;
}

} // namespace quantelo
