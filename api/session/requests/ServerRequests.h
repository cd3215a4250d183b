#pragma once

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/MessageIDFwd.h"
#include "session/connection/Api.h"
#include "trading/TradingMessageBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class CheckMarginResponse;
class ServerConnections;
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
    };
    Kind kind = Kind::noConnection;
    // The reject's comment, or what went wrong.
    std::string text;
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
    // The accounts of the session's data cache a request may go on: the main
    // account, and the first account of the account map; -1 when there is none.
    struct AccountSource {
        std::function<std::int64_t()> mainAccountID;
        std::function<std::int64_t()> firstAccountID;
    };
    using ErrorSink = std::function<void(const std::string& text)>;

    ServerRequests(std::shared_ptr<const ServerConnections> connections, AccountSource accounts,
                   ErrorSink errorSink);

    // The connection the rule of `request` picks; `key` is the account id or
    // route id where the rule needs one.
    std::shared_ptr<Api> connectionFor(ServerRequest request, std::int64_t key) const;
    // Sends a built message by the routing table.
    void send(ServerRequest request, std::int64_t key, const std::shared_ptr<Message>& message,
              RequestCompletion completion = {}, bool awaitReply = false) const;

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

private:
    void fail(const RequestCompletion& completion, RequestError error) const;
    std::int64_t mainAccountID() const;

    const std::shared_ptr<const ServerConnections> connections_;
    const AccountSource accounts_;
    const ErrorSink errorSink_;
    const MessageBuilder builder_{};
    const TradingMessageBuilder tradingBuilder_{};
};

} // namespace quantelo
