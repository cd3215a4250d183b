/*
 * Turns trading and session requests into messages and hands each to the connection its
 * routing-table row selects. A public sender builds its message, turns a builder exception into an
 * error, then goes through send, which looks up the connection, checks that it is up and either
 * forgets the message or waits for its reply. Failures end in the caller's completion if there is
 * one, otherwise in the error sink as plain text. The object's fields are const, so every send
 * works from the connections, account functions and builders given at construction.
 */
#include "session/requests/ServerRequests.h"

#include "codec/requests/MessageBuilderSupport.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/rules/RuleDecoders.h"
#include "messages/ReplyMessages.h"
#include "session/connection/SessionServer.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <map>

namespace quantelo {

namespace {

using R = ServerRequest;
using Rule = RequestRule;
using M = MessageID;

// A row's position is its key: requestRoute indexes with the enumerator's value, so cancelOrder
// (2) must be the third row. Add, remove or move an enumerator and its row together; otherwise
// later requests silently take a neighbour's name and rule. The type column is not unique, since
// placeOrder, placeOrders, closePosition and sendPositionOrder all list newOrder, so it cannot
// identify a request.
const std::vector<RequestRoute> kRoutes = {
    {R::placeOrder, "placeOrder", M::newOrder, Rule::account},
    {R::placeOrders, "placeOrders", M::newOrder, Rule::account},
    {R::cancelOrder, "cancelOrder", M::cancelOrder, Rule::account},
    {R::replaceOrder, "replaceOrder", M::replaceOrder, Rule::account},
    {R::closePosition, "closePosition", M::newOrder, Rule::account},
    {R::modifyPosition, "modifyPosition", M::modifyPosition, Rule::account},
    {R::exercisePosition, "exercisePosition", M::exerciseRequest, Rule::account},
    {R::sendPositionOrder, "sendPositionOrder", M::newOrder, Rule::account},
    {R::checkMargin, "checkMargin", M::checkMarginRequest, Rule::account},
    {R::requestInstrumentStrikes, "requestInstrumentStrikes", M::instrumentStrikesRequest, Rule::account},
    {R::requestInstrumentList, "requestInstrumentList", M::instrumentListRequest, Rule::account},
    {R::requestInstrumentById, "requestInstrumentById", M::instrumentRequest, Rule::anyAccount},
    {R::requestInstrumentByTradableId, "requestInstrumentByTradableId", M::instrumentRequest,
     Rule::anyAccount},
    {R::requestInstrumentByName, "requestInstrumentByName", M::instrumentRequest, Rule::account},
    {R::requestYieldToMaturity, "requestYieldToMaturity", M::YTMRequest, Rule::account},
    {R::requestReportGroups, "requestReportGroups", M::reportGroupRequest, Rule::account},
    {R::requestPortfolioStatistics, "requestPortfolioStatistics", M::portfolioStatisticRequest,
     Rule::account},
    {R::requestPortfolioModels, "requestPortfolioModels", M::portfolioModelRequest, Rule::anyAccount},
    {R::requestOneTimePassword, "requestOneTimePassword", M::oneTimePasswordMessage, Rule::account},
    {R::unlockTrading, "unlockTrading", M::tradingUnlock, Rule::account},
    {R::changeTradingPassword, "changeTradingPassword", M::changeTradingPassword, Rule::account},
    {R::changePassword, "changePassword", M::changePassword, Rule::account},
    {R::requestTradingSignals, "requestTradingSignals", M::tradingSignalsRequest, Rule::mainAccount},
    {R::markTradingSignalSeen, "markTradingSignalSeen", M::seenTradingSignalMessage, Rule::mainAccount},
    {R::subscribeTradingStrategy, "subscribeTradingStrategy", M::subscriptionStrategyRequest,
     Rule::mainAccount},
    {R::createAlort, "createAlort", M::createAlort, Rule::mainAccount},
    {R::replaceAlort, "replaceAlort", M::replaceAlort, Rule::mainAccount},
    {R::commandAlort, "commandAlort", M::commandAlort, Rule::mainAccount},
    {R::sendBrokerMessageResponse, "sendBrokerMessageResponse", M::brokerMessageResponseCase,
     Rule::mainAccount},
    {R::requestBrokerMessageHistory, "requestBrokerMessageHistory", M::brokerMessageHistoryRequest,
     Rule::mainAccount},
    {R::sendChat, "sendChat", M::chat, Rule::mainAccount},
    {R::requestCloseAccount, "requestCloseAccount", M::closeAccountRequest, Rule::mainAccount},
    {R::cancelCloseAccount, "cancelCloseAccount", M::closeAccountCancelRequest, Rule::mainAccount},
    {R::changeAccountAlias, "changeAccountAlias", M::changeAccountAlias, Rule::account},
    {R::requestWithdrawal, "requestWithdrawal", M::accountOperation, Rule::account},
    {R::requestProductSubscriptionHistory, "requestProductSubscriptionHistory",
     M::productSubscriptionHistoryRequest, Rule::anyAccount},
    {R::requestProductDocument, "requestProductDocument", M::productDocumentRequest, Rule::anyAccount},
    {R::manageProductSubscription, "manageProductSubscription", M::productSubscriptionManagementRequest,
     Rule::anyAccount},
    {R::requestInvestingStatistics, "requestInvestingStatistics", M::investingStatisticsRequest,
     Rule::anyAccount},
    {R::requestIPOs, "requestIPOs", M::IPOsRequest, Rule::anyAccount},
    {R::requestDividends, "requestDividends", M::dividendRequest, Rule::anyAccount},
    {R::sendInformationMessage, "sendInformationMessage", M::informationMessage, Rule::anyAccount},
    {R::subscribeAlgorithm, "subscribeAlgorithm", M::algorithmSubscribe, Rule::anyQuote},
    {R::subscribeForCrosses, "subscribeForCrosses", M::subscribeForCrosses, Rule::anyQuote},
    {R::sendSubscription, "sendSubscription", M::subscribe, Rule::route},
    {R::subscribeNews, "subscribeNews", M::newsSubscribeMessage, Rule::route},
    {R::requestNews, "requestNews", M::newsRequest, Rule::route},
    {R::requestSnapshot, "requestSnapshot", M::snapshotRequest, Rule::route},
    {R::requestHistoryChangedRange, "requestHistoryChangedRange", M::historyChangedRange, Rule::route},
    {R::requestHistoryFiles, "requestHistoryFiles", M::historyFilesRequest, Rule::route},
    {R::requestFile, "requestFile", M::fileRequest, Rule::entryPoint},
};

// Only refused and timedOut keep a kind of their own; any other connection error becomes
// Kind::connection, so a newly added ApiRequestError lands there too. The reject code stays empty
// because no server reject is involved.
RequestError connectionError(ApiRequestError error) {
    switch (error) {
    case ApiRequestError::refused: return {RequestError::Kind::refused, toString(error)};
    case ApiRequestError::timedOut: return {RequestError::Kind::timedOut, toString(error)};
    default: return {RequestError::Kind::connection, toString(error)};
    }
}

} // namespace

// The table is filled during static initialization, so it must not be read from another source
// file's static initializer, which may run earlier.
const std::vector<RequestRoute>& requestRoutes() { return kRoutes; }

// The bounds check in at() throws std::out_of_range for a value past the last row. It does not
// notice rows in the wrong order, because the row's own request field is not compared.
const RequestRoute& requestRoute(ServerRequest request) {
    return kRoutes.at(static_cast<std::size_t>(request));
}

// Null connections and empty functions are accepted here because they are tested at the point of
// use: connectionFor returns null without connections, fail skips an empty sink, and an empty
// account function yields -1.
ServerRequests::ServerRequests(std::shared_ptr<const ServerConnections> connections, AccountSource accounts,
                               ErrorSink errorSink,
                               std::shared_ptr<const TradingRequestContext> tradingContext)
    : connections_(std::move(connections)), accounts_(std::move(accounts)), errorSink_(std::move(errorSink)),
      tradingBuilder_(std::move(tradingContext)) {}

// A missing function gives -1, and connectionFor reads any negative id as "no main account".
std::int64_t ServerRequests::mainAccountID() const {
    return accounts_.mainAccountID ? accounts_.mainAccountID() : -1;
}

// The key matters only to the account and route rules; the others ignore it, which is why senders
// without an account pass -1. A null result means no connection could be picked; a non-null one
// may still be down, which send checks separately.
std::shared_ptr<Api> ServerRequests::connectionFor(ServerRequest request, std::int64_t key) const {
    if (!connections_) {
        return nullptr;
    }
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new rule. Without its own case, a new rule would fall through to the null return below.
    switch (requestRoute(request).rule) {
    case RequestRule::account: return connections_->tradeApiForAccount(key);
    case RequestRule::anyAccount: return connections_->anyTradeApi();
    case RequestRule::mainAccount: {
        const std::int64_t main = mainAccountID();
        // A negative id stops here instead of being looked up as if it were an account.
        return main < 0 ? nullptr : connections_->tradeApiForAccount(main);
    }
    // Route ids are 32-bit, so the key passed for a route request must fit that range to survive
    // the cast.
    case RequestRule::route: return connections_->quoteApiForRoute(static_cast<std::int32_t>(key));
    case RequestRule::anyQuote: return connections_->firstQuoteApi();
    case RequestRule::entryPoint: return connections_->entryPointApi();
    }
    return nullptr;
}

// The completion takes precedence and receives the whole error with a null reply. The sink gets
// only the text, so the kind and reject code are lost there, and with neither present the error is
// dropped. The call runs synchronously on the caller's thread.
void ServerRequests::fail(const RequestCompletion& completion, RequestError error) const {
    if (completion) {
        completion(nullptr, error);
    } else if (errorSink_) {
        errorSink_(error.text);
    }
}

// The checks run in a fixed order: connection found, message present, connection up. The first
// failure ends the request, so an unbuilt message on a missing connection is reported as
// noConnection.
void ServerRequests::send(ServerRequest request, std::int64_t key, const std::shared_ptr<Message>& message,
                          RequestCompletion completion, bool awaitReply) const {
    const auto& route = requestRoute(request);
    const auto api = connectionFor(request, key);
    if (!api) {
        // The key is printed even when the rule ignores it: requestTradingSignals without a main
        // account connection reads "requestTradingSignals: no connection for -1".
        fail(completion, {RequestError::Kind::noConnection,
                          std::string(route.name) + ": no connection for " + std::to_string(key)});
        return;
    }
    if (!message) {
        fail(completion, {RequestError::Kind::refused, std::string(route.name) + ": not built"});
        return;
    }
    // A request awaiting its reply fails the same way: nothing leaves a
    // connection that is down.
    if (!api->isConnected()) {
        fail(completion, {RequestError::Kind::connection,
                          std::string(route.name) + ": " + toString(ApiRequestError::notConnected)});
        return;
    }
    // Without a reply to await, the completion runs as soon as the connection's send returns, with
    // a null reply and no error. That means the message was handed over, not that the server
    // accepted it.
    if (!awaitReply) {
        api->send(message);
        if (completion) {
            completion(nullptr, std::nullopt);
        }
        return;
    }
    const std::string name = route.name;
    // The callback may run after this object is gone, so it captures copies of the completion,
    // sink and name, and not `this`.
    api->send(message, [completion, errorSink = errorSink_, name](const ApiReply& reply) {
        std::optional<RequestError> error;
        // A connection error is examined first, and the message pointer is tested before its type
        // is read, so a reply without a message is not dereferenced.
        if (reply.error) {
            error = connectionError(*reply.error);
        } else if (reply.message && messageIDFromRaw(static_cast<std::uint16_t>(reply.message->type())) ==
                                        MessageID::businessReject) {
            // If the reject cannot be decoded, the request still ends as rejected, with empty text
            // and no code, so callers must not rely on either being set.
            const auto reject = RejectMessageDecoder::decode(*reply.message);
            error = RequestError{RequestError::Kind::rejected, reject ? reject->comment : std::string(),
                                 reject ? std::optional(reject->errorCode) : std::nullopt};
        }
        if (completion) {
            // A reject message is not passed on as a reply: the completion gets null plus the
            // error. A non-null reply therefore always comes without an error.
            completion(error ? nullptr : reply.message, error);
        } else if (error && errorSink) {
            // Reached when a reply was awaited without a completion, as when checkMargin is given
            // an empty one. Only failures are reported, prefixed with the request name because the
            // sink has no other context.
            errorSink(name + ": " + error->text);
        }
    });
}

namespace {

// Converts a builder's std::exception into a null message and its text in `failure`; exceptions of
// other types pass through to the caller. A builder that returns null without throwing leaves
// `failure` empty, so callers test the message and not the text.
template <typename Build>
std::shared_ptr<Message> build(Build&& make, std::string& failure) {
    try {
        return make();
    } catch (const std::exception& error) {
        failure = error.what();
        return nullptr;
    }
}

} // namespace

// Builds before looking for a connection, so a builder's refusal is reported even when there is
// nowhere to send. The error text carries the request name, for example "requestNews: " followed
// by the builder's text.
void ServerRequests::buildAndSend(ServerRequest request, std::int64_t key,
                                  const std::function<std::shared_ptr<Message>()>& make,
                                  const RequestCompletion& completion, bool awaitReply) const {
    std::string failure;
    auto message = build(make, failure);
    if (!message) {
        fail(completion,
             {RequestError::Kind::refused, std::string(requestRoute(request).name) + ": " + failure});
        return;
    }
    send(request, key, message, completion, awaitReply);
}

// Uses the enclosing method's `completion` and `this`, and its `return` leaves the enclosing
// function, so inside a loop it must sit in its own lambda. The expression is evaluated once,
// within build, so exceptions from evaluating it are caught too. It must not mention caller
// variables called `message` or `failure`, which the macro's locals would hide. Unlike
// buildAndSend, the refusal text has no request name in front.
#define QUANTELO_BUILD_AND_SEND(request, key, expression, awaitReply)                                        \
    do {                                                                                                     \
        std::string failure;                                                                                 \
        auto message = build([&] { return expression; }, failure);                                           \
        if (!message) {                                                                                      \
            fail(completion, {RequestError::Kind::refused, failure});                                        \
            return;                                                                                          \
        }                                                                                                    \
        send(request, key, message, completion, awaitReply);                                                 \
    } while (false)

// The presence of a completion decides whether a reply is awaited. Without one, build and
// connection failures still reach the error sink, but no reply callback is registered.
void ServerRequests::placeOrder(const Order& order, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::placeOrder, order.accountID, tradingBuilder_.newOrder(order),
                            static_cast<bool>(completion));
}

// No reply is awaited, and the completion runs once per order, not once for the batch. With three
// orders whose second cannot be built, it sees success, refused, success, where success means
// handed over. An empty list never calls it.
void ServerRequests::placeOrders(const std::vector<Order>& orders, RequestCompletion completion) const {
    for (const auto& order : orders) {
        // The lambda confines the macro's return to one order, so a failed order does not stop
        // those after it.
        [&] {
            QUANTELO_BUILD_AND_SEND(ServerRequest::placeOrders, order.accountID,
                                    tradingBuilder_.newOrder(order), false);
        }();
    }
}

void ServerRequests::cancelOrder(const Order& order, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::cancelOrder, order.accountID, tradingBuilder_.cancelOrder(order),
                            static_cast<bool>(completion));
}

// The working order's account picks the connection, whatever account `changed` holds. The builder
// takes the working order first, the reverse of this method's parameters.
void ServerRequests::replaceOrder(Order changed, const Order& working, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::replaceOrder, working.accountID,
                            tradingBuilder_.replaceOrder(working, changed), static_cast<bool>(completion));
}

// The completion runs for each account's message, so a caller must expect several calls, and none
// for an empty list. Positions on accounts 7, 3, 7 give two messages: account 3 first, because the
// map sorts by id, then account 7 with both its positions in input order.
void ServerRequests::closePosition(const std::vector<Position>& positions,
                                   RequestCompletion completion) const {
    std::map<std::int64_t, std::vector<Position>> byAccount;
    for (const auto& position : positions) {
        byAccount[position.accountID].push_back(position);
    }
    for (const auto& [account, group] : byAccount) {
        // The structured bindings are captured under explicit names because C++17 lambdas cannot
        // capture them directly. The lambda also keeps one account's failure from skipping the
        // remaining accounts.
        [&, account = account, &group = group] {
            QUANTELO_BUILD_AND_SEND(ServerRequest::closePosition, account,
                                    tradingBuilder_.closePositions(group), static_cast<bool>(completion));
        }();
    }
}

void ServerRequests::modifyPosition(const Position& position, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::modifyPosition, position.accountID,
                            tradingBuilder_.modifyPosition(position), static_cast<bool>(completion));
}

// Takes the same account connection as modifyPosition, but the message comes from
// modifyPositionByOrders and the table lists it as newOrder.
void ServerRequests::sendPositionOrder(const Position& position, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::sendPositionOrder, position.accountID,
                            tradingBuilder_.modifyPositionByOrders(position), static_cast<bool>(completion));
}

// Awaits the reply even when the completion is empty; failures then go to the error sink.
void ServerRequests::checkMargin(const Order& order, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::checkMargin, order.accountID, tradingBuilder_.checkMargin(order),
                            true);
}

void ServerRequests::checkMarginRequest(const Order& order, CheckMarginCompletion completion) const {
    // The wrapper is itself a non-empty completion, so errors arrive here and not at the error
    // sink. As it returns on any error, a failed check is silent, and a caller that needs to know
    // the reason should use checkMargin.
    checkMargin(order, [completion = std::move(completion)](const std::shared_ptr<Message>& reply,
                                                            const std::optional<RequestError>& error) {
        // The null test must precede reading the type. A different reply type is ignored, so it is
        // not decoded as a margin response.
        if (error || !reply ||
            messageIDFromRaw(static_cast<std::uint16_t>(reply->type())) != MessageID::checkMarginResp) {
            return;
        }
        const auto response = CheckMarginResponseDecoder::decode(*reply);
        if (response && completion) {
            completion(response);
        }
    });
}

// The completion signals only that the request was handed over or failed; no server answer comes
// through it.
void ServerRequests::requestOneTimePassword(std::int64_t accountID, ExtResource resource,
                                            RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::requestOneTimePassword, accountID,
                            builder_.oneTimePassword(resource), false);
}

void ServerRequests::unlockTrading(const std::string& tradingPassword, const std::string& oneTimePassword,
                                   std::int64_t encryptionType, ExtResource resource, std::int64_t accountID,
                                   RequestCompletion completion) const {
    // The connection is looked up before building because the builder needs its channel security.
    // When there is none, tls serves as the value to build with; send then repeats the lookup and
    // reports noConnection if it is still missing.
    const auto api = connectionFor(ServerRequest::unlockTrading, accountID);
    const ChannelSecurity security = api ? api->channelSecurity() : ChannelSecurity::tls;
    QUANTELO_BUILD_AND_SEND(
        ServerRequest::unlockTrading, accountID,
        builder_.tradingUnlock(tradingPassword, oneTimePassword, encryptionType, resource, security), false);
}

void ServerRequests::changeTradingPassword(const std::string& oldPassword, const std::string& newPassword,
                                           RequestCompletion completion) const {
    // With no account function the key is -1. The account rule passes it to the lookup as it is,
    // without the negative check made for the main account.
    const std::int64_t accountID = accounts_.firstAccountID ? accounts_.firstAccountID() : -1;
    const auto api = connectionFor(ServerRequest::changeTradingPassword, accountID);
    const ChannelSecurity security = api ? api->channelSecurity() : ChannelSecurity::tls;
    // The builder expects the new password before the old one, the opposite of this method's
    // parameters; swapping them would still compile, as both are strings.
    QUANTELO_BUILD_AND_SEND(ServerRequest::changeTradingPassword, accountID,
                            builder_.changeTradingPassword(newPassword, oldPassword, security), false);
}

// The main account rule picks the connection, so the -1 key appears only in a no-connection error.
void ServerRequests::requestTradingSignals(RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::requestTradingSignals, -1,
                            messagebuilder::makeRequest(MessageID::tradingSignalsRequest), false);
}

// Goes out on the first quote connection, whatever the key, and the completion reports the
// hand-over, not a server answer.
void ServerRequests::subscribeForCrosses(SubscriptionAction action, RequestCompletion completion) const {
    QUANTELO_BUILD_AND_SEND(ServerRequest::subscribeForCrosses, -1, builder_.subscribeForCrosses(action),
                            false);
}

#undef QUANTELO_BUILD_AND_SEND

} // namespace quantelo
