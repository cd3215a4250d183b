/*
 * Keeps open positions in a map by id and a second map from account, route, instrument and product
 * type to the main position that fills net against. A fill either takes from the position it names
 * or goes through netting, which adds, takes or opens and may do the last two in one call. Changes
 * append messages to the caller's list, so the order of calls inside a method is the order the
 * client sees. Closing erases the entry and sets its protective orders aside until the caller
 * collects them, so references to a position must not be used after a call that may close it.
 */
#include "sim/PositionBook.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"

#include <algorithm>
#include <cmath>

namespace quantelo::sim {

namespace {

// Amounts below this are zero: fills add and take doubles.
constexpr double kAmountEpsilon = 1e-9;

// Exercise statuses as the client reads them.
constexpr int8_t kPendingExercise = 0;
constexpr int8_t kExerciseCancelled = 2;

bool isZeroAmount(double amount) { return std::abs(amount) < kAmountEpsilon; }

// Takes `quantity` from the position's amount, and with it that share of
// what opening it cost: the part left keeps only its own share of the fee.
void reduce(SimPosition& position, double quantity) {
    // The commission shrinks before the amount because its share is worked out from the old
    // amount. Taking 4 from an amount of 10 with commission 5 leaves commission 3 and amount 6. An
    // amount of about zero skips the division.
    if (position.amount > kAmountEpsilon)
        position.commission -= position.commission * std::min(quantity, position.amount) / position.amount;
    position.amount -= quantity;
}

// The share of the fill's fee that `quantity` of it bears.
double feeOf(const PositionBook::Fill& fill, double quantity) {
    // A fill of 10 with fee 6 that first takes 6 from an opposite position opens only 4, and those
    // 4 bear 2.4 of the fee. A fill without quantity bears nothing, which also avoids dividing by
    // zero.
    return fill.quantity > 0 ? fill.fee * quantity / fill.quantity : 0;
}

std::shared_ptr<Message> makePositionMessage(MessageID type) {
    const auto raw = static_cast<int16_t>(rawValue(type));
    auto message = std::make_shared<Message>(raw);
    addMessageType(*message, raw);
    return message;
}

} // namespace

// The settings are held by reference and read again at later fills, so they must outlive the book.
PositionBook::PositionBook(const OrderSettings& settings, const std::vector<WireTemplate>& transfer,
                           const std::vector<QuoteCrossRate>& crossRates)
    : settings_(settings), rates_(transfer, crossRates), nextPositionId_(settings.firstPositionId) {
    for (const WireTemplate& message : transfer) {
        if (message.type != rawValue(MessageID::openPosition))
            continue;
        const auto id = message.value<int64_t>(FieldID::positionId);
        const auto amount = message.value<double>(FieldID::amount);
        // A record without an id or amount, or with an amount of about zero, is no open position.
        // Of several records with the same id the first one counts.
        if (!id || !amount || isZeroAmount(*amount) || positions_.count(*id))
            continue;
        SimPosition position;
        position.id = *id;
        position.accountId = message.value<int32_t>(FieldID::accountId).value_or(0);
        position.route = message.value<int32_t>(FieldID::routeId).value_or(0);
        position.tradable = message.value<int64_t>(FieldID::tradableInstrumentId).value_or(0);
        // Any operation type other than 0 counts as a sell. The side comes from this field alone;
        // the sign of the amount is dropped below.
        position.side = message.value<int8_t>(FieldID::operationType).value_or(0) == 0 ? 0 : 1;
        position.amount = std::abs(*amount);
        position.openPrice = message.value<double>(FieldID::openPrice).value_or(0);
        position.openCrossPrice = message.value<double>(FieldID::openCrossPrice);
        // A record that tells no opening rate gets the rate known now, so its later profit
        // reflects the price move and any rate change from here on.
        if (!position.openCrossPrice)
            position.openCrossPrice = rates_.rate(position.accountId, position.tradable);
        position.commission = message.value<double>(FieldID::commission).value_or(0);
        position.swap = message.value<double>(FieldID::swap).value_or(0);
        position.productType = message.value<int8_t>(FieldID::productType).value_or(0);
        position.createdAt = message.value<int64_t>(FieldID::date).value_or(0);
        position.lastOrderId = message.value<int64_t>(FieldID::lastOrderId).value_or(0);
        position.stopLossOrderId = message.value<int64_t>(FieldID::slOrderId);
        position.takeProfitOrderId = message.value<int64_t>(FieldID::tpOrderId);
        // A negative status means no exercise status, so the field stays unset and is left out of
        // reports.
        if (const auto status = message.value<int8_t>(FieldID::optionExerciseStatus); status && *status >= 0)
            position.exerciseStatus = status;
        // A super id of -1, or one equal to the position's own id, marks a main position. Only
        // main positions enter the netting map, and when two share a key the first keeps the
        // entry; the other stays open but new fills do not net against it.
        const auto superId = message.value<int64_t>(FieldID::superPositionID);
        if (superId && *superId != -1 && *superId != position.id)
            position.superId = superId;
        else
            net_.try_emplace(keyOf(position), position.id);
        positions_.emplace(position.id, std::move(position));
    }
}

// The side is not part of the key, which is what lets a sell find the buy position it has to
// reduce. The route is part of it, so the same instrument on two routes is held as two positions.
PositionBook::NetKey PositionBook::keyOf(const SimPosition& position) {
    return {position.accountId, position.route, position.tradable, position.productType};
}

// Goes through the same builder as the reports so that both tell identical fields. Connection 0 is
// only a filler, since the delivery is dropped and just its message is returned.
std::shared_ptr<Message> PositionBook::message(const SimPosition& position) const {
    Deliveries out;
    report(position, 0, out);
    return out.front().second;
}

const SimPosition* PositionBook::find(int64_t id) const {
    auto found = positions_.find(id);
    return found == positions_.end() ? nullptr : &found->second;
}

const SimPosition* PositionBook::find(const std::string& login, int64_t id) const {
    const SimPosition* position = find(id);
    // Another user's position is as unknown as one that does not exist.
    if (!position || (!position->login.empty() && position->login != login))
        return nullptr;
    return position;
}

// The swap hands over the list and leaves the member empty, so each order is given out once.
std::vector<int64_t> PositionBook::takeOrphanedOrders() {
    std::vector<int64_t> orders;
    orders.swap(orphanedOrders_);
    return orders;
}

// Returns a copy of the ids, in ascending order, so that callers can close positions while they
// walk the list.
std::vector<int64_t> PositionBook::subPositionsOf(int64_t superId) const {
    std::vector<int64_t> ids;
    for (const auto& [id, position] : positions_) {
        if (position.superId == superId)
            ids.push_back(id);
    }
    return ids;
}

// ---- fills

double PositionBook::applyFill(const Fill& fill, Deliveries& out) {
    // Written as a negated comparison so that a quantity that is not a number is refused too,
    // along with zero and negative ones.
    if (!(fill.quantity > kAmountEpsilon))
        return 0;
    double realised = 0;
    if (fill.closes) {
        // A closing order only takes from its position, never beyond it.
        auto found = positions_.find(*fill.closes);
        // An unknown position gives a profit of 0 and no messages; the fill is not netted
        // elsewhere instead.
        if (found != positions_.end()) {
            const double taken = std::min(fill.quantity, found->second.amount);
            // The profit has to be worked out before the taking, which may erase the position or
            // lower its amount.
            realised = realisedOn(found->second, taken, fill.price);
            takeFrom(found->second, taken, fill.orderId, fill.connection, out);
        }
        return realised;
    }
    net(fill, out, std::nullopt, &realised);
    return realised;
}

double PositionBook::realisedOn(const SimPosition& position, double quantity, double price) const {
    // Without a current rate the profit cannot be told in the account's money, so it is 0.
    const auto rate = rates_.rate(position.accountId, position.tradable);
    if (!rate)
        return 0;
    const double sign = position.side == 0 ? 1.0 : -1.0;
    // A missing opening rate is replaced by the current one, which leaves only the price move. For
    // a buy of 2 with point cost 1, opened at 100 with rate 1.0 and closed at 105 with rate 1.1,
    // the result is 2 × (115.5 − 100) = 31.
    const double openRate = position.openCrossPrice.value_or(*rate);
    return sign * quantity * rates_.pointCost(position.tradable) *
           (*rate * price - position.openPrice * openRate);
}

// Follows one of three paths: the same side adds to the main position, the opposite side takes
// from it, and whatever is left opens a new one. A sell of 5 against a buy of 3 closes the buy and
// opens a sell of 2. The returned pointer stays valid until that position is closed, because map
// entries do not move.
SimPosition* PositionBook::net(const Fill& fill, Deliveries& out, std::optional<double> modifiedAmount,
                               double* realised) {
    const NetKey key{fill.accountId, fill.route, fill.tradable, fill.productType};
    double left = fill.quantity;
    if (auto found = net_.find(key); found != net_.end()) {
        SimPosition& main = positions_.at(found->second);
        if (main.side == fill.side) {
            addTo(main, fill, left, out, modifiedAmount);
            return &main;
        }
        const double taken = std::min(left, main.amount);
        // The id is copied first because the taking may erase the entry that `main` refers to.
        const int64_t mainId = main.id;
        if (realised)
            *realised += realisedOn(main, taken, fill.price);
        takeFrom(main, taken, fill.orderId, fill.connection, out);
        left -= taken;
        // The fill is used up, so nothing opens; the tolerance keeps a rounding remainder from
        // becoming a tiny position. The lookup tells whether the main position survived: a sell of
        // 5 against a buy of 5 ends with nullptr.
        if (isZeroAmount(left)) {
            auto kept = positions_.find(mainId);
            return kept == positions_.end() ? nullptr : &kept->second;
        }
    }
    // What the fill has left opens a position on its side.
    SimPosition& main = open(fill, left, std::nullopt);
    net_[key] = main.id;
    report(main, fill.connection, out, modifiedAmount);
    if (settings_.subPositions)
        report(open(fill, left, main.id), fill.connection, out);
    return &main;
}

SimPosition& PositionBook::open(const Fill& fill, double quantity, std::optional<int64_t> superId) {
    // Ids from the initial transfer may lie in the range handed out here, so taken ones are
    // skipped. With 100 and 101 in use and a start of 100, the new position gets 102 and the next
    // search begins at 103.
    while (positions_.count(nextPositionId_))
        ++nextPositionId_;
    SimPosition position;
    position.id = nextPositionId_++;
    position.login = fill.login;
    position.accountId = fill.accountId;
    position.route = fill.route;
    position.tradable = fill.tradable;
    position.side = fill.side;
    position.amount = quantity;
    position.openPrice = fill.price;
    position.openCrossPrice = rates_.rate(fill.accountId, fill.tradable);
    position.commission = feeOf(fill, quantity);
    position.productType = fill.productType;
    position.superId = superId;
    position.createdAt = fill.now;
    position.lastOrderId = fill.orderId;
    return positions_.emplace(position.id, std::move(position)).first->second;
}

void PositionBook::addTo(SimPosition& main, const Fill& fill, double quantity, Deliveries& out,
                         std::optional<double> modifiedAmount) {
    // Both averages weigh by the old amount, so the amount is updated only after them. Adding 5 at
    // 106 to 10 at 100 gives (1000 + 530) / 15 = 102.
    const double total = main.amount + quantity;
    main.openPrice = (main.openPrice * main.amount + fill.price * quantity) / total;
    // The opening rate is averaged only when both rates are known; otherwise it stays as it was.
    if (const auto rate = rates_.rate(fill.accountId, fill.tradable); rate && main.openCrossPrice)
        main.openCrossPrice = (*main.openCrossPrice * main.amount + *rate * quantity) / total;
    main.amount = total;
    main.commission += feeOf(fill, quantity);
    main.lastOrderId = fill.orderId;
    report(main, fill.connection, out, modifiedAmount);
    // The sub-position opens at the fill's own price and rate, not at the new average of the main
    // position.
    if (settings_.subPositions)
        report(open(fill, quantity, main.id), fill.connection, out);
}

// Expects a quantity no larger than the position's amount; the callers cap it beforehand. The
// position may be erased on return, so callers must not use their reference afterwards.
void PositionBook::takeFrom(SimPosition& position, double quantity, int64_t orderId, uint64_t connection,
                            Deliveries& out) {
    const int64_t id = position.id;
    if (position.superId) {
        // A sub-position takes its super position along.
        reduce(position, quantity);
        position.lastOrderId = orderId;
        auto super = positions_.find(*position.superId);
        // The super position is reduced before anything is reported, so that its message can go
        // out ahead of the sub-position's. If it is not in the book, only the sub-position
        // changes. With subs of 3 and 2 under a super of 5, taking the whole second one reports
        // the super at 3 and then closes the second.
        const bool superClosed = super != positions_.end() && [&] {
            reduce(super->second, quantity);
            super->second.lastOrderId = orderId;
            return isZeroAmount(super->second.amount);
        }();
        if (super != positions_.end() && !superClosed)
            report(super->second, connection, out);
        if (isZeroAmount(position.amount))
            close(id, connection, out);
        else
            report(position, connection, out);
        // No sub-position may outlive its super position, so those still open are closed with it,
        // and the super goes last because its key is read until then.
        if (superClosed) {
            for (int64_t sub : subPositionsOf(super->first))
                close(sub, connection, out);
            close(super->first, connection, out);
        }
        return;
    }

    // A main position takes from its sub-positions, oldest first.
    reduce(position, quantity);
    position.lastOrderId = orderId;
    const bool mainClosed = isZeroAmount(position.amount);
    if (!mainClosed)
        report(position, connection, out);
    double left = quantity;
    // The ids are a snapshot because closing erases entries during the loop. Taking 5 from a main
    // position of 10 with subs of 4 and 6 closes the first and leaves 5 in the second.
    for (int64_t subId : subPositionsOf(id)) {
        SimPosition& sub = positions_.at(subId);
        // When the main position is gone, each sub-position gives up its whole amount, whatever is
        // left of the quantity, so that rounding or uneven amounts leave none behind.
        const double taken = mainClosed ? sub.amount : std::min(left, sub.amount);
        // Once the quantity is used up, the remaining sub-positions are unchanged and need no
        // report.
        if (!mainClosed && isZeroAmount(taken))
            continue;
        left -= taken;
        reduce(sub, taken);
        sub.lastOrderId = orderId;
        if (isZeroAmount(sub.amount))
            close(subId, connection, out);
        else
            report(sub, connection, out);
    }
    if (mainClosed)
        close(id, connection, out);
}

// An id that is no longer open is ignored, so closing a position twice sends one message.
void PositionBook::close(int64_t id, uint64_t connection, Deliveries& out) {
    auto found = positions_.find(id);
    if (found == positions_.end())
        return;
    const SimPosition& position = found->second;
    for (const auto& order : {position.stopLossOrderId, position.takeProfitOrderId}) {
        if (order)
            orphanedOrders_.push_back(*order);
    }
    // A sub-position shares its key with its super position, so the entry goes only when it names
    // the position being closed. Without the check, closing a sub-position would unlink a super
    // position that is still open.
    if (auto main = net_.find(keyOf(position)); main != net_.end() && main->second == id)
        net_.erase(main);
    auto message = makePositionMessage(MessageID::closePosition);
    setInt64(*message, FieldID::positionId, id);
    setInt32(*message, FieldID::accountId, position.accountId);
    out.emplace_back(connection, std::move(message));
    // Erased last, because the message and the key above are still read from the entry.
    positions_.erase(found);
}

void PositionBook::report(const SimPosition& position, uint64_t connection, Deliveries& out,
                          std::optional<double> modifiedAmount) const {
    auto message = makePositionMessage(MessageID::openPosition);
    setInt64(*message, FieldID::positionId, position.id);
    // A main position is told as -1, the same value the constructor reads as having no super
    // position.
    setInt64(*message, FieldID::superPositionID, position.superId.value_or(-1));
    setInt64(*message, FieldID::lastOrderId, position.lastOrderId);
    setInt32(*message, FieldID::accountId, position.accountId);
    setInt32(*message, FieldID::routeId, position.route);
    setInt64(*message, FieldID::tradableInstrumentId, position.tradable);
    setDouble(*message, FieldID::amount, position.amount);
    setInt8(*message, FieldID::operationType, position.side);
    setDouble(*message, FieldID::openPrice, position.openPrice);
    setDouble(*message, FieldID::price, position.openPrice);
    // Optional values are left out of the message when unset, rather than sent as 0, which would
    // be a real value for an exercise status.
    if (position.openCrossPrice)
        setDouble(*message, FieldID::openCrossPrice, *position.openCrossPrice);
    setDouble(*message, FieldID::commission, position.commission);
    setDouble(*message, FieldID::swap, position.swap);
    setInt8(*message, FieldID::productType, position.productType);
    setInt64(*message, FieldID::date, position.createdAt);
    if (position.stopLossOrderId)
        setInt64(*message, FieldID::slOrderId, *position.stopLossOrderId);
    if (position.takeProfitOrderId)
        setInt64(*message, FieldID::tpOrderId, *position.takeProfitOrderId);
    if (position.exerciseStatus)
        setInt8(*message, FieldID::optionExerciseStatus, *position.exerciseStatus);
    if (modifiedAmount)
        setDouble(*message, FieldID::modifiedAmount, *modifiedAmount);
    out.emplace_back(connection, std::move(message));
}

// ---- protective orders

std::optional<int64_t> PositionBook::linkProtectiveOrder(int64_t positionId, int64_t orderId, bool stopLoss,
                                                         uint64_t connection, Deliveries& out) {
    auto found = positions_.find(positionId);
    if (found == positions_.end())
        return std::nullopt;
    std::optional<int64_t>& slot = stopLoss ? found->second.stopLossOrderId : found->second.takeProfitOrderId;
    // Linking the order already in the slot answers none, so the caller does not cancel the order
    // it has just linked. An empty slot answers none as well.
    const std::optional<int64_t> replaced = slot != orderId ? slot : std::nullopt;
    slot = orderId;
    report(found->second, connection, out);
    return replaced;
}

// Looks through every position because orders are not indexed. The link is cleared even when no
// report is wanted.
void PositionBook::orderEnded(int64_t orderId, uint64_t connection, bool reportChange, Deliveries& out) {
    for (auto& [id, position] : positions_) {
        bool changed = false;
        for (std::optional<int64_t>* slot : {&position.stopLossOrderId, &position.takeProfitOrderId}) {
            if (*slot == orderId) {
                slot->reset();
                changed = true;
            }
        }
        if (changed && reportChange)
            report(position, connection, out);
    }
}

// ---- product type and exercise

std::optional<std::string> PositionBook::changeProductType(int64_t positionId, int8_t productType,
                                                           double quantity, uint64_t connection, int64_t now,
                                                           Deliveries& out) {
    auto found = positions_.find(positionId);
    if (found == positions_.end())
        return "Unknown position";
    SimPosition& position = found->second;
    // Sub-positions follow their super position; moving one alone would leave the two under
    // different keys.
    if (position.superId)
        return "A sub-position changes its product type with its super position";
    if (position.productType == productType)
        return "The position already has this product type";
    if (!(quantity > kAmountEpsilon))
        return "The quantity must be above 0";
    if (quantity > position.amount + kAmountEpsilon)
        return "The quantity is above the position's";
    // The check above lets a quantity exceed the amount by the tolerance, so it is capped here
    // before it is taken.
    quantity = std::min(quantity, position.amount);

    SimPosition moved = position;
    moved.productType = productType;
    const NetKey target = keyOf(moved);
    // Changing in place keeps the position's id and protective orders, but works only when the
    // whole amount moves and no main position holds the target key. The old key is erased before
    // the product type changes, since the key is computed from it.
    if (isZeroAmount(quantity - position.amount) && !net_.count(target)) {
        // The whole position changes in place, with its sub-positions.
        net_.erase(keyOf(position));
        position.productType = productType;
        net_[target] = position.id;
        report(position, connection, out, quantity);
        for (int64_t sub : subPositionsOf(position.id)) {
            positions_.at(sub).productType = productType;
            report(positions_.at(sub), connection, out);
        }
        return std::nullopt;
    }

    // Part of it, or onto a position of the other product type: taken from
    // the one and netted into the other at the open price.
    Fill fill;
    // Everything the netting needs is copied first, because taking the whole amount erases the
    // position. In that case its protective orders go to the orphaned list.
    fill.connection = connection;
    fill.login = position.login;
    fill.accountId = position.accountId;
    fill.route = position.route;
    fill.tradable = position.tradable;
    fill.side = position.side;
    fill.quantity = quantity;
    // Using the open price means that moving into an empty key keeps the price the quantity was
    // opened at, and joining a position on the same side averages it in.
    fill.price = position.openPrice;
    fill.productType = productType;
    fill.orderId = position.lastOrderId;
    fill.now = now;
    // The moved quantity keeps its share of what opening it cost; taking it
    // leaves the position the rest.
    fill.fee = position.amount > 0 ? position.commission * quantity / position.amount : 0;
    takeFrom(position, quantity, fill.orderId, connection, out);
    net(fill, out, quantity);
    return std::nullopt;
}

std::optional<std::string> PositionBook::exercise(int64_t positionId, bool start, uint64_t connection,
                                                  Deliveries& out) {
    auto found = positions_.find(positionId);
    if (found == positions_.end())
        return "Unknown position";
    SimPosition& position = found->second;
    // An unset status does not equal pending, so a position without one can start exercising but
    // has nothing to stop. A cancelled one can start again.
    const bool pending = position.exerciseStatus == kPendingExercise;
    if (start && pending)
        return "The position is already pending exercise";
    if (!start && !pending)
        return "The position is not pending exercise";
    position.exerciseStatus = start ? kPendingExercise : kExerciseCancelled;
    report(position, connection, out);
    return std::nullopt;
}

} // namespace quantelo::sim
