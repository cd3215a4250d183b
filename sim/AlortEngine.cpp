#include "sim/AlortEngine.h"

#include "codec/wire/FieldID.h"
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
constexpr int8_t kCreated = 4;
constexpr int8_t kModified = 5;
constexpr int8_t kRestarted = 6;
constexpr int8_t kActive = 0;
constexpr int8_t kInactive = 1;
constexpr int8_t kCommandStart = 0;
constexpr int8_t kCommandStop = 1;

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
    if (requestId)
        setInt32(*reject, FieldID::requestId, *requestId);
    return reject;
}

bool conditionMet(int8_t condition, double price, double level) {
    switch (condition) {
    case kMore: return price > level;
    case kLess: return price < level;
    case kEqualOrMore: return price >= level;
    default: return price <= level;
    }
}

} // namespace

bool AlortEngine::handles(const Message& request) {
    const auto type = request.type();
    return type == static_cast<int16_t>(rawValue(MessageID::createAlort)) ||
           type == static_cast<int16_t>(rawValue(MessageID::replaceAlort)) ||
           type == static_cast<int16_t>(rawValue(MessageID::commandAlort));
}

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
}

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
    setInt8(*message, FieldID::alortEvent, event);
    setInt8(*message, FieldID::alortStatus, alort.active ? kActive : kInactive);
    return message;
}

Deliveries AlortEngine::handle(const ConnectionState& connection, const Message& request) {
    Deliveries out;
    const auto requestId = getInt32(request, FieldID::requestId);
    if (request.type() == static_cast<int16_t>(rawValue(MessageID::createAlort))) {
        Alort alort;
        alort.connection = connection.id;
        alort.login = connection.login;
        read(alort, request);
        const int64_t id = nextId_++;
        out.emplace_back(connection.id, report(id, alort, kCreated));
        alorts_[id] = std::move(alort);
        return out;
    }
    const int64_t id = getInt64(request, FieldID::alortId).value_or(-1);
    const auto found = alorts_.find(id);
    if (found == alorts_.end() || found->second.login != connection.login) {
        out.emplace_back(connection.id, alortEngineReject(requestId, "Unknown alert"));
        return out;
    }
    Alort& alort = found->second;
    alort.connection = connection.id;
    if (request.type() == static_cast<int16_t>(rawValue(MessageID::replaceAlort))) {
        read(alort, request);
        out.emplace_back(connection.id, report(id, alort, kModified));
        return out;
    }
    const int8_t command = getInt8(request, FieldID::alortCommand).value_or(-1);
    if (command == kCommandStart) {
        alort.active = true;
        out.emplace_back(connection.id, report(id, alort, kRestarted));
    } else if (command == kCommandStop) {
        alort.active = false;
        out.emplace_back(connection.id, report(id, alort, kModified));
    } else {
        out.emplace_back(connection.id, report(id, alort, kDeleted));
        alorts_.erase(found);
    }
    return out;
}

Deliveries AlortEngine::pricesChanged(int32_t route, int64_t tradableId) {
    Deliveries out;
    const auto price = feed_.price(route, tradableId);
    if (!price)
        return out;
    for (auto& [id, alort] : alorts_) {
        if (!alort.active || alort.route != route || alort.tradableId != tradableId)
            continue;
        const double watched = alort.type == kAlortAsk ? price->ask : price->bid;
        if (!conditionMet(alort.condition, watched, alort.value))
            continue;
        alort.active = false;
        out.emplace_back(alort.connection, report(id, alort, kExecuted));
    }
    return out;
}

} // namespace quantelo::sim
