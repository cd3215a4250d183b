#include "session/connection/ServerDelegate.h"

#include <string>

namespace quantelo {

namespace {

class ServerErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "server"; }
    std::string message(int value) const override {
        switch (static_cast<ServerErrc>(value)) {
        case ServerErrc::connectionError: return "connectionError";
        case ServerErrc::noEncryptedTradeAddress: return "no encrypted address for the trade node";
        case ServerErrc::noEncryptedQuoteAddress: return "no encrypted address for the quote node";
        case ServerErrc::noEncryptedHistoryAddress: return "no encrypted address for the history node";
        case ServerErrc::transferTimedOut: return "the initial transfer did not finish in time";
        }
        return "server error " + std::to_string(value);
    }
};

} // namespace

const std::error_category& serverErrorCategory() noexcept {
    static const ServerErrorCategory category;
    return category;
}

std::error_code make_error_code(ServerErrc errc) noexcept {
    return {static_cast<int>(errc), serverErrorCategory()};
}

std::string ServerFailure::description() const {
    if (const auto* code = std::get_if<std::error_code>(&cause))
        return code->category().name() + std::string(": ") + code->message();
    return std::visit([](const auto& error) { return std::string("coding: ") + error.what(); },
                      std::get<CodingError>(cause));
}

void ServerDelegate::serverDidFinishTradesTransfer(Server&) {}
void ServerDelegate::serverDidLogonQuoteConnections(Server&) {}
void ServerDelegate::serverDidFinishTransfer(Server&) {}
void ServerDelegate::serverDidFailWithError(Server&, const ServerFailure&) {}
void ServerDelegate::serverDidLogonUser(Server&, const std::shared_ptr<LogonMessage>&) {}
void ServerDelegate::serverNeedVerificationWithId(Server&, std::int64_t, VerificationType) {}
void ServerDelegate::serverChangePasswordForUser(Server&, std::int64_t) {}
void ServerDelegate::serverDidLogoutWithReason(Server&, const std::string&, bool, LogoutType) {}
void ServerDelegate::serverDidLoadQuoteMessage(Server&, const std::shared_ptr<QuoteMessage>&) {}
void ServerDelegate::serverDidLoadLevel3QuoteMessage(Server&, const std::shared_ptr<Level3QuoteMessage>&) {}
void ServerDelegate::serverDidLoadLevel2Quote(Server&, const std::shared_ptr<Level2QuoteMessage>&) {}
void ServerDelegate::serverDidLoadLevel2QuotePackage(Server&,
                                                     const std::shared_ptr<Level2QuotePackageMessage>&) {}
void ServerDelegate::serverDidLoadYTM(Server&, const std::shared_ptr<YTMMessage>&) {}
void ServerDelegate::serverDidLoadInstrument(Server&, const std::shared_ptr<InstrumentMessage>&) {}
void ServerDelegate::serverDidLoadInstrumentGroup(Server&, const std::shared_ptr<InstrumentGroupMessage>&) {}
void ServerDelegate::serverDidLoadUserGroup(Server&, const std::shared_ptr<UserGroupMessage>&) {}
void ServerDelegate::serverDidLoadPositionMessage(Server&, const std::shared_ptr<PositionMessage>&) {}
void ServerDelegate::serverDidClosePositionWithId(Server&, std::int64_t) {}
void ServerDelegate::serverDidLoadMamGroup(Server&, const std::shared_ptr<MamGroupMessage>&) {}
void ServerDelegate::serverDidLoadOrderMessage(Server&, const std::shared_ptr<OrderMessage>&) {}
void ServerDelegate::serverDidLoadTradeMessage(Server&, const std::shared_ptr<TradeMessage>&) {}
void ServerDelegate::serverDidLoadRouteMessage(Server&, const std::shared_ptr<RouteMessage>&) {}
void ServerDelegate::serverDidLoadAccountMessage(Server&, const std::shared_ptr<AccountMessage>&) {}
void ServerDelegate::serverDidLoadPammAccountStatusMessage(Server&,
                                                           const std::shared_ptr<PammAccountStatusMessage>&) {
}
void ServerDelegate::serverDidLoadNews(Server&, const std::shared_ptr<NewsMessage>&) {}
void ServerDelegate::serverDidReceiveErrorMessage(Server&, const std::string&) {}
void ServerDelegate::serverDidReceiveBrandingRulesMessage(Server&,
                                                          const std::shared_ptr<BrandingRulesResponse>&) {}
void ServerDelegate::serverDidReceiveRejectMessage(Server&, const std::shared_ptr<RejectMessage>&) {}
void ServerDelegate::serverDidLoadReport(Server&, const std::shared_ptr<ReportTableMessage>&) {}
void ServerDelegate::serverDidLoadChatMessage(Server&, const std::shared_ptr<ChatMessage>&) {}
void ServerDelegate::serverDidLoadChangePasswordStatus(Server&, std::int64_t, std::int64_t, std::int64_t,
                                                       const std::string&) {}
void ServerDelegate::serverDidLoadChangeTradingPasswordStatus(Server&, std::int64_t, const std::string&) {}
void ServerDelegate::serverDidLoadRule(Server&, const std::shared_ptr<RuleMessage>&) {}
void ServerDelegate::serverDidAllowReportWithName(Server&, const std::string&) {}
void ServerDelegate::serverDidLoadCommissionPlan(Server&, const std::shared_ptr<CommissionPlanMessage>&) {}
void ServerDelegate::serverDidLoadCustodialPlan(Server&, const std::shared_ptr<CustodialPlanMessage>&) {}
void ServerDelegate::serverDidLoadSpreadPlan(Server&, const std::shared_ptr<SpreadPlanMessage>&) {}
void ServerDelegate::serverDidLoadRiskPlan(Server&, const std::shared_ptr<RiskPlanMessage>&) {}
void ServerDelegate::serverDidLoadAssetType(Server&, const std::shared_ptr<AssetTypeMessage>&) {}
void ServerDelegate::serverDidLoadTradeSession(Server&, const std::shared_ptr<TradeSessionMessage>&) {}
void ServerDelegate::serverDidLoadCrossRatesMessage(Server&, const std::shared_ptr<CrossRatesMessage>&) {}
void ServerDelegate::serverOvernightNotificationForAccountId(Server&, std::int64_t, double, double, Date) {}
void ServerDelegate::serverDidLoadAccountOperation(Server&, const std::shared_ptr<AccountOperationMessage>&) {
}
void ServerDelegate::serverDidLoadMarginCall(Server&, const std::shared_ptr<MarginCallMessage>&) {}
void ServerDelegate::serverDidLoadCrossRatePlan(Server&, const std::shared_ptr<CrossRatePlanMessage>&) {}
void ServerDelegate::serverDidLoadPropertyWithName(Server&, const std::string&,
                                                   const std::optional<std::string>&) {}
void ServerDelegate::serverDidLoadInstrumentDayPrices(Server&,
                                                      const std::shared_ptr<InstrumentDayPricesMessage>&) {}
void ServerDelegate::serverDidLoadInstrumentPrices(Server&, const std::shared_ptr<InstrumentPricesMessage>&) {
}
void ServerDelegate::serverDidLoadSourceList(Server&, const std::shared_ptr<SourceListMessage>&) {}
void ServerDelegate::serverDidLoadReportMessage(Server&, const std::shared_ptr<ReportMessage>&) {}
void ServerDelegate::serverDidLoadInterestsOnBalancePlanMessage(
    Server&, const std::shared_ptr<InterestsOnBalancePlanMessage>&) {}
void ServerDelegate::serverDidLoadResponceMessage(Server&, const std::shared_ptr<SubscribeResponseMessage>&) {
}
void ServerDelegate::serverDidReceiveMessage(Server&) {}
void ServerDelegate::serverDidReceiveOneTimePassword(Server&,
                                                     const std::shared_ptr<OneTimePasswordMessage>&) {}
void ServerDelegate::serverDidReceiveTradingUnlock(Server&,
                                                   const std::shared_ptr<TradingUnlockMessageResponse>&) {}
void ServerDelegate::serverDidLoadTradeSessionStatusMessage(
    Server&, const std::shared_ptr<TradeSessionStatusMessage>&) {}
void ServerDelegate::serverDidLoadCheckMarginResponse(Server&, const std::shared_ptr<CheckMarginResponse>&) {}
void ServerDelegate::serverDidLoadTradeInstrumentMessage(Server&,
                                                         const std::shared_ptr<TradeInstrumentMessage>&) {}
void ServerDelegate::serverDidLoadRiskWarnMessage(Server&, const std::shared_ptr<RiskWarnMessage>&) {}
void ServerDelegate::serverDidForwardMessage(Server&, const std::shared_ptr<IMessage>&) {}
void ServerDelegate::serverDidLoadTradeSignalMessage(Server&, const std::shared_ptr<TradingSignalMessage>&) {}
void ServerDelegate::serverDidLoadSubscriptionStrategy(Server&,
                                                       const std::shared_ptr<SubscriptionStrategyMessage>&) {}
void ServerDelegate::serverDidLoadStrategyMessage(Server&, const std::shared_ptr<TradingStrategyMessage>&) {}
void ServerDelegate::serverDidLoadTradingSystemRemove(Server&,
                                                      const std::shared_ptr<TradingSystemRemoveMessage>&) {}
void ServerDelegate::serverDidLoadSeenTradingSignalMessage(Server&,
                                                           const std::shared_ptr<SeenTradingSignalMessage>&) {
}
void ServerDelegate::serverCancelTradingSignal(Server&, std::int64_t) {}
void ServerDelegate::serverDidChangePassword() {}
void ServerDelegate::serverDidLoadAlgorithmAvailableMessage(
    Server&, const std::shared_ptr<AlgorithmAvailableMessage>&) {}
void ServerDelegate::serverDidLoadAlgorithmHighLowMessage(Server&,
                                                          const std::shared_ptr<AlgorithmHighLowMessage>&) {}
void ServerDelegate::serverDidLoadAlgorithmGainersLosersMessage(
    Server&, const std::shared_ptr<AlgorithmGainersLosersMessage>&) {}
void ServerDelegate::serverDidLoadAlgorithmTopVolumeMessage(
    Server&, const std::shared_ptr<AlgorithmTopVolumeMessage>&) {}
void ServerDelegate::serverDidLoadHistoricalGainersLosersMessage(
    Server&, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>&) {}
void ServerDelegate::serverDidLoadMostTradedMessage(Server&,
                                                    const std::shared_ptr<AlgorithmMostTradedMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioSystemMessage(Server&,
                                                         const std::shared_ptr<PortfolioSystemMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioModelMessage(Server&,
                                                        const std::shared_ptr<PortfolioModelMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioInvestorMessage(
    Server&, const std::shared_ptr<PortfolioInsvestorMessage>&) {}
void ServerDelegate::serverDidLoadCancelPortfolioMessage(
    Server&, const std::shared_ptr<CancelPortfolioModelMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioStatisticsResponse(
    Server&, const std::shared_ptr<PortfolioStatisticsResponseMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioRealtimeStatistics(
    Server&, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>&) {}
void ServerDelegate::serverDidLoadPortfolioModelSubscribeMessage(
    Server&, const std::shared_ptr<PortfolioModelSubscribeMessage>&) {}
void ServerDelegate::serverDidLoadAlortMessage(Server&, const std::shared_ptr<AlortMessage>&) {}
void ServerDelegate::serverDidLoadTradeSessionSwitch(Server&,
                                                     const std::shared_ptr<TradeSessionSwitchMessage>&) {}
void ServerDelegate::serverDidLoadSnapshotMessage(Server&, const std::shared_ptr<SnapshotMessage>&) {}
void ServerDelegate::serverDidLoadProductMessage(Server&, const std::shared_ptr<ProductMessage>&) {}
void ServerDelegate::serverDidLoadProductDocumentResponse(
    Server&, const std::shared_ptr<ProductDocumentResponseMessage>&) {}
void ServerDelegate::serverDidLoadProductSubscriptionManagementResponse(
    Server&, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>&) {}
void ServerDelegate::serverDidLoadExternalLinkMessage(Server&, const std::shared_ptr<ExternalLinkMessage>&) {}
void ServerDelegate::serverDidLoadExternalLinkRemoveMessage(
    Server&, const std::shared_ptr<ExternalLinkRemoveMessage>&) {}
void ServerDelegate::serverDidLoadInvestingStatisticsResponse(
    Server&, const std::shared_ptr<InvestingStatisticsResponseMessage>&) {}
void ServerDelegate::serverDidLoadCustomListMessage(Server&, const std::shared_ptr<CustomListMessage>&) {}
void ServerDelegate::serverDidLoadFundamentals(Server&, const std::shared_ptr<IMessage>&) {}
void ServerDelegate::serverDidLoadFileMessage(Server&, const std::shared_ptr<FileMessage>&) {}
void ServerDelegate::serverDidLoadDividendsResponse(Server&,
                                                    const std::shared_ptr<DividendsResponseMessage>&) {}
void ServerDelegate::serverDidLoadAlgorithmMarketConsensusMessage(
    Server&, const std::shared_ptr<AlgorithmMarketConsensusMessage>&) {}
void ServerDelegate::serverDidLoadBrokerMessageHistoryResponse(
    Server&, const std::shared_ptr<BrokerMessageHistoryResponseMessage>&) {}
void ServerDelegate::serverDidLoadBrokerMessageCounter(Server&,
                                                       const std::shared_ptr<BrokerMessageCounterMessage>&) {}
void ServerDelegate::serverDidLoadPriceLimits(Server&, const std::shared_ptr<PriceLimitsMessage>&) {}
void ServerDelegate::serverDidLoadAlgorithmHeatmapMessage(Server&,
                                                          const std::shared_ptr<AlgorithmHeatmapMessage>&) {}
void ServerDelegate::serverDidLoadFundingRateMarkupPlan(
    Server&, const std::shared_ptr<FundingRateMarkupPlanMessage>&) {}
void ServerDelegate::serverDidLoadCloseAccountResponse(Server&,
                                                       const std::shared_ptr<CloseAccountResponseMessage>&) {}

} // namespace quantelo
