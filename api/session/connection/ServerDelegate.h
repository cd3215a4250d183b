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
#include <variant>

namespace quantelo {

class Server;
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

// What failed on one of a server's connections: the socket (or the server's own
// refusal, see serverErrorCategory()), or the coding of a message.
struct ServerFailure {
    std::variant<std::error_code, CodingError> cause;

    bool isCodingError() const { return std::holds_alternative<CodingError>(cause); }
    // A readable text for logs and the console.
    std::string description() const;
};

// The errors the server raises itself.
enum class ServerErrc {
    // The connection could not be made or failed.
    connectionError = 1,
    // The connection is secure, but the node offers no TLS address.
    noEncryptedTradeAddress,
    noEncryptedQuoteAddress,
    noEncryptedHistoryAddress,
    // The initial transfer did not finish in time.
    transferTimedOut,
};
const std::error_category& serverErrorCategory() noexcept;
std::error_code make_error_code(ServerErrc errc) noexcept;

// What a Server reports to its owner, the session: everything its connections
// receive, and the logon, transfer and failure events of the cluster. Called on
// "trade_queue", one at a time. The requirements are numbered 0 to 99 in
// declaration order; ServerDelegateTable.h gives which ApiDelegate requirement
// reaches each. Every requirement has a default that does nothing.
class ServerDelegate {
public:
    virtual ~ServerDelegate() = default;

    /* 0 */ virtual void serverDidFinishTradesTransfer(Server& server);
    /* 1 */ virtual void serverDidLogonQuoteConnections(Server& server);
    /* 2 */ virtual void serverDidFinishTransfer(Server& server);
    /* 3 */ virtual void serverDidFailWithError(Server& server, const ServerFailure& error);
    /* 4 */ virtual void serverDidLogonUser(Server& server, const std::shared_ptr<LogonMessage>& message);
    /* 5 */ virtual void serverNeedVerificationWithId(Server& server, std::int64_t verificationId,
                                                      VerificationType verificationType);
    /* 6 */ virtual void serverChangePasswordForUser(Server& server, std::int64_t userId);
    /* 7 */ virtual void serverDidLogoutWithReason(Server& server, const std::string& reason, bool needEvent,
                                                   LogoutType type);
    /* 8 */ virtual void serverDidLoadQuoteMessage(Server& server,
                                                   const std::shared_ptr<QuoteMessage>& message);
    /* 9 */ virtual void serverDidLoadLevel3QuoteMessage(Server& server,
                                                         const std::shared_ptr<Level3QuoteMessage>& message);
    /* 10 */ virtual void serverDidLoadLevel2Quote(Server& server,
                                                   const std::shared_ptr<Level2QuoteMessage>& message);
    /* 11 */ virtual void
    serverDidLoadLevel2QuotePackage(Server& server,
                                    const std::shared_ptr<Level2QuotePackageMessage>& message);
    /* 12 */ virtual void serverDidLoadYTM(Server& server, const std::shared_ptr<YTMMessage>& message);
    /* 13 */ virtual void serverDidLoadInstrument(Server& server,
                                                  const std::shared_ptr<InstrumentMessage>& message);
    /* 14 */ virtual void
    serverDidLoadInstrumentGroup(Server& server, const std::shared_ptr<InstrumentGroupMessage>& message);
    /* 15 */ virtual void serverDidLoadUserGroup(Server& server,
                                                 const std::shared_ptr<UserGroupMessage>& message);
    /* 16 */ virtual void serverDidLoadPositionMessage(Server& server,
                                                       const std::shared_ptr<PositionMessage>& message);
    /* 17 */ virtual void serverDidClosePositionWithId(Server& server, std::int64_t positionId);
    /* 18 */ virtual void serverDidLoadMamGroup(Server& server,
                                                const std::shared_ptr<MamGroupMessage>& message);
    /* 19 */ virtual void serverDidLoadOrderMessage(Server& server,
                                                    const std::shared_ptr<OrderMessage>& message);
    /* 20 */ virtual void serverDidLoadTradeMessage(Server& server,
                                                    const std::shared_ptr<TradeMessage>& message);
    /* 21 */ virtual void serverDidLoadRouteMessage(Server& server,
                                                    const std::shared_ptr<RouteMessage>& message);
    /* 22 */ virtual void serverDidLoadAccountMessage(Server& server,
                                                      const std::shared_ptr<AccountMessage>& message);
    /* 23 */ virtual void
    serverDidLoadPammAccountStatusMessage(Server& server,
                                          const std::shared_ptr<PammAccountStatusMessage>& message);
    /* 24 */ virtual void serverDidLoadNews(Server& server, const std::shared_ptr<NewsMessage>& message);
    /* 25 */ virtual void serverDidReceiveErrorMessage(Server& server, const std::string& comment);
    /* 26 */ virtual void
    serverDidReceiveBrandingRulesMessage(Server& server,
                                         const std::shared_ptr<BrandingRulesResponse>& message);
    /* 27 */ virtual void serverDidReceiveRejectMessage(Server& server,
                                                        const std::shared_ptr<RejectMessage>& message);
    /* 28 */ virtual void serverDidLoadReport(Server& server,
                                              const std::shared_ptr<ReportTableMessage>& message);
    /* 29 */ virtual void serverDidLoadChatMessage(Server& server,
                                                   const std::shared_ptr<ChatMessage>& message);
    /* 30 */ virtual void serverDidLoadChangePasswordStatus(Server& server, std::int64_t status,
                                                            std::int64_t minLength, std::int64_t maxLength,
                                                            const std::string& reason);
    /* 31 */ virtual void serverDidLoadChangeTradingPasswordStatus(Server& server, std::int64_t status,
                                                                   const std::string& reason);
    /* 32 */ virtual void serverDidLoadRule(Server& server, const std::shared_ptr<RuleMessage>& message);
    /* 33 */ virtual void serverDidAllowReportWithName(Server& server, const std::string& name);
    /* 34 */ virtual void serverDidLoadCommissionPlan(Server& server,
                                                      const std::shared_ptr<CommissionPlanMessage>& message);
    /* 35 */ virtual void serverDidLoadCustodialPlan(Server& server,
                                                     const std::shared_ptr<CustodialPlanMessage>& message);
    /* 36 */ virtual void serverDidLoadSpreadPlan(Server& server,
                                                  const std::shared_ptr<SpreadPlanMessage>& message);
    /* 37 */ virtual void serverDidLoadRiskPlan(Server& server,
                                                const std::shared_ptr<RiskPlanMessage>& message);
    /* 38 */ virtual void serverDidLoadAssetType(Server& server,
                                                 const std::shared_ptr<AssetTypeMessage>& message);
    /* 39 */ virtual void serverDidLoadTradeSession(Server& server,
                                                    const std::shared_ptr<TradeSessionMessage>& message);
    /* 40 */ virtual void serverDidLoadCrossRatesMessage(Server& server,
                                                         const std::shared_ptr<CrossRatesMessage>& message);
    /* 41 */ virtual void serverOvernightNotificationForAccountId(Server& server, std::int64_t accountId,
                                                                  double maintanceMargin,
                                                                  double availableMargin, Date date);
    /* 42 */ virtual void
    serverDidLoadAccountOperation(Server& server, const std::shared_ptr<AccountOperationMessage>& message);
    /* 43 */ virtual void serverDidLoadMarginCall(Server& server,
                                                  const std::shared_ptr<MarginCallMessage>& message);
    /* 44 */ virtual void serverDidLoadCrossRatePlan(Server& server,
                                                     const std::shared_ptr<CrossRatePlanMessage>& message);
    /* 45 */ virtual void serverDidLoadPropertyWithName(Server& server, const std::string& name,
                                                        const std::optional<std::string>& value);
    /* 46 */ virtual void
    serverDidLoadInstrumentDayPrices(Server& server,
                                     const std::shared_ptr<InstrumentDayPricesMessage>& message);
    /* 47 */ virtual void
    serverDidLoadInstrumentPrices(Server& server, const std::shared_ptr<InstrumentPricesMessage>& message);
    /* 48 */ virtual void serverDidLoadSourceList(Server& server,
                                                  const std::shared_ptr<SourceListMessage>& message);
    /* 49 */ virtual void serverDidLoadReportMessage(Server& server,
                                                     const std::shared_ptr<ReportMessage>& message);
    /* 50 */ virtual void
    serverDidLoadInterestsOnBalancePlanMessage(Server& server,
                                               const std::shared_ptr<InterestsOnBalancePlanMessage>& message);
    /* 51 */ virtual void
    serverDidLoadResponceMessage(Server& server, const std::shared_ptr<SubscribeResponseMessage>& message);
    /* 52 */ virtual void serverDidReceiveMessage(Server& server);
    /* 53 */ virtual void
    serverDidReceiveOneTimePassword(Server& server, const std::shared_ptr<OneTimePasswordMessage>& message);
    /* 54 */ virtual void
    serverDidReceiveTradingUnlock(Server& server,
                                  const std::shared_ptr<TradingUnlockMessageResponse>& message);
    /* 55 */ virtual void
    serverDidLoadTradeSessionStatusMessage(Server& server,
                                           const std::shared_ptr<TradeSessionStatusMessage>& message);
    /* 56 */ virtual void
    serverDidLoadCheckMarginResponse(Server& server, const std::shared_ptr<CheckMarginResponse>& message);
    /* 57 */ virtual void
    serverDidLoadTradeInstrumentMessage(Server& server,
                                        const std::shared_ptr<TradeInstrumentMessage>& message);
    /* 58 */ virtual void serverDidLoadRiskWarnMessage(Server& server,
                                                       const std::shared_ptr<RiskWarnMessage>& message);
    /* 59 */ virtual void serverDidForwardMessage(Server& server, const std::shared_ptr<IMessage>& message);
    /* 60 */ virtual void
    serverDidLoadTradeSignalMessage(Server& server, const std::shared_ptr<TradingSignalMessage>& message);
    /* 61 */ virtual void
    serverDidLoadSubscriptionStrategy(Server& server,
                                      const std::shared_ptr<SubscriptionStrategyMessage>& message);
    /* 62 */ virtual void
    serverDidLoadStrategyMessage(Server& server, const std::shared_ptr<TradingStrategyMessage>& message);
    /* 63 */ virtual void
    serverDidLoadTradingSystemRemove(Server& server,
                                     const std::shared_ptr<TradingSystemRemoveMessage>& message);
    /* 64 */ virtual void
    serverDidLoadSeenTradingSignalMessage(Server& server,
                                          const std::shared_ptr<SeenTradingSignalMessage>& message);
    /* 65 */ virtual void serverCancelTradingSignal(Server& server, std::int64_t tradingSignalId);
    /* 66 */ virtual void serverDidChangePassword();
    /* 67 */ virtual void
    serverDidLoadAlgorithmAvailableMessage(Server& server,
                                           const std::shared_ptr<AlgorithmAvailableMessage>& message);
    /* 68 */ virtual void
    serverDidLoadAlgorithmHighLowMessage(Server& server,
                                         const std::shared_ptr<AlgorithmHighLowMessage>& message);
    /* 69 */ virtual void
    serverDidLoadAlgorithmGainersLosersMessage(Server& server,
                                               const std::shared_ptr<AlgorithmGainersLosersMessage>& message);
    /* 70 */ virtual void
    serverDidLoadAlgorithmTopVolumeMessage(Server& server,
                                           const std::shared_ptr<AlgorithmTopVolumeMessage>& message);
    /* 71 */ virtual void serverDidLoadHistoricalGainersLosersMessage(
        Server& server, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>& message);
    /* 72 */ virtual void
    serverDidLoadMostTradedMessage(Server& server,
                                   const std::shared_ptr<AlgorithmMostTradedMessage>& message);
    /* 73 */ virtual void
    serverDidLoadPortfolioSystemMessage(Server& server,
                                        const std::shared_ptr<PortfolioSystemMessage>& message);
    /* 74 */ virtual void
    serverDidLoadPortfolioModelMessage(Server& server, const std::shared_ptr<PortfolioModelMessage>& message);
    /* 75 */ virtual void
    serverDidLoadPortfolioInvestorMessage(Server& server,
                                          const std::shared_ptr<PortfolioInsvestorMessage>& message);
    /* 76 */ virtual void
    serverDidLoadCancelPortfolioMessage(Server& server,
                                        const std::shared_ptr<CancelPortfolioModelMessage>& message);
    /* 77 */ virtual void serverDidLoadPortfolioStatisticsResponse(
        Server& server, const std::shared_ptr<PortfolioStatisticsResponseMessage>& message);
    /* 78 */ virtual void serverDidLoadPortfolioRealtimeStatistics(
        Server& server, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>& message);
    /* 79 */ virtual void serverDidLoadPortfolioModelSubscribeMessage(
        Server& server, const std::shared_ptr<PortfolioModelSubscribeMessage>& message);
    /* 80 */ virtual void serverDidLoadAlortMessage(Server& server,
                                                    const std::shared_ptr<AlortMessage>& message);
    /* 81 */ virtual void
    serverDidLoadTradeSessionSwitch(Server& server,
                                    const std::shared_ptr<TradeSessionSwitchMessage>& message);
    /* 82 */ virtual void serverDidLoadSnapshotMessage(Server& server,
                                                       const std::shared_ptr<SnapshotMessage>& message);
    /* 83 */ virtual void serverDidLoadProductMessage(Server& server,
                                                      const std::shared_ptr<ProductMessage>& message);
    /* 84 */ virtual void
    serverDidLoadProductDocumentResponse(Server& server,
                                         const std::shared_ptr<ProductDocumentResponseMessage>& message);
    /* 85 */ virtual void serverDidLoadProductSubscriptionManagementResponse(
        Server& server, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>& message);
    /* 86 */ virtual void
    serverDidLoadExternalLinkMessage(Server& server, const std::shared_ptr<ExternalLinkMessage>& message);
    /* 87 */ virtual void
    serverDidLoadExternalLinkRemoveMessage(Server& server,
                                           const std::shared_ptr<ExternalLinkRemoveMessage>& message);
    /* 88 */ virtual void serverDidLoadInvestingStatisticsResponse(
        Server& server, const std::shared_ptr<InvestingStatisticsResponseMessage>& message);
    /* 89 */ virtual void serverDidLoadCustomListMessage(Server& server,
                                                         const std::shared_ptr<CustomListMessage>& message);
    /* 90 */ virtual void serverDidLoadFundamentals(Server& server, const std::shared_ptr<IMessage>& message);
    /* 91 */ virtual void serverDidLoadFileMessage(Server& server,
                                                   const std::shared_ptr<FileMessage>& message);
    /* 92 */ virtual void
    serverDidLoadDividendsResponse(Server& server, const std::shared_ptr<DividendsResponseMessage>& message);
    /* 93 */ virtual void serverDidLoadAlgorithmMarketConsensusMessage(
        Server& server, const std::shared_ptr<AlgorithmMarketConsensusMessage>& message);
    /* 94 */ virtual void serverDidLoadBrokerMessageHistoryResponse(
        Server& server, const std::shared_ptr<BrokerMessageHistoryResponseMessage>& message);
    /* 95 */ virtual void
    serverDidLoadBrokerMessageCounter(Server& server,
                                      const std::shared_ptr<BrokerMessageCounterMessage>& message);
    /* 96 */ virtual void serverDidLoadPriceLimits(Server& server,
                                                   const std::shared_ptr<PriceLimitsMessage>& message);
    /* 97 */ virtual void
    serverDidLoadAlgorithmHeatmapMessage(Server& server,
                                         const std::shared_ptr<AlgorithmHeatmapMessage>& message);
    /* 98 */ virtual void
    serverDidLoadFundingRateMarkupPlan(Server& server,
                                       const std::shared_ptr<FundingRateMarkupPlanMessage>& message);
    /* 99 */ virtual void
    serverDidLoadCloseAccountResponse(Server& server,
                                      const std::shared_ptr<CloseAccountResponseMessage>& message);
};

} // namespace quantelo

template <>
struct std::is_error_code_enum<quantelo::ServerErrc> : std::true_type {};
