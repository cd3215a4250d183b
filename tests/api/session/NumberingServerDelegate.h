#pragma once

// A ServerDelegate that records the number of every requirement it receives,
// and a way to call any ApiDelegate requirement by its number.

#include "codec/wire/MessageCoderError.h"
#include "session/connection/ApiDelegate.h"
#include "session/connection/ServerDelegate.h"

#include <functional>
#include <mutex>
#include <vector>

namespace quantelo::test {

class NumberingServerDelegate : public ServerDelegate {
public:
    std::vector<int> numbers() const {
        std::lock_guard lock(mutex_);
        return numbers_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        numbers_.clear();
    }

    void serverDidFinishTradesTransfer(Server&) override { note(0); }
    void serverDidLogonQuoteConnections(Server&) override { note(1); }
    void serverDidFinishTransfer(Server&) override { note(2); }
    void serverDidFailWithError(Server&, const ServerFailure&) override { note(3); }
    void serverDidLogonUser(Server&, const std::shared_ptr<LogonMessage>&) override { note(4); }
    void serverNeedVerificationWithId(Server&, std::int64_t, VerificationType) override { note(5); }
    void serverChangePasswordForUser(Server&, std::int64_t) override { note(6); }
    void serverDidLogoutWithReason(Server&, const std::string&, bool, LogoutType) override { note(7); }
    void serverDidLoadQuoteMessage(Server&, const std::shared_ptr<QuoteMessage>&) override { note(8); }
    void serverDidLoadLevel3QuoteMessage(Server&, const std::shared_ptr<Level3QuoteMessage>&) override {
        note(9);
    }
    void serverDidLoadLevel2Quote(Server&, const std::shared_ptr<Level2QuoteMessage>&) override { note(10); }
    void serverDidLoadLevel2QuotePackage(Server&,
                                         const std::shared_ptr<Level2QuotePackageMessage>&) override {
        note(11);
    }
    void serverDidLoadYTM(Server&, const std::shared_ptr<YTMMessage>&) override { note(12); }
    void serverDidLoadInstrument(Server&, const std::shared_ptr<InstrumentMessage>&) override { note(13); }
    void serverDidLoadInstrumentGroup(Server&, const std::shared_ptr<InstrumentGroupMessage>&) override {
        note(14);
    }
    void serverDidLoadUserGroup(Server&, const std::shared_ptr<UserGroupMessage>&) override { note(15); }
    void serverDidLoadPositionMessage(Server&, const std::shared_ptr<PositionMessage>&) override { note(16); }
    void serverDidClosePositionWithId(Server&, std::int64_t) override { note(17); }
    void serverDidLoadMamGroup(Server&, const std::shared_ptr<MamGroupMessage>&) override { note(18); }
    void serverDidLoadOrderMessage(Server&, const std::shared_ptr<OrderMessage>&) override { note(19); }
    void serverDidLoadTradeMessage(Server&, const std::shared_ptr<TradeMessage>&) override { note(20); }
    void serverDidLoadRouteMessage(Server&, const std::shared_ptr<RouteMessage>&) override { note(21); }
    void serverDidLoadAccountMessage(Server&, const std::shared_ptr<AccountMessage>&) override { note(22); }
    void serverDidLoadPammAccountStatusMessage(Server&,
                                               const std::shared_ptr<PammAccountStatusMessage>&) override {
        note(23);
    }
    void serverDidLoadNews(Server&, const std::shared_ptr<NewsMessage>&) override { note(24); }
    void serverDidReceiveErrorMessage(Server&, const std::string&) override { note(25); }
    void serverDidReceiveBrandingRulesMessage(Server&,
                                              const std::shared_ptr<BrandingRulesResponse>&) override {
        note(26);
    }
    void serverDidReceiveRejectMessage(Server&, const std::shared_ptr<RejectMessage>&) override { note(27); }
    void serverDidLoadReport(Server&, const std::shared_ptr<ReportTableMessage>&) override { note(28); }
    void serverDidLoadChatMessage(Server&, const std::shared_ptr<ChatMessage>&) override { note(29); }
    void serverDidLoadChangePasswordStatus(Server&, std::int64_t, std::int64_t, std::int64_t,
                                           const std::string&) override {
        note(30);
    }
    void serverDidLoadChangeTradingPasswordStatus(Server&, std::int64_t, const std::string&) override {
        note(31);
    }
    void serverDidLoadRule(Server&, const std::shared_ptr<RuleMessage>&) override { note(32); }
    void serverDidAllowReportWithName(Server&, const std::string&) override { note(33); }
    void serverDidLoadCommissionPlan(Server&, const std::shared_ptr<CommissionPlanMessage>&) override {
        note(34);
    }
    void serverDidLoadCustodialPlan(Server&, const std::shared_ptr<CustodialPlanMessage>&) override {
        note(35);
    }
    void serverDidLoadSpreadPlan(Server&, const std::shared_ptr<SpreadPlanMessage>&) override { note(36); }
    void serverDidLoadRiskPlan(Server&, const std::shared_ptr<RiskPlanMessage>&) override { note(37); }
    void serverDidLoadAssetType(Server&, const std::shared_ptr<AssetTypeMessage>&) override { note(38); }
    void serverDidLoadTradeSession(Server&, const std::shared_ptr<TradeSessionMessage>&) override {
        note(39);
    }
    void serverDidLoadCrossRatesMessage(Server&, const std::shared_ptr<CrossRatesMessage>&) override {
        note(40);
    }
    void serverOvernightNotificationForAccountId(Server&, std::int64_t, double, double, Date) override {
        note(41);
    }
    void serverDidLoadAccountOperation(Server&, const std::shared_ptr<AccountOperationMessage>&) override {
        note(42);
    }
    void serverDidLoadMarginCall(Server&, const std::shared_ptr<MarginCallMessage>&) override { note(43); }
    void serverDidLoadCrossRatePlan(Server&, const std::shared_ptr<CrossRatePlanMessage>&) override {
        note(44);
    }
    void serverDidLoadPropertyWithName(Server&, const std::string&,
                                       const std::optional<std::string>&) override {
        note(45);
    }
    void serverDidLoadInstrumentDayPrices(Server&,
                                          const std::shared_ptr<InstrumentDayPricesMessage>&) override {
        note(46);
    }
    void serverDidLoadInstrumentPrices(Server&, const std::shared_ptr<InstrumentPricesMessage>&) override {
        note(47);
    }
    void serverDidLoadSourceList(Server&, const std::shared_ptr<SourceListMessage>&) override { note(48); }
    void serverDidLoadReportMessage(Server&, const std::shared_ptr<ReportMessage>&) override { note(49); }
    void serverDidLoadInterestsOnBalancePlanMessage(
        Server&, const std::shared_ptr<InterestsOnBalancePlanMessage>&) override {
        note(50);
    }
    void serverDidLoadResponceMessage(Server&, const std::shared_ptr<SubscribeResponseMessage>&) override {
        note(51);
    }
    void serverDidReceiveMessage(Server&) override { note(52); }
    void serverDidReceiveOneTimePassword(Server&, const std::shared_ptr<OneTimePasswordMessage>&) override {
        note(53);
    }
    void serverDidReceiveTradingUnlock(Server&,
                                       const std::shared_ptr<TradingUnlockMessageResponse>&) override {
        note(54);
    }
    void serverDidLoadTradeSessionStatusMessage(Server&,
                                                const std::shared_ptr<TradeSessionStatusMessage>&) override {
        note(55);
    }
    void serverDidLoadCheckMarginResponse(Server&, const std::shared_ptr<CheckMarginResponse>&) override {
        note(56);
    }
    void serverDidLoadTradeInstrumentMessage(Server&,
                                             const std::shared_ptr<TradeInstrumentMessage>&) override {
        note(57);
    }
    void serverDidLoadRiskWarnMessage(Server&, const std::shared_ptr<RiskWarnMessage>&) override { note(58); }
    void serverDidForwardMessage(Server&, const std::shared_ptr<IMessage>&) override { note(59); }
    void serverDidLoadTradeSignalMessage(Server&, const std::shared_ptr<TradingSignalMessage>&) override {
        note(60);
    }
    void serverDidLoadSubscriptionStrategy(Server&,
                                           const std::shared_ptr<SubscriptionStrategyMessage>&) override {
        note(61);
    }
    void serverDidLoadStrategyMessage(Server&, const std::shared_ptr<TradingStrategyMessage>&) override {
        note(62);
    }
    void serverDidLoadTradingSystemRemove(Server&,
                                          const std::shared_ptr<TradingSystemRemoveMessage>&) override {
        note(63);
    }
    void serverDidLoadSeenTradingSignalMessage(Server&,
                                               const std::shared_ptr<SeenTradingSignalMessage>&) override {
        note(64);
    }
    void serverCancelTradingSignal(Server&, std::int64_t) override { note(65); }
    void serverDidChangePassword() override { note(66); }
    void serverDidLoadAlgorithmAvailableMessage(Server&,
                                                const std::shared_ptr<AlgorithmAvailableMessage>&) override {
        note(67);
    }
    void serverDidLoadAlgorithmHighLowMessage(Server&,
                                              const std::shared_ptr<AlgorithmHighLowMessage>&) override {
        note(68);
    }
    void serverDidLoadAlgorithmGainersLosersMessage(
        Server&, const std::shared_ptr<AlgorithmGainersLosersMessage>&) override {
        note(69);
    }
    void serverDidLoadAlgorithmTopVolumeMessage(Server&,
                                                const std::shared_ptr<AlgorithmTopVolumeMessage>&) override {
        note(70);
    }
    void serverDidLoadHistoricalGainersLosersMessage(
        Server&, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>&) override {
        note(71);
    }
    void serverDidLoadMostTradedMessage(Server&,
                                        const std::shared_ptr<AlgorithmMostTradedMessage>&) override {
        note(72);
    }
    void serverDidLoadPortfolioSystemMessage(Server&,
                                             const std::shared_ptr<PortfolioSystemMessage>&) override {
        note(73);
    }
    void serverDidLoadPortfolioModelMessage(Server&, const std::shared_ptr<PortfolioModelMessage>&) override {
        note(74);
    }
    void serverDidLoadPortfolioInvestorMessage(Server&,
                                               const std::shared_ptr<PortfolioInsvestorMessage>&) override {
        note(75);
    }
    void serverDidLoadCancelPortfolioMessage(Server&,
                                             const std::shared_ptr<CancelPortfolioModelMessage>&) override {
        note(76);
    }
    void serverDidLoadPortfolioStatisticsResponse(
        Server&, const std::shared_ptr<PortfolioStatisticsResponseMessage>&) override {
        note(77);
    }
    void serverDidLoadPortfolioRealtimeStatistics(
        Server&, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>&) override {
        note(78);
    }
    void serverDidLoadPortfolioModelSubscribeMessage(
        Server&, const std::shared_ptr<PortfolioModelSubscribeMessage>&) override {
        note(79);
    }
    void serverDidLoadAlortMessage(Server&, const std::shared_ptr<AlortMessage>&) override { note(80); }
    void serverDidLoadTradeSessionSwitch(Server&,
                                         const std::shared_ptr<TradeSessionSwitchMessage>&) override {
        note(81);
    }
    void serverDidLoadSnapshotMessage(Server&, const std::shared_ptr<SnapshotMessage>&) override { note(82); }
    void serverDidLoadProductMessage(Server&, const std::shared_ptr<ProductMessage>&) override { note(83); }
    void
    serverDidLoadProductDocumentResponse(Server&,
                                         const std::shared_ptr<ProductDocumentResponseMessage>&) override {
        note(84);
    }
    void serverDidLoadProductSubscriptionManagementResponse(
        Server&, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>&) override {
        note(85);
    }
    void serverDidLoadExternalLinkMessage(Server&, const std::shared_ptr<ExternalLinkMessage>&) override {
        note(86);
    }
    void serverDidLoadExternalLinkRemoveMessage(Server&,
                                                const std::shared_ptr<ExternalLinkRemoveMessage>&) override {
        note(87);
    }
    void serverDidLoadInvestingStatisticsResponse(
        Server&, const std::shared_ptr<InvestingStatisticsResponseMessage>&) override {
        note(88);
    }
    void serverDidLoadCustomListMessage(Server&, const std::shared_ptr<CustomListMessage>&) override {
        note(89);
    }
    void serverDidLoadFundamentals(Server&, const std::shared_ptr<IMessage>&) override { note(90); }
    void serverDidLoadFileMessage(Server&, const std::shared_ptr<FileMessage>&) override { note(91); }
    void serverDidLoadDividendsResponse(Server&, const std::shared_ptr<DividendsResponseMessage>&) override {
        note(92);
    }
    void serverDidLoadAlgorithmMarketConsensusMessage(
        Server&, const std::shared_ptr<AlgorithmMarketConsensusMessage>&) override {
        note(93);
    }
    void serverDidLoadBrokerMessageHistoryResponse(
        Server&, const std::shared_ptr<BrokerMessageHistoryResponseMessage>&) override {
        note(94);
    }
    void serverDidLoadBrokerMessageCounter(Server&,
                                           const std::shared_ptr<BrokerMessageCounterMessage>&) override {
        note(95);
    }
    void serverDidLoadPriceLimits(Server&, const std::shared_ptr<PriceLimitsMessage>&) override { note(96); }
    void serverDidLoadAlgorithmHeatmapMessage(Server&,
                                              const std::shared_ptr<AlgorithmHeatmapMessage>&) override {
        note(97);
    }
    void serverDidLoadFundingRateMarkupPlan(Server&,
                                            const std::shared_ptr<FundingRateMarkupPlanMessage>&) override {
        note(98);
    }
    void serverDidLoadCloseAccountResponse(Server&,
                                           const std::shared_ptr<CloseAccountResponseMessage>&) override {
        note(99);
    }

protected:
    virtual void note(int number) {
        std::lock_guard lock(mutex_);
        numbers_.push_back(number);
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> numbers_;
};

// Calls ApiDelegate requirement `number` on `delegate` with empty arguments.
inline void callApiRequirement(ApiDelegate& delegate, Api& api, int number) {
    switch (number) {
    case 0: delegate.apiDidFailConnectionWithError(api, std::error_code()); break;
    case 1:
        delegate.apiDidReceiveCoderError(
            api, CodingError{MessageCoderError(MessageCoderError::Kind::invalidTail)});
        break;
    case 2: delegate.apiDidDisconnect(api); break;
    case 3: delegate.apiDidLogonUser(api, nullptr); break;
    case 4: delegate.apiNeedVerificationWithId(api, 0, VerificationType{}); break;
    case 5: delegate.apiChangePasswordForUser(api, 0); break;
    case 6: delegate.apiDidLogoutWithReason(api, std::string(), false, LogoutType{}, 0); break;
    case 7: delegate.didFinishTransferApi(api); break;
    case 8: delegate.apiDidLoadQuoteMessage(api, nullptr); break;
    case 9: delegate.apiDidLoadLevel3QuoteMessage(api, nullptr); break;
    case 10: delegate.apiDidLoadLevel2Quote(api, nullptr); break;
    case 11: delegate.apiDidLoadLevel2QuotePackage(api, nullptr); break;
    case 12: delegate.apiDidLoadYTM(api, nullptr); break;
    case 13: delegate.apiDidLoadInstrument(api, nullptr); break;
    case 14: delegate.apiDidLoadInstrumentGroup(api, nullptr); break;
    case 15: delegate.apiDidLoadUserGroup(api, nullptr); break;
    case 16: delegate.apiDidLoadPositionMessage(api, nullptr); break;
    case 17: delegate.apiDidLoadMamGroup(api, nullptr); break;
    case 18: delegate.apiDidClosePositionWithId(api, 0); break;
    case 19: delegate.apiDidLoadOrderMessage(api, nullptr); break;
    case 20: delegate.apiDidLoadTradeMessage(api, nullptr); break;
    case 21: delegate.apiDidLoadRouteMessage(api, nullptr); break;
    case 22: delegate.apiDidLoadAccountMessage(api, nullptr); break;
    case 23: delegate.apiDidLoadPammAccountStatusMessage(api, nullptr); break;
    case 24: delegate.apiDidLoadNews(api, nullptr); break;
    case 25: delegate.apiDidReceiveErrorMessage(api, std::string()); break;
    case 26: delegate.apiDidReceiveBrandingRulesMessage(api, nullptr); break;
    case 27: delegate.apiDidReceiveRejectMessage(api, nullptr); break;
    case 28: delegate.apiDidLoadReport(api, nullptr); break;
    case 29: delegate.apiDidLoadChatMessage(api, nullptr); break;
    case 30: delegate.apiDidLoadChangePasswordStatus(api, 0, 0, 0, std::string()); break;
    case 31: delegate.apiDidLoadChangeTradingPasswordStatus(api, 0, std::string()); break;
    case 32: delegate.apiDidLoadRule(api, nullptr); break;
    case 33: delegate.apiDidAllowReportWithName(api, std::string()); break;
    case 34: delegate.apiDidLoadCommissionPlan(api, nullptr); break;
    case 35: delegate.apiDidLoadCustodialPlan(api, nullptr); break;
    case 36: delegate.apiDidLoadSpreadPlan(api, nullptr); break;
    case 37: delegate.apiDidLoadRiskPlan(api, nullptr); break;
    case 38: delegate.apiDidLoadAssetType(api, nullptr); break;
    case 39: delegate.apiDidLoadTradeSession(api, nullptr); break;
    case 40: delegate.apiDidLoadCrossRatesMessage(api, nullptr); break;
    case 41: delegate.apiOvernightNotificationForAccountId(api, 0, 0, 0, Date{}); break;
    case 42: delegate.apiDidLoadAccountOperation(api, nullptr); break;
    case 43: delegate.apiDidLoadMarginCall(api, nullptr); break;
    case 44: delegate.apiDidLoadCrossRatePlan(api, nullptr); break;
    case 45: delegate.apiDidLoadPropertyWithName(api, std::string(), std::nullopt); break;
    case 46: delegate.apiDidLoadInstrumentDayPrices(api, nullptr); break;
    case 47: delegate.apiDidLoadInstrumentPrices(api, nullptr); break;
    case 48: delegate.apiDidLoadCheckMarginResponse(api, nullptr); break;
    case 49: delegate.apiDidLoadSourceList(api, nullptr); break;
    case 50: delegate.apiDidLoadReportMessage(api, nullptr); break;
    case 51: delegate.apiDidLoadInterestsOnBalancePlanMessage(api, nullptr); break;
    case 52: delegate.apiDidLoadResponceMessage(api, nullptr); break;
    case 53: delegate.didReceivedMessageApi(api); break;
    case 54: (void)delegate.shouldApiSendLogs(); break;
    case 55: delegate.apiDidReceiveOneTimePassword(api, nullptr); break;
    case 56: delegate.apiDidReceiveTradingUnlock(api, nullptr); break;
    case 57: delegate.apiDidLoadTradeSessionStatusMessage(api, nullptr); break;
    case 58: delegate.apiDidLoadTradeInstrumentMessage(api, nullptr); break;
    case 59: delegate.apiDidLoadRiskWarnMessage(api, nullptr); break;
    case 60: delegate.apiDidLoadTradeSignalMessage(api, nullptr); break;
    case 61: delegate.apiDidLoadSubscriptionStrategy(api, nullptr); break;
    case 62: delegate.apiDidLoadStrategyMessage(api, nullptr); break;
    case 63: delegate.apiDidLoadTradingSystemRemove(api, nullptr); break;
    case 64: delegate.apiDidLoadSeenTradingSignalMessage(api, nullptr); break;
    case 65: delegate.apiCancelTradingSignal(api, 0); break;
    case 66: delegate.didChangePassword(); break;
    case 67: delegate.apiDidLoadAlgorithmAvailableMessage(api, nullptr); break;
    case 68: delegate.apiDidLoadAlgorithmHighLowMessage(api, nullptr); break;
    case 69: delegate.apiDidLoadAlgorithmGainersLosersMessage(api, nullptr); break;
    case 70: delegate.apiDidLoadAlgorithmTopVolumeMessage(api, nullptr); break;
    case 71: delegate.apiDidLoadHistoricalGainersLosersMessage(api, nullptr); break;
    case 72: delegate.apiDidLoadMostTradedMessage(api, nullptr); break;
    case 73: delegate.apiDidLoadPortfolioSystemMessage(api, nullptr); break;
    case 74: delegate.apiDidLoadPortfolioModelMessage(api, nullptr); break;
    case 75: delegate.apiDidLoadPortfolioInvestorMessage(api, nullptr); break;
    case 76: delegate.apiDidLoadCancelPortfolioMessage(api, nullptr); break;
    case 77: delegate.apiDidLoadPortfolioStatisticsResponse(api, nullptr); break;
    case 78: delegate.apiDidLoadPortfolioRealtimeStatistics(api, nullptr); break;
    case 79: delegate.apiDidLoadPortfolioModelSubscribeMessage(api, nullptr); break;
    case 80: delegate.apiDidLoadAlortMessage(api, nullptr); break;
    case 81: delegate.apiDidLoadTradeSessionSwitch(api, nullptr); break;
    case 82: delegate.apiDidLoadSnapshotMessage(api, nullptr); break;
    case 83: delegate.apiDidLoadProductMessage(api, nullptr); break;
    case 84: delegate.apiDidLoadProductDocumentResponse(api, nullptr); break;
    case 85: delegate.apiDidLoadProductSubscriptionManagementResponse(api, nullptr); break;
    case 86: delegate.apiDidLoadExternalLinkMessage(api, nullptr); break;
    case 87: delegate.apiDidLoadExternalLinkRemoveMessage(api, nullptr); break;
    case 88: delegate.apiDidLoadInvestingStatisticsResponse(api, nullptr); break;
    case 89: delegate.apiDidLoadCustomListMessage(api, nullptr); break;
    case 90: delegate.apiDidLoadFundamentals(api, nullptr); break;
    case 91: delegate.apiDidLoadFileMessage(api, nullptr); break;
    case 92: delegate.apiDidLoadDividendsResponse(api, nullptr); break;
    case 93: delegate.apiDidLoadAlgorithmMarketConsensusMessage(api, nullptr); break;
    case 94: delegate.apiDidLoadBrokerMessageHistoryResponse(api, nullptr); break;
    case 95: delegate.apiDidLoadBrokerMessageCounter(api, nullptr); break;
    case 96: delegate.apiDidLoadPriceLimits(api, nullptr); break;
    case 97: delegate.apiDidLoadAlgorithmHeatmapMessage(api, nullptr); break;
    case 98: delegate.apiDidLoadFundingRateMarkupPlan(api, nullptr); break;
    case 99: delegate.apiDidLoadCloseAccountResponse(api, nullptr); break;
    default: break;
    }
}

} // namespace quantelo::test
