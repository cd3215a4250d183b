/*
 * Answers searches over the instruments of a scenario by filling a template, which is then built
 * into a message carrying the request's id. The constructor gathers pointers to the instrument
 * messages, and each request scans them in full. The pointers lead into the scenario's own lists,
 * so the scenario must outlive the catalogue and those lists must not be resized meanwhile. A
 * search without a hit still gives one answer, with no groups.
 */
#include "sim/InstrumentCatalogue.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"

#include <algorithm>
#include <string>

namespace quantelo::sim {

namespace {

int32_t rawMessage(MessageID type) { return static_cast<int32_t>(rawValue(type)); }
int32_t rawGroup(GroupType type) { return static_cast<int32_t>(rawValue(type)); }

// Changes the letters a to z and leaves other bytes as they are, so accented letters match only in
// the same case.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// A field that is absent or holds something other than text reads as empty text, so callers need
// no check of their own.
std::string textOf(const WireTemplate& message, FieldID id) {
    const IField* field = message.field(id);
    const std::string* text = field != nullptr ? field->getIf<std::string>() : nullptr;
    return text != nullptr ? *text : std::string();
}

// The fields of an instrument that its short record carries.
constexpr FieldID kRecordFields[] = {
    FieldID::instrumentId,     FieldID::tradableInstrumentId,
    FieldID::instrumentTypeId, FieldID::name,
    FieldID::description,      FieldID::type,
    FieldID::tradingExchange,  FieldID::marketDataExchange,
    FieldID::pointSize,        FieldID::underlier,
    FieldID::baseInstrumentID, FieldID::countryId,
};

WireTemplate shortRecord(const WireTemplate& instrument) {
    WireTemplate record;
    record.type = rawGroup(GroupType::instrumentInfoGroup);
    for (const FieldID id : kRecordFields) {
        // Fields the instrument lacks are left out of the record, not sent empty.
        if (const IField* field = instrument.field(id)) {
            record.fields.push_back(*field);
        }
    }
    // routeIDs stands in only when tradeRouteIDs is absent; a tradeRouteIDs that is present but
    // empty gives a record without routes.
    const IField* routes = instrument.field(FieldID::tradeRouteIDs);
    if (routes == nullptr) {
        routes = instrument.field(FieldID::routeIDs);
    }
    // A route field that is missing or not a list of 32-bit numbers adds no route group.
    if (const auto* ids = routes != nullptr ? routes->getIf<std::vector<int32_t>>() : nullptr) {
        for (const int32_t id : *ids) {
            WireTemplate route;
            route.type = rawGroup(GroupType::routeId);
            route.fields.emplace_back(FieldID::routeId, FieldValue(id));
            record.groups.push_back(std::move(route));
        }
    }
    // The expirations without the option contracts (listed beside them): each
    // series reaches the client as a placeholder it loads on request.
    for (const WireTemplate& group : instrument.groups) {
        // Contracts sit beside the expirations as groups of their own type, so copying the
        // expirations alone keeps the record short.
        if (group.type == rawGroup(GroupType::expiration)) {
            record.groups.push_back(group);
        }
    }
    return record;
}

std::shared_ptr<Message> built(const WireTemplate& answer, const Message& request,
                               const Placeholders& placeholders) {
    auto message = buildMessage(answer, placeholders);
    // An id already in the built message wins over the request's; a request without an id leaves
    // the message as built.
    if (auto id = getInt32(request, FieldID::requestId); id && !message->fieldByID(FieldID::requestId)) {
        setInt32(*message, FieldID::requestId, *id);
    }
    return message;
}

} // namespace

InstrumentCatalogue::InstrumentCatalogue(const Scenario& scenario) {
    // The catalogue's instruments come before the transfer's, and answers keep this order.
    for (const auto* list : {&scenario.catalogue, &scenario.transfer}) {
        for (const WireTemplate& message : *list) {
            if (message.type == rawMessage(MessageID::instrument)) {
                instruments_.push_back(&message);
            }
        }
    }
}

bool InstrumentCatalogue::handles(const Message& request) {
    return request.type() == rawMessage(MessageID::instrumentListRequest) ||
           request.type() == rawMessage(MessageID::instrumentStrikesRequest);
}

std::vector<std::shared_ptr<Message>> InstrumentCatalogue::answer(const Message& request,
                                                                  const Placeholders& placeholders) const {
    if (request.type() == rawMessage(MessageID::instrumentListRequest)) {
        return {listAnswer(request, placeholders)};
    }
    if (request.type() == rawMessage(MessageID::instrumentStrikesRequest)) {
        return {strikesAnswer(request, placeholders)};
    }
    // Other request types get an empty list, in line with what handles accepts.
    return {};
}

std::shared_ptr<Message> InstrumentCatalogue::listAnswer(const Message& request,
                                                         const Placeholders& placeholders) const {
    // A request without a name searches for empty text, which is found in every string, so all
    // instruments match unless an asset narrows them.
    const std::string text = upper(getString(request, FieldID::name).value_or(""));
    // A request for the instruments of one asset names it as the asset share.
    const std::optional<std::string> asset = getString(request, FieldID::assetSharesNames);
    WireTemplate answer;
    answer.type = rawMessage(MessageID::instrumentListResponse);
    for (const WireTemplate* instrument : instruments_) {
        const bool matches = upper(textOf(*instrument, FieldID::name)).find(text) != std::string::npos ||
                             upper(textOf(*instrument, FieldID::description)).find(text) != std::string::npos;
        // Unlike the text search, the asset must be equal in full and in case. An instrument
        // without an asset name reads as empty text and fails for a request that names an asset.
        if (matches && (!asset || textOf(*instrument, FieldID::assetName) == *asset)) {
            answer.groups.push_back(shortRecord(*instrument));
        }
    }
    return built(answer, request, placeholders);
}

std::shared_ptr<Message> InstrumentCatalogue::strikesAnswer(const Message& request,
                                                            const Placeholders& placeholders) const {
    // A missing contract id becomes -1, and the answer carries that value back.
    const int64_t contractID = getInt64(request, FieldID::contractID).value_or(-1);
    WireTemplate answer;
    answer.type = rawMessage(MessageID::instrumentStrikesResponse);
    answer.fields.emplace_back(FieldID::contractID, FieldValue(contractID));
    // An instrument message lists its option contracts beside the
    // expirations, each naming its expiration's contract id.
    for (const WireTemplate* instrument : instruments_) {
        for (const WireTemplate& contract : instrument->groups) {
            // The id counts only when it is held as a 64-bit number; a contract with any other
            // kind of value is passed over.
            const IField* id = contract.field(FieldID::contractID);
            const int64_t* value = id != nullptr ? id->getIf<int64_t>() : nullptr;
            // The type check matters because the expirations are in the same group list and carry
            // the same contract id.
            if (contract.type == rawGroup(GroupType::optionContract) && value != nullptr &&
                *value == contractID) {
                answer.groups.push_back(contract);
            }
        }
    }
    return built(answer, request, placeholders);
}

} // namespace quantelo::sim
