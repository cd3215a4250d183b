// The dispatch rows of the three message sets, in the order of the types'
// numbers. A decoded row takes its decoder from the decoder catalogue.

#include "session/connection/ApiDispatchTable.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/dates/DateUtils.h"
#include "messages/ConnectionMessages.h"

namespace quantelo {

namespace {

// A null reader is what marks a row as decoded, so the dispatching code must test readInPlace
// before calling it. The argument is pasted behind MessageID::, so a name the enum lacks does not
// compile.
#define DECODED(type)                                                                                        \
    ApiDispatchRow { MessageID::type, nullptr }
// The reader is named by its address, so it has to be declared above the tables. Type and reader
// may share a name, as in closePosition: the first is qualified by MessageID::, the second finds
// the function here.
#define IN_PLACE(type, reader)                                                                               \
    ApiDispatchRow { MessageID::type, &reader }

// ---- rows read in place

// Consumed only by the reply handler of its request.
std::shared_ptr<IMessage> ignore(const Message&) { return nullptr; }

// The position id is the whole content of this message, so without it there is nothing to hand on,
// whereas the readers below fall back to defaults. The test is for presence, not value: an id sent
// as 0 still yields a message.
std::shared_ptr<IMessage> closePosition(const Message& message) {
    const auto positionId = getInt64(message, FieldID::positionId);
    if (!positionId)
        return nullptr;
    auto closed = std::make_shared<ClosePositionMessage>();
    closed->positionId = *positionId;
    return closed;
}

// A refusal is reported even when the server gives no comment; the text is then empty rather than
// the message being dropped.
std::shared_ptr<IMessage> refuseOrderAction(const Message& message) {
    auto refused = std::make_shared<OrderActionRefusedMessage>();
    refused->comment = getString(message, FieldID::comment).value_or(std::string());
    return refused;
}

// A notice is made whatever fields arrive. A missing number becomes 0 and a missing date the start
// of 1970, so a receiver cannot tell an absent margin from one that was sent as 0.
std::shared_ptr<IMessage> overnightMarginNotification(const Message& message) {
    auto notice = std::make_shared<OvernightMarginMessage>();
    notice->accountId = getInt32(message, FieldID::accountId).value_or(0);
    notice->maintanceMargin = getDouble(message, FieldID::maintanceMargin).value_or(0.0);
    notice->availableMargin = getDouble(message, FieldID::availableMargin).value_or(0.0);
    // The date field travels as a date record: milliseconds since 1970.
    notice->date = dateFromMilliseconds(getInt64(message, FieldID::date).value_or(0));
    return notice;
}

// A status sent as 0 stays 0 and an absent one becomes -1, which keeps the two cases apart for the
// receiver.
std::shared_ptr<IMessage> changeTradingPassword(const Message& message) {
    auto status = std::make_shared<ChangeTradingPasswordStatusMessage>();
    // As for the logon password: an answer without a status changed nothing
    // the terminal can tell, so it is a status no dialog knows, not success.
    status->status = getInt8(message, FieldID::changePasswordStatus).value_or(-1);
    return status;
}

// ---- the sets

const ApiDispatchRow kBaseRows[] = {
    DECODED(businessReject),
    DECODED(chat),
    DECODED(news),
    DECODED(sourceList),
    DECODED(report),
    DECODED(route),
    DECODED(tradeSessionStatus),
    DECODED(brandingRulesResp),
    DECODED(tradeSessionSwitch),
    DECODED(productMessage),
    DECODED(productDocumentResponse),
    DECODED(productSubscriptionManagementResponse),
    DECODED(investingStatisticsResponse),
    DECODED(fileResponse),
    DECODED(tradingUnlockResponse),
    DECODED(tradeInstrumentMessage),
    DECODED(oneTimePasswordMessage),
    DECODED(algorithmsAvailable),
    DECODED(algorithmGainersLosersKxix),
    DECODED(algorithmHighLowKxix),
    DECODED(portfolioSystem),
    DECODED(portfolioInvestor),
    DECODED(portfolioModel),
    DECODED(cancelPortfolioModel),
    DECODED(portfolioModelSubscribe),
    DECODED(reportGroupResponse),
    DECODED(portfolioStatisticResponse),
    DECODED(portfolioRealtimeStatistics),
    DECODED(alort),
    DECODED(snapshotResponse),
    DECODED(externalLinkMessage),
    DECODED(externalLinkRemoveMessage),
    DECODED(customListMessage),
    IN_PLACE(IPOsResponse, ignore),
    DECODED(dividendResponse),
    DECODED(algorithmMarketConsensus),
    DECODED(algorithmTopVolumeKxix),
    DECODED(algorithmHistoricalGainersLosersKxix),
    DECODED(algorithmMostTraded),
    DECODED(brokerMessageHistoryResponse),
    DECODED(brokerMessageCounter),
    DECODED(algorithmHeatmap),
    DECODED(priceLimits),
    DECODED(fundingRateMarkupPlan),
    DECODED(closeAccountResponse),
};

// Four of these types are read in place by the functions above. Lookup goes by type and not by
// position, so a new row only has to keep the numeric order for readers of the table; a second row
// of the same type would never be reached.
const ApiDispatchRow kTradeRows[] = {
    DECODED(instrument),
    DECODED(marginCall),
    DECODED(accountStatus),
    DECODED(openPosition),
    IN_PLACE(closePosition, closePosition),
    DECODED(openOrder),
    DECODED(instrumentGroup),
    DECODED(userGroup),
    IN_PLACE(refuseOrderAction, refuseOrderAction),
    DECODED(trade),
    DECODED(pammAccountStatus),
    DECODED(tradeSession),
    IN_PLACE(overnightMarginNotification, overnightMarginNotification),
    DECODED(accountOperationMessage),
    DECODED(cancelTradingSignal),
    DECODED(tradingSignal),
    DECODED(subscriptionStrategy),
    DECODED(tradingStrategy),
    DECODED(tradingSystemRemoveMessage),
    DECODED(seenTradingSignalMessage),
    DECODED(commisionPlan),
    DECODED(checkMarginResp),
    DECODED(spreadPlan),
    DECODED(assetType),
    DECODED(crossRatesPlanMessage),
    DECODED(mamGroup),
    DECODED(riskPlan),
    DECODED(interestsOnBalancePlan),
    DECODED(YTM),
    IN_PLACE(changeTradingPassword, changeTradingPassword),
    DECODED(riskWarnMessage),
    DECODED(custodialPlan),
};

// This set has no in-place rows, so each of its types needs a decoder in the catalogue.
const ApiDispatchRow kQuoteRows[] = {
    DECODED(level1Quote),           DECODED(subscribeResponse), DECODED(crossRatesMessage),
    DECODED(level2Quote),           DECODED(level3Quote),       DECODED(level4Quote),
    DECODED(level2QuoteAggregated), DECODED(instrumentPrices),  DECODED(instrumentDayPrices),
};

#undef DECODED
#undef IN_PLACE

} // namespace

// The spans view constant arrays of static storage, so they stay valid for the whole run and need
// no lock. Their length comes from the array type, so adding a row needs no count changed.
std::span<const ApiDispatchRow> apiDispatchRows(ApiMessageSet set) noexcept {
    switch (set) {
    case ApiMessageSet::base: return kBaseRows;
    case ApiMessageSet::trade: return kTradeRows;
    case ApiMessageSet::quote: return kQuoteRows;
    }
    // Reached only by a value outside the three enumerators. The empty span makes the lookup below
    // find nothing.
    return {};
}

// A linear scan, first match wins; the pointer refers into the static table and is not to be
// freed. A null result differs from a row with a null reader: quote with MessageID::trade gives no
// row, trade with MessageID::trade gives a row to be decoded. Base with IPOsResponse gives a row
// whose reader then returns no message.
const ApiDispatchRow* findApiDispatchRow(ApiMessageSet set, MessageID type) noexcept {
    for (const ApiDispatchRow& row : apiDispatchRows(set)) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace quantelo
