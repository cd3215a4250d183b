/*
 * Keeps price alerts by id, changes them as users ask and fires them when a quote meets their
 * condition. Alerts come in through adopt, for those that already exist, or through a create
 * request to handle; pricesChanged then tests the active ones against the feed. Answers and events
 * go back as deliveries addressed to a connection, each with a report of the alert's full state.
 * Orders that fired alerts are to place do not travel with the deliveries: they queue up until the
 * caller collects them with takeOrders.
 */
#include "sim/AlortEngine.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "sim/PlatformScript.h"
#include "sim/QuoteFeed.h"

namespace quantelo::sim {

namespace {

// Raw values of the alert protocol.
constexpr int8_t kAlortAsk = 0;
constexpr int8_t kMore = 0;
constexpr int8_t kLess = 1;
constexpr int8_t kEqualOrMore = 2;
constexpr int8_t kDeleted = 1;
constexpr int8_t kExecuted = 2;
constexpr int8_t kExpired = 3;
constexpr int8_t kCreated = 4;
constexpr int8_t kModified = 5;
constexpr int8_t kRestarted = 6;
constexpr int8_t kActive = 0;
constexpr int8_t kInactive = 1;
constexpr int8_t kCommandStart = 0;
constexpr int8_t kCommandStop = 1;
constexpr int8_t kAfterExRemove = 1;
constexpr int8_t kNotifyWithOrder = 0;

std::shared_ptr<Message> alortEngineMessage(MessageID type) {
    const auto raw = static_cast<int16_t>(rawValue(type));
    auto message = std::make_shared<Message>(raw);
    addMessageType(*message, raw);
    return message;
}

std::shared_ptr<Message> alortEngineReject(std::optional<int32_t> requestId, const std::string& comment) {
    auto reject = alortEngineMessage(MessageID::businessReject);
    setInt16(*reject, FieldID::errorCode, 0);
    setString(*reject, FieldID::comment, comment);
    // The request id is echoed only when the request had one.
    if (requestId)
        setInt32(*reject, FieldID::requestId, *requestId);
    return reject;
}

// The strict and inclusive conditions differ at the level itself: at a price equal to the level,
// kMore and kLess fail while kEqualOrMore holds. Any value other than the three listed is tested
// as less or equal.
bool conditionMet(int8_t condition, double price, double level) {
    switch (condition) {
    case kMore: return price > level;
    case kLess: return price < level;
    case kEqualOrMore: return price >= level;
    default: return price <= level;
    }
}

} // namespace

// Check this before calling handle, which takes whatever is neither a create nor a replace request
// to be a command.
bool AlortEngine::handles(const Message& request) {
    const auto type = request.type();
    return type == static_cast<int16_t>(rawValue(MessageID::createAlort)) ||
           type == static_cast<int16_t>(rawValue(MessageID::replaceAlort)) ||
           type == static_cast<int16_t>(rawValue(MessageID::commandAlort));
}

// Copies only the fields the message carries, so the same code fills a new alert and applies a
// partial change: a replace request with just a new value leaves condition, text and the rest as
// they were.
void AlortEngine::read(Alort& alort, const Message& request) const {
    if (auto route = getInt32(request, FieldID::routeId))
        alort.route = *route;
    if (auto tradable = getInt64(request, FieldID::tradableInstrumentId))
        alort.tradableId = *tradable;
    if (auto type = getInt8(request, FieldID::alortType))
        alort.type = *type;
    if (auto condition = getInt8(request, FieldID::alortCondition))
        alort.condition = *condition;
    if (auto value = getDouble(request, FieldID::alortValue))
        alort.value = *value;
    if (auto text = getString(request, FieldID::text))
        alort.text = *text;
    if (auto account = getInt32(request, FieldID::accountId))
        alort.accountId = *account;
    if (auto importance = getInt8(request, FieldID::alortImportance))
        alort.importance = *importance;
    if (auto afterEx = getInt8(request, FieldID::alortAfterEx))
        alort.afterEx = *afterEx;
    if (auto action = getInt8(request, FieldID::alortAction))
        alort.action = *action;
    if (auto notification = getInt32(request, FieldID::alortNotification))
        alort.notification = *notification;
    // A date of 0 or less removes the expiry, whereas a message without the field keeps the
    // present one.
    if (auto date = getInt64(request, FieldID::date))
        alort.date = *date > 0 ? std::optional<int64_t>(*date) : std::nullopt;
    if (auto panel = getInt8(request, FieldID::clientPanelID))
        alort.panel = *panel;
    // A replace request can switch a fired alert on again through this field. Without it the alert
    // stays as it is.
    if (auto status = getInt8(request, FieldID::alortStatus))
        alort.active = *status == kActive;
}

void AlortEngine::adopt(const std::string& login, const Message& message) {
    const auto id = getInt64(message, FieldID::alortId);
    if (!id)
        return;
    const auto found = alorts_.find(*id);
    if (found != alorts_.end()) {
        // An alert already held is not read again, so changes made to it since stay. The login is
        // merely added to those that may see and change it.
        found->second.logins.insert(login);
        return;
    }
    Alort alort;
    alort.logins.insert(login);
    read(alort, message);
    alorts_[*id] = std::move(alort);
    // New ids must not collide with adopted ones: after adopting 41, the next alert created gets
    // at least 42.
    if (*id >= nextId_)
        nextId_ = *id + 1;
}

void AlortEngine::connected(const std::string& login, uint64_t connection) {
    for (auto& [id, alort] : alorts_) {
        // An alert has one connection even when several logins share it, so the latest of them to
        // connect receives its reports. With a connection of 0 the alert waits, as pricesChanged
        // passes it over.
        if (alort.logins.count(login) != 0)
            alort.connection = connection;
    }
}

// The report shows the alert as it stands at the call, so change the active flag before calling
// and erase the alert only afterwards. The event tells what happened, the status whether the alert
// still watches.
std::shared_ptr<Message> AlortEngine::report(int64_t id, const Alort& alort, int8_t event) const {
    auto message = alortEngineMessage(MessageID::alort);
    setInt64(*message, FieldID::alortId, id);
    setInt32(*message, FieldID::routeId, alort.route);
    setInt64(*message, FieldID::tradableInstrumentId, alort.tradableId);
    setInt8(*message, FieldID::alortType, alort.type);
    setInt8(*message, FieldID::alortCondition, alort.condition);
    setDouble(*message, FieldID::alortValue, alort.value);
    setString(*message, FieldID::text, alort.text);
    setInt32(*message, FieldID::accountId, alort.accountId);
    setInt8(*message, FieldID::alortImportance, alort.importance);
    setInt8(*message, FieldID::alortAfterEx, alort.afterEx);
    setInt8(*message, FieldID::alortAction, alort.action);
    setInt32(*message, FieldID::alortNotification, alort.notification);
    if (alort.date)
        setInt64(*message, FieldID::date, *alort.date);
    if (alort.panel)
        setInt8(*message, FieldID::clientPanelID, *alort.panel);
    setInt8(*message, FieldID::alortEvent, event);
    setInt8(*message, FieldID::alortStatus, alort.active ? kActive : kInactive);
    return message;
}

std::vector<AlortEngine::OrderToPlace> AlortEngine::takeOrders() {
    std::vector<OrderToPlace> out;
    // The swap empties the queue as it hands it over, so each order is given out once.
    out.swap(toPlace_);
    return out;
}

Deliveries AlortEngine::handle(const ConnectionState& connection,
                               const std::shared_ptr<const Message>& held) {
    Deliveries out;
    const Message& request = *held;
    // The order a notify-and-place alert places when it fires.
    const auto keepOrder = [&connection, &held](Alort& alort) {
        // A request without an order group leaves an order kept earlier in place, so editing the
        // price level does not lose it. The whole request is held by shared pointer, which keeps
        // the message alive until the alert fires.
        const auto* groups = held->groupsForType(GroupType::order);
        if (groups && !groups->empty()) {
            alort.orderRequest = held;
            alort.orderConnection = connection;
        }
    };
    const auto requestId = getInt32(request, FieldID::requestId);
    if (request.type() == static_cast<int16_t>(rawValue(MessageID::createAlort))) {
        Alort alort;
        alort.connection = connection.id;
        alort.logins.insert(connection.login);
        read(alort, request);
        keepOrder(alort);
        const int64_t id = nextId_++;
        // The report has to be built before the next line moves the alert into the map.
        out.emplace_back(connection.id, report(id, alort, kCreated));
        alorts_[id] = std::move(alort);
        return out;
    }
    const int64_t id = getInt64(request, FieldID::alortId).value_or(-1);
    const auto found = alorts_.find(id);
    // An alert of another login gets the same answer as one that does not exist.
    if (found == alorts_.end() || found->second.logins.count(connection.login) == 0) {
        out.emplace_back(connection.id, alortEngineReject(requestId, "Unknown alert"));
        return out;
    }
    Alort& alort = found->second;
    // From here on the alert reports to the connection that sent this request, which may differ
    // from the one that created it.
    alort.connection = connection.id;
    if (request.type() == static_cast<int16_t>(rawValue(MessageID::replaceAlort))) {
        read(alort, request);
        keepOrder(alort);
        out.emplace_back(connection.id, report(id, alort, kModified));
        return out;
    }
    const int8_t command = getInt8(request, FieldID::alortCommand).value_or(-1);
    if (command == kCommandStart) {
        alort.active = true;
        out.emplace_back(connection.id, report(id, alort, kRestarted));
    } else if (command == kCommandStop) {
        alort.active = false;
        // A stop has no event of its own. It goes out as a modification, with the inactive status
        // telling the difference.
        out.emplace_back(connection.id, report(id, alort, kModified));
    } else {
        // Every command other than start and stop deletes the alert, a missing one included. The
        // report comes first because the reference points into the entry that is erased.
        out.emplace_back(connection.id, report(id, alort, kDeleted));
        alorts_.erase(found);
    }
    return out;
}

Deliveries AlortEngine::pricesChanged(int32_t route, int64_t tradableId, int64_t nowMilliseconds) {
    Deliveries out;
    const auto price = feed_.price(route, tradableId);
    // Without a price nothing is tested, and no alert expires either.
    if (!price)
        return out;
    // The loop advances by hand because a fired alert may be erased on the way.
    for (auto it = alorts_.begin(); it != alorts_.end();) {
        const int64_t id = it->first;
        Alort& alort = it->second;
        // An alert waits for its user's trade connection to report to.
        if (!alort.active || alort.connection == 0 || alort.route != route ||
            alort.tradableId != tradableId) {
            ++it;
            continue;
        }
        // Expiry is noticed only when a price of the instrument arrives, and it comes before the
        // condition, so a price after the date no longer fires the alert. A date equal to the
        // present millisecond still counts as valid. The expired alert stays in the map, inactive.
        if (alort.date && *alort.date < nowMilliseconds) {
            alort.active = false;
            out.emplace_back(alort.connection, report(id, alort, kExpired));
            ++it;
            continue;
        }
        // Every type other than kAlortAsk watches the bid.
        const double watched = alort.type == kAlortAsk ? price->ask : price->bid;
        if (!conditionMet(alort.condition, watched, alort.value)) {
            ++it;
            continue;
        }
        // Switching off first makes the report show the inactive status, and keeps the alert from
        // firing again on the next price until it is restarted.
        alort.active = false;
        out.emplace_back(alort.connection, report(id, alort, kExecuted));
        if (alort.action == kNotifyWithOrder && alort.orderRequest && alort.orderConnection) {
            toPlace_.push_back({*alort.orderConnection, alort.orderRequest});
        }
        // The user gets two reports here, executed and then deleted. Erasing returns the next
        // alert, so the loop must not advance again.
        if (alort.afterEx == kAfterExRemove) {
            out.emplace_back(alort.connection, report(id, alort, kDeleted));
            it = alorts_.erase(it);
            continue;
        }
        ++it;
    }
    return out;
}

} // namespace quantelo::sim
