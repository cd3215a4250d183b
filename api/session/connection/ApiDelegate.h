#pragma once

#include "codec/wire/MessageDecoder.h"
#include "foundation/dates/DateUtils.h"
#include "protocol/LogonEnums.h"
#include "protocol/LogoutType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace quantelo {

class Api;
class AccountMessage;
class AccountOperationMessage;
class AlgorithmAvailableMessage;
class AlgorithmGainersLosersMessage;
class AlgorithmHeatmapMessage;
class AlgorithmHighLowMessage;
class AlgorithmHistoricalGainersLosersMessage;
class AlgorithmMarketConsensusMessage;
class AlgorithmMostTradedMessage;
class AlgorithmTopVolumeMessage;
class AlortMessage;
class AssetTypeMessage;
class BrandingRulesResponse;
class BrokerMessageCounterMessage;
class BrokerMessageHistoryResponseMessage;
class CancelPortfolioModelMessage;
class ChatMessage;
class CheckMarginResponse;
class CloseAccountResponseMessage;
class CommissionPlanMessage;
class CrossRatePlanMessage;
class CrossRatesMessage;
class CustodialPlanMessage;
class CustomListMessage;
class DividendsResponseMessage;
class ExternalLinkMessage;
class ExternalLinkRemoveMessage;
class FileMessage;
class FundingRateMarkupPlanMessage;
class IMessage;
class InstrumentDayPricesMessage;
class InstrumentGroupMessage;
class InstrumentMessage;
class InstrumentPricesMessage;
class InterestsOnBalancePlanMessage;
class InvestingStatisticsResponseMessage;
class Level2QuoteMessage;
class Level2QuotePackageMessage;
class Level3QuoteMessage;
class LogonMessage;
class MamGroupMessage;
class MarginCallMessage;
class NewsMessage;
class OneTimePasswordMessage;
class OrderMessage;
class PammAccountStatusMessage;
class PortfolioInsvestorMessage;
class PortfolioModelMessage;
class PortfolioModelSubscribeMessage;
class PortfolioRealtimeStatisticsMessage;
class PortfolioStatisticsResponseMessage;
class PortfolioSystemMessage;
class PositionMessage;
class PriceLimitsMessage;
class ProductDocumentResponseMessage;
class ProductMessage;
class ProductSubscriptionManagementResponseMessage;
class QuoteMessage;
class RejectMessage;
class ReportMessage;
class ReportTableMessage;
class RiskPlanMessage;
class RiskWarnMessage;
class RouteMessage;
class RuleMessage;
class SeenTradingSignalMessage;
class SnapshotMessage;
class SourceListMessage;
class SpreadPlanMessage;
class SubscribeResponseMessage;
class SubscriptionStrategyMessage;
class TradeInstrumentMessage;
class TradeMessage;
class TradeSessionMessage;
class TradeSessionStatusMessage;
class TradeSessionSwitchMessage;
class TradingSignalMessage;
class TradingStrategyMessage;
class TradingSystemRemoveMessage;
class TradingUnlockMessageResponse;
class UserGroupMessage;
class YTMMessage;

// What a server connection reports: one call per received message (through the
// dispatch tables), the logon and logout outcomes and the connection's failures.
// Every call comes on the queue on which the connection delivers ("trade_queue"),
// one at a time and in arrival order; the first argument is the connection that
// received the message. The connection holds its delegate weakly.
//
// The requirements are numbered 0 to 99 in declaration order. Those that are not
// pure have a default that prints "WARNING. api delegate <name> method is not
// implemented" and does nothing else (shouldApiSendLogs answers false).
class ApiDelegate {
public:
    virtual ~ApiDelegate() = default;

    /* 0 */ virtual void apiDidFailConnectionWithError(Api& api, std::error_code error) = 0;
    /* 1 */ virtual void apiDidReceiveCoderError(Api& api, const CodingError& error) = 0;
    /* 2 */ virtual void apiDidDisconnect(Api& api) = 0;
    /* 3 */ virtual void apiDidLogonUser(Api& api, const std::shared_ptr<LogonMessage>& message);
    /* 4 */ virtual void apiNeedVerificationWithId(Api& api, std::int64_t verificationId,
                                                   VerificationType verificationType);
    /* 5 */ virtual void apiChangePasswordForUser(Api& api, std::int64_t userId);
    /* 6 */ virtual void apiDidLogoutWithReason(Api& api, const std::string& reason, bool needEvent,
                                                LogoutType type, std::int64_t errorCode);
    /* 7 */ virtual void didFinishTransferApi(Api& api);
    /* 8 */ virtual void apiDidLoadQuoteMessage(Api& api, const std::shared_ptr<QuoteMessage>& message);
    /* 9 */ virtual void apiDidLoadLevel3QuoteMessage(Api& api,
                                                      const std::shared_ptr<Level3QuoteMessage>& message);
    /* 10 */ virtual void apiDidLoadLevel2Quote(Api& api, const std::shared_ptr<Level2QuoteMessage>& message);
    /* 11 */ virtual void
    apiDidLoadLevel2QuotePackage(Api& api, const std::shared_ptr<Level2QuotePackageMessage>& message);
    /* 12 */ virtual void apiDidLoadYTM(Api& api, const std::shared_ptr<YTMMessage>& message);
    /* 13 */ virtual void apiDidLoadInstrument(Api& api, const std::shared_ptr<InstrumentMessage>& message);
    /* 14 */ virtual void apiDidLoadInstrumentGroup(Api& api,
                                                    const std::shared_ptr<InstrumentGroupMessage>& message);
    /* 15 */ virtual void apiDidLoadUserGroup(Api& api, const std::shared_ptr<UserGroupMessage>& message);
    /* 16 */ virtual void apiDidLoadPositionMessage(Api& api,
                                                    const std::shared_ptr<PositionMessage>& message);
    /* 17 */ virtual void apiDidLoadMamGroup(Api& api, const std::shared_ptr<MamGroupMessage>& message);
    /* 18 */ virtual void apiDidClosePositionWithId(Api& api, std::int64_t positionId);
    /* 19 */ virtual void apiDidLoadOrderMessage(Api& api, const std::shared_ptr<OrderMessage>& message);
    /* 20 */ virtual void apiDidLoadTradeMessage(Api& api, const std::shared_ptr<TradeMessage>& message);
    /* 21 */ virtual void apiDidLoadRouteMessage(Api& api, const std::shared_ptr<RouteMessage>& message);
    /* 22 */ virtual void apiDidLoadAccountMessage(Api& api, const std::shared_ptr<AccountMessage>& message);
    /* 23 */ virtual void
    apiDidLoadPammAccountStatusMessage(Api& api, const std::shared_ptr<PammAccountStatusMessage>& message);
    /* 24 */ virtual void apiDidLoadNews(Api& api, const std::shared_ptr<NewsMessage>& message);
    /* 25 */ virtual void apiDidReceiveErrorMessage(Api& api, const std::string& comment);
    /* 26 */ virtual void
    apiDidReceiveBrandingRulesMessage(Api& api, const std::shared_ptr<BrandingRulesResponse>& message);
    /* 27 */ virtual void apiDidReceiveRejectMessage(Api& api, const std::shared_ptr<RejectMessage>& message);
    /* 28 */ virtual void apiDidLoadReport(Api& api, const std::shared_ptr<ReportTableMessage>& message);
    /* 29 */ virtual void apiDidLoadChatMessage(Api& api, const std::shared_ptr<ChatMessage>& message);
    /* 30 */ virtual void apiDidLoadChangePasswordStatus(Api& api, std::int64_t status,
                                                         std::int64_t minLength, std::int64_t maxLength,
                                                         const std::string& reason);
    /* 31 */ virtual void apiDidLoadChangeTradingPasswordStatus(Api& api, std::int64_t status,
                                                                const std::string& reason);
    /* 32 */ virtual void apiDidLoadRule(Api& api, const std::shared_ptr<RuleMessage>& message);
    /* 33 */ virtual void apiDidAllowReportWithName(Api& api, const std::string& name);
    /* 34 */ virtual void apiDidLoadCommissionPlan(Api& api,
                                                   const std::shared_ptr<CommissionPlanMessage>& message);
    /* 35 */ virtual void apiDidLoadCustodialPlan(Api& api,
                                                  const std::shared_ptr<CustodialPlanMessage>& message);
    /* 36 */ virtual void apiDidLoadSpreadPlan(Api& api, const std::shared_ptr<SpreadPlanMessage>& message);
    /* 37 */ virtual void apiDidLoadRiskPlan(Api& api, const std::shared_ptr<RiskPlanMessage>& message);
    /* 38 */ virtual void apiDidLoadAssetType(Api& api, const std::shared_ptr<AssetTypeMessage>& message);
    /* 39 */ virtual void apiDidLoadTradeSession(Api& api,
                                                 const std::shared_ptr<TradeSessionMessage>& message);
    /* 40 */ virtual void apiDidLoadCrossRatesMessage(Api& api,
                                                      const std::shared_ptr<CrossRatesMessage>& message);
    /* 41 */ virtual void apiOvernightNotificationForAccountId(Api& api, std::int64_t accountId,
                                                               double maintanceMargin, double availableMargin,
                                                               Date date);
    /* 42 */ virtual void apiDidLoadAccountOperation(Api& api,
                                                     const std::shared_ptr<AccountOperationMessage>& message);
    /* 43 */ virtual void apiDidLoadMarginCall(Api& api, const std::shared_ptr<MarginCallMessage>& message);
    /* 44 */ virtual void apiDidLoadCrossRatePlan(Api& api,
                                                  const std::shared_ptr<CrossRatePlanMessage>& message);
    /* 45 */ virtual void apiDidLoadPropertyWithName(Api& api, const std::string& name,
                                                     const std::optional<std::string>& value);
    /* 46 */ virtual void
    apiDidLoadInstrumentDayPrices(Api& api, const std::shared_ptr<InstrumentDayPricesMessage>& message);
    /* 47 */ virtual void apiDidLoadInstrumentPrices(Api& api,
                                                     const std::shared_ptr<InstrumentPricesMessage>& message);
    /* 48 */ virtual void apiDidLoadCheckMarginResponse(Api& api,
                                                        const std::shared_ptr<CheckMarginResponse>& message);
    /* 49 */ virtual void apiDidLoadSourceList(Api& api, const std::shared_ptr<SourceListMessage>& message);
    /* 50 */ virtual void apiDidLoadReportMessage(Api& api, const std::shared_ptr<ReportMessage>& message);
    /* 51 */ virtual void
    apiDidLoadInterestsOnBalancePlanMessage(Api& api,
                                            const std::shared_ptr<InterestsOnBalancePlanMessage>& message);
    /* 52 */ virtual void apiDidLoadResponceMessage(Api& api,
                                                    const std::shared_ptr<SubscribeResponseMessage>& message);
    /* 53 */ virtual void didReceivedMessageApi(Api& api);
    /* 54 */ virtual bool shouldApiSendLogs() const;
    /* 55 */ virtual void
    apiDidReceiveOneTimePassword(Api& api, const std::shared_ptr<OneTimePasswordMessage>& message);
    /* 56 */ virtual void
    apiDidReceiveTradingUnlock(Api& api, const std::shared_ptr<TradingUnlockMessageResponse>& message);
    /* 57 */ virtual void
    apiDidLoadTradeSessionStatusMessage(Api& api, const std::shared_ptr<TradeSessionStatusMessage>& message);
    /* 58 */ virtual void
    apiDidLoadTradeInstrumentMessage(Api& api, const std::shared_ptr<TradeInstrumentMessage>& message);
    /* 59 */ virtual void apiDidLoadRiskWarnMessage(Api& api,
                                                    const std::shared_ptr<RiskWarnMessage>& message);
    /* 60 */ virtual void apiDidLoadTradeSignalMessage(Api& api,
                                                       const std::shared_ptr<TradingSignalMessage>& message);
    /* 61 */ virtual void
    apiDidLoadSubscriptionStrategy(Api& api, const std::shared_ptr<SubscriptionStrategyMessage>& message);
    /* 62 */ virtual void apiDidLoadStrategyMessage(Api& api,
                                                    const std::shared_ptr<TradingStrategyMessage>& message);
    /* 63 */ virtual void
    apiDidLoadTradingSystemRemove(Api& api, const std::shared_ptr<TradingSystemRemoveMessage>& message);
    /* 64 */ virtual void
    apiDidLoadSeenTradingSignalMessage(Api& api, const std::shared_ptr<SeenTradingSignalMessage>& message);
    /* 65 */ virtual void apiCancelTradingSignal(Api& api, std::int64_t tradingSignalId);
    /* 66 */ virtual void didChangePassword() = 0;
    /* 67 */ virtual void
    apiDidLoadAlgorithmAvailableMessage(Api& api, const std::shared_ptr<AlgorithmAvailableMessage>& message);
    /* 68 */ virtual void
    apiDidLoadAlgorithmHighLowMessage(Api& api, const std::shared_ptr<AlgorithmHighLowMessage>& message);
    /* 69 */ virtual void
    apiDidLoadAlgorithmGainersLosersMessage(Api& api,
                                            const std::shared_ptr<AlgorithmGainersLosersMessage>& message);
    /* 70 */ virtual void
    apiDidLoadAlgorithmTopVolumeMessage(Api& api, const std::shared_ptr<AlgorithmTopVolumeMessage>& message);
    /* 71 */ virtual void apiDidLoadHistoricalGainersLosersMessage(
        Api& api, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>& message);
    /* 72 */ virtual void
    apiDidLoadMostTradedMessage(Api& api, const std::shared_ptr<AlgorithmMostTradedMessage>& message);
    /* 73 */ virtual void
    apiDidLoadPortfolioSystemMessage(Api& api, const std::shared_ptr<PortfolioSystemMessage>& message);
    /* 74 */ virtual void
    apiDidLoadPortfolioModelMessage(Api& api, const std::shared_ptr<PortfolioModelMessage>& message);
    /* 75 */ virtual void
    apiDidLoadPortfolioInvestorMessage(Api& api, const std::shared_ptr<PortfolioInsvestorMessage>& message);
    /* 76 */ virtual void
    apiDidLoadCancelPortfolioMessage(Api& api, const std::shared_ptr<CancelPortfolioModelMessage>& message);
    /* 77 */ virtual void apiDidLoadPortfolioStatisticsResponse(
        Api& api, const std::shared_ptr<PortfolioStatisticsResponseMessage>& message) = 0;
    /* 78 */ virtual void apiDidLoadPortfolioRealtimeStatistics(
        Api& api, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>& message) = 0;
    /* 79 */ virtual void
    apiDidLoadPortfolioModelSubscribeMessage(Api& api,
                                             const std::shared_ptr<PortfolioModelSubscribeMessage>& message);
    /* 80 */ virtual void apiDidLoadAlortMessage(Api& api, const std::shared_ptr<AlortMessage>& message) = 0;
    /* 81 */ virtual void
    apiDidLoadTradeSessionSwitch(Api& api, const std::shared_ptr<TradeSessionSwitchMessage>& message) = 0;
    /* 82 */ virtual void apiDidLoadSnapshotMessage(Api& api,
                                                    const std::shared_ptr<SnapshotMessage>& message) = 0;
    /* 83 */ virtual void apiDidLoadProductMessage(Api& api,
                                                   const std::shared_ptr<ProductMessage>& message) = 0;
    /* 84 */ virtual void
    apiDidLoadProductDocumentResponse(Api& api,
                                      const std::shared_ptr<ProductDocumentResponseMessage>& message) = 0;
    /* 85 */ virtual void apiDidLoadProductSubscriptionManagementResponse(
        Api& api, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>& message) = 0;
    /* 86 */ virtual void
    apiDidLoadExternalLinkMessage(Api& api, const std::shared_ptr<ExternalLinkMessage>& message) = 0;
    /* 87 */ virtual void
    apiDidLoadExternalLinkRemoveMessage(Api& api,
                                        const std::shared_ptr<ExternalLinkRemoveMessage>& message) = 0;
    /* 88 */ virtual void apiDidLoadInvestingStatisticsResponse(
        Api& api, const std::shared_ptr<InvestingStatisticsResponseMessage>& message) = 0;
    /* 89 */ virtual void apiDidLoadCustomListMessage(Api& api,
                                                      const std::shared_ptr<CustomListMessage>& message) = 0;
    /* 90 */ virtual void apiDidLoadFundamentals(Api& api, const std::shared_ptr<IMessage>& message) = 0;
    /* 91 */ virtual void apiDidLoadFileMessage(Api& api, const std::shared_ptr<FileMessage>& message) = 0;
    /* 92 */ virtual void
    apiDidLoadDividendsResponse(Api& api, const std::shared_ptr<DividendsResponseMessage>& message) = 0;
    /* 93 */ virtual void apiDidLoadAlgorithmMarketConsensusMessage(
        Api& api, const std::shared_ptr<AlgorithmMarketConsensusMessage>& message) = 0;
    /* 94 */ virtual void apiDidLoadBrokerMessageHistoryResponse(
        Api& api, const std::shared_ptr<BrokerMessageHistoryResponseMessage>& message) = 0;
    /* 95 */ virtual void
    apiDidLoadBrokerMessageCounter(Api& api, const std::shared_ptr<BrokerMessageCounterMessage>& message) = 0;
    /* 96 */ virtual void apiDidLoadPriceLimits(Api& api,
                                                const std::shared_ptr<PriceLimitsMessage>& message) = 0;
    /* 97 */ virtual void
    apiDidLoadAlgorithmHeatmapMessage(Api& api, const std::shared_ptr<AlgorithmHeatmapMessage>& message) = 0;
    /* 98 */ virtual void
    apiDidLoadFundingRateMarkupPlan(Api& api,
                                    const std::shared_ptr<FundingRateMarkupPlanMessage>& message) = 0;
    /* 99 */ virtual void
    apiDidLoadCloseAccountResponse(Api& api, const std::shared_ptr<CloseAccountResponseMessage>& message) = 0;
};

} // namespace quantelo
