// The dispatch rows of the three message sets, in the order of the types'
// numbers. A decoded row takes its decoder from the decoder catalogue.

#include "session/connection/ApiDispatchTable.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/dates/DateUtils.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ChatMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/NewsMessages.h"
#include "messages/PlanMessages.h"
#include "messages/PortfolioMessages.h"
#include "messages/PriceMessages.h"
#include "messages/ProductMessages.h"
#include "messages/QuoteMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/ReportMessages.h"
#include "messages/RouteMessages.h"
#include "messages/RuleMessages.h"
#include "messages/ScannerMessages.h"
#include "messages/SessionMessages.h"
#include "messages/SignalMessages.h"
#include "session/connection/ApiDelegate.h"

#include <cmath>

namespace quantelo {

namespace {

template <class T, void (ApiDelegate::*Requirement)(Api&, const std::shared_ptr<T>&)>
void deliver(ApiDelegate& delegate, Api& api, const std::shared_ptr<IMessage>& message) {
    if (auto typed = std::dynamic_pointer_cast<T>(message))
        (delegate.*Requirement)(api, typed);
}

#define DECODED(type, Class, requirement)                                                                    \
    ApiDispatchRow { MessageID::type, &deliver<Class, &ApiDelegate::requirement>, nullptr }
#define IN_PLACE(type, reader)                                                                               \
    ApiDispatchRow { MessageID::type, nullptr, &reader }

// ---- rows read in place

// Consumed only by the reply handler of its request.
void ignore(ApiDelegate&, Api&, const Message&) {}

void closePosition(ApiDelegate& delegate, Api& api, const Message& message) {
    if (auto positionId = getInt64(message, FieldID::positionId))
        delegate.apiDidClosePositionWithId(api, *positionId);
}

void refuseOrderAction(ApiDelegate& delegate, Api& api, const Message& message) {
    delegate.apiDidReceiveErrorMessage(api, getString(message, FieldID::comment).value_or(std::string()));
}

void overnightMarginNotification(ApiDelegate& delegate, Api& api, const Message& message) {
    // The date field travels as a date record: milliseconds since 1970.
    const std::int64_t milliseconds = getInt64(message, FieldID::date).value_or(0);
    delegate.apiOvernightNotificationForAccountId(api, getInt32(message, FieldID::accountId).value_or(0),
                                                  getDouble(message, FieldID::maintanceMargin).value_or(0.0),
                                                  getDouble(message, FieldID::availableMargin).value_or(0.0),
                                                  dateFromMilliseconds(milliseconds));
}

void cancelTradingSignal(ApiDelegate& delegate, Api& api, const Message& message) {
    delegate.apiCancelTradingSignal(api, getInt64(message, FieldID::tradingSignalId).value_or(0));
}

void changeTradingPassword(ApiDelegate& delegate, Api& api, const Message& message) {
    delegate.apiDidLoadChangeTradingPasswordStatus(
        api, getInt8(message, FieldID::changePasswordStatus).value_or(0), std::string());
}

// ---- the sets

const ApiDispatchRow kBaseRows[] = {
    DECODED(businessReject, RejectMessage, apiDidReceiveRejectMessage),
    DECODED(chat, ChatMessage, apiDidLoadChatMessage),
    DECODED(news, NewsMessage, apiDidLoadNews),
    DECODED(sourceList, SourceListMessage, apiDidLoadSourceList),
    DECODED(report, ReportMessage, apiDidLoadReportMessage),
    DECODED(route, RouteMessage, apiDidLoadRouteMessage),
    DECODED(tradeSessionStatus, TradeSessionStatusMessage, apiDidLoadTradeSessionStatusMessage),
    DECODED(brandingRulesResp, BrandingRulesResponse, apiDidReceiveBrandingRulesMessage),
    DECODED(tradeSessionSwitch, TradeSessionSwitchMessage, apiDidLoadTradeSessionSwitch),
    DECODED(productMessage, ProductMessage, apiDidLoadProductMessage),
    DECODED(productDocumentResponse, ProductDocumentResponseMessage, apiDidLoadProductDocumentResponse),
    DECODED(productSubscriptionManagementResponse, ProductSubscriptionManagementResponseMessage,
            apiDidLoadProductSubscriptionManagementResponse),
    DECODED(investingStatisticsResponse, InvestingStatisticsResponseMessage,
            apiDidLoadInvestingStatisticsResponse),
    DECODED(fileResponse, FileMessage, apiDidLoadFileMessage),
    DECODED(tradingUnlockResponse, TradingUnlockMessageResponse, apiDidReceiveTradingUnlock),
    DECODED(tradeInstrumentMessage, TradeInstrumentMessage, apiDidLoadTradeInstrumentMessage),
    DECODED(oneTimePasswordMessage, OneTimePasswordMessage, apiDidReceiveOneTimePassword),
    DECODED(algorithmsAvailable, AlgorithmAvailableMessage, apiDidLoadAlgorithmAvailableMessage),
    DECODED(algorithmGainersLosersKxix, AlgorithmGainersLosersMessage,
            apiDidLoadAlgorithmGainersLosersMessage),
    DECODED(algorithmHighLowKxix, AlgorithmHighLowMessage, apiDidLoadAlgorithmHighLowMessage),
    DECODED(portfolioSystem, PortfolioSystemMessage, apiDidLoadPortfolioSystemMessage),
    DECODED(portfolioInvestor, PortfolioInsvestorMessage, apiDidLoadPortfolioInvestorMessage),
    DECODED(portfolioModel, PortfolioModelMessage, apiDidLoadPortfolioModelMessage),
    DECODED(cancelPortfolioModel, CancelPortfolioModelMessage, apiDidLoadCancelPortfolioMessage),
    DECODED(portfolioModelSubscribe, PortfolioModelSubscribeMessage,
            apiDidLoadPortfolioModelSubscribeMessage),
    DECODED(reportGroupResponse, ReportTableMessage, apiDidLoadReport),
    DECODED(portfolioStatisticResponse, PortfolioStatisticsResponseMessage,
            apiDidLoadPortfolioStatisticsResponse),
    DECODED(portfolioRealtimeStatistics, PortfolioRealtimeStatisticsMessage,
            apiDidLoadPortfolioRealtimeStatistics),
    DECODED(alort, AlortMessage, apiDidLoadAlortMessage),
    DECODED(snapshotResponse, SnapshotMessage, apiDidLoadSnapshotMessage),
    DECODED(externalLinkMessage, ExternalLinkMessage, apiDidLoadExternalLinkMessage),
    DECODED(externalLinkRemoveMessage, ExternalLinkRemoveMessage, apiDidLoadExternalLinkRemoveMessage),
    DECODED(customListMessage, CustomListMessage, apiDidLoadCustomListMessage),
    IN_PLACE(IPOsResponse, ignore),
    DECODED(dividendResponse, DividendsResponseMessage, apiDidLoadDividendsResponse),
    DECODED(algorithmMarketConsensus, AlgorithmMarketConsensusMessage,
            apiDidLoadAlgorithmMarketConsensusMessage),
    DECODED(algorithmTopVolumeKxix, AlgorithmTopVolumeMessage, apiDidLoadAlgorithmTopVolumeMessage),
    DECODED(algorithmHistoricalGainersLosersKxix, AlgorithmHistoricalGainersLosersMessage,
            apiDidLoadHistoricalGainersLosersMessage),
    DECODED(algorithmMostTraded, AlgorithmMostTradedMessage, apiDidLoadMostTradedMessage),
    DECODED(brokerMessageHistoryResponse, BrokerMessageHistoryResponseMessage,
            apiDidLoadBrokerMessageHistoryResponse),
    DECODED(brokerMessageCounter, BrokerMessageCounterMessage, apiDidLoadBrokerMessageCounter),
    DECODED(algorithmHeatmap, AlgorithmHeatmapMessage, apiDidLoadAlgorithmHeatmapMessage),
    DECODED(priceLimits, PriceLimitsMessage, apiDidLoadPriceLimits),
    DECODED(fundingRateMarkupPlan, FundingRateMarkupPlanMessage, apiDidLoadFundingRateMarkupPlan),
    DECODED(closeAccountResponse, CloseAccountResponseMessage, apiDidLoadCloseAccountResponse),
};

const ApiDispatchRow kTradeRows[] = {
    DECODED(instrument, InstrumentMessage, apiDidLoadInstrument),
    DECODED(marginCall, MarginCallMessage, apiDidLoadMarginCall),
    DECODED(accountStatus, AccountMessage, apiDidLoadAccountMessage),
    DECODED(openPosition, PositionMessage, apiDidLoadPositionMessage),
    IN_PLACE(closePosition, closePosition),
    DECODED(openOrder, OrderMessage, apiDidLoadOrderMessage),
    DECODED(instrumentGroup, InstrumentGroupMessage, apiDidLoadInstrumentGroup),
    DECODED(userGroup, UserGroupMessage, apiDidLoadUserGroup),
    IN_PLACE(refuseOrderAction, refuseOrderAction),
    DECODED(trade, TradeMessage, apiDidLoadTradeMessage),
    DECODED(pammAccountStatus, PammAccountStatusMessage, apiDidLoadPammAccountStatusMessage),
    DECODED(tradeSession, TradeSessionMessage, apiDidLoadTradeSession),
    IN_PLACE(overnightMarginNotification, overnightMarginNotification),
    DECODED(accountOperationMessage, AccountOperationMessage, apiDidLoadAccountOperation),
    IN_PLACE(cancelTradingSignal, cancelTradingSignal),
    DECODED(tradingSignal, TradingSignalMessage, apiDidLoadTradeSignalMessage),
    DECODED(subscriptionStrategy, SubscriptionStrategyMessage, apiDidLoadSubscriptionStrategy),
    DECODED(tradingStrategy, TradingStrategyMessage, apiDidLoadStrategyMessage),
    DECODED(tradingSystemRemoveMessage, TradingSystemRemoveMessage, apiDidLoadTradingSystemRemove),
    DECODED(seenTradingSignalMessage, SeenTradingSignalMessage, apiDidLoadSeenTradingSignalMessage),
    DECODED(commisionPlan, CommissionPlanMessage, apiDidLoadCommissionPlan),
    DECODED(checkMarginResp, CheckMarginResponse, apiDidLoadCheckMarginResponse),
    DECODED(spreadPlan, SpreadPlanMessage, apiDidLoadSpreadPlan),
    DECODED(assetType, AssetTypeMessage, apiDidLoadAssetType),
    DECODED(crossRatesPlanMessage, CrossRatePlanMessage, apiDidLoadCrossRatePlan),
    DECODED(mamGroup, MamGroupMessage, apiDidLoadMamGroup),
    DECODED(riskPlan, RiskPlanMessage, apiDidLoadRiskPlan),
    DECODED(interestsOnBalancePlan, InterestsOnBalancePlanMessage, apiDidLoadInterestsOnBalancePlanMessage),
    DECODED(YTM, YTMMessage, apiDidLoadYTM),
    IN_PLACE(changeTradingPassword, changeTradingPassword),
    DECODED(riskWarnMessage, RiskWarnMessage, apiDidLoadRiskWarnMessage),
    DECODED(custodialPlan, CustodialPlanMessage, apiDidLoadCustodialPlan),
};

const ApiDispatchRow kQuoteRows[] = {
    DECODED(level1Quote, QuoteMessage, apiDidLoadQuoteMessage),
    DECODED(subscribeResponse, SubscribeResponseMessage, apiDidLoadResponceMessage),
    DECODED(crossRatesMessage, CrossRatesMessage, apiDidLoadCrossRatesMessage),
    DECODED(level2Quote, Level2QuoteMessage, apiDidLoadLevel2Quote),
    DECODED(level3Quote, Level3QuoteMessage, apiDidLoadLevel3QuoteMessage),
    DECODED(level4Quote, QuoteMessage, apiDidLoadQuoteMessage),
    DECODED(level2QuoteAggregated, Level2QuotePackageMessage, apiDidLoadLevel2QuotePackage),
    DECODED(instrumentPrices, InstrumentPricesMessage, apiDidLoadInstrumentPrices),
    DECODED(instrumentDayPrices, InstrumentDayPricesMessage, apiDidLoadInstrumentDayPrices),
};

#undef DECODED
#undef IN_PLACE

} // namespace

std::span<const ApiDispatchRow> apiDispatchRows(ApiMessageSet set) noexcept {
    switch (set) {
    case ApiMessageSet::base: return kBaseRows;
    case ApiMessageSet::trade: return kTradeRows;
    case ApiMessageSet::quote: return kQuoteRows;
    }
    return {};
}

const ApiDispatchRow* findApiDispatchRow(ApiMessageSet set, MessageID type) noexcept {
    for (const ApiDispatchRow& row : apiDispatchRows(set)) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

} // namespace quantelo
