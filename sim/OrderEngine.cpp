/*
 * Plays the platform's side of trading: it answers order, position, margin and withdrawal requests
 * with messages addressed to connections, which the caller delivers. A request enters at handle
 * and a price change at pricesChanged; both take orders through work, fill and report. report sets
 * an order's new status, journals it and drops a finished order from book_, while fill adds the
 * trade, the position change and the account booking. The ids kept by noteChanges let a later
 * logon get the current records in place of the transfer's.
 */
#include "sim/OrderEngine.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/OrderCodes.h"
#include "sim/PlatformScript.h"
#include "sim/QuoteFeed.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

namespace quantelo::sim {

namespace {

// Orders are stored with this side or with 1 for a sell; a request's other side values are turned
// into 1.
constexpr int8_t kBuy = 0;

// Commission types of the margin answer's fees.
constexpr int8_t kPerLotFee = 0;
// This type and the next are charged alike in checkMargin, as a percentage of quantity times
// price.
constexpr int8_t kPercentFee = 5;
constexpr int8_t kOrderVolumePercentFee = 6;

// The link type that binds two orders of one request as an OCO pair.
constexpr int32_t kLinkOCO = 0;

// The statuses after which an order does nothing more. report removes an order from book_ when it
// reaches one of these, so the book holds working orders only. An ending status left out here
// would keep its order in the book, where a later price could still fill it.
bool isFinal(int32_t status) {
    return status == kFilled || status == kCancelled || status == kRefused || status == kRemoved;
}

int16_t rawID(MessageID type) { return static_cast<int16_t>(rawValue(type)); }

std::shared_ptr<Message> makeEngineMessage(MessageID type) {
    auto message = std::make_shared<Message>(rawID(type));
    addMessageType(*message, rawID(type));
    return message;
}

int64_t nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A number that is present and not NaN.
std::optional<double> number(const FieldOwner& owner, FieldID id) {
    // Callers that must tell a field not sent from one sent as NaN ask getDouble first, as
    // takeProtection does; here both give nullopt.
    auto value = getDouble(owner, id);
    if (value && std::isnan(*value))
        return std::nullopt;
    return value;
}

// The protective part of a request: a field sent is taken over, a price
// sent as no number or a type sent as -1 clears it.
template <typename Order>
void takeProtection(const FieldOwner& request, Order& order) {
    // The stop loss and its limit price are taken as one: a request with slPrice but no
    // slLimitPrice drops the limit price held before. Without slPrice, a slLimitPrice sent is
    // ignored.
    if (getDouble(request, FieldID::slPrice)) {
        order.slPrice = number(request, FieldID::slPrice);
        order.slLimitPrice = number(request, FieldID::slLimitPrice);
    }
    if (const auto type = getInt8(request, FieldID::sLPriceType))
        order.slPriceType = *type < 0 ? std::nullopt : std::optional<int8_t>(*type);
    // A price means nothing without its type, so it goes when no type is left. For an order that
    // holds a type, a request with slPrice 94 alone moves the price and keeps the type; for one
    // that holds none, the 94 is dropped again here.
    if (!order.slPriceType) {
        order.slPrice.reset();
        order.slLimitPrice.reset();
    }
    if (getDouble(request, FieldID::tpPrice))
        order.tpPrice = number(request, FieldID::tpPrice);
    if (const auto type = getInt8(request, FieldID::tPPriceType))
        order.tpPriceType = *type < 0 ? std::nullopt : std::optional<int8_t>(*type);
    if (!order.tpPriceType)
        order.tpPrice.reset();
}

// True when the owner has each wanted field with an equal value; further fields do not matter. An
// empty list matches any owner, so a script without conditions applies to every order that reaches
// it.
bool carries(const FieldOwner& owner, const std::vector<IField>& fields) {
    for (const IField& wanted : fields) {
        const IField* present = owner.fieldByID(wanted.id());
        if (!present || present->value() != wanted.value())
            return false;
    }
    return true;
}

// The stream drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give "0.500000".
std::string quantityText(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Without a request id the reject still goes out, but the client cannot tie it to a request.
// accountOperation overwrites the error code 0 with its own.
std::shared_ptr<Message> businessReject(std::optional<int32_t> requestId, const std::string& comment) {
    auto reject = makeEngineMessage(MessageID::businessReject);
    setInt16(*reject, FieldID::errorCode, 0);
    setString(*reject, FieldID::comment, comment);
    if (requestId)
        setInt32(*reject, FieldID::requestId, *requestId);
    return reject;
}

} // namespace

// One order for as long as it works. Shared pointers hold it, because report can take it out of
// book_ while a caller further up still uses it.
struct OrderEngine::Order {
    int64_t id = 0;
    std::string clientOrderId;
    // Where the order's reports and trades are sent. Replacing or cancelling the order from
    // another connection moves it there.
    uint64_t connection = 0;
    std::string login;
    std::optional<int32_t> accountId;
    // Route and tradable together are the key under which the feed finds the order's prices.
    int32_t route = 0;
    int64_t tradable = 0;
    int8_t side = kBuy;
    int8_t type = kLimit;
    int8_t validity = 1;
    std::optional<int64_t> expireAt;
    std::optional<int8_t> productType;
    std::optional<int8_t> panel;
    double amount = 0;
    // fill cuts each quantity to what remains, so no fill takes this past amount.
    double filled = 0;
    // The limit price; for stops and trailing stops the trigger level.
    std::optional<double> price;
    // The trigger of a stop-limit order.
    std::optional<double> stopPrice;
    // Counted in ticks; trailingLevel multiplies it by the instrument's tick size.
    std::optional<double> trailingOffset;
    // The stop loss and take profit a working order carries, as the client
    // sent them (prices or offsets, as their price types say); echoed back.
    std::optional<double> slPrice;
    // Set and cleared together with slPrice.
    std::optional<double> slLimitPrice;
    std::optional<int8_t> slPriceType;
    std::optional<double> tpPrice;
    std::optional<int8_t> tpPriceType;
    bool activated = false;
    // The id of the other order of an OCO pair. -1 stands for none, and ids below 1 are treated as
    // unbound.
    int64_t boundTo = -1;
    bool isOpen = true;
    // The position that a closing order trades against; empty when the order names none.
    std::optional<int64_t> positionId;
    int32_t status = 0;
    int64_t createdAt = 0;
    std::string comment;
    // OCO binding within the placing request.
    std::optional<int32_t> linkType;
    std::string linkTo;
    // Keeps replace from working the order against the prices at once.
    bool scripted = false;
    // Loaded from the transfer: no connection placed it, so it has nobody to
    // tell of a fill until its user changes it.
    bool fromTransfer = false;

    // Has to be asked again after a call that can report, since a fill or a cancelled partner may
    // have ended the order meanwhile.
    bool working() const { return !isFinal(status); }
    double remaining() const { return amount - filled; }
};

namespace {

// What the journal's trade and order lines both take from the order.
template <class Entry>
Entry journalEntryOf(const auto& order, int64_t time) {
    // Both entry types name these fields alike, so one template fills them; amounts, prices and
    // status are left to the caller, where the two differ.
    Entry entry;
    entry.orderId = order.id;
    entry.time = time;
    entry.login = order.login;
    entry.accountId = order.accountId;
    entry.route = order.route;
    entry.tradable = order.tradable;
    entry.buy = order.side == kBuy;
    entry.orderType = order.type;
    entry.opens = order.isOpen;
    return entry;
}

} // namespace

// Takes over the state the transfer describes: its working orders go into book_, and its accounts
// into transferAccounts_ for checkMargin. Members are built in the order in which the class
// declares them, not in the order of this list; that matters for ledger_, which is handed plans_.
OrderEngine::OrderEngine(const OrderSettings& settings, const QuoteFeed& feed,
                         const std::vector<WireTemplate>& transfer, std::string timeZone)
    : settings_(settings), feed_(feed), journal_(transfer, std::move(timeZone)),
      nextOrderId_(settings.firstOrderId), nextTradeId_(settings.firstTradeId),
      positions_(settings, transfer, feed.crossRates()), plans_(transfer),
      ledger_(settings, transfer, plans_) {
    for (const WireTemplate& message : transfer) {
        if (message.type == rawValue(MessageID::openOrder))
            bookTransferOrder(message);
        if (message.type != rawValue(MessageID::accountStatus))
            continue;
        const IField* id = message.field(FieldID::accountId);
        const std::optional<int32_t> accountId = id ? id->getValue<int32_t>() : std::nullopt;
        if (!accountId)
            continue;
        // The entry is made even if no buying power is found below, because checkMargin reads a
        // missing key as an account the platform does not hold.
        std::optional<std::string>& buyingPower = transferAccounts_[*accountId];
        for (const WireTemplate& asset : message.groups) {
            if (asset.type != rawValue(GroupType::assetAccount))
                continue;
            for (const WireTemplate& entry : asset.groups) {
                const bool isBuyingPower =
                    entry.type == rawValue(GroupType::buyingPowerAvailableFundsForEquities) ||
                    entry.type == rawValue(GroupType::buyingPowerAvailableFundsForOptionsBuy);
                const IField* name = isBuyingPower ? entry.field(FieldID::name) : nullptr;
                // The first name found wins, over later groups and also over a later status
                // message for the same account.
                if (name && !buyingPower)
                    buyingPower = name->getValue<std::string>();
            }
        }
    }
}

// Books an order of the transfer without reporting or journalling it, since clients get it with
// the transfer itself. Fields left out get defaults, among them limit for the type, whereas place
// assumes market.
void OrderEngine::bookTransferOrder(const WireTemplate& message) {
    const auto id = message.value<int64_t>(FieldID::orderId);
    const auto status = message.value<int32_t>(FieldID::orderStatus).value_or(kNew);
    // Without an id the order could not be addressed, and a finished one has no place in the book.
    // Of two records with the same id the first is kept.
    if (!id || isFinal(status) || book_.count(*id))
        return;
    auto order = std::make_shared<Order>();
    order->id = *id;
    order->clientOrderId = message.value<std::string>(FieldID::clientOrderId).value_or(std::string());
    order->login = message.value<std::string>(FieldID::login).value_or(std::string());
    order->accountId = message.value<int32_t>(FieldID::accountId);
    order->route = message.value<int32_t>(FieldID::routeId).value_or(0);
    order->tradable = message.value<int64_t>(FieldID::tradableInstrumentId).value_or(0);
    // Reduced to the two sides used here, so later comparisons with kBuy are enough.
    order->side = message.value<int8_t>(FieldID::operationType).value_or(kBuy) == kBuy ? kBuy : 1;
    order->type = message.value<int8_t>(FieldID::orderType).value_or(kLimit);
    order->validity = message.value<int8_t>(FieldID::validity).value_or(1);
    order->expireAt = message.value<int64_t>(FieldID::expireAt);
    order->productType = message.value<int8_t>(FieldID::productType);
    order->amount = message.value<double>(FieldID::amount).value_or(0);
    order->filled = message.value<double>(FieldID::filledAmount).value_or(0);
    order->price = message.value<double>(FieldID::price);
    order->stopPrice = message.value<double>(FieldID::stopPrice);
    order->trailingOffset = message.value<double>(FieldID::trOffset);
    order->activated = message.value<bool>(FieldID::isActivated).value_or(false);
    order->boundTo = message.value<int64_t>(FieldID::boundToOrderId).value_or(-1);
    order->isOpen = message.value<bool>(FieldID::isOpen).value_or(true);
    order->positionId = message.value<int64_t>(FieldID::positionId);
    order->status = status;
    order->createdAt = message.value<int64_t>(FieldID::createdAt).value_or(0);
    order->comment = message.value<std::string>(FieldID::comment).value_or(std::string());
    order->fromTransfer = true;
    // New orders count up past the transfer's.
    nextOrderId_ = std::max(nextOrderId_, *id + 1);
    book_.emplace(*id, std::move(order));
}

OrderEngine::~OrderEngine() = default;

// Has to name the same types as the dispatch in handle: a type missing there is answered with
// nothing, and one missing here is not claimed as the engine's.
bool OrderEngine::handles(const Message& request) {
    const int16_t type = request.type();
    return type == rawID(MessageID::newOrder) || type == rawID(MessageID::replaceOrder) ||
           type == rawID(MessageID::cancelOrder) || type == rawID(MessageID::checkMarginRequest) ||
           type == rawID(MessageID::modifyPosition) || type == rawID(MessageID::exerciseRequest) ||
           type == rawID(MessageID::accountOperation);
}

Deliveries OrderEngine::handle(const ConnectionState& connection, const Message& request) {
    const int16_t type = request.type();
    Deliveries out;
    if (type == rawID(MessageID::newOrder))
        out = place(connection, request);
    else if (type == rawID(MessageID::replaceOrder))
        out = replace(connection, request);
    else if (type == rawID(MessageID::cancelOrder))
        out = cancel(connection, request);
    else if (type == rawID(MessageID::checkMarginRequest))
        out = checkMargin(connection, request);
    else if (type == rawID(MessageID::modifyPosition))
        out = modifyPosition(connection, request);
    else if (type == rawID(MessageID::exerciseRequest))
        out = exercise(connection, request);
    else if (type == rawID(MessageID::accountOperation))
        out = accountOperation(connection, request);
    // Done once for the whole answer, after the request is carried out, so messages added by
    // follow-up cancels and fills are noted too.
    noteChanges(out);
    return out;
}

// Collects the ids of positions and orders that the engine has told of. From then on the
// transfer's records of them are out of date, which replacedOnLogon and bookOnLogon go by. Ids are
// not taken out here, so a cancelled order still counts as changed.
void OrderEngine::noteChanges(const Deliveries& out) {
    for (const auto& [connection, message] : out) {
        (void)connection;
        const int16_t type = message->type();
        if (type == rawID(MessageID::openPosition) || type == rawID(MessageID::closePosition)) {
            if (const auto id = getInt64(*message, FieldID::positionId))
                changedPositions_.insert(*id);
        } else if (type == rawID(MessageID::openOrder)) {
            if (const auto id = getInt64(*message, FieldID::orderId))
                changedOrders_.insert(*id);
        }
    }
}

// ---- placing

std::optional<std::string> OrderEngine::refusal(const Order& order) const {
    // Gives the first reason against the order, or nullopt if it may work. place asks it for new
    // orders and replace for the changed copy, so a check added here applies to both.
    if (!order.accountId)
        return "The order names no account";
    if (!feed_.price(order.route, order.tradable))
        return "Unknown instrument";
    // Written as a negation so that NaN fails as well; a quantity not sent arrives here as 0 and
    // is refused too.
    if (!(order.amount > 0))
        return "The quantity must be above 0";
    // The limit itself is allowed: with a maximum of 100, 100 passes and 100.5 is refused.
    if (settings_.maxQuantity && order.amount > *settings_.maxQuantity)
        return "The quantity is above the limit of " + quantityText(*settings_.maxQuantity);
    switch (order.type) {
    case kMarket: return std::nullopt;
    case kLimit:
    case kStop:
        if (!order.price)
            return "The order needs a price";
        return std::nullopt;
    case kStopLimit:
        if (!order.stopPrice)
            return "A stop-limit order needs its stop price";
        return std::nullopt;
    case kTrailingStop:
        if (!order.trailingOffset || !(*order.trailingOffset > 0))
            return "A trailing stop needs an offset above 0";
        return std::nullopt;
    default: return "Order type " + std::to_string(order.type) + " is not supported";
    }
}

const OrderScript* OrderEngine::scriptFor(const FieldOwner& group) const {
    // The first match wins, so a script with narrow conditions has to stand before a broader one;
    // one without conditions hides all that follow it.
    for (const OrderScript& script : settings_.scripts) {
        if (carries(group, script.when))
            return &script;
    }
    return nullptr;
}

// Takes all orders of the request through in stages: read and check, bind OCO pairs, report as new
// or run the script, accept, link to positions, and last work against the prices. The stages keep
// the messages in order and put the whole request into the book before an unscripted order can
// fill, so that such a fill finds its partner to cancel.
Deliveries OrderEngine::place(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto* groups = request.groupsForType(GroupType::order);
    if (!groups || groups->empty()) {
        out.emplace_back(connection.id, businessReject(requestId, "The request holds no order"));
        return out;
    }

    // What the later stages need to know of each order. A refused one stays in the list, because
    // it still has to be reported and may take its partner with it.
    struct Placed {
        std::shared_ptr<Order> order;
        const OrderScript* script = nullptr;
        std::optional<std::string> refused;
    };
    std::vector<Placed> placed;
    const int64_t now = nowMilliseconds();
    for (const auto& group : *groups) {
        auto order = std::make_shared<Order>();
        // An id is used up even if the order is then refused, since the refusal is reported under
        // it.
        order->id = nextOrderId_++;
        order->clientOrderId = getString(*group, FieldID::clientOrderId).value_or(std::string());
        order->connection = connection.id;
        order->login = connection.login;
        order->accountId = getInt32(*group, FieldID::accountId);
        order->route = getInt32(*group, FieldID::routeId).value_or(0);
        order->tradable = getInt64(*group, FieldID::tradableInstrumentId).value_or(0);
        order->side = getInt8(*group, FieldID::operationType).value_or(kBuy) == kBuy ? kBuy : 1;
        order->type = getInt8(*group, FieldID::orderType).value_or(kMarket);
        order->validity = getInt8(*group, FieldID::validity).value_or(1);
        order->expireAt = getInt64(*group, FieldID::expireAt);
        order->productType = getInt8(*group, FieldID::productType);
        order->panel = getInt8(*group, FieldID::clientPanelID);
        // A missing or NaN quantity becomes 0, which refusal turns down.
        order->amount = number(*group, FieldID::amount).value_or(0);
        order->price = number(*group, FieldID::price);
        order->stopPrice = number(*group, FieldID::stopPrice);
        order->trailingOffset = number(*group, FieldID::trOffset);
        takeProtection(*group, *order);
        order->isOpen = getBool(*group, FieldID::isOpen).value_or(true);
        // An order that closes a position names it in a nested orderId group; only the first group
        // is read, and its orderId field holds the position's id.
        if (const auto* closed = group->groupsForType(GroupType::orderId); closed && !closed->empty())
            order->positionId = getInt64(*closed->front(), FieldID::orderId);
        order->createdAt = now;
        order->comment = getString(*group, FieldID::comment).value_or(std::string());
        order->linkType = getInt32(*group, FieldID::orderLinkType);
        order->linkTo = getString(*group, FieldID::clientOrderIdToLink).value_or(std::string());
        // A stop-limit without a limit price works as a limit at its stop.
        if (order->type == kStopLimit && !order->price)
            order->price = order->stopPrice;
        Placed entry{order, nullptr, refusal(*order)};
        // Asked only after the general checks have passed, because closingRefusal also turns the
        // order into a closing one when it finds nothing against it.
        if (!entry.refused && order->positionId)
            entry.refused = closingRefusal(*order);
        // A refused order gets no script, so a script cannot bring it back to life. The script is
        // matched against the fields as sent, not against the order built from them.
        if (!entry.refused)
            entry.script = scriptFor(*group);
        placed.push_back(std::move(entry));
    }

    // OCO pairs: each order names the client order id of the other. A pair
    // with a refused order is refused whole.
    for (Placed& entry : placed) {
        // An order without a link type compares unequal to kLinkOCO and is passed over.
        if (entry.order->linkType != kLinkOCO || entry.order->linkTo.empty())
            continue;
        for (Placed& other : placed) {
            // An order that links to itself is not bound. If several orders share the linked
            // client order id, the last of them becomes the partner.
            if (&other != &entry && other.order->clientOrderId == entry.order->linkTo) {
                entry.order->boundTo = other.order->id;
                // An order's own reason is kept. With A valid and B without a price, A is refused
                // because of B, while B still says that it needs a price.
                if (other.refused && !entry.refused)
                    entry.refused = "The other order of the pair is refused: " + *other.refused;
            }
        }
    }

    bool first = true;
    // Hands out the request id once. The first report answers the request, and the reports of
    // further orders go without an id.
    auto answerId = [&]() -> std::optional<int32_t> {
        const auto id = first ? requestId : std::nullopt;
        first = false;
        return id;
    };
    for (Placed& entry : placed) {
        Order& order = *entry.order;
        if (entry.refused) {
            // A refused order is reported but was never booked; the client reads the reason in its
            // comment.
            order.comment = *entry.refused;
            report(order, kRefused, out, answerId());
            continue;
        }
        // Booked before the first report, because report removes a finished order from the book
        // and has to find it there.
        book_[order.id] = entry.order;
        if (entry.script) {
            order.scripted = true;
            runScript(order, *entry.script, answerId(), out);
            continue;
        }
        // A trailing stop sent without a level gets it now, so that the first report shows it.
        // Without a quote or a tick size it stays empty, and work tries again.
        if (order.type == kTrailingStop && !order.price)
            order.price = trailingLevel(order);
        report(order, kNew, out, answerId());
    }
    // A second pass, so that all orders of the request are known to the client before one is
    // accepted. Orders that have ended meanwhile, as by a partner's script, are left out.
    for (Placed& entry : placed) {
        if (!entry.refused && !entry.script && entry.order->working())
            report(*entry.order, kAccepted, out);
    }
    // Linking comes after acceptance and before work: an order that fills at once has to be its
    // position's stop loss or take profit by then.
    for (Placed& entry : placed) {
        if (!entry.refused && entry.order->working())
            protect(*entry.order, out);
    }
    // working is asked for each order in turn, because a fill earlier in this loop may have
    // cancelled this one as its OCO partner.
    for (Placed& entry : placed) {
        if (!entry.refused && !entry.script && entry.order->working())
            work(*entry.order, out);
    }
    cancelOrphanedOrders(out);
    return out;
}

// Plays the steps at once, one after the other, until the order ends; steps after that are
// dropped. For an order of 10 with a part fill of 4 and then a filled step without a quantity, the
// second step fills the remaining 6.
void OrderEngine::runScript(Order& order, const OrderScript& script, std::optional<int32_t> requestId,
                            Deliveries& out) {
    for (const OrderScriptStep& step : script.steps) {
        if (!order.working())
            break;
        if (!step.comment.empty())
            order.comment = step.comment;
        if (step.status == kPartFilled || step.status == kFilled) {
            // A step without a price fills at the order's own, which for an order without one is
            // 0. fill cuts a quantity above the remainder.
            const double quantity = step.fill.value_or(order.remaining());
            const double price = step.price ? *step.price : order.price.value_or(0);
            fill(order, quantity, price, step.status, out, requestId, &step);
        } else {
            if (step.status == kActivated)
                order.activated = true;
            report(order, step.status, out, requestId);
        }
        // Only the first step answers the request; the later ones look like news from the
        // platform.
        requestId.reset();
    }
}

// ---- working against the prices

std::optional<double> OrderEngine::trailingLevel(const Order& order) const {
    // Where the trigger would stand at the current prices: above the ask for a buy, below the bid
    // for a sell. A sell with an offset of 20 ticks of 0.25 at a bid of 100 stands at 95. Without
    // a quote, a tick size or an offset there is no level, and the caller keeps what it has.
    const auto price = feed_.price(order.route, order.tradable);
    const auto tick = feed_.tickSize(order.route, order.tradable);
    if (!price || !tick || !order.trailingOffset)
        return std::nullopt;
    const double distance = *order.trailingOffset * *tick;
    return order.side == kBuy ? price->ask + distance : price->bid - distance;
}

// Compares one order with the current quote and fills it whole if its condition holds; part fills
// come from scripts alone. resting is true when a price change calls, and then a limit that fills
// counts as adding liquidity for the fee. From place, replace and setProtectiveOrder it is false,
// since an order that fills on arrival takes liquidity.
void OrderEngine::work(Order& order, Deliveries& out, bool resting) {
    if (!order.working())
        return;
    // Without a quote nothing happens, and the order waits for the next price change.
    const auto price = feed_.price(order.route, order.tradable);
    if (!price)
        return;
    const bool buy = order.side == kBuy;
    // Fills take this price, not the order's own: a buy limit at 100 with the ask at 99.5 fills at
    // 99.5, and a sell stop at 95 with the bid at 94 fills at 94.
    const double market = buy ? price->ask : price->bid;
    // A buy stop is reached when the ask rises to it, a sell stop when the bid falls to it.
    auto stopReached = [&](double level) { return buy ? price->ask >= level : price->bid <= level; };
    auto limitReached = [&](double level) { return buy ? price->ask <= level : price->bid >= level; };

    switch (order.type) {
    // A market order fills on the first look at a quote.
    case kMarket: fill(order, order.remaining(), market, kFilled, out); return;
    case kLimit:
        if (order.price && limitReached(*order.price))
            fill(order, order.remaining(), market, kFilled, out, std::nullopt, nullptr, resting);
        return;
    case kStop:
        if (order.price && stopReached(*order.price))
            fill(order, order.remaining(), market, kFilled, out);
        return;
    // Works in two stages that one call may run through: the stop activates the order, which is
    // reported, and then the limit may fill on the same quote. A buy with stop 100 and limit 101
    // fills at once at an ask of 100.5; at 102 it is activated and waits for the ask to come back
    // to 101.
    case kStopLimit: {
        // A limit that was working before these prices rests in the book.
        const bool wasLimit = order.activated;
        // activated stays set, so a price that moves back over the stop does not make the order
        // wait for it again.
        if (!order.activated) {
            if (!order.stopPrice || !stopReached(*order.stopPrice))
                return;
            order.activated = true;
            report(order, kActivated, out);
        }
        if (order.price && limitReached(*order.price))
            fill(order, order.remaining(), market, kFilled, out, std::nullopt, nullptr, resting && wasLimit);
        return;
    }
    case kTrailingStop: {
        // The level follows the price in the order's favour only.
        if (const auto level = trailingLevel(order)) {
            // For the sell at 95 with the bid up from 100 to 102, the new level of 97 is higher
            // and is taken. With the bid down at 96 the level would be 91, so 95 stays.
            const bool better = !order.price || (buy ? *level < *order.price : *level > *order.price);
            if (better && !(order.price && stopReached(*order.price))) {
                order.price = *level;
                report(order, kRestated, out);
            }
        }
        // Tested after the move, on the same quote. With an offset above 0 a level just moved lies
        // away from the price, so moving it does not trigger the order.
        if (order.price && stopReached(*order.price))
            fill(order, order.remaining(), market, kFilled, out);
        return;
    }
    default: return;
    }
}

// Works the orders of one instrument after its quote has changed; the feed has to hold the new
// price already, since work reads it there. Orders of the transfer are left alone until their user
// changes them.
Deliveries OrderEngine::pricesChanged(int32_t route, int64_t tradableId) {
    Deliveries out;
    // The orders are gathered first, because a fill erases orders from book_, which would upset a
    // loop over it. The pointers also keep them alive meanwhile.
    std::vector<std::shared_ptr<Order>> orders;
    for (const auto& [id, order] : book_) {
        if (order->route == route && order->tradable == tradableId && !order->fromTransfer)
            orders.push_back(order);
    }
    // An order cancelled by an earlier one in this pass, such as its OCO partner, is still in the
    // list; work sees that it has ended and returns.
    for (const auto& order : orders)
        work(*order, out, true);
    noteChanges(out);
    return out;
}

std::vector<std::pair<int32_t, int64_t>> OrderEngine::accountsOf(int32_t route, int64_t tradableId) const {
    // The set leaves one entry for each account and asset, however many positions the account has
    // in the instrument. Where no money asset is known, the settings' balance asset stands in, the
    // same fallback as in fill, so both address the same account status.
    std::set<std::pair<int32_t, int64_t>> accounts;
    for (const auto& [id, position] : positions_.all()) {
        (void)id;
        if (position.route == route && position.tradable == tradableId)
            accounts.emplace(position.accountId, positions_.rates()
                                                     .moneyAsset(position.accountId, position.tradable)
                                                     .value_or(settings_.balanceAssetId));
    }
    return {accounts.begin(), accounts.end()};
}

// A long position is closed by selling at the bid, a short one by buying at the ask. Without a
// quote there is no price.
std::optional<double> OrderEngine::closingPrice(const SimPosition& position) const {
    const auto quote = feed_.price(position.route, position.tradable);
    if (!quote)
        return std::nullopt;
    return position.side == kBuy ? quote->bid : quote->ask;
}

namespace {

// The figures a user reads off the account status.
bool sameFigures(const AccountLedger::Figures& a, const AccountLedger::Figures& b) {
    // Compared exactly, so the smallest difference counts as a move. A figure added to the status
    // has to be added here, or a change in it alone goes untold.
    return a.balance == b.balance && a.cashBalance == b.cashBalance && a.initialMargin == b.initialMargin &&
           a.maintenanceMargin == b.maintenanceMargin && a.warningMargin == b.warningMargin &&
           a.availableMargin == b.availableMargin && a.withdrawalAvailable == b.withdrawalAvailable &&
           a.dayProfit == b.dayProfit && a.dayFees == b.dayFees && a.dayRebates == b.dayRebates &&
           a.dayTrades == b.dayTrades && a.dayVolume == b.dayVolume;
}

} // namespace

// Remembers the figures in told_ beside building the message, so that movedStatus can later tell
// whether the client's view is out of date. Statuses for connections that follow the account
// should come from here and not from the ledger directly.
std::shared_ptr<Message> OrderEngine::tellStatus(int32_t accountId, int64_t assetId) {
    const auto closing = [this](const SimPosition& position) { return closingPrice(position); };
    told_[{accountId, assetId}] = ledger_.figures(accountId, assetId, positions_, closing);
    return ledger_.status(accountId, assetId, positions_, closing);
}

// Gives nullptr when the figures are still those told last, which spares the client a status on
// price changes that do not touch it. An account told of for the first time gets its status in any
// case.
std::shared_ptr<Message> OrderEngine::movedStatus(int32_t accountId, int64_t assetId) {
    const auto closing = [this](const SimPosition& position) { return closingPrice(position); };
    const AccountLedger::Figures now = ledger_.figures(accountId, assetId, positions_, closing);
    const auto told = told_.find({accountId, assetId});
    if (told != told_.end() && sameFigures(told->second, now))
        return nullptr;
    return tellStatus(accountId, assetId);
}

// True for a position or order record of the transfer that the engine has sent a message about
// since. bookOnLogon supplies the current state of those that still exist; one that has ended is
// then neither repeated nor replaced. Records of other types are never marked.
bool OrderEngine::replacedOnLogon(const WireTemplate& record) const {
    if (record.type == rawValue(MessageID::openPosition)) {
        const auto id = record.value<int64_t>(FieldID::positionId);
        return id && changedPositions_.count(*id) != 0;
    }
    if (record.type == rawValue(MessageID::openOrder)) {
        const auto id = record.value<int64_t>(FieldID::orderId);
        return id && changedOrders_.count(*id) != 0;
    }
    return false;
}

// The counterpart of replacedOnLogon: current messages for the changed positions and orders of the
// given accounts, followed by a status for each account that a fill or a withdrawal has booked on.
std::vector<std::shared_ptr<Message>> OrderEngine::bookOnLogon(const std::set<int32_t>& accounts) const {
    std::vector<std::shared_ptr<Message>> out;
    for (const auto& [id, position] : positions_.all()) {
        if (changedPositions_.count(id) != 0 && accounts.count(position.accountId) != 0)
            out.push_back(positions_.message(position));
    }
    for (const auto& [id, order] : book_) {
        // A finished order is no longer in book_, so it is not sent even though its id is still
        // noted. Orders without an account belong to no one here and are passed over.
        if (changedOrders_.count(id) != 0 && order->accountId && accounts.count(*order->accountId) != 0)
            out.push_back(orderMessage(*order, order->status, std::nullopt, std::nullopt, std::nullopt));
    }
    const auto closing = [this](const SimPosition& position) { return closingPrice(position); };
    for (const auto& [accountId, assetId] : bookedAccounts_) {
        // Taken from the ledger without tellStatus, so told_ keeps what earlier connections were
        // told.
        if (accounts.count(accountId) != 0)
            out.push_back(ledger_.status(accountId, assetId, positions_, closing));
    }
    return out;
}

// Carries out one fill from end to end. The messages come in a fixed order: the order's report,
// the trade, the position's messages, the account status, and last the cancels of orders whose
// position is gone. A final report also brings the cancel of an OCO partner with it, ahead of the
// trade.
void OrderEngine::fill(Order& order, double quantity, double price, int32_t status, Deliveries& out,
                       std::optional<int32_t> requestId, const OrderScriptStep* step, bool addsLiquidity) {
    // Limits a script's quantity: a step of 8 on an order with 6 left fills 6, and the status
    // below becomes filled even if the step said part filled.
    quantity = std::min(quantity, order.remaining());
    order.filled += quantity;
    if (order.remaining() <= 0) {
        status = kFilled;
        // The position's messages below tell that it lost its protective order.
        positions_.orderEnded(order.id, order.connection, false, out);
    }
    // A copy for the trade: a final report takes the order out of the book.
    const Order filled = order;
    // From here on the copy is used, as the report may have ended the order.
    report(order, status, out, requestId, quantity, price);
    const FillCost cost = costOf(filled, quantity, addsLiquidity);
    // An order of the transfer may name no account. Its trade is still told, with no realised
    // profit, but there is no position or balance to change.
    if (!filled.accountId) {
        sendTrade(filled, quantity, price, step, cost, 0, out);
        return;
    }
    // The fill as the position book takes it. closes ties it to the named position; an order
    // without one leaves it empty.
    PositionBook::Fill change;
    change.connection = filled.connection;
    change.login = filled.login;
    change.accountId = *filled.accountId;
    change.route = filled.route;
    change.tradable = filled.tradable;
    change.side = filled.side;
    change.quantity = quantity;
    change.price = price;
    change.productType = filled.productType.value_or(0);
    change.orderId = filled.id;
    change.now = nowMilliseconds();
    // Taken from the order, where closingRefusal has checked it on placing.
    change.closes = filled.positionId;
    change.fee = cost.fee;
    // The trade goes before the position messages, which tell its profit.
    Deliveries positionMessages;
    const int64_t money =
        positions_.rates().moneyAsset(*filled.accountId, filled.tradable).value_or(settings_.balanceAssetId);
    // Booked to the cent, as the trade tells it.
    const double realised = positions_.rates().rounded(money, positions_.applyFill(change, positionMessages));
    sendTrade(filled, quantity, price, step, cost, realised, out);
    out.insert(out.end(), positionMessages.begin(), positionMessages.end());

    // The ledger gets the same rounded profit and fee that the trade message carries, so that an
    // account's balance can be added up from its trades.
    AccountLedger::Booking booking;
    booking.accountId = *filled.accountId;
    booking.assetId = money;
    booking.realised = realised;
    booking.fee = cost.fee;
    booking.rebates = cost.rebates;
    booking.quantity = quantity;
    ledger_.book(booking);
    // Remembered so that a user who logs on later gets the account's status as it is now and not
    // the transfer's.
    bookedAccounts_.emplace(booking.accountId, booking.assetId);
    // Built after the booking, so it already shows the new balance.
    out.emplace_back(filled.connection, tellStatus(booking.accountId, booking.assetId));
    // The fill may have closed the position whose other protective order still works: after a stop
    // loss has filled, the take profit is cancelled here.
    cancelOrphanedOrders(out);
}

// The account's plan decides the fee if it has a charge for this fill; otherwise the settings'
// commission per lot applies. At 2 a lot, 3 lots cost 6. With a plan the 6 is replaced, not added
// to: a plan fee of 1.5 at a cross rate of 0.8 is booked as 1.2.
OrderEngine::FillCost OrderEngine::costOf(const Order& order, double quantity, bool addsLiquidity) const {
    FillCost cost;
    cost.fee = settings_.commissionPerLot * quantity;
    if (!order.accountId)
        return cost;
    // What a plan can base its charge on. addsLiquidity sets a limit order that was already
    // waiting apart from one that fills on arrival.
    AccountPlans::Fill fill;
    fill.accountId = *order.accountId;
    fill.tradable = order.tradable;
    fill.buy = order.side == kBuy;
    fill.opens = order.isOpen;
    fill.quantity = quantity;
    fill.addsLiquidity = addsLiquidity;
    const AccountCrossRates& rates = positions_.rates();
    const int64_t money =
        rates.moneyAsset(*order.accountId, order.tradable).value_or(settings_.balanceAssetId);
    const auto charge = plans_.charge(fill);
    if (!charge) {
        cost.fee = rates.rounded(money, cost.fee);
        return cost;
    }
    // Converted into the money of the asset account that pays it, at the
    // quote node's cross rates; a fee of an asset without a rate stays as
    // the plan gives it.
    const double rate = rates.assetRate(charge->assetId, money).value_or(1.0);
    // Each booked to the cent of the money that pays it, as a platform books
    // them: the day's fees are then the sum of the trades' own.
    cost.fee = rates.rounded(money, charge->fee * rate);
    cost.rebates = rates.rounded(money, charge->rebates * rate);
    return cost;
}

// Sends the trade and writes the same figures to the journal, with one time for both, so the two
// records agree.
void OrderEngine::sendTrade(const Order& order, double quantity, double price, const OrderScriptStep* step,
                            const FillCost& cost, double realised, Deliveries& out) {
    auto message = makeEngineMessage(MessageID::trade);
    // An id given by a script leaves the counter where it is, so the next ordinary trade gets the
    // number it would have had anyway.
    const int64_t tradeId = step && step->tradeId ? *step->tradeId : nextTradeId_++;
    setInt64(*message, FieldID::tradeId, tradeId);
    setInt64(*message, FieldID::orderId, order.id);
    if (order.accountId)
        setInt32(*message, FieldID::accountId, *order.accountId);
    setInt32(*message, FieldID::routeId, order.route);
    setInt64(*message, FieldID::tradableInstrumentId, order.tradable);
    setDouble(*message, FieldID::price, price);
    setDouble(*message, FieldID::amount, quantity);
    // A script can have the side left out of the message; the journal entry still has it.
    if (!(step && step->tradeWithoutSide))
        setBool(*message, FieldID::isBuy, order.side == kBuy);
    // An order without a product type trades as general.
    setInt8(*message, FieldID::productType, order.productType.value_or(0));
    setInt8(*message, FieldID::orderType, order.type);
    setDouble(*message, FieldID::commission, cost.fee);
    setDouble(*message, FieldID::rebates, cost.rebates);
    // The profit the fill realised on what it closed (OrderSettings::grossPlPerLot
    // a lot beside it, for scripted figures).
    const double profit = realised + settings_.grossPlPerLot * quantity;
    setDouble(*message, FieldID::pnl, profit);
    const int64_t now = nowMilliseconds();
    setInt64(*message, FieldID::date, now);
    out.emplace_back(order.connection, std::move(message));

    // The entry takes the values computed above and does not work them out again, so a change to a
    // figure belongs above the message.
    auto trade = journalEntryOf<TradingJournal::TradeEntry>(order, now);
    trade.tradeId = tradeId;
    trade.amount = quantity;
    trade.price = price;
    trade.commission = cost.fee;
    trade.rebates = cost.rebates;
    trade.profit = profit;
    journal_.addTrade(std::move(trade));
}

// Ends in one round although the partner names this order in turn: report has already erased this
// order from the book, so the partner's own call finds nothing to cancel.
void OrderEngine::cancelPartner(const Order& order, Deliveries& out) {
    if (order.boundTo < 1)
        return;
    auto found = book_.find(order.boundTo);
    if (found == book_.end())
        return;
    // Held by a shared pointer because report erases the book's entry while still using the order.
    const std::shared_ptr<Order> partner = found->second;
    partner->comment = "Cancelled with the other order of the pair";
    report(*partner, kCancelled, out);
}

// Describes an order in full at the given status, for reports as well as for a logon. It changes
// nothing, and fields without a value are left out, so that the client does not read a 0 as a
// price.
std::shared_ptr<Message> OrderEngine::orderMessage(const Order& order, int32_t status,
                                                   std::optional<int32_t> requestId,
                                                   std::optional<double> lastAmount,
                                                   std::optional<double> lastPrice) const {
    auto message = makeEngineMessage(MessageID::openOrder);
    if (requestId)
        setInt32(*message, FieldID::requestId, *requestId);
    setInt64(*message, FieldID::orderId, order.id);
    if (!order.clientOrderId.empty())
        setString(*message, FieldID::clientOrderId, order.clientOrderId);
    if (order.accountId)
        setInt32(*message, FieldID::accountId, *order.accountId);
    setInt32(*message, FieldID::routeId, order.route);
    setInt64(*message, FieldID::tradableInstrumentId, order.tradable);
    setDouble(*message, FieldID::amount, order.amount);
    if (order.price)
        setDouble(*message, FieldID::price, *order.price);
    // The order may still hold a stop price or an offset from before its type was changed; it is
    // told only for the type that uses it.
    if (order.stopPrice && order.type == kStopLimit)
        setDouble(*message, FieldID::stopPrice, *order.stopPrice);
    if (order.trailingOffset && order.type == kTrailingStop)
        setDouble(*message, FieldID::trOffset, *order.trailingOffset);
    // Price and type are sent together or not at all, as takeProtection keeps them.
    if (order.slPriceType && order.slPrice) {
        setDouble(*message, FieldID::slPrice, *order.slPrice);
        setInt8(*message, FieldID::sLPriceType, *order.slPriceType);
        if (order.slLimitPrice)
            setDouble(*message, FieldID::slLimitPrice, *order.slLimitPrice);
    }
    if (order.tpPriceType && order.tpPrice) {
        setDouble(*message, FieldID::tpPrice, *order.tpPrice);
        setInt8(*message, FieldID::tPPriceType, *order.tpPriceType);
    }
    setInt8(*message, FieldID::orderType, order.type);
    setInt8(*message, FieldID::operationType, order.side);
    setInt8(*message, FieldID::validity, order.validity);
    if (order.expireAt)
        setInt64(*message, FieldID::expireAt, *order.expireAt);
    if (order.productType)
        setInt8(*message, FieldID::productType, *order.productType);
    if (order.panel)
        setInt8(*message, FieldID::clientPanelID, *order.panel);
    setInt32(*message, FieldID::orderStatus, status);
    // Repeats the status in 8 bits, so statuses have to stay within -128 to 127 to read the same
    // in both fields.
    setInt8(*message, FieldID::executionType, static_cast<int8_t>(status));
    setBool(*message, FieldID::isOpen, order.isOpen);
    if (order.positionId)
        setInt64(*message, FieldID::positionId, *order.positionId);
    if (order.boundTo >= 1)
        setInt64(*message, FieldID::boundToOrderId, order.boundTo);
    if (order.type == kStopLimit)
        setBool(*message, FieldID::isActivated, order.activated);
    setBool(*message, FieldID::isByBroker, false);
    setInt64(*message, FieldID::createdAt, order.createdAt);
    setString(*message, FieldID::login, order.login);
    setString(*message, FieldID::comment, order.comment);
    setDouble(*message, FieldID::filledAmount, order.filled);
    if (lastAmount)
        setDouble(*message, FieldID::lastAmount, *lastAmount);
    if (lastPrice)
        setDouble(*message, FieldID::lastPrice, *lastPrice);
    return message;
}

// Each change of status goes through here: the message is built, the change journalled and, if the
// status is final, the order removed. The caller has to hold a shared pointer to the order, since
// erasing it from book_ may drop the last other one while it is still needed below.
void OrderEngine::report(Order& order, int32_t status, Deliveries& out, std::optional<int32_t> requestId,
                         std::optional<double> lastAmount, std::optional<double> lastPrice) {
    // Set first, so that working is already false for a finished order when the calls below come
    // back to it.
    order.status = status;
    auto message = orderMessage(order, status, requestId, lastAmount, lastPrice);
    out.emplace_back(order.connection, std::move(message));

    auto event = journalEntryOf<TradingJournal::OrderEntry>(order, nowMilliseconds());
    // A fill's event shows the quantity and the price it filled at, as the
    // terminal's order store keeps a fill's event.
    event.amount = lastAmount ? *lastAmount : order.amount;
    event.price = lastPrice ? lastPrice : order.price;
    if (order.type == kStopLimit)
        event.stopPrice = order.stopPrice;
    event.status = status;
    event.validity = order.validity;
    event.expireAt = order.expireAt;
    journal_.addOrderEvent(std::move(event));

    if (isFinal(status)) {
        // Has to come before cancelPartner, or the two orders of a pair would go on cancelling
        // each other. For a refused order, which was not booked, it does nothing.
        book_.erase(order.id);
        positions_.orderEnded(order.id, order.connection, true, out);
        // Filling or cancelling one order of an OCO pair cancels the other.
        if (status == kFilled || status == kCancelled)
            cancelPartner(order, out);
    }
}

// ---- replace and cancel

std::shared_ptr<OrderEngine::Order> OrderEngine::ownOrder(const ConnectionState& connection,
                                                          int64_t orderId) {
    // Finds a working order that this connection's login may change. Ended orders are gone from
    // book_, so a late cancel gets the same answer as a wrong id.
    auto found = book_.find(orderId);
    // Another user's order is as unknown as one that does not exist; an order
    // of the transfer that names no login is its recipients'.
    if (found == book_.end() || (found->second->login != connection.login &&
                                 !(found->second->fromTransfer && found->second->login.empty())))
        return nullptr;
    return found->second;
}

// Applies the request to a copy and checks that, so a refused change leaves the working order as
// it was. Fields not sent keep their values: a request with price 101 alone changes the price and
// nothing else but the protection rules below.
Deliveries OrderEngine::replace(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto order = ownOrder(connection, getInt64(request, FieldID::orderId).value_or(-1));
    if (!order) {
        out.emplace_back(connection.id, businessReject(requestId, "Unknown order"));
        return out;
    }
    Order changed = *order;
    // A NaN counts as not sent, so a price can be changed this way but not removed.
    if (auto price = number(request, FieldID::price))
        changed.price = price;
    if (auto stop = number(request, FieldID::stopPrice))
        changed.stopPrice = stop;
    if (auto offset = number(request, FieldID::trOffset))
        changed.trailingOffset = offset;
    if (auto amount = number(request, FieldID::amount))
        changed.amount = *amount;
    if (auto validity = getInt8(request, FieldID::validity))
        changed.validity = *validity;
    if (auto expireAt = getInt64(request, FieldID::expireAt))
        changed.expireAt = expireAt;
    if (auto type = getInt8(request, FieldID::orderType))
        changed.type = *type;
    if (auto side = getInt8(request, FieldID::operationType))
        changed.side = *side == kBuy ? kBuy : 1;
    if (auto panel = getInt8(request, FieldID::clientPanelID))
        changed.panel = panel;
    takeProtection(request, changed);
    std::optional<std::string> refused = refusal(changed);
    // With 4 of 10 filled, the new quantity must be above 4; at exactly 4 nothing would remain to
    // work.
    if (!refused && changed.amount <= changed.filled)
        refused = "The quantity must stay above the filled " + quantityText(changed.filled);
    if (refused) {
        out.emplace_back(connection.id, businessReject(requestId, *refused));
        return out;
    }
    // A new trailing offset without a level starts again from the prices.
    if (changed.type == kTrailingStop && !number(request, FieldID::price) &&
        (changed.trailingOffset != order->trailingOffset || order->type != kTrailingStop))
        changed.price = trailingLevel(changed);
    // The order now belongs to the user and connection that changed it. An order of the transfer
    // takes part in price changes from here on, as it has somebody to tell.
    changed.connection = connection.id;
    changed.login = connection.login;
    changed.fromTransfer = false;
    *order = changed;
    // The change is confirmed before the order is worked, so the client sees the replacement ahead
    // of a fill that the new price causes at once.
    report(*order, kReplaced, out, requestId);
    if (!order->scripted)
        work(*order, out);
    return out;
}

// The order is moved to the asking connection first, so that the cancel report reaches the one
// that sent the request. report then also cancels an OCO partner, whose report goes to the
// partner's own connection.
Deliveries OrderEngine::cancel(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto order = ownOrder(connection, getInt64(request, FieldID::orderId).value_or(-1));
    if (!order) {
        out.emplace_back(connection.id, businessReject(requestId, "Unknown order"));
        return out;
    }
    order->connection = connection.id;
    report(*order, kCancelled, out, requestId);
    return out;
}

// ---- positions

std::optional<std::string> OrderEngine::closingRefusal(Order& order) const {
    // Checks an order that names a position and, if nothing speaks against it, makes it a closing
    // order by setting its side and isOpen. The caller must have made sure that positionId is set.
    // On a refusal the order is left unchanged.
    if (settings_.refuseCloses)
        return "Closing positions is refused by the platform";
    // Looked up under the order's login, so one user cannot close the position of another.
    const SimPosition* position = positions_.find(order.login, *order.positionId);
    if (!position)
        return "Unknown position";
    if (order.accountId != position->accountId || order.route != position->route ||
        order.tradable != position->tradable)
        return "The order's account or instrument is not its position's";
    // The tolerance covers binary rounding: a position cut from 0.3 by 0.1 holds
    // 0.19999999999999998, and an order over 0.2 must still close it.
    if (order.amount > position->amount + 1e-9)
        return "The quantity is above the position's " + quantityText(position->amount);
    // Whatever side the request names, a closing order trades against its position.
    order.side = position->side == kBuy ? 1 : kBuy;
    order.isOpen = false;
    return std::nullopt;
}

// Registers a closing order as the position's stop loss or take profit and cancels the one it
// takes over from. A market order is passed over, as it fills at once and protects nothing.
void OrderEngine::protect(const Order& order, Deliveries& out) {
    if (!order.positionId || order.type == kMarket)
        return;
    // A limit closes at a better price and so takes profit; the stop, stop-limit and trailing stop
    // types count as the stop loss.
    const bool stopLoss = order.type != kLimit;
    // The new link is made before the old order is cancelled, so the position is not left without
    // its protection in between.
    if (const auto replaced =
            positions_.linkProtectiveOrder(*order.positionId, order.id, stopLoss, order.connection, out))
        cancelOrder(*replaced, stopLoss ? "Replaced by a new stop loss" : "Replaced by a new take profit",
                    out);
}

// Cancels an order on the platform's own account, with the reason as its comment and no request
// id. An id that is no longer in the book is ignored, so callers need not check first.
void OrderEngine::cancelOrder(int64_t orderId, const std::string& comment, Deliveries& out) {
    auto found = book_.find(orderId);
    if (found == book_.end())
        return;
    const std::shared_ptr<Order> order = found->second;
    order->comment = comment;
    report(*order, kCancelled, out);
}

// Takes the list over from the position book, so each order is handled once. Runs after the steps
// that can close a position; without it a leftover stop would fill with no position to close.
void OrderEngine::cancelOrphanedOrders(Deliveries& out) {
    for (int64_t orderId : positions_.takeOrphanedOrders())
        cancelOrder(orderId, "The position is closed", out);
}

// Moves the position's stop loss or take profit to a price, or places one if it has none. position
// may refer into the position book, and a report or fill can change or remove it there, so it is
// read only before the first report.
void OrderEngine::setProtectiveOrder(const ConnectionState& connection, const SimPosition& position,
                                     bool stopLoss, double price, std::optional<int32_t> requestId,
                                     Deliveries& out) {
    // The link can name an order that is not in book_; then a new order is placed as if there were
    // none.
    const auto& linked = stopLoss ? position.stopLossOrderId : position.takeProfitOrderId;
    if (linked) {
        if (auto found = book_.find(*linked); found != book_.end()) {
            const std::shared_ptr<Order> order = found->second;
            order->price = price;
            order->connection = connection.id;
            // An order of the transfer follows the prices from now on, like one that replace has
            // changed.
            order->fromTransfer = false;
            report(*order, kReplaced, out, requestId);
            work(*order, out);
            return;
        }
    }
    auto order = std::make_shared<Order>();
    order->id = nextOrderId_++;
    order->connection = connection.id;
    order->login = connection.login;
    order->accountId = position.accountId;
    order->route = position.route;
    order->tradable = position.tradable;
    // The order closes the position, so it takes the opposite side: a long position gets a sell
    // stop below or a sell limit above the market.
    order->side = position.side == kBuy ? 1 : kBuy;
    order->type = stopLoss ? kStop : kLimit;
    order->productType = position.productType;
    // Covers the whole position as it stands now.
    order->amount = position.amount;
    order->price = price;
    order->isOpen = false;
    order->positionId = position.id;
    order->createdAt = nowMilliseconds();
    order->comment = stopLoss ? "Stop loss" : "Take profit";
    // Follows the same steps as place: booked, reported as new, accepted, linked, then worked. A
    // stop already beyond the market therefore fills within this call and may close the position.
    book_[order->id] = order;
    report(*order, kNew, out, requestId);
    report(*order, kAccepted, out);
    protect(*order, out);
    work(*order, out);
}

// Can set the stop loss, the take profit and the product type in one request, in that order. Each
// step may close the position, so the following ones look it up again by id and do nothing if it
// is gone.
Deliveries OrderEngine::modifyPosition(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto positionId = getInt64(request, FieldID::positionId).value_or(-1);
    const SimPosition* position = positions_.find(connection.login, positionId);
    if (!position) {
        out.emplace_back(connection.id, businessReject(requestId, "Unknown position"));
        return out;
    }
    const auto stopLoss = number(request, FieldID::slPrice);
    const auto takeProfit = number(request, FieldID::tpPrice);
    const auto productType = getInt8(request, FieldID::productType);
    // Naming the type the position already has is not a change; on its own it is answered as a
    // request that changes nothing.
    const bool newProductType = productType && *productType != position->productType;
    if (!stopLoss && !takeProfit && !newProductType) {
        out.emplace_back(connection.id, businessReject(requestId, "The request changes nothing"));
        return out;
    }
    // A copy, because setting the stop loss may fill it at once and remove the position that the
    // pointer refers to.
    const SimPosition before = *position;
    if (stopLoss)
        setProtectiveOrder(connection, before, true, *stopLoss, requestId, out);
    // The request id goes with the first answer only, so the take profit carries it just when no
    // stop loss was sent.
    if (takeProfit && positions_.find(positionId))
        setProtectiveOrder(connection, *positions_.find(positionId), false, *takeProfit,
                           stopLoss ? std::nullopt : requestId, out);
    // A request can move a part of the position to another product type; without an amount the
    // size from before the request is used.
    if (newProductType && positions_.find(positionId)) {
        const double amount = number(request, FieldID::amount).value_or(before.amount);
        if (auto refused = positions_.changeProductType(positionId, *productType, amount, connection.id,
                                                        nowMilliseconds(), out))
            out.emplace_back(connection.id, businessReject(requestId, *refused));
    }
    cancelOrphanedOrders(out);
    return out;
}

// Checks that the user holds the position and that the flag is valid, and leaves the rest to the
// position book. The answers to an accepted request are added there; a reason it returns becomes a
// reject.
Deliveries OrderEngine::exercise(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto positionId = getInt64(request, FieldID::positionId).value_or(-1);
    const auto status = getInt32(request, FieldID::status);
    std::optional<std::string> refused;
    // The order of the tests matters: a missing status is unequal to both 0 and 1 and is refused
    // in the second, so the last branch can read it.
    if (!positions_.find(connection.login, positionId))
        refused = "Unknown position";
    else if (status != 0 && status != 1)
        refused = "The exercise cancel flag must be 0 (exercise) or 1 (cancel)";
    else
        refused = positions_.exercise(positionId, *status == 0, connection.id, out);
    if (refused)
        out.emplace_back(connection.id, businessReject(requestId, *refused));
    return out;
}

// ---- account operations

namespace {

// The raw operation type of a withdrawal.
constexpr int8_t kWithdrawal = 3;
// The reject code of an account operation the platform does not carry out.
constexpr int16_t kAccountOperationRefused = 186;

// Always two decimals, so 250 in EUR reads "250.00 EUR"; without a known currency the number
// stands alone.
std::string moneyText(double amount, const std::optional<std::string>& currency) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << amount;
    if (currency)
        text << " " << *currency;
    return text.str();
}

} // namespace

// Carries out withdrawals and refuses all other operations. An accepted one gives two messages,
// the operation with the new balance and then the account status; a refused one gives a reject and
// books nothing.
Deliveries OrderEngine::accountOperation(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    const auto type = getInt8(request, FieldID::operationType);
    const auto accountId = getInt32(request, FieldID::accountId);
    const auto assetId = getInt32(request, FieldID::assetId);
    const auto amount = number(request, FieldID::amount);
    const AccountCrossRates& rates = positions_.rates();
    const auto currency = assetId ? rates.assetName(*assetId) : std::nullopt;
    // Fills out and returns a copy of it, so each check can end the method in one statement.
    const auto refuse = [&](const std::string& why) {
        auto reject = businessReject(requestId, why);
        setInt16(*reject, FieldID::errorCode, kAccountOperationRefused);
        out.emplace_back(connection.id, std::move(reject));
        return out;
    };
    // A request without a type compares unequal and is refused here as well.
    if (type != kWithdrawal)
        return refuse("The platform takes withdrawals only; other account operations go through the broker");
    if (!accountId || !assetId || !ledger_.knows(*accountId, *assetId))
        return refuse("Withdrawal refused: the account or its asset is unknown");
    // A withdrawal travels as a negative amount.
    if (!amount || !(*amount < 0))
        return refuse("Withdrawal refused: the amount must be above 0");
    // Turned positive and rounded before the check, so the amount tested, booked and told is one
    // and the same. A request with -250 gives 250 here.
    const double wanted = rates.rounded(*assetId, -*amount);
    const auto closing = [this](const SimPosition& position) { return closingPrice(position); };
    const AccountLedger::Figures before = ledger_.figures(*accountId, *assetId, positions_, closing);
    // The small tolerance lets a user take out the full amount shown, even if the computed figure
    // lies a hair below it.
    if (wanted > before.withdrawalAvailable + 1e-9)
        return refuse("Withdrawal of " + moneyText(wanted, currency) + " refused: " +
                      moneyText(before.withdrawalAvailable, currency) + " is available for withdrawal");

    // Booked only now that all checks have passed. The figures are read again after it, because
    // the message tells the balance that remains.
    ledger_.withdraw(*accountId, *assetId, wanted);
    bookedAccounts_.emplace(*accountId, *assetId);
    const AccountLedger::Figures after = ledger_.figures(*accountId, *assetId, positions_, closing);
    auto operation = makeEngineMessage(MessageID::accountOperationMessage);
    if (requestId)
        setInt32(*operation, FieldID::requestId, *requestId);
    setInt64(*operation, FieldID::accauntOperationId, nextOperationId_++);
    setInt32(*operation, FieldID::accountId, *accountId);
    setInt64(*operation, FieldID::createdAt, nowMilliseconds());
    // Sent with the sign of the request, negative for money that leaves the account.
    setDouble(*operation, FieldID::amount, -wanted);
    setInt8(*operation, FieldID::operationType, kWithdrawal);
    setString(*operation, FieldID::comment,
              "Withdrawal of " + moneyText(wanted, currency) + " accepted; the balance is now " +
                  moneyText(after.balance, currency));
    setDouble(*operation, FieldID::balance, after.balance);
    if (currency)
        setString(*operation, FieldID::currency, *currency);
    out.emplace_back(connection.id, std::move(operation));
    // Through tellStatus, so the new figures count as told and movedStatus does not send them
    // again.
    out.emplace_back(connection.id, tellStatus(*accountId, *assetId));
    return out;
}

// ---- margin

Deliveries OrderEngine::checkMargin(const ConnectionState& connection, const Message& request) const {
    // Answers each margin group of the request with one of its own, in the same order, worked out
    // from settings and prices alone; no order, position or balance changes.
    auto reply = makeEngineMessage(MessageID::checkMarginResp);
    if (auto requestId = getInt32(request, FieldID::requestId))
        setInt32(*reply, FieldID::requestId, *requestId);
    if (const auto* groups = request.groupsForType(GroupType::margin)) {
        for (const auto& asked : *groups) {
            const std::optional<int32_t> account = getInt32(*asked, FieldID::accountId);
            const std::optional<std::string>* buyingPower = nullptr;
            // Without accounts from a transfer any account is answered. Otherwise a single unknown
            // or missing account leaves the whole request without a reply, including groups
            // already worked out.
            if (!transferAccounts_.empty()) {
                const auto known = account ? transferAccounts_.find(*account) : transferAccounts_.end();
                // A platform does not answer for an account it does not hold.
                if (known == transferAccounts_.end())
                    return {};
                buyingPower = &known->second;
            }
            const int32_t route = getInt32(*asked, FieldID::routeId).value_or(0);
            const int64_t tradable = getInt64(*asked, FieldID::tradableInstrumentId).value_or(0);
            const int8_t side = getInt8(*asked, FieldID::operationType).value_or(kBuy);
            const double amount = number(*asked, FieldID::amount).value_or(0);
            // A price in the request is used as it is; without one the side's current market price
            // is taken. With no quote either, the price is left out of the answer and the margin
            // comes to 0.
            std::optional<double> price = number(*asked, FieldID::price);
            if (!price) {
                if (const auto quote = feed_.price(route, tradable))
                    price = side == kBuy ? quote->ask : quote->bid;
            }
            // The rate of the order's product type; its type and leverage
            // come back, so that answers to different orders are told apart.
            const std::optional<int8_t> product = getInt8(*asked, FieldID::productType);
            // The rate is chosen in steps: the product type's own, else the general one, and for
            // mode 2 the sell rate if the settings have one. A request without a product type is
            // looked up as 0.
            const auto ownRate = settings_.marginRates.find(product.value_or(0));
            const double rate =
                ownRate != settings_.marginRates.end() ? ownRate->second : settings_.marginRate;
            // A group asked for the sell side (operation mode 2) at its own rate.
            const std::optional<int8_t> mode = getInt8(*asked, FieldID::operationMode);
            const double groupRate = mode == int8_t{2} ? settings_.sellMarginRate.value_or(rate) : rate;
            Group& group = *reply->addGroup(static_cast<int32_t>(rawValue(GroupType::margin)));
            setInt32(group, FieldID::routeId, route);
            setInt64(group, FieldID::tradableInstrumentId, tradable);
            if (account)
                setInt32(group, FieldID::accountId, *account);
            if (product)
                setInt8(group, FieldID::productType, *product);
            if (auto leverage = getInt16(*asked, FieldID::leverageShort))
                setInt16(group, FieldID::leverageShort, *leverage);
            // 10 lots at 50 with a rate of 0.2 need 100. The maintenance figures are then 50 and
            // the warning level 75.
            const double init = amount * price.value_or(0) * groupRate;
            setDouble(group, FieldID::amount, amount);
            if (price)
                setDouble(group, FieldID::price, *price);
            // The buy and sell fields get the same number, so the client finds it whichever side
            // it reads.
            setDouble(group, FieldID::buyInit, init);
            setDouble(group, FieldID::sellInit, init);
            setDouble(group, FieldID::buySupp, init / 2);
            setDouble(group, FieldID::sellSupp, init / 2);
            setDouble(group, FieldID::warnMarginSize, init * 0.75);
            setDouble(group, FieldID::warnMarginSizeShort, init * 0.75);
            setDouble(group, FieldID::availableMargin, settings_.availableMargin);
            setInt8(group, FieldID::operationType, side);
            // Sent back as they came, so that the client can match the answer to its question.
            for (FieldID copied : {FieldID::orderType, FieldID::marginMode})
                if (auto value = getInt8(*asked, copied))
                    setInt8(group, copied, *value);
            if (mode)
                setInt8(group, FieldID::operationMode, *mode);
            if (auto offset = number(*asked, FieldID::trOffset))
                setDouble(group, FieldID::trOffset, *offset);
            if (auto stop = number(*asked, FieldID::stopPrice))
                setDouble(group, FieldID::stopPrice, *stop);
            if (settings_.swapBuy)
                setDouble(group, FieldID::swapBuy, *settings_.swapBuy);
            if (settings_.swapSell)
                setDouble(group, FieldID::swapSell, *settings_.swapSell);
            if (buyingPower && *buyingPower)
                setString(group, FieldID::name, **buyingPower);
            // For 10 lots at 50, a fee of 0.5 a lot is charged as 5 and a fee of 0.1 percent as
            // 0.5. A fee of another type is a fixed sum and does not grow with the quantity.
            for (const OrderSettings::MarginFee& fee : settings_.marginFees) {
                double charged = fee.amount;
                if (fee.commissionType == kPerLotFee)
                    charged = fee.amount * amount;
                else if (fee.commissionType == kPercentFee || fee.commissionType == kOrderVolumePercentFee)
                    charged = fee.amount / 100 * amount * price.value_or(0);
                Group& commission =
                    *group.addGroup(static_cast<int32_t>(rawValue(GroupType::commissionResponse)));
                setInt8(commission, FieldID::commissionType, fee.commissionType);
                setDouble(commission, FieldID::amount, charged);
                setInt32(commission, FieldID::assetId, fee.assetId);
            }
        }
    }
    return {{connection.id, std::move(reply)}};
}

} // namespace quantelo::sim
