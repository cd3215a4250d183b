// The ApiDelegate requirements that Server passes on unchanged to its
// ServerDelegate, one per row of ServerDelegateTable.cpp.
#include "session/connection/Server.h"

#include "session/connection/ServerDelegate.h"

namespace quantelo {

// Carries only the user's id. Compare didChangePassword at the end, which passes on no argument at
// all.
void Server::apiChangePasswordForUser(Api&, std::int64_t userId) {
    // The delegate is read once into target, and that same value is tested and then called, so the
    // test and the call can't see two different delegates. With no delegate the notice is dropped:
    // nothing is queued or kept for one set later. The forwarders below follow the same pattern.
    if (auto target = delegate())
        target->serverChangePasswordForUser(*this, userId);
}

// The unnamed Api& is not passed on, so the receiver learns which server logged out but not which
// of its connections. The error code stops here too. For example, checkServerTimeouts sends
// connectionError (1), and what goes on is the reason text, needEvent false and
// LogoutType::reconnect.
void Server::apiDidLogoutWithReason(Api&, const std::string& reason, bool needEvent, LogoutType type,
                                    std::int64_t /*errorCode*/) {
    // The call is made directly on the caller's thread, with no switch to another queue. A slow
    // receiver therefore holds up the connection code that reported the event.
    if (auto target = delegate())
        target->serverDidLogoutWithReason(*this, reason, needEvent, type);
}

// The shared pointer goes on as it came: the message is neither copied nor changed here, and a
// null pointer would not be stopped. The same holds for the other forwarders that carry a message.
void Server::apiDidLoadQuoteMessage(Api&, const std::shared_ptr<QuoteMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadQuoteMessage(*this, message);
}

// Level 3 quotes have their own path and message type, so a receiver that handles only
// apiDidLoadQuoteMessage's counterpart does not see them.
void Server::apiDidLoadLevel3QuoteMessage(Api&, const std::shared_ptr<Level3QuoteMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadLevel3QuoteMessage(*this, message);
}

// One level 2 message per call; packages come through the next method.
void Server::apiDidLoadLevel2Quote(Api&, const std::shared_ptr<Level2QuoteMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadLevel2Quote(*this, message);
}

// The package is handed on whole. It is not split into calls of serverDidLoadLevel2Quote, so a
// receiver that wants all level 2 data has to handle both.
void Server::apiDidLoadLevel2QuotePackage(Api&, const std::shared_ptr<Level2QuotePackageMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadLevel2QuotePackage(*this, message);
}

void Server::apiDidLoadYTM(Api&, const std::shared_ptr<YTMMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadYTM(*this, message);
}

// Nothing here waits for the instrument's group or sorts the two. They reach the receiver in the
// order in which the connections report them.
void Server::apiDidLoadInstrument(Api&, const std::shared_ptr<InstrumentMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInstrument(*this, message);
}

void Server::apiDidLoadInstrumentGroup(Api&, const std::shared_ptr<InstrumentGroupMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInstrumentGroup(*this, message);
}

// User groups and instrument groups are separate message types with separate targets, so a change
// to one path leaves the other alone.
void Server::apiDidLoadUserGroup(Api&, const std::shared_ptr<UserGroupMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadUserGroup(*this, message);
}

// Brings the whole position, while the closing notice below brings only an id.
void Server::apiDidLoadPositionMessage(Api&, const std::shared_ptr<PositionMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPositionMessage(*this, message);
}

// The order of the definitions in this file has no effect on where a call goes, since each one
// names its target. The row order of the delegate table does matter, because rows there are found
// by number.
void Server::apiDidLoadMamGroup(Api&, const std::shared_ptr<MamGroupMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadMamGroup(*this, message);
}

// Only the id arrives, so the receiver must find the position it already holds under that id.
// Server does no lookup and does not check that the id is known.
void Server::apiDidClosePositionWithId(Api&, std::int64_t positionId) {
    if (auto target = delegate())
        target->serverDidClosePositionWithId(*this, positionId);
}

// Orders and trades are passed on separately. Server does not match a trade with its order.
void Server::apiDidLoadOrderMessage(Api&, const std::shared_ptr<OrderMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadOrderMessage(*this, message);
}

void Server::apiDidLoadTradeMessage(Api&, const std::shared_ptr<TradeMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeMessage(*this, message);
}

// Forwarded as a message of its own and not merged into any account data by Server.
void Server::apiDidLoadPammAccountStatusMessage(Api&,
                                                const std::shared_ptr<PammAccountStatusMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPammAccountStatusMessage(*this, message);
}

void Server::apiDidLoadNews(Api&, const std::shared_ptr<NewsMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadNews(*this, message);
}

// Plain text without a code. Passing it on neither logs the connection out nor touches any state
// of the Server; a failure of the connection itself takes the serverDidFailWithError path.
void Server::apiDidReceiveErrorMessage(Api&, const std::string& comment) {
    if (auto target = delegate())
        target->serverDidReceiveErrorMessage(*this, comment);
}

void Server::apiDidReceiveBrandingRulesMessage(Api&, const std::shared_ptr<BrandingRulesResponse>& message) {
    if (auto target = delegate())
        target->serverDidReceiveBrandingRulesMessage(*this, message);
}

// A rejection keeps its structured message, unlike the error text above, so the receiver can read
// its fields instead of parsing a string.
void Server::apiDidReceiveRejectMessage(Api&, const std::shared_ptr<RejectMessage>& message) {
    if (auto target = delegate())
        target->serverDidReceiveRejectMessage(*this, message);
}

// Takes a ReportTableMessage. The similarly named apiDidLoadReportMessage takes a ReportMessage,
// and the two have different targets.
void Server::apiDidLoadReport(Api&, const std::shared_ptr<ReportTableMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadReport(*this, message);
}

void Server::apiDidLoadChatMessage(Api&, const std::shared_ptr<ChatMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadChatMessage(*this, message);
}

// Status, minimum and maximum length are three neighbouring arguments of one type, so the compiler
// would accept them in the wrong order. A status of 0 with lengths 8 and 20 must leave as 0, 8,
// 20.
void Server::apiDidLoadChangePasswordStatus(Api&, std::int64_t status, std::int64_t minLength,
                                            std::int64_t maxLength, const std::string& reason) {
    // The numbers are passed on uninterpreted: Server does not decide here whether the status
    // means success, nor compare the two lengths.
    if (auto target = delegate())
        target->serverDidLoadChangePasswordStatus(*this, status, minLength, maxLength, reason);
}

// The trading password has its own status notice, which carries no length limits. It should not be
// folded into the method above, whose receiver expects them.
void Server::apiDidLoadChangeTradingPasswordStatus(Api&, std::int64_t status, const std::string& reason) {
    if (auto target = delegate())
        target->serverDidLoadChangeTradingPasswordStatus(*this, status, reason);
}

void Server::apiDidLoadRule(Api&, const std::shared_ptr<RuleMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadRule(*this, message);
}

// One name per call. Server keeps no list of allowed reports, so a receiver that needs the full
// set has to collect the names itself.
void Server::apiDidAllowReportWithName(Api&, const std::string& name) {
    if (auto target = delegate())
        target->serverDidAllowReportWithName(*this, name);
}

// The commission, custodial, spread and risk plans each have their own message type and target.
// When adding another plan, change the parameter type and the target's name together.
void Server::apiDidLoadCommissionPlan(Api&, const std::shared_ptr<CommissionPlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCommissionPlan(*this, message);
}

void Server::apiDidLoadCustodialPlan(Api&, const std::shared_ptr<CustodialPlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCustodialPlan(*this, message);
}

void Server::apiDidLoadSpreadPlan(Api&, const std::shared_ptr<SpreadPlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadSpreadPlan(*this, message);
}

// As with the other plans, Server keeps no copy. A receiver that attaches later gets nothing
// replayed from here.
void Server::apiDidLoadRiskPlan(Api&, const std::shared_ptr<RiskPlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadRiskPlan(*this, message);
}

void Server::apiDidLoadAssetType(Api&, const std::shared_ptr<AssetTypeMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAssetType(*this, message);
}

// The session itself. Its status and its switch arrive through apiDidLoadTradeSessionStatusMessage
// and apiDidLoadTradeSessionSwitch, which are forwarded separately.
void Server::apiDidLoadTradeSession(Api&, const std::shared_ptr<TradeSessionMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeSession(*this, message);
}

// Carries the rates; the plan for them is a different message, handled by apiDidLoadCrossRatePlan.
void Server::apiDidLoadCrossRatesMessage(Api&, const std::shared_ptr<CrossRatesMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCrossRatesMessage(*this, message);
}

// The two margins are both doubles, so swapping them would still compile. The maintenance figure
// goes first and the available one second; with 500 and 320 the receiver must see 500, 320.
void Server::apiOvernightNotificationForAccountId(Api&, std::int64_t accountId, double maintanceMargin,
                                                  double availableMargin, Date date) {
    // Account, margins and date are passed as separate values, not as a message object, and Server
    // does not compare the margins or act on a shortfall.
    if (auto target = delegate())
        target->serverOvernightNotificationForAccountId(*this, accountId, maintanceMargin, availableMargin,
                                                        date);
}

void Server::apiDidLoadAccountOperation(Api&, const std::shared_ptr<AccountOperationMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAccountOperation(*this, message);
}

// Only passes the margin call on; no order or position is touched here.
void Server::apiDidLoadMarginCall(Api&, const std::shared_ptr<MarginCallMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadMarginCall(*this, message);
}

void Server::apiDidLoadCrossRatePlan(Api&, const std::shared_ptr<CrossRatePlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCrossRatePlan(*this, message);
}

// The value may be absent, which is not the same as an empty string. The optional is forwarded
// whole, so the receiver can tell the two cases apart; unwrapping it here with a default would
// lose that.
void Server::apiDidLoadPropertyWithName(Api&, const std::string& name,
                                        const std::optional<std::string>& value) {
    if (auto target = delegate())
        target->serverDidLoadPropertyWithName(*this, name, value);
}

// Day prices and the instrument prices of the next method are two message types with two targets,
// and neither is derived from the other here.
void Server::apiDidLoadInstrumentDayPrices(Api&, const std::shared_ptr<InstrumentDayPricesMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInstrumentDayPrices(*this, message);
}

void Server::apiDidLoadInstrumentPrices(Api&, const std::shared_ptr<InstrumentPricesMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInstrumentPrices(*this, message);
}

// An answer to a margin check. Server does not pair it with a request, so any matching is up to
// the receiver.
void Server::apiDidLoadCheckMarginResponse(Api&, const std::shared_ptr<CheckMarginResponse>& message) {
    if (auto target = delegate())
        target->serverDidLoadCheckMarginResponse(*this, message);
}

void Server::apiDidLoadSourceList(Api&, const std::shared_ptr<SourceListMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadSourceList(*this, message);
}

// See apiDidLoadReport for the table form; the names differ by one word but the message types are
// unrelated parameters.
void Server::apiDidLoadReportMessage(Api&, const std::shared_ptr<ReportMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadReportMessage(*this, message);
}

void Server::apiDidLoadInterestsOnBalancePlanMessage(
    Api&, const std::shared_ptr<InterestsOnBalancePlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInterestsOnBalancePlanMessage(*this, message);
}

// The method's name is general, but the parameter is a SubscribeResponseMessage, so this is not a
// path for replies of other types.
void Server::apiDidLoadResponceMessage(Api&, const std::shared_ptr<SubscribeResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadResponceMessage(*this, message);
}

// Carries no message and only says that something arrived on one of the connections. The receiver
// can use it as a sign of activity but cannot tell the kind of message or the connection.
void Server::didReceivedMessageApi(Api&) {
    if (auto target = delegate())
        target->serverDidReceiveMessage(*this);
}

// Passed on without being stored or logged here, so the password lives in Server no longer than
// the call.
void Server::apiDidReceiveOneTimePassword(Api&, const std::shared_ptr<OneTimePasswordMessage>& message) {
    if (auto target = delegate())
        target->serverDidReceiveOneTimePassword(*this, message);
}

// Forwards the response only; Server does not record whether trading is unlocked.
void Server::apiDidReceiveTradingUnlock(Api&, const std::shared_ptr<TradingUnlockMessageResponse>& message) {
    if (auto target = delegate())
        target->serverDidReceiveTradingUnlock(*this, message);
}

// Reports a status separately from the session data, so a receiver must combine the two itself.
void Server::apiDidLoadTradeSessionStatusMessage(Api&,
                                                 const std::shared_ptr<TradeSessionStatusMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeSessionStatusMessage(*this, message);
}

// Distinct from apiDidLoadInstrument: both the message type and the target differ.
void Server::apiDidLoadTradeInstrumentMessage(Api&, const std::shared_ptr<TradeInstrumentMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeInstrumentMessage(*this, message);
}

void Server::apiDidLoadRiskWarnMessage(Api&, const std::shared_ptr<RiskWarnMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadRiskWarnMessage(*this, message);
}

// The method says TradeSignal while the message type says TradingSignal, so a search for either
// spelling finds only part of this path.
void Server::apiDidLoadTradeSignalMessage(Api&, const std::shared_ptr<TradingSignalMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeSignalMessage(*this, message);
}

// Subscriptions to strategies and the strategies themselves, below, are forwarded independently
// and in arrival order.
void Server::apiDidLoadSubscriptionStrategy(Api&,
                                            const std::shared_ptr<SubscriptionStrategyMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadSubscriptionStrategy(*this, message);
}

void Server::apiDidLoadStrategyMessage(Api&, const std::shared_ptr<TradingStrategyMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadStrategyMessage(*this, message);
}

// Removal comes as a whole message, in contrast to the cancelled signal further down, which is
// reported by its id alone.
void Server::apiDidLoadTradingSystemRemove(Api&, const std::shared_ptr<TradingSystemRemoveMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradingSystemRemove(*this, message);
}

void Server::apiDidLoadSeenTradingSignalMessage(Api&,
                                                const std::shared_ptr<SeenTradingSignalMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadSeenTradingSignalMessage(*this, message);
}

// Gives only the signal's id; the receiver must look up the signal it got earlier and cope with an
// id it does not hold.
void Server::apiCancelTradingSignal(Api&, std::int64_t tradingSignalId) {
    if (auto target = delegate())
        target->serverCancelTradingSignal(*this, tradingSignalId);
}

// Starts a run of algorithm results. Each kind has its own target, so a new kind needs a forwarder
// and a delegate requirement of its own.
void Server::apiDidLoadAlgorithmAvailableMessage(Api&,
                                                 const std::shared_ptr<AlgorithmAvailableMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmAvailableMessage(*this, message);
}

void Server::apiDidLoadAlgorithmHighLowMessage(Api&,
                                               const std::shared_ptr<AlgorithmHighLowMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmHighLowMessage(*this, message);
}

// Current gainers and losers; the historical ones come as another type through
// apiDidLoadHistoricalGainersLosersMessage.
void Server::apiDidLoadAlgorithmGainersLosersMessage(
    Api&, const std::shared_ptr<AlgorithmGainersLosersMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmGainersLosersMessage(*this, message);
}

void Server::apiDidLoadAlgorithmTopVolumeMessage(Api&,
                                                 const std::shared_ptr<AlgorithmTopVolumeMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmTopVolumeMessage(*this, message);
}

// The method leaves out the word Algorithm that its message type carries; the same is true of the
// most traded message below.
void Server::apiDidLoadHistoricalGainersLosersMessage(
    Api&, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadHistoricalGainersLosersMessage(*this, message);
}

void Server::apiDidLoadMostTradedMessage(Api&, const std::shared_ptr<AlgorithmMostTradedMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadMostTradedMessage(*this, message);
}

// System, model and investor messages are forwarded one by one, and Server builds no link between
// them.
void Server::apiDidLoadPortfolioSystemMessage(Api&, const std::shared_ptr<PortfolioSystemMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioSystemMessage(*this, message);
}

void Server::apiDidLoadPortfolioModelMessage(Api&, const std::shared_ptr<PortfolioModelMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioModelMessage(*this, message);
}

// The type is spelled PortfolioInsvestorMessage while both methods say PortfolioInvestor; keep
// this in mind when searching for uses.
void Server::apiDidLoadPortfolioInvestorMessage(Api&,
                                                const std::shared_ptr<PortfolioInsvestorMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioInvestorMessage(*this, message);
}

// Takes a CancelPortfolioModelMessage, and Server removes nothing itself.
void Server::apiDidLoadCancelPortfolioMessage(Api&,
                                              const std::shared_ptr<CancelPortfolioModelMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCancelPortfolioMessage(*this, message);
}

// The statistics response and the realtime statistics of the next method have different types and
// targets, so one cannot stand in for the other.
void Server::apiDidLoadPortfolioStatisticsResponse(
    Api&, const std::shared_ptr<PortfolioStatisticsResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioStatisticsResponse(*this, message);
}

void Server::apiDidLoadPortfolioRealtimeStatistics(
    Api&, const std::shared_ptr<PortfolioRealtimeStatisticsMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioRealtimeStatistics(*this, message);
}

void Server::apiDidLoadPortfolioModelSubscribeMessage(
    Api&, const std::shared_ptr<PortfolioModelSubscribeMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPortfolioModelSubscribeMessage(*this, message);
}

// The spelling Alort is shared by the method, its target and the type, so a rename has to cover
// all three.
void Server::apiDidLoadAlortMessage(Api&, const std::shared_ptr<AlortMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlortMessage(*this, message);
}

// Announces a switch and is forwarded without changing any session state in Server.
void Server::apiDidLoadTradeSessionSwitch(Api&, const std::shared_ptr<TradeSessionSwitchMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadTradeSessionSwitch(*this, message);
}

void Server::apiDidLoadSnapshotMessage(Api&, const std::shared_ptr<SnapshotMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadSnapshotMessage(*this, message);
}

void Server::apiDidLoadProductMessage(Api&, const std::shared_ptr<ProductMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadProductMessage(*this, message);
}

// Document responses have their own path next to the product message and are not attached to a
// product here.
void Server::apiDidLoadProductDocumentResponse(
    Api&, const std::shared_ptr<ProductDocumentResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadProductDocumentResponse(*this, message);
}

void Server::apiDidLoadProductSubscriptionManagementResponse(
    Api&, const std::shared_ptr<ProductSubscriptionManagementResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadProductSubscriptionManagementResponse(*this, message);
}

// Additions and removals of external links are two calls. Their order must be kept, or a removed
// link could reappear at the receiver.
void Server::apiDidLoadExternalLinkMessage(Api&, const std::shared_ptr<ExternalLinkMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadExternalLinkMessage(*this, message);
}

void Server::apiDidLoadExternalLinkRemoveMessage(Api&,
                                                 const std::shared_ptr<ExternalLinkRemoveMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadExternalLinkRemoveMessage(*this, message);
}

void Server::apiDidLoadInvestingStatisticsResponse(
    Api&, const std::shared_ptr<InvestingStatisticsResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadInvestingStatisticsResponse(*this, message);
}

void Server::apiDidLoadCustomListMessage(Api&, const std::shared_ptr<CustomListMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCustomListMessage(*this, message);
}

// The parameter is the general IMessage, so the signature does not say which concrete message
// arrives. The receiver has to find that out itself.
void Server::apiDidLoadFundamentals(Api&, const std::shared_ptr<IMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadFundamentals(*this, message);
}

void Server::apiDidLoadFileMessage(Api&, const std::shared_ptr<FileMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadFileMessage(*this, message);
}

void Server::apiDidLoadDividendsResponse(Api&, const std::shared_ptr<DividendsResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadDividendsResponse(*this, message);
}

void Server::apiDidLoadAlgorithmMarketConsensusMessage(
    Api&, const std::shared_ptr<AlgorithmMarketConsensusMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmMarketConsensusMessage(*this, message);
}

// A history reply, forwarded apart from the counter message below; Server does not derive the
// count from the history.
void Server::apiDidLoadBrokerMessageHistoryResponse(
    Api&, const std::shared_ptr<BrokerMessageHistoryResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadBrokerMessageHistoryResponse(*this, message);
}

void Server::apiDidLoadBrokerMessageCounter(Api&,
                                            const std::shared_ptr<BrokerMessageCounterMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadBrokerMessageCounter(*this, message);
}

void Server::apiDidLoadPriceLimits(Api&, const std::shared_ptr<PriceLimitsMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadPriceLimits(*this, message);
}

void Server::apiDidLoadAlgorithmHeatmapMessage(Api&,
                                               const std::shared_ptr<AlgorithmHeatmapMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadAlgorithmHeatmapMessage(*this, message);
}

void Server::apiDidLoadFundingRateMarkupPlan(Api&,
                                             const std::shared_ptr<FundingRateMarkupPlanMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadFundingRateMarkupPlan(*this, message);
}

// The response is only passed on. Closing the account does not log the server out in this method.
void Server::apiDidLoadCloseAccountResponse(Api&,
                                            const std::shared_ptr<CloseAccountResponseMessage>& message) {
    if (auto target = delegate())
        target->serverDidLoadCloseAccountResponse(*this, message);
}

// Names neither an Api nor the Server, so a receiver that serves several servers cannot tell from
// this call which one it concerns.
void Server::didChangePassword() {
    if (auto target = delegate())
        target->serverDidChangePassword();
}

} // namespace quantelo
