// Market-data subscriptions, snapshots, news and instrument searches.

#include "codec/requests/MessageBuilder.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "codec/wire/GroupType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LibraryEnums.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

namespace quantelo {

using namespace messagebuilder;

namespace {

// Encodes subscribe as 0 and any other action as 1. The four subscription requests below share it,
// so they agree on the encoding.
void setAction(FieldOwner& owner, SubscriptionAction action) {
    setInt8(owner, FieldID::subscriptionAction, action == SubscriptionAction::subscribe ? 0 : 1);
}

} // namespace

// Builds one subscription whose details sit in a nested group, while the action and request id
// stay on the message itself. With a data source, the group names that source as its instrument
// and the symbol becomes the target. For symbol 7 and source 9, a subscribe carries tradable id 9
// and target 7; without a source it carries 7 and no target.
std::shared_ptr<Message> MessageBuilder::subscribe(SubscriptionAction action, KXSubscriptionType type,
                                                   const SymbolID& symbol,
                                                   const std::optional<SymbolID>& dataSource,
                                                   std::int64_t requestID) const {
    // Narrowing comes before the message is made, so an id such as 2147483648, one above the
    // 32-bit maximum, throws before anything is built.
    const auto request = narrow<std::int32_t>(requestID, "The request id");
    auto message = makeRequest(MessageID::subscribe);
    setAction(*message, action);
    setInt32(*message, FieldID::requestId, request);
    Group& group = addGroup(*message, GroupType::fieldSubscribe);
    setInt32(group, FieldID::subscriptionType, static_cast<std::int32_t>(rawValue(type)));
    setBool(group, FieldID::lightSubs, false);
    // Without a data source the flag is left out of the group rather than written as false.
    if (dataSource) {
        setBool(group, FieldID::isDataSource, true);
        // The target goes out only when subscribing. Any other action with a data source names
        // just the source, so the symbol does not appear in that message.
        if (action == SubscriptionAction::subscribe)
            setInt64(group, FieldID::targetTrInstrId, symbol.tradableID());
    }
    setInstrument(group, dataSource ? *dataSource : symbol);
    return message;
}

// The action is the whole content: this request has no instrument, request id or group.
std::shared_ptr<Message> MessageBuilder::subscribeForCrosses(SubscriptionAction action) const {
    auto message = makeRequest(MessageID::subscribeForCrosses);
    setAction(*message, action);
    return message;
}

std::shared_ptr<Message> MessageBuilder::newsSubscribe(const std::vector<std::int32_t>& routeIDs,
                                                       SubscriptionAction action) const {
    auto message = makeRequest(MessageID::newsSubscribeMessage);
    setAction(*message, action);
    // Each route gets a group of its own, in the order given and with duplicates kept. An empty
    // list leaves a message that holds just the action.
    for (std::int32_t route : routeIDs)
        setFieldValue(addGroup(*message, GroupType::subscribeNewsGroup), FieldID::routeId, route);
    return message;
}

std::shared_ptr<Message> MessageBuilder::algorithmSubscribe(std::int64_t algorithmID,
                                                            SubscriptionAction action) const {
    auto message = makeRequest(MessageID::algorithmSubscribe);
    setInt64(*message, FieldID::algorithmID, algorithmID);
    setAction(*message, action);
    return message;
}

// Unlike in subscribe, the route and the tradable id are fields of the message itself, not of a
// group. The request id must fit 32 bits, while the tradable id keeps its 64.
std::shared_ptr<Message> MessageBuilder::snapshotRequest(std::int32_t routeID, std::int64_t tradableID,
                                                         std::int64_t requestID) const {
    const auto request = narrow<std::int32_t>(requestID, "The request id");
    auto message = makeRequest(MessageID::snapshotRequest);
    setInt32(*message, FieldID::requestId, request);
    setInt32(*message, FieldID::routeId, routeID);
    setInt64(*message, FieldID::tradableInstrumentId, tradableID);
    return message;
}

// The caller chooses the period, priority, routes and count. The text filters and search flags
// have no parameters and are written with fixed values on every request.
std::shared_ptr<Message> MessageBuilder::newsRequest(Date start, Date end, NewsPriority priority,
                                                     const std::vector<std::int32_t>& routeIDs,
                                                     std::optional<std::int32_t> count) const {
    auto message = makeRequest(MessageID::newsRequest);
    setInt32(*message, FieldID::priority, static_cast<std::int32_t>(priority));
    for (FieldID text : {FieldID::source, FieldID::symbol, FieldID::theme, FieldID::newsCategory})
        setString(*message, text, std::string());
    for (FieldID flag : {FieldID::isUpperCaseSearch, FieldID::isContentSearch, FieldID::isEventSearch})
        setBool(*message, flag, false);
    // Both ends travel as milliseconds since 1970, so one second after that start is 1000. Their
    // order is not checked here.
    setInt64(*message, FieldID::startTime, milliseconds(start));
    setInt64(*message, FieldID::endDayDate, milliseconds(end));
    // An absent count leaves the field out, whereas a count of 0 is written as 0.
    if (count)
        setInt32(*message, FieldID::number, *count);
    for (std::int32_t route : routeIDs)
        setFieldValue(addGroup(*message, GroupType::routeId), FieldID::routeId, route);
    return message;
}

// Optional arguments become fields only when present, and each list entry becomes a group of its
// own, so an empty list adds no group.
std::shared_ptr<Message> MessageBuilder::instrumentListRequest(
    const std::optional<std::string>& name, const std::vector<std::int8_t>& instrumentTypes,
    const std::vector<std::string>& exchanges, std::optional<std::int64_t> sequenceID,
    std::optional<std::int32_t> requestID, const std::optional<std::string>& assetSharesName) const {
    // All types are checked before the message is made, so one bad entry fails the whole search:
    // -1 throws, while 0 to 127 pass.
    for (std::int8_t type : instrumentTypes)
        if (type < 0)
            throw MessageBuilderError(MessageBuilderError::Code::valueOutOfRange,
                                      "An instrument type of a search is negative");
    auto message = makeRequest(MessageID::instrumentListRequest);
    setInt8(*message, FieldID::symbolLookupType, 1);
    // The locale is read on every call, so a change of language shows in the next search without
    // rebuilding the builder.
    setString(*message, FieldID::lang, std::string(AppLocale::current().code()));
    if (requestID)
        setInt32(*message, FieldID::requestId, *requestID);
    if (sequenceID)
        setInt64(*message, FieldID::sequenceId, *sequenceID);
    // An empty name counts as no name and is left out. The asset shares name below has no such
    // test and is written even when empty.
    if (name && !name->empty())
        setString(*message, FieldID::name, *name);
    if (assetSharesName)
        setString(*message, FieldID::assetSharesNames, *assetSharesName);
    for (std::int8_t type : instrumentTypes)
        setFieldValue(addGroup(*message, GroupType::instrumentTypeGroup), FieldID::type, type);
    for (const std::string& exchange : exchanges)
        setFieldValue(addGroup(*message, GroupType::exchangeGroup), FieldID::tradingExchange, exchange);
    return message;
}

// The two ids are independent: either, both or neither may be given. With neither, the request
// holds nothing but its message type.
std::shared_ptr<Message> MessageBuilder::instrumentRequest(std::optional<std::int32_t> instrumentID,
                                                           std::optional<std::int64_t> tradableID) const {
    auto message = makeRequest(MessageID::instrumentRequest);
    if (instrumentID)
        setInt32(*message, FieldID::instrumentId, *instrumentID);
    if (tradableID)
        setInt64(*message, FieldID::tradableInstrumentId, *tradableID);
    return message;
}

std::shared_ptr<Message> MessageBuilder::instrumentStrikesRequest(std::int64_t contractID) const {
    auto message = makeRequest(MessageID::instrumentStrikesRequest);
    setInt64(*message, FieldID::contractID, contractID);
    return message;
}

// This request identifies the instrument by its 32-bit instrument id, not by the 64-bit tradable
// id that the snapshot request uses.
std::shared_ptr<Message> MessageBuilder::yieldToMaturityRequest(std::int32_t instrumentID,
                                                                std::int32_t routeID) const {
    auto message = makeRequest(MessageID::YTMRequest);
    setInt32(*message, FieldID::instrumentId, instrumentID);
    setInt32(*message, FieldID::routeId, routeID);
    return message;
}

} // namespace quantelo
