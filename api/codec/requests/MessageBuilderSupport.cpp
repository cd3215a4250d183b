/*
 * Supplies the steps that the request builders share, so that a message type, an instrument or a
 * client constant is written the same way in each request. A builder first calls makeRequest, then
 * passes the message or one of its groups to the setters. The build date parser stands apart: it
 * works on text alone and touches no message.
 */
#include "codec/requests/MessageBuilderSupport.h"

#include "codec/requests/MessageBuilder.h"
#include "foundation/numbers/Decimal.h"
#include "protocol/SymbolID.h"

#include <array>
#include <cctype>

namespace quantelo::messagebuilder {

std::shared_ptr<Message> makeRequest(MessageID type) {
    // One raw value feeds both the message's constructor and its type field, so the two cannot
    // disagree.
    const auto raw = static_cast<int16_t>(rawValue(type));
    auto message = std::make_shared<Message>(raw);
    addMessageType(*message, raw);
    return message;
}

std::int64_t nowMilliseconds() { return millisecondsSince1970(dateNow()); }

double wireDouble(const Decimal& value) { return value.exactDoubleValue(); }

void setProtocolId(FieldOwner& owner) { setString(owner, FieldID::protocolId, MessageBuilder::kProtocolId); }
void setClientType(FieldOwner& owner) { setInt32(owner, FieldID::clientType, MessageBuilder::kClientType); }
void setMaxFieldIndex(FieldOwner& owner) {
    setInt32(owner, FieldID::maxFieldIndex, MessageBuilder::kMaxFieldIndex);
}

void setInstrument(FieldOwner& owner, const SymbolID& symbol) {
    setInt32(owner, FieldID::routeId, symbol.routeID());
    setInt64(owner, FieldID::tradableInstrumentId, symbol.tradableID());
}

std::optional<std::string> buildDateTextFrom(const std::string& compilerDate) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Mmm dd yyyy": 11 characters, the day right-aligned in two places.
    if (compilerDate.size() != 11 || compilerDate[3] != ' ' || compilerDate[6] != ' ')
        return std::nullopt;
    // The month must match the table exactly, including case: "Jan" is known, "jan" is not.
    const std::string month = compilerDate.substr(0, 3);
    bool knownMonth = false;
    for (const char* name : months)
        knownMonth = knownMonth || month == name;
    if (!knownMonth)
        return std::nullopt;
    int day = 0;
    for (int i = 4; i < 6; ++i) {
        const char c = compilerDate[static_cast<size_t>(i)];
        // A blank is accepted only in the first place of the day: " 7" gives 7 and "31" gives 3 *
        // 10 + 1, but "7 " and two blanks are rejected.
        if (c == ' ' && i == 4)
            continue;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        day = day * 10 + (c - '0');
    }
    if (day < 1 || day > 31)
        return std::nullopt;
    for (size_t i = 7; i < 11; ++i)
        if (!std::isdigit(static_cast<unsigned char>(compilerDate[i])))
            return std::nullopt;
    // Going through the number drops the padding, so " 7" and "07" both come out as "7".
    return month + " " + std::to_string(day) + " " + compilerDate.substr(7);
}

} // namespace quantelo::messagebuilder
