#pragma once

// An ApiDelegate that records every call it receives, in order, for the tests
// of the server connection. Calls arrive on "trade_queue"; the test thread
// waits for them.

#include "session/connection/ApiDelegate.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace quantelo::test {

struct ApiCall {
    std::string requirement;
    // The arguments after the connection, as text ("" for typed messages).
    std::string arguments;
    std::shared_ptr<void> message;
};

class RecordingApiDelegate : public ApiDelegate {
public:
    std::vector<ApiCall> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<ApiCall> callsOf(const std::string& requirement) const {
        std::vector<ApiCall> out;
        for (auto& call : calls())
            if (call.requirement == requirement)
                out.push_back(call);
        return out;
    }
    // Waits until `requirement` was called `count` times; answers whether it was.
    bool waitFor(const std::string& requirement, std::size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] {
            std::size_t n = 0;
            for (auto& call : calls_)
                n += call.requirement == requirement ? 1 : 0;
            return n >= count;
        });
    }

    void apiDidFailConnectionWithError(Api&, std::error_code error) override {
        std::ostringstream text;
        text << error.value();
        record("apiDidFailConnectionWithError", text.str(), nullptr);
    }
    void apiDidReceiveCoderError(Api&, const CodingError&) override {
        std::ostringstream text;
        text << "coding";
        record("apiDidReceiveCoderError", text.str(), nullptr);
    }
    void apiDidDisconnect(Api&) override { record("apiDidDisconnect", "", nullptr); }
    void apiDidLogonUser(Api&, const std::shared_ptr<LogonMessage>& message) override {
        record("apiDidLogonUser", "", message);
    }
    void apiNeedVerificationWithId(Api&, std::int64_t verificationId,
                                   VerificationType verificationType) override {
        std::ostringstream text;
        text << verificationId << "|" << static_cast<int>(verificationType);
        record("apiNeedVerificationWithId", text.str(), nullptr);
    }
    void apiChangePasswordForUser(Api&, std::int64_t userId) override {
        std::ostringstream text;
        text << userId;
        record("apiChangePasswordForUser", text.str(), nullptr);
    }
    void apiDidLogoutWithReason(Api&, const std::string& reason, bool needEvent, LogoutType type,
                                std::int64_t errorCode) override {
        std::ostringstream text;
        text << reason << "|" << needEvent << "|" << static_cast<int>(type) << "|" << errorCode;
        record("apiDidLogoutWithReason", text.str(), nullptr);
    }
    void didFinishTransferApi(Api&) override { record("didFinishTransferApi", "", nullptr); }
    void apiDidLoadQuoteMessage(Api&, const std::shared_ptr<QuoteMessage>& message) override {
        record("apiDidLoadQuoteMessage", "", message);
    }
    void apiDidLoadLevel3QuoteMessage(Api&, const std::shared_ptr<Level3QuoteMessage>& message) override {
        record("apiDidLoadLevel3QuoteMessage", "", message);
    }
    void apiDidLoadLevel2Quote(Api&, const std::shared_ptr<Level2QuoteMessage>& message) override {
        record("apiDidLoadLevel2Quote", "", message);
    }
    void apiDidLoadLevel2QuotePackage(Api&,
                                      const std::shared_ptr<Level2QuotePackageMessage>& message) override {
        record("apiDidLoadLevel2QuotePackage", "", message);
    }
    void apiDidLoadYTM(Api&, const std::shared_ptr<YTMMessage>& message) override {
        record("apiDidLoadYTM", "", message);
    }
    void apiDidLoadInstrument(Api&, const std::shared_ptr<InstrumentMessage>& message) override {
        record("apiDidLoadInstrument", "", message);
    }
    void apiDidLoadInstrumentGroup(Api&, const std::shared_ptr<InstrumentGroupMessage>& message) override {
        record("apiDidLoadInstrumentGroup", "", message);
    }
    void apiDidLoadUserGroup(Api&, const std::shared_ptr<UserGroupMessage>& message) override {
        record("apiDidLoadUserGroup", "", message);
    }
    void apiDidLoadPositionMessage(Api&, const std::shared_ptr<PositionMessage>& message) override {
        record("apiDidLoadPositionMessage", "", message);
    }
    void apiDidLoadMamGroup(Api&, const std::shared_ptr<MamGroupMessage>& message) override {
        record("apiDidLoadMamGroup", "", message);
    }
    void apiDidClosePositionWithId(Api&, std::int64_t positionId) override {
        std::ostringstream text;
        text << positionId;
        record("apiDidClosePositionWithId", text.str(), nullptr);
    }
    void apiDidLoadOrderMessage(Api&, const std::shared_ptr<OrderMessage>& message) override {
        record("apiDidLoadOrderMessage", "", message);
    }
    void apiDidLoadTradeMessage(Api&, const std::shared_ptr<TradeMessage>& message) override {
        record("apiDidLoadTradeMessage", "", message);
    }
    void apiDidLoadRouteMessage(Api&, const std::shared_ptr<RouteMessage>& message) override {
        record("apiDidLoadRouteMessage", "", message);
    }
    void apiDidLoadAccountMessage(Api&, const std::shared_ptr<AccountMessage>& message) override {
        record("apiDidLoadAccountMessage", "", message);
    }
    void
    apiDidLoadPammAccountStatusMessage(Api&,
                                       const std::shared_ptr<PammAccountStatusMessage>& message) override {
        record("apiDidLoadPammAccountStatusMessage", "", message);
    }
    void apiDidLoadNews(Api&, const std::shared_ptr<NewsMessage>& message) override {
        record("apiDidLoadNews", "", message);
    }
    void apiDidReceiveErrorMessage(Api&, const std::string& comment) override {
        std::ostringstream text;
        text << comment;
        record("apiDidReceiveErrorMessage", text.str(), nullptr);
    }
    void apiDidReceiveBrandingRulesMessage(Api&,
                                           const std::shared_ptr<BrandingRulesResponse>& message) override {
        record("apiDidReceiveBrandingRulesMessage", "", message);
    }
    void apiDidReceiveRejectMessage(Api&, const std::shared_ptr<RejectMessage>& message) override {
        record("apiDidReceiveRejectMessage", "", message);
    }
    void apiDidLoadReport(Api&, const std::shared_ptr<ReportTableMessage>& message) override {
        record("apiDidLoadReport", "", message);
    }
    void apiDidLoadChatMessage(Api&, const std::shared_ptr<ChatMessage>& message) override {
        record("apiDidLoadChatMessage", "", message);
    }
    void apiDidLoadChangePasswordStatus(Api&, std::int64_t status, std::int64_t minLength,
                                        std::int64_t maxLength, const std::string& reason) override {
        std::ostringstream text;
        text << status << "|" << minLength << "|" << maxLength << "|" << reason;
        record("apiDidLoadChangePasswordStatus", text.str(), nullptr);
    }
    void apiDidLoadChangeTradingPasswordStatus(Api&, std::int64_t status,
                                               const std::string& reason) override {
        std::ostringstream text;
        text << status << "|" << reason;
        record("apiDidLoadChangeTradingPasswordStatus", text.str(), nullptr);
    }
    void apiDidLoadRule(Api&, const std::shared_ptr<RuleMessage>& message) override {
        record("apiDidLoadRule", "", message);
    }
    void apiDidAllowReportWithName(Api&, const std::string& name) override {
        std::ostringstream text;
        text << name;
        record("apiDidAllowReportWithName", text.str(), nullptr);
    }
    void apiDidLoadCommissionPlan(Api&, const std::shared_ptr<CommissionPlanMessage>& message) override {
        record("apiDidLoadCommissionPlan", "", message);
    }
    void apiDidLoadCustodialPlan(Api&, const std::shared_ptr<CustodialPlanMessage>& message) override {
        record("apiDidLoadCustodialPlan", "", message);
    }
    void apiDidLoadSpreadPlan(Api&, const std::shared_ptr<SpreadPlanMessage>& message) override {
        record("apiDidLoadSpreadPlan", "", message);
    }
    void apiDidLoadRiskPlan(Api&, const std::shared_ptr<RiskPlanMessage>& message) override {
        record("apiDidLoadRiskPlan", "", message);
    }
    void apiDidLoadAssetType(Api&, const std::shared_ptr<AssetTypeMessage>& message) override {
        record("apiDidLoadAssetType", "", message);
    }
    void apiDidLoadTradeSession(Api&, const std::shared_ptr<TradeSessionMessage>& message) override {
        record("apiDidLoadTradeSession", "", message);
    }
    void apiDidLoadCrossRatesMessage(Api&, const std::shared_ptr<CrossRatesMessage>& message) override {
        record("apiDidLoadCrossRatesMessage", "", message);
    }
    void apiOvernightNotificationForAccountId(Api&, std::int64_t accountId, double maintanceMargin,
                                              double availableMargin, Date date) override {
        std::ostringstream text;
        text << accountId << "|" << maintanceMargin << "|" << availableMargin << "|"
             << std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
        record("apiOvernightNotificationForAccountId", text.str(), nullptr);
    }
    void apiDidLoadAccountOperation(Api&, const std::shared_ptr<AccountOperationMessage>& message) override {
        record("apiDidLoadAccountOperation", "", message);
    }
    void apiDidLoadMarginCall(Api&, const std::shared_ptr<MarginCallMessage>& message) override {
        record("apiDidLoadMarginCall", "", message);
    }
    void apiDidLoadCrossRatePlan(Api&, const std::shared_ptr<CrossRatePlanMessage>& message) override {
        record("apiDidLoadCrossRatePlan", "", message);
    }
    void apiDidLoadPropertyWithName(Api&, const std::string& name,
                                    const std::optional<std::string>& value) override {
        std::ostringstream text;
        text << name << "|" << (value ? *value : std::string("<none>"));
        record("apiDidLoadPropertyWithName", text.str(), nullptr);
    }
    void apiDidLoadInstrumentDayPrices(Api&,
                                       const std::shared_ptr<InstrumentDayPricesMessage>& message) override {
        record("apiDidLoadInstrumentDayPrices", "", message);
    }
    void apiDidLoadInstrumentPrices(Api&, const std::shared_ptr<InstrumentPricesMessage>& message) override {
        record("apiDidLoadInstrumentPrices", "", message);
    }
    void apiDidLoadCheckMarginResponse(Api&, const std::shared_ptr<CheckMarginResponse>& message) override {
        record("apiDidLoadCheckMarginResponse", "", message);
    }
    void apiDidLoadSourceList(Api&, const std::shared_ptr<SourceListMessage>& message) override {
        record("apiDidLoadSourceList", "", message);
    }
    void apiDidLoadReportMessage(Api&, const std::shared_ptr<ReportMessage>& message) override {
        record("apiDidLoadReportMessage", "", message);
    }
    void apiDidLoadInterestsOnBalancePlanMessage(
        Api&, const std::shared_ptr<InterestsOnBalancePlanMessage>& message) override {
        record("apiDidLoadInterestsOnBalancePlanMessage", "", message);
    }
    void apiDidLoadResponceMessage(Api&, const std::shared_ptr<SubscribeResponseMessage>& message) override {
        record("apiDidLoadResponceMessage", "", message);
    }
    void didReceivedMessageApi(Api&) override { record("didReceivedMessageApi", "", nullptr); }
    bool shouldApiSendLogs() const override { return false; }
    void apiDidReceiveOneTimePassword(Api&, const std::shared_ptr<OneTimePasswordMessage>& message) override {
        record("apiDidReceiveOneTimePassword", "", message);
    }
    void apiDidReceiveTradingUnlock(Api&,
                                    const std::shared_ptr<TradingUnlockMessageResponse>& message) override {
        record("apiDidReceiveTradingUnlock", "", message);
    }
    void
    apiDidLoadTradeSessionStatusMessage(Api&,
                                        const std::shared_ptr<TradeSessionStatusMessage>& message) override {
        record("apiDidLoadTradeSessionStatusMessage", "", message);
    }
    void apiDidLoadTradeInstrumentMessage(Api&,
                                          const std::shared_ptr<TradeInstrumentMessage>& message) override {
        record("apiDidLoadTradeInstrumentMessage", "", message);
    }
    void apiDidLoadRiskWarnMessage(Api&, const std::shared_ptr<RiskWarnMessage>& message) override {
        record("apiDidLoadRiskWarnMessage", "", message);
    }
    void apiDidLoadTradeSignalMessage(Api&, const std::shared_ptr<TradingSignalMessage>& message) override {
        record("apiDidLoadTradeSignalMessage", "", message);
    }
    void
    apiDidLoadSubscriptionStrategy(Api&,
                                   const std::shared_ptr<SubscriptionStrategyMessage>& message) override {
        record("apiDidLoadSubscriptionStrategy", "", message);
    }
    void apiDidLoadStrategyMessage(Api&, const std::shared_ptr<TradingStrategyMessage>& message) override {
        record("apiDidLoadStrategyMessage", "", message);
    }
    void apiDidLoadTradingSystemRemove(Api&,
                                       const std::shared_ptr<TradingSystemRemoveMessage>& message) override {
        record("apiDidLoadTradingSystemRemove", "", message);
    }
    void
    apiDidLoadSeenTradingSignalMessage(Api&,
                                       const std::shared_ptr<SeenTradingSignalMessage>& message) override {
        record("apiDidLoadSeenTradingSignalMessage", "", message);
    }
    void apiCancelTradingSignal(Api&, std::int64_t tradingSignalId) override {
        std::ostringstream text;
        text << tradingSignalId;
        record("apiCancelTradingSignal", text.str(), nullptr);
    }
    void didChangePassword() override { record("didChangePassword", "", nullptr); }
    void
    apiDidLoadAlgorithmAvailableMessage(Api&,
                                        const std::shared_ptr<AlgorithmAvailableMessage>& message) override {
        record("apiDidLoadAlgorithmAvailableMessage", "", message);
    }
    void apiDidLoadAlgorithmHighLowMessage(Api&,
                                           const std::shared_ptr<AlgorithmHighLowMessage>& message) override {
        record("apiDidLoadAlgorithmHighLowMessage", "", message);
    }
    void apiDidLoadAlgorithmGainersLosersMessage(
        Api&, const std::shared_ptr<AlgorithmGainersLosersMessage>& message) override {
        record("apiDidLoadAlgorithmGainersLosersMessage", "", message);
    }
    void
    apiDidLoadAlgorithmTopVolumeMessage(Api&,
                                        const std::shared_ptr<AlgorithmTopVolumeMessage>& message) override {
        record("apiDidLoadAlgorithmTopVolumeMessage", "", message);
    }
    void apiDidLoadHistoricalGainersLosersMessage(
        Api&, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>& message) override {
        record("apiDidLoadHistoricalGainersLosersMessage", "", message);
    }
    void apiDidLoadMostTradedMessage(Api&,
                                     const std::shared_ptr<AlgorithmMostTradedMessage>& message) override {
        record("apiDidLoadMostTradedMessage", "", message);
    }
    void apiDidLoadPortfolioSystemMessage(Api&,
                                          const std::shared_ptr<PortfolioSystemMessage>& message) override {
        record("apiDidLoadPortfolioSystemMessage", "", message);
    }
    void apiDidLoadPortfolioModelMessage(Api&,
                                         const std::shared_ptr<PortfolioModelMessage>& message) override {
        record("apiDidLoadPortfolioModelMessage", "", message);
    }
    void
    apiDidLoadPortfolioInvestorMessage(Api&,
                                       const std::shared_ptr<PortfolioInsvestorMessage>& message) override {
        record("apiDidLoadPortfolioInvestorMessage", "", message);
    }
    void
    apiDidLoadCancelPortfolioMessage(Api&,
                                     const std::shared_ptr<CancelPortfolioModelMessage>& message) override {
        record("apiDidLoadCancelPortfolioMessage", "", message);
    }
    void apiDidLoadPortfolioStatisticsResponse(
        Api&, const std::shared_ptr<PortfolioStatisticsResponseMessage>& message) override {
        record("apiDidLoadPortfolioStatisticsResponse", "", message);
    }
    void apiDidLoadPortfolioRealtimeStatistics(
        Api&, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>& message) override {
        record("apiDidLoadPortfolioRealtimeStatistics", "", message);
    }
    void apiDidLoadPortfolioModelSubscribeMessage(
        Api&, const std::shared_ptr<PortfolioModelSubscribeMessage>& message) override {
        record("apiDidLoadPortfolioModelSubscribeMessage", "", message);
    }
    void apiDidLoadAlortMessage(Api&, const std::shared_ptr<AlortMessage>& message) override {
        record("apiDidLoadAlortMessage", "", message);
    }
    void apiDidLoadTradeSessionSwitch(Api&,
                                      const std::shared_ptr<TradeSessionSwitchMessage>& message) override {
        record("apiDidLoadTradeSessionSwitch", "", message);
    }
    void apiDidLoadSnapshotMessage(Api&, const std::shared_ptr<SnapshotMessage>& message) override {
        record("apiDidLoadSnapshotMessage", "", message);
    }
    void apiDidLoadProductMessage(Api&, const std::shared_ptr<ProductMessage>& message) override {
        record("apiDidLoadProductMessage", "", message);
    }
    void apiDidLoadProductDocumentResponse(
        Api&, const std::shared_ptr<ProductDocumentResponseMessage>& message) override {
        record("apiDidLoadProductDocumentResponse", "", message);
    }
    void apiDidLoadProductSubscriptionManagementResponse(
        Api&, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>& message) override {
        record("apiDidLoadProductSubscriptionManagementResponse", "", message);
    }
    void apiDidLoadExternalLinkMessage(Api&, const std::shared_ptr<ExternalLinkMessage>& message) override {
        record("apiDidLoadExternalLinkMessage", "", message);
    }
    void
    apiDidLoadExternalLinkRemoveMessage(Api&,
                                        const std::shared_ptr<ExternalLinkRemoveMessage>& message) override {
        record("apiDidLoadExternalLinkRemoveMessage", "", message);
    }
    void apiDidLoadInvestingStatisticsResponse(
        Api&, const std::shared_ptr<InvestingStatisticsResponseMessage>& message) override {
        record("apiDidLoadInvestingStatisticsResponse", "", message);
    }
    void apiDidLoadCustomListMessage(Api&, const std::shared_ptr<CustomListMessage>& message) override {
        record("apiDidLoadCustomListMessage", "", message);
    }
    void apiDidLoadFundamentals(Api&, const std::shared_ptr<IMessage>& message) override {
        record("apiDidLoadFundamentals", "", message);
    }
    void apiDidLoadFileMessage(Api&, const std::shared_ptr<FileMessage>& message) override {
        record("apiDidLoadFileMessage", "", message);
    }
    void apiDidLoadDividendsResponse(Api&,
                                     const std::shared_ptr<DividendsResponseMessage>& message) override {
        record("apiDidLoadDividendsResponse", "", message);
    }
    void apiDidLoadAlgorithmMarketConsensusMessage(
        Api&, const std::shared_ptr<AlgorithmMarketConsensusMessage>& message) override {
        record("apiDidLoadAlgorithmMarketConsensusMessage", "", message);
    }
    void apiDidLoadBrokerMessageHistoryResponse(
        Api&, const std::shared_ptr<BrokerMessageHistoryResponseMessage>& message) override {
        record("apiDidLoadBrokerMessageHistoryResponse", "", message);
    }
    void
    apiDidLoadBrokerMessageCounter(Api&,
                                   const std::shared_ptr<BrokerMessageCounterMessage>& message) override {
        record("apiDidLoadBrokerMessageCounter", "", message);
    }
    void apiDidLoadPriceLimits(Api&, const std::shared_ptr<PriceLimitsMessage>& message) override {
        record("apiDidLoadPriceLimits", "", message);
    }
    void apiDidLoadAlgorithmHeatmapMessage(Api&,
                                           const std::shared_ptr<AlgorithmHeatmapMessage>& message) override {
        record("apiDidLoadAlgorithmHeatmapMessage", "", message);
    }
    void
    apiDidLoadFundingRateMarkupPlan(Api&,
                                    const std::shared_ptr<FundingRateMarkupPlanMessage>& message) override {
        record("apiDidLoadFundingRateMarkupPlan", "", message);
    }
    void
    apiDidLoadCloseAccountResponse(Api&,
                                   const std::shared_ptr<CloseAccountResponseMessage>& message) override {
        record("apiDidLoadCloseAccountResponse", "", message);
    }

private:
    void record(std::string requirement, std::string arguments, std::shared_ptr<void> message) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({std::move(requirement), std::move(arguments), std::move(message)});
        }
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<ApiCall> calls_;
};

} // namespace quantelo::test
