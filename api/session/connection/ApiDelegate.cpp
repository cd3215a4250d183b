/*
 * Supplies fallback bodies for delegate callbacks: each one drops its arguments and passes a fixed
 * name to one shared helper, which prints a warning line to standard output. Nothing is stored
 * between calls, so they may come in any order, and a callback that arrives repeatedly prints
 * repeatedly. Control then goes straight back to the caller; the one question asked here,
 * shouldApiSendLogs, also answers false. The printed names are literals in Swift selector style
 * with one colon per parameter, so they have to be edited by hand when a signature changes.
 */
#include "session/connection/ApiDelegate.h"

#include <iostream>

namespace quantelo {

namespace {

// Takes a pointer to a terminated string and streams it as it is, so name must not be null. The
// unnamed namespace keeps the helper local to this source file.
void warnNotImplemented(const char* name) {
    // For the logon callback the line reads "WARNING. api delegate api(_:didLogonUser:) method is
    // not implemented". std::endl flushes each time, so the line is out before the callback
    // returns, at the price of a synchronous write on the delivering queue.
    std::cout << "WARNING. api delegate " << name << " method is not implemented" << std::endl;
}

} // namespace

// The message pointer is never dereferenced or copied, here and in the other message callbacks, so
// a null message prints the same line and no message lives longer because of it.
// Api::handleLogonAnswer has already set isLoggedOn_ when it calls this, so the session counts as
// logged on even if the delegate just warns.
void ApiDelegate::apiDidLogonUser(Api&, const std::shared_ptr<LogonMessage>&) {
    warnNotImplemented("api(_:didLogonUser:)");
}

// Both the verification id and the kind are lost here. Api::handleLogonAnswer returns right after
// asking, without scheduling pings or marking the session logged on, so a delegate that stops at
// this body leaves that logon unfinished.
void ApiDelegate::apiNeedVerificationWithId(Api&, std::int64_t, VerificationType) {
    warnNotImplemented("api(_:needVerificationWithId:verificationType:)");
}

// Called for an expired password just before the logon itself is reported. The user id is not
// printed, and returning from here does not hold the logon back.
void ApiDelegate::apiChangePasswordForUser(Api&, std::int64_t) {
    warnNotImplemented("api(_:changePasswordForUser:)");
}

// Reason, event flag, type and error code are all dropped, so the console shows that a logout was
// reported but not why. Api::handleLogout has cleared isLoggedOn_ before this call.
void ApiDelegate::apiDidLogoutWithReason(Api&, const std::string&, bool, LogoutType, std::int64_t) {
    warnNotImplemented("api(_:didLogoutWithReason:needEvent:type:errorCode:)");
}

// Api::handleProperty sets isTransferFinished_ before it calls this, so the connection's own flag
// is right whatever the delegate does.
void ApiDelegate::didFinishTransferApi(Api&) { warnNotImplemented("didFinishTransferApi(_:)"); }

// The quote callbacks from here on differ by message type: plain, level 3, level 2 and a level 2
// package each have their own method, and the printed name tells which one was reached.
void ApiDelegate::apiDidLoadQuoteMessage(Api&, const std::shared_ptr<QuoteMessage>&) {
    warnNotImplemented("api(_:didLoadQuoteMessage:)");
}

void ApiDelegate::apiDidLoadLevel3QuoteMessage(Api&, const std::shared_ptr<Level3QuoteMessage>&) {
    warnNotImplemented("api(_:didLoadLevel3QuoteMessage:)");
}

void ApiDelegate::apiDidLoadLevel2Quote(Api&, const std::shared_ptr<Level2QuoteMessage>&) {
    warnNotImplemented("api(_:didLoadLevel2Quote:)");
}

// Takes the package type, not the single Level2QuoteMessage of the method above; the two labels
// differ just by the ending "Package".
void ApiDelegate::apiDidLoadLevel2QuotePackage(Api&, const std::shared_ptr<Level2QuotePackageMessage>&) {
    warnNotImplemented("api(_:didLoadLevel2QuotePackage:)");
}

void ApiDelegate::apiDidLoadYTM(Api&, const std::shared_ptr<YTMMessage>&) {
    warnNotImplemented("api(_:didLoadYTM:)");
}

void ApiDelegate::apiDidLoadInstrument(Api&, const std::shared_ptr<InstrumentMessage>&) {
    warnNotImplemented("api(_:didLoadInstrument:)");
}

void ApiDelegate::apiDidLoadInstrumentGroup(Api&, const std::shared_ptr<InstrumentGroupMessage>&) {
    warnNotImplemented("api(_:didLoadInstrumentGroup:)");
}

void ApiDelegate::apiDidLoadUserGroup(Api&, const std::shared_ptr<UserGroupMessage>&) {
    warnNotImplemented("api(_:didLoadUserGroup:)");
}

void ApiDelegate::apiDidLoadPositionMessage(Api&, const std::shared_ptr<PositionMessage>&) {
    warnNotImplemented("api(_:didLoadPositionMessage:)");
}

void ApiDelegate::apiDidLoadMamGroup(Api&, const std::shared_ptr<MamGroupMessage>&) {
    warnNotImplemented("api(_:didLoadMamGroup:)");
}

// Carries a bare id instead of a message object. The id is not printed, so the log cannot tell
// which position was meant.
void ApiDelegate::apiDidClosePositionWithId(Api&, std::int64_t) {
    warnNotImplemented("api(_:didClosePositionWithId:)");
}

void ApiDelegate::apiDidLoadOrderMessage(Api&, const std::shared_ptr<OrderMessage>&) {
    warnNotImplemented("api(_:didLoadOrderMessage:)");
}

void ApiDelegate::apiDidLoadTradeMessage(Api&, const std::shared_ptr<TradeMessage>&) {
    warnNotImplemented("api(_:didLoadTradeMessage:)");
}

void ApiDelegate::apiDidLoadRouteMessage(Api&, const std::shared_ptr<RouteMessage>&) {
    warnNotImplemented("api(_:didLoadRouteMessage:)");
}

void ApiDelegate::apiDidLoadAccountMessage(Api&, const std::shared_ptr<AccountMessage>&) {
    warnNotImplemented("api(_:didLoadAccountMessage:)");
}

void ApiDelegate::apiDidLoadPammAccountStatusMessage(Api&, const std::shared_ptr<PammAccountStatusMessage>&) {
    warnNotImplemented("api(_:didLoadPammAccountStatusMessage:)");
}

void ApiDelegate::apiDidLoadNews(Api&, const std::shared_ptr<NewsMessage>&) {
    warnNotImplemented("api(_:didLoadNews:)");
}

// The error text itself is not printed, just the callback's name; an override that wants the text
// in the log has to write it.
void ApiDelegate::apiDidReceiveErrorMessage(Api&, const std::string&) {
    warnNotImplemented("api(_:didReceiveErrorMessage:)");
}

void ApiDelegate::apiDidReceiveBrandingRulesMessage(Api&, const std::shared_ptr<BrandingRulesResponse>&) {
    warnNotImplemented("api(_:didReceiveBrandingRulesMessage:)");
}

void ApiDelegate::apiDidReceiveRejectMessage(Api&, const std::shared_ptr<RejectMessage>&) {
    warnNotImplemented("api(_:didReceiveRejectMessage:)");
}

// Receives a ReportTableMessage, while apiDidLoadReportMessage further down receives a
// ReportMessage. The names are close, but the parameter types keep one from being used for the
// other.
void ApiDelegate::apiDidLoadReport(Api&, const std::shared_ptr<ReportTableMessage>&) {
    warnNotImplemented("api(_:didLoadReport:)");
}

void ApiDelegate::apiDidLoadChatMessage(Api&, const std::shared_ptr<ChatMessage>&) {
    warnNotImplemented("api(_:didLoadChatMessage:)");
}

// Three integers of the same type follow the connection, so the compiler cannot notice swapped
// arguments. The label gives their order: status, minimum length, maximum length, then the reason
// text.
void ApiDelegate::apiDidLoadChangePasswordStatus(Api&, std::int64_t, std::int64_t, std::int64_t,
                                                 const std::string&) {
    warnNotImplemented("api(_:didLoadChangePasswordStatus:minLength:maxLength:andReason:)");
}

// Shorter than the callback above: a status and a reason, with no length limits.
void ApiDelegate::apiDidLoadChangeTradingPasswordStatus(Api&, std::int64_t, const std::string&) {
    warnNotImplemented("api(_:didLoadChangeTradingPasswordStatus:andReason:)");
}

void ApiDelegate::apiDidLoadRule(Api&, const std::shared_ptr<RuleMessage>&) {
    warnNotImplemented("api(_:didLoadRule:)");
}

// Gets just a name, not a report. Neither the name nor any sign of it reaches the console.
void ApiDelegate::apiDidAllowReportWithName(Api&, const std::string&) {
    warnNotImplemented("api(_:didAllowReportWithName:)");
}

void ApiDelegate::apiDidLoadCommissionPlan(Api&, const std::shared_ptr<CommissionPlanMessage>&) {
    warnNotImplemented("api(_:didLoadCommissionPlan:)");
}

void ApiDelegate::apiDidLoadCustodialPlan(Api&, const std::shared_ptr<CustodialPlanMessage>&) {
    warnNotImplemented("api(_:didLoadCustodialPlan:)");
}

void ApiDelegate::apiDidLoadSpreadPlan(Api&, const std::shared_ptr<SpreadPlanMessage>&) {
    warnNotImplemented("api(_:didLoadSpreadPlan:)");
}

void ApiDelegate::apiDidLoadRiskPlan(Api&, const std::shared_ptr<RiskPlanMessage>&) {
    warnNotImplemented("api(_:didLoadRiskPlan:)");
}

void ApiDelegate::apiDidLoadAssetType(Api&, const std::shared_ptr<AssetTypeMessage>&) {
    warnNotImplemented("api(_:didLoadAssetType:)");
}

void ApiDelegate::apiDidLoadTradeSession(Api&, const std::shared_ptr<TradeSessionMessage>&) {
    warnNotImplemented("api(_:didLoadTradeSession:)");
}

void ApiDelegate::apiDidLoadCrossRatesMessage(Api&, const std::shared_ptr<CrossRatesMessage>&) {
    warnNotImplemented("api(_:didLoadCrossRatesMessage:)");
}

// The two doubles are the maintenance margin and then the available margin, as the label orders
// them; swapping them would still compile. The label spells the first "maintanceMargin", which
// matters when searching logs.
void ApiDelegate::apiOvernightNotificationForAccountId(Api&, std::int64_t, double, double, Date) {
    warnNotImplemented("api(_:overnightNotificationForAccountId:maintanceMargin:availableMargin:date:)");
}

void ApiDelegate::apiDidLoadAccountOperation(Api&, const std::shared_ptr<AccountOperationMessage>&) {
    warnNotImplemented("api(_:didLoadAccountOperation:)");
}

void ApiDelegate::apiDidLoadMarginCall(Api&, const std::shared_ptr<MarginCallMessage>&) {
    warnNotImplemented("api(_:didLoadMarginCall:)");
}

void ApiDelegate::apiDidLoadCrossRatePlan(Api&, const std::shared_ptr<CrossRatePlanMessage>&) {
    warnNotImplemented("api(_:didLoadCrossRatePlan:)");
}

// The value is optional, so a property without a value can be told from one whose value is an
// empty string. This body looks at neither.
void ApiDelegate::apiDidLoadPropertyWithName(Api&, const std::string&, const std::optional<std::string>&) {
    warnNotImplemented("api(_:didLoadPropertyWithName:andValue:)");
}

void ApiDelegate::apiDidLoadInstrumentDayPrices(Api&, const std::shared_ptr<InstrumentDayPricesMessage>&) {
    warnNotImplemented("api(_:didLoadInstrumentDayPrices:)");
}

void ApiDelegate::apiDidLoadInstrumentPrices(Api&, const std::shared_ptr<InstrumentPricesMessage>&) {
    warnNotImplemented("api(_:didLoadInstrumentPrices:)");
}

void ApiDelegate::apiDidLoadCheckMarginResponse(Api&, const std::shared_ptr<CheckMarginResponse>&) {
    warnNotImplemented("api(_:didLoadCheckMarginResponse:)");
}

void ApiDelegate::apiDidLoadSourceList(Api&, const std::shared_ptr<SourceListMessage>&) {
    warnNotImplemented("api(_:didLoadSourceList:)");
}

// The counterpart of apiDidLoadReport with the other report type; the label's ending "Message"
// separates the two in the output.
void ApiDelegate::apiDidLoadReportMessage(Api&, const std::shared_ptr<ReportMessage>&) {
    warnNotImplemented("api(_:didLoadReportMessage:)");
}

void ApiDelegate::apiDidLoadInterestsOnBalancePlanMessage(
    Api&, const std::shared_ptr<InterestsOnBalancePlanMessage>&) {
    warnNotImplemented("api(_:didLoadInterestsOnBalancePlanMessage:)");
}

// The method and its label share the spelling "Responce", while the parameter type is
// SubscribeResponseMessage, so a search for one spelling misses the other.
void ApiDelegate::apiDidLoadResponceMessage(Api&, const std::shared_ptr<SubscribeResponseMessage>&) {
    warnNotImplemented("api(_:didLoadResponceMessage:)");
}

// Api::noteReceived calls this for each received message before handling it, so a delegate that
// falls back to this body prints one line per message, whatever its type.
void ApiDelegate::didReceivedMessageApi(Api&) { warnNotImplemented("didReceivedMessageApi(_:)"); }

// The one callback with a result. It is const and changes nothing, yet it prints on each call, so
// a caller that asks often fills the console.
bool ApiDelegate::shouldApiSendLogs() const {
    warnNotImplemented("shouldApiSendLogs()");
    // False is the fallback answer: a delegate has to say yes explicitly for logs to be wanted.
    return false;
}

// Prints the method name alone, so nothing the message carries appears on standard output. Keep
// that in mind before adding arguments to the warning.
void ApiDelegate::apiDidReceiveOneTimePassword(Api&, const std::shared_ptr<OneTimePasswordMessage>&) {
    warnNotImplemented("api(_:didReceiveOneTimePassword:)");
}

void ApiDelegate::apiDidReceiveTradingUnlock(Api&, const std::shared_ptr<TradingUnlockMessageResponse>&) {
    warnNotImplemented("api(_:didReceiveTradingUnlock:)");
}

void ApiDelegate::apiDidLoadTradeSessionStatusMessage(Api&,
                                                      const std::shared_ptr<TradeSessionStatusMessage>&) {
    warnNotImplemented("api(_:didLoadTradeSessionStatusMessage:)");
}

// A different type from the InstrumentMessage of apiDidLoadInstrument, with its own label, so the
// two streams stay distinguishable.
void ApiDelegate::apiDidLoadTradeInstrumentMessage(Api&, const std::shared_ptr<TradeInstrumentMessage>&) {
    warnNotImplemented("api(_:didLoadTradeInstrumentMessage:)");
}

void ApiDelegate::apiDidLoadRiskWarnMessage(Api&, const std::shared_ptr<RiskWarnMessage>&) {
    warnNotImplemented("api(_:didLoadRiskWarnMessage:)");
}

// The method says TradeSignal and the type TradingSignalMessage; the label follows the method, as
// the labels here generally do.
void ApiDelegate::apiDidLoadTradeSignalMessage(Api&, const std::shared_ptr<TradingSignalMessage>&) {
    warnNotImplemented("api(_:didLoadTradeSignalMessage:)");
}

void ApiDelegate::apiDidLoadSubscriptionStrategy(Api&, const std::shared_ptr<SubscriptionStrategyMessage>&) {
    warnNotImplemented("api(_:didLoadSubscriptionStrategy:)");
}

void ApiDelegate::apiDidLoadStrategyMessage(Api&, const std::shared_ptr<TradingStrategyMessage>&) {
    warnNotImplemented("api(_:didLoadStrategyMessage:)");
}

void ApiDelegate::apiDidLoadTradingSystemRemove(Api&, const std::shared_ptr<TradingSystemRemoveMessage>&) {
    warnNotImplemented("api(_:didLoadTradingSystemRemove:)");
}

void ApiDelegate::apiDidLoadSeenTradingSignalMessage(Api&, const std::shared_ptr<SeenTradingSignalMessage>&) {
    warnNotImplemented("api(_:didLoadSeenTradingSignalMessage:)");
}

// Names the signal by id alone; there is no message to inspect, and the id is not printed.
void ApiDelegate::apiCancelTradingSignal(Api&, std::int64_t) {
    warnNotImplemented("api(_:cancelTradingSignal:)");
}

void ApiDelegate::apiDidLoadAlgorithmAvailableMessage(Api&,
                                                      const std::shared_ptr<AlgorithmAvailableMessage>&) {
    warnNotImplemented("api(_:didLoadAlgorithmAvailableMessage:)");
}

void ApiDelegate::apiDidLoadAlgorithmHighLowMessage(Api&, const std::shared_ptr<AlgorithmHighLowMessage>&) {
    warnNotImplemented("api(_:didLoadAlgorithmHighLowMessage:)");
}

void ApiDelegate::apiDidLoadAlgorithmGainersLosersMessage(
    Api&, const std::shared_ptr<AlgorithmGainersLosersMessage>&) {
    warnNotImplemented("api(_:didLoadAlgorithmGainersLosersMessage:)");
}

void ApiDelegate::apiDidLoadAlgorithmTopVolumeMessage(Api&,
                                                      const std::shared_ptr<AlgorithmTopVolumeMessage>&) {
    warnNotImplemented("api(_:didLoadAlgorithmTopVolumeMessage:)");
}

// The parameter type starts with "Algorithm" but the method and label do not, unlike the gainers
// and losers callback above.
void ApiDelegate::apiDidLoadHistoricalGainersLosersMessage(
    Api&, const std::shared_ptr<AlgorithmHistoricalGainersLosersMessage>&) {
    warnNotImplemented("api(_:didLoadHistoricalGainersLosersMessage:)");
}

void ApiDelegate::apiDidLoadMostTradedMessage(Api&, const std::shared_ptr<AlgorithmMostTradedMessage>&) {
    warnNotImplemented("api(_:didLoadMostTradedMessage:)");
}

void ApiDelegate::apiDidLoadPortfolioSystemMessage(Api&, const std::shared_ptr<PortfolioSystemMessage>&) {
    warnNotImplemented("api(_:didLoadPortfolioSystemMessage:)");
}

void ApiDelegate::apiDidLoadPortfolioModelMessage(Api&, const std::shared_ptr<PortfolioModelMessage>&) {
    warnNotImplemented("api(_:didLoadPortfolioModelMessage:)");
}

// The parameter type is spelled PortfolioInsvestorMessage while the method and label say Investor;
// an override must use the type's spelling to match the signature.
void ApiDelegate::apiDidLoadPortfolioInvestorMessage(Api&,
                                                     const std::shared_ptr<PortfolioInsvestorMessage>&) {
    warnNotImplemented("api(_:didLoadPortfolioInvestorMessage:)");
}

void ApiDelegate::apiDidLoadCancelPortfolioMessage(Api&,
                                                   const std::shared_ptr<CancelPortfolioModelMessage>&) {
    warnNotImplemented("api(_:didLoadCancelPortfolioMessage:)");
}

void ApiDelegate::apiDidLoadPortfolioModelSubscribeMessage(
    Api&, const std::shared_ptr<PortfolioModelSubscribeMessage>&) {
    warnNotImplemented("api(_:didLoadPortfolioModelSubscribeMessage:)");
}

} // namespace quantelo
