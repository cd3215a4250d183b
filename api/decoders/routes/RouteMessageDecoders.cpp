/*
 * Turns wire messages into route records and into lists of a route's quote sources. Each decode
 * call builds a new object from its message alone, so calls share no state and may come in any
 * order. A field fetched with read stays absent when not sent, while one fetched with readOr takes
 * the default written beside it. The packed order-type text has its own path: it is split on ";"
 * and then on ":", both halves are parsed leniently, and the numbers are matched against the enum
 * cases.
 */
#include "decoders/routes/RouteMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "decoders/session/LogonMessageDecoder.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace quantelo {

using namespace decoding;

namespace {

// The pieces of `text` between the separators, empty pieces kept; an empty
// text is one empty piece.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        out.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        // After a trailing separator start equals the text's size, which find and substr both
        // accept, so "2:1;" ends with one empty piece.
        start = end + 1;
    }
}

// Leading white space, an optional sign and the digits up to the first other
// character; 0 without digits. Too long a number saturates.
std::int64_t lenientNumber(std::string_view text) {
    std::size_t i = 0;
    // isspace is undefined for negative values, so a char above 127 must go through unsigned char
    // first.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // The limit is tested before multiplying, because signed overflow is undefined. With value
        // 922337203685477580 a digit 7 still fits and gives the maximum exactly, while a digit 8
        // saturates. Once saturated, the value stays there for the remaining digits.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    // The value never exceeds the maximum, so its negation is always representable.
    return negative ? -value : value;
}

// "2:1;2:1;5" gives type 2 the single validity 1, provided both numbers name cases: the repeat is
// dropped and "5" has one part, not two. An empty text yields one empty piece, which is skipped
// the same way.
std::map<OrderType, std::vector<OrderValidity>> validitiesTable(std::string_view text) {
    std::map<OrderType, std::vector<OrderValidity>> table;
    for (std::string_view piece : pieces(text, ';')) {
        const auto parts = pieces(piece, ':');
        if (parts.size() != 2)
            continue;
        const auto type = fromRaw<OrderType>(lenientNumber(parts[0]));
        if (!type)
            continue;
        // The entry is created before the validity is checked, which is what keeps a known type
        // with an empty list when its validity is unknown.
        auto& validities = table[*type];
        const auto validity = fromRaw<OrderValidity>(lenientNumber(parts[1]));
        if (validity && std::find(validities.begin(), validities.end(), *validity) == validities.end())
            validities.push_back(*validity);
    }
    return table;
}

// A flag byte as the raw mask of its set.
template <class Set>
std::optional<Set> flagSet(const FieldOwner& owner, FieldID id) {
    // Going through uint8_t stops sign extension: a byte of -128 becomes the mask 128, not a wider
    // value with all high bits set.
    if (const auto* raw = owner.getIf<std::int8_t>(id))
        return Set(static_cast<std::uint8_t>(*raw));
    return std::nullopt;
}

} // namespace

std::shared_ptr<RouteMessage> RouteMessageDecoder::decode(const Message& message) {
    auto route = std::make_shared<RouteMessage>();
    route->routeID = readOr<std::int32_t>(message, FieldID::routeId, 0);
    route->clientShowMode = read<std::int32_t>(message, FieldID::clientShowMode);
    // A nonzero mode, negative ones included, counts as true; a message without the field leaves
    // the member untouched.
    if (const auto* mode = message.getIf<std::int32_t>(FieldID::dayBarUpdateMode))
        route->dayBarUpdateMode = *mode != 0;
    route->routeFlag = flagSet<RouteFlag>(message, FieldID::activeFlag);
    route->quoteRouteID = read<std::int32_t>(message, FieldID::quoteRouteId);
    route->name = read<std::string>(message, FieldID::name);
    route->allowsTifModification = read<bool>(message, FieldID::tifModification);
    route->amountModification = read<bool>(message, FieldID::amountModification);
    route->priceModification = read<bool>(message, FieldID::priceModification);
    route->isNewsRoute = read<bool>(message, FieldID::isNewsRoute);
    route->tradeMode = flagSet<VendorTradeMode>(message, FieldID::tradeMode);
    route->isSortedMd = read<bool>(message, FieldID::sortedMd);
    route->isFractionalTrading = read<bool>(message, FieldID::allowFractionalTrading);
    route->minimalLot = read<double>(message, FieldID::minimalLot);
    if (const auto* tifs = message.getIf<std::string>(FieldID::tifsForOrderTypes))
        route->validitiesForOrderTypes = validitiesTable(*tifs);
    route->nodes = decodeGroupsIfPresent(message, GroupType::clusterNode, ClusterNodeGroupDecoder::decode);
    return route;
}

std::shared_ptr<SourceListMessage> SourceListDecoder::decode(const Message& message) {
    auto list = std::make_shared<SourceListMessage>();
    list->routeID = readOr<std::int32_t>(message, FieldID::routeId, -1);
    list->sourceList = decodeGroups(message, GroupType::source, [](const FieldOwner& element) {
        SourceGroup source;
        source.source = readOr<std::string>(element, FieldID::source, {});
        source.sourceID = readOr<std::int16_t>(element, FieldID::sourceId, 0);
        source.extSourceID = readOr<std::string>(element, FieldID::sourceExtId, {});
        return source;
    });
    return list;
}

} // namespace quantelo
