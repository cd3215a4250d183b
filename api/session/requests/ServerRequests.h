#pragma once

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/MessageIDFwd.h"
#include "protocol/KXEBusinessReject.h"
#include "protocol/SymbolID.h"
#include "session/connection/Api.h"
#include "trading/TradingMessageBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class CheckMarginResponse;
class Decimal;
class ServerConnections;
class TradingRequestContext;
struct Account;
struct AlortModel;
struct Order;
struct Position;

// Which connection carries a request.
enum class RequestRule {
    // The trade connection of the operation's account (or of an explicit id).
    account,
    // The first trade connection of the account map.
    anyAccount,
    // The trade connection of the main account of the session's cache.
    mainAccount,
    // The quote connection of the route.
    route,
    // The first quote connection.
    anyQuote,
    // The cluster entry point.
    entryPoint,
};

// Every request the server sends after the logon.
enum class ServerRequest {
    placeOrder,
    placeOrders,
    cancelOrder,
    replaceOrder,
    closePosition,
    modifyPosition,
    exercisePosition,
    sendPositionOrder,
    checkMargin,
    requestInstrumentStrikes,
    requestInstrumentList,
    requestInstrumentById,
    requestInstrumentByTradableId,
    requestInstrumentByName,
    requestYieldToMaturity,
    requestReportGroups,
    requestPortfolioStatistics,
    requestPortfolioModels,
    requestOneTimePassword,
    unlockTrading,
    changeTradingPassword,
    changePassword,
    requestTradingSignals,
    markTradingSignalSeen,
    subscribeTradingStrategy,
    createAlort,
    replaceAlort,
    commandAlort,
    sendBrokerMessageResponse,
    requestBrokerMessageHistory,
    sendChat,
    requestCloseAccount,
    cancelCloseAccount,
    changeAccountAlias,
    requestWithdrawal,
    requestProductSubscriptionHistory,
    requestProductDocument,
    manageProductSubscription,
    requestInvestingStatistics,
    requestIPOs,
    requestDividends,
    sendInformationMessage,
    subscribeAlgorithm,
    subscribeForCrosses,
    sendSubscription,
    subscribeNews,
    requestNews,
    requestSnapshot,
    requestHistoryChangedRange,
    requestHistoryFiles,
    requestFile,
};

// One row of the routing table: the request, the message type it sends and
// the rule that picks its connection.
struct RequestRoute {
    ServerRequest request;
    const char* name;
    MessageID type;
    RequestRule rule;
};

// The routing table, in the order of ServerRequest.
const std::vector<RequestRoute>& requestRoutes();
const RequestRoute& requestRoute(ServerRequest request);

// Why a request failed.
struct RequestError {
    enum class Kind {
        // No connection for the account, route or rule.
        noConnection,
        // The connection could not send or lost the request (see ApiRequestError).
        connection,
        // The server answered with a business reject.
        rejected,
        // The request could not be built.
        refused,
        // The reply did not come within the connection's reply time-out.
        timedOut,
    };
    RequestError() = default;
    RequestError(Kind kind, std::string text, std::optional<KXEBusinessReject> rejectCode = std::nullopt)
        : kind(kind), text(std::move(text)), rejectCode(rejectCode) {}

    Kind kind = Kind::noConnection;
    // The reject's comment, or what went wrong.
    std::string text;
    // The business reject's code, for a reject.
    std::optional<KXEBusinessReject> rejectCode;
};

// The end of a request: the reply message when one was awaited and came, or
// the error. Runs once, on "trade_queue" (or on the caller's thread when the
// request could not be sent at all).
using RequestCompletion =
    std::function<void(const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error)>;

// The request senders of a logon: each builds its message, picks the
// connection by the routing table and sends. A request with no connection, or
// that cannot be built, ends with an error through its completion, or, when it
// has none, through the error sink; a reply that is a business reject ends
// the request with a `rejected` error. Replies come within the connection's
// reply time-out or end with an error.
class ServerRequests {
public:
    // What the requests read of the session's data caches: the main account,
    // and the first account of the account map (-1 when there is none); an
    // account by id; the logged-on user's id; whether the user may look up
    // instruments outside the fixed list; and where the ids of the session's
    // own product-history requests are recorded. A missing function answers
    // "none".
    struct AccountSource {
        std::function<std::int64_t()> mainAccountID;
        std::function<std::int64_t()> firstAccountID;
        std::function<std::shared_ptr<const Account>(std::int64_t accountID)> account;
        std::function<std::optional<std::int64_t>()> userID;
        std::function<bool()> useUnfixedList;
        std::function<void(std::int32_t requestID)> recordProductHistoryRequest;
    };
    using ErrorSink = std::function<void(const std::string& text)>;

    // The trading requests are written over `tradingContext` (the session's;
    // none: the context that knows nothing).
    ServerRequests(std::shared_ptr<const ServerConnections> connections, AccountSource accounts,
                   ErrorSink errorSink,
                   std::shared_ptr<const TradingRequestContext> tradingContext = nullptr);

    // What writes the trading requests, over the session's trading context.
    const TradingMessageBuilder& tradingBuilder() const { return tradingBuilder_; }

    // The connection the rule of `request` picks; `key` is the account id or
    // route id where the rule needs one.
    std::shared_ptr<Api> connectionFor(ServerRequest request, std::int64_t key) const;
    // Sends a built message by the routing table.
    void send(ServerRequest request, std::int64_t key, const std::shared_ptr<Message>& message,
              RequestCompletion completion = {}, bool awaitReply = false) const;

    // The trading requests below await their first reply when given a
    // completion (the order or position report that carries the request's
    // number, or a business reject), and end with the reply time-out when it
    // does not come; without one they are sent and forgotten.
    void placeOrder(const Order& order, RequestCompletion completion = {}) const;
    // Each order goes on its own account's trade connection.
    void placeOrders(const std::vector<Order>& orders, RequestCompletion completion = {}) const;
    void cancelOrder(const Order& order, RequestCompletion completion = {}) const;
    void replaceOrder(Order changed, const Order& working, RequestCompletion completion = {}) const;
    // The positions are grouped by account; one message per account.
    void closePosition(const std::vector<Position>& positions, RequestCompletion completion = {}) const;
    void modifyPosition(const Position& position, RequestCompletion completion = {}) const;
    void sendPositionOrder(const Position& position, RequestCompletion completion = {}) const;
    // Awaits the check-margin reply.
    void checkMargin(const Order& order, RequestCompletion completion) const;
    using CheckMarginCompletion = std::function<void(const std::shared_ptr<CheckMarginResponse>& response)>;
    // The margin check of the order on its account's trade connection: the
    // completion receives the reply of type checkMarginResp, decoded, and is
    // never called otherwise (no connection, another reply type, a failure).
    void checkMarginRequest(const Order& order, CheckMarginCompletion completion) const;
    void requestOneTimePassword(std::int64_t accountID, ExtResource resource,
                                RequestCompletion completion = {}) const;
    void unlockTrading(const std::string& tradingPassword, const std::string& oneTimePassword,
                       std::int64_t encryptionType, ExtResource resource, std::int64_t accountID,
                       RequestCompletion completion = {}) const;
    // On the account of the first account of the session's cache.
    void changeTradingPassword(const std::string& oldPassword, const std::string& newPassword,
                               RequestCompletion completion = {}) const;
    void requestTradingSignals(RequestCompletion completion = {}) const;
    void subscribeForCrosses(SubscriptionAction action, RequestCompletion completion = {}) const;

    // ---- positions, instruments and statistics on an account's connection

    // Exercises the position's option (status 0) or cancels its pending
    // exercise (status 1).
    void exercisePosition(const Position& position, std::int8_t status,
                          RequestCompletion completion = {}) const;
    // Awaits the strikes of the contract; the caller stores them.
    void requestInstrumentStrikes(std::int64_t accountID, std::int64_t contractID,
                                  RequestCompletion completion) const;
    // Awaits the answer of the instrument search.
    void requestInstrumentList(std::int64_t accountID, const std::optional<std::string>& name,
                               const std::vector<std::int8_t>& instrumentTypes,
                               const std::vector<std::string>& exchanges,
                               std::optional<std::int64_t> sequenceID, std::optional<std::int32_t> requestID,
                               const std::optional<std::string>& assetSharesName,
                               RequestCompletion completion) const;
    // Sent only when the user may look up instruments outside the fixed
    // list; otherwise nothing is sent and the completion is not called.
    void requestInstrumentById(std::int32_t instrumentID, RequestCompletion completion = {}) const;
    void requestInstrumentByTradableId(std::int64_t tradableID, RequestCompletion completion = {}) const;
    void requestInstrumentByName(std::int64_t accountID, const std::string& name,
                                 RequestCompletion completion = {}) const;
    void requestYieldToMaturity(std::int64_t accountID, std::int32_t routeID, std::int32_t instrumentID,
                                RequestCompletion completion = {}) const;
    void requestReportGroups(std::int64_t accountID, const ReportDescriptor& report, std::int32_t requestID,
                             bool technical, RequestCompletion completion = {}) const;
    void requestPortfolioStatistics(std::int64_t accountID, const std::optional<SymbolID>& symbol,
                                    std::int8_t kind, std::optional<std::int64_t> start,
                                    std::optional<std::int64_t> end, std::int32_t requestID,
                                    RequestCompletion completion = {}) const;
    void requestPortfolioModels(RequestCompletion completion = {}) const;
    // The user's password, on the account's connection, with the access token
    // of the logon.
    void changePassword(const std::string& newPassword, const std::string& oldPassword,
                        const std::optional<std::string>& verificationPassword, std::int64_t userID,
                        std::int64_t accountID, RequestCompletion completion = {}) const;
    void changeAccountAlias(std::int64_t accountID, const std::string& alias,
                            RequestCompletion completion = {}) const;
    // Withdraws `amount` of the asset from the account: an account operation
    // of the negated amount with a comment naming both. Nothing is sent when
    // the account, or its account of that asset, is unknown.
    void requestWithdrawal(std::int64_t accountID, std::int64_t assetID, const Decimal& amount,
                           RequestCompletion completion = {}) const;

    // ---- on the main account's connection

    void markTradingSignalSeen(std::int64_t tradingSignalID, RequestCompletion completion = {}) const;
    void subscribeTradingStrategy(std::int64_t tradingSystemID, RequestCompletion completion = {}) const;
    void createAlort(const AlortModel& alort, RequestCompletion completion = {}) const;
    void replaceAlort(const AlortModel& alort, RequestCompletion completion = {}) const;
    void commandAlort(std::int64_t alortID, AlortCommand command, RequestCompletion completion = {}) const;
    void sendBrokerMessageResponse(std::int64_t brokerMessageID, const std::optional<std::string>& answer,
                                   std::int8_t answerKind, RequestCompletion completion = {}) const;
    // Awaits the history of the user's broker messages.
    void requestBrokerMessageHistory(std::int64_t userID, RequestCompletion completion) const;
    // Tells the server that the user reacted to a broker message.
    void sendChat(std::int32_t userID, std::int64_t brokerMessageID, RequestCompletion completion = {}) const;
    // For the user of the main account; not sent when that id does not fit 32 bits.
    void requestCloseAccount(RequestCompletion completion = {}) const;
    void cancelCloseAccount(std::int32_t closeAccountRequestID, RequestCompletion completion = {}) const;

    // ---- investment products and calendars, on any account's connection

    // The request id is recorded as the session's own before the request goes.
    void requestProductSubscriptionHistory(std::int32_t requestID, std::int64_t start, std::int64_t end,
                                           RequestCompletion completion = {}) const;
    void requestProductDocument(std::int32_t productID, RequestCompletion completion) const;
    void manageProductSubscription(std::int32_t productID, std::int8_t requestKind,
                                   const std::optional<std::vector<ProductDocument>>& documents,
                                   RequestCompletion completion) const;
    void requestInvestingStatistics(std::int32_t accountID, std::int64_t start, std::int64_t end,
                                    RequestCompletion completion) const;
    void requestIPOs(std::int32_t requestID, std::int32_t userID, std::int64_t firstDay, std::int64_t lastDay,
                     RequestCompletion completion) const;
    void requestDividends(std::int32_t userID, std::optional<std::int64_t> tradableID, bool kindFlag,
                          std::int64_t firstDay, std::int64_t lastDay, RequestCompletion completion) const;
    // Log lines or an error report; a typed information; a note; a note with
    // its panel and account.
    void sendInformationMessage(bool isError, const std::vector<std::string>& lines,
                                RequestCompletion completion = {}) const;
    void sendInformationMessage(std::int8_t kind, const std::vector<std::string>& lines,
                                RequestCompletion completion = {}) const;
    void sendInformationMessage(const std::string& note, RequestCompletion completion = {}) const;
    void sendInformationMessage(const std::string& note, KXPanelId panel, std::int64_t accountID,
                                RequestCompletion completion = {}) const;

    // ---- market data, news, history and files

    void subscribeAlgorithm(std::int64_t algorithmID, SubscriptionAction action,
                            RequestCompletion completion = {}) const;
    // On the quote connection of the symbol's route.
    void sendSubscription(SubscriptionAction action, KXSubscriptionType type, const SymbolID& symbol,
                          const std::optional<SymbolID>& dataSource, std::int64_t requestID,
                          RequestCompletion completion = {}) const;
    // On the quote connection of the first route given, or of route 0.
    void subscribeNews(const std::vector<std::int32_t>& routeIDs, SubscriptionAction action,
                       RequestCompletion completion = {}) const;
    void requestNews(Date start, Date end, NewsPriority priority, const std::vector<std::int32_t>& routeIDs,
                     std::optional<std::int32_t> count, RequestCompletion completion = {}) const;
    void requestSnapshot(std::int32_t routeID, std::int64_t tradableID, std::int64_t requestID,
                         RequestCompletion completion = {}) const;
    // Both await their answer, on the quote connection of the symbol's route.
    void requestHistoryChangedRange(const SymbolID& symbol, QuoteBarType barType, std::int64_t accountID,
                                    std::int64_t period, std::int64_t lastChangeNumber,
                                    RequestCompletion completion) const;
    // Carries the logged-on user's id.
    void requestHistoryFiles(const SymbolID& symbol, std::int64_t accountID, std::int64_t period, Date start,
                             Date end, QuoteBarType barType, std::int64_t requestID, std::int64_t barLimit,
                             std::int64_t sortOrder, std::optional<bool> showExtendedSession,
                             RequestCompletion completion) const;
    // A file of the broker's branding, from the cluster entry point.
    void requestFile(const std::string& name, std::int32_t requestID,
                     RequestCompletion completion = {}) const;

private:
    void fail(const RequestCompletion& completion, RequestError error) const;
    std::int64_t mainAccountID() const;
    // Builds the message (a builder's refusal ends the request with a
    // `refused` error) and sends it by the routing table.
    void buildAndSend(ServerRequest request, std::int64_t key,
                      const std::function<std::shared_ptr<Message>()>& make,
                      const RequestCompletion& completion, bool awaitReply) const;

    const std::shared_ptr<const ServerConnections> connections_;
    const AccountSource accounts_;
    const ErrorSink errorSink_;
    const MessageBuilder builder_{};
    const TradingMessageBuilder tradingBuilder_;
};

} // namespace quantelo
