// History requests.

#include "codec/requests/MessageBuilder.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"

namespace quantelo {

using namespace messagebuilder;

namespace {

// null -1, bid 0, trade 1, ask 2, askBid 3.
std::int8_t barsTypeByte(QuoteBarType type) { return static_cast<std::int8_t>(rawValue(type)); }

} // namespace

std::shared_ptr<Message> MessageBuilder::historyFilesRequest(const SymbolID& symbol, std::int64_t accountID,
                                                             std::int64_t userID, std::int64_t period,
                                                             Date start, Date end, QuoteBarType barType,
                                                             std::int64_t requestID, std::int64_t barLimit,
                                                             std::int64_t sortOrder,
                                                             std::optional<bool> showExtendedSession) const {
    const auto account = narrow<std::int32_t>(accountID, "The account id");
    const auto user = narrow<std::int32_t>(userID, "The user id");
    const auto periodValue = narrow<std::int16_t>(period, "The history period");
    // Negative request ids, limits and sort orders below 1 mean none.
    const bool hasRequest = requestID >= 0;
    const bool hasLimit = barLimit >= 1;
    const bool hasSort = sortOrder >= 1;
    const auto request = hasRequest ? narrow<std::int32_t>(requestID, "The request id") : 0;
    const auto limit = hasLimit ? narrow<std::int32_t>(barLimit, "The bar limit") : 0;
    const auto sort = hasSort ? narrow<std::int8_t>(sortOrder, "The sort order") : std::int8_t{0};

    auto message = makeRequest(MessageID::historyFilesRequest);
    if (hasSort)
        setInt8(*message, FieldID::sortOrder, sort);
    if (hasLimit)
        setInt32(*message, FieldID::quotesLimit, limit);
    if (showExtendedSession)
        setBool(*message, FieldID::showExtendedSession, *showExtendedSession);
    setMaxFieldIndex(*message);
    setProtocolId(*message);
    setInt64(*message, FieldID::startTime, milliseconds(start));
    setInt64(*message, FieldID::endTime, milliseconds(end));
    setInt32(*message, FieldID::mode, 4);
    setInt32(*message, FieldID::accountId, account);
    setInt32(*message, FieldID::userId, user);
    setInt8(*message, FieldID::barsType, barsTypeByte(barType));
    setInt16(*message, FieldID::historyPeriodType, periodValue);
    setClientType(*message);
    if (hasRequest)
        setInt32(*message, FieldID::requestId, request);
    setInt32(*message, FieldID::routeId, symbol.routeID());
    if (symbol.isContinuous())
        setInt32(*message, FieldID::instrumentId, symbol.instrumentID());
    else
        setInt64(*message, FieldID::tradableInstrumentId, symbol.tradableID());
    return message;
}

std::shared_ptr<Message> MessageBuilder::historyChangedRange(const SymbolID& symbol, QuoteBarType barType,
                                                             std::int64_t accountID, std::int64_t period,
                                                             std::int64_t lastChangeNumber) const {
    const auto account = narrow<std::int32_t>(accountID, "The account id");
    const auto periodValue = narrow<std::int16_t>(period, "The history period");
    auto message = makeRequest(MessageID::historyChangedRange);
    setInstrument(*message, symbol);
    setInt8(*message, FieldID::barsType, barsTypeByte(barType));
    setInt16(*message, FieldID::historyPeriodType, periodValue);
    setInt32(*message, FieldID::accountId, account);
    setInt64(*message, FieldID::lastHistoryChangeSequenceNum, lastChangeNumber);
    return message;
}

} // namespace quantelo
