// The requests of the quote connections and the cluster entry point: market
// data, news, history and branding files.

#include "session/requests/ServerRequests.h"

#include "codec/requests/MessageBuilderSupport.h"

namespace quantelo {

namespace {

// The news requests go on the first route they name, or on route 0.
std::int64_t newsRoute(const std::vector<std::int32_t>& routeIDs) {
    return routeIDs.empty() ? 0 : routeIDs.front();
}

} // namespace

void ServerRequests::subscribeAlgorithm(std::int64_t algorithmID, SubscriptionAction action,
                                        RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::subscribeAlgorithm, -1,
        [&] { return builder_.algorithmSubscribe(algorithmID, action); }, completion, false);
}

void ServerRequests::sendSubscription(SubscriptionAction action, KXSubscriptionType type,
                                      const SymbolID& symbol, const std::optional<SymbolID>& dataSource,
                                      std::int64_t requestID, RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::sendSubscription, symbol.routeID(),
        [&] { return builder_.subscribe(action, type, symbol, dataSource, requestID); }, completion, false);
}

void ServerRequests::subscribeNews(const std::vector<std::int32_t>& routeIDs, SubscriptionAction action,
                                   RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::subscribeNews, newsRoute(routeIDs),
        [&] { return builder_.newsSubscribe(routeIDs, action); }, completion, false);
}

void ServerRequests::requestNews(Date start, Date end, NewsPriority priority,
                                 const std::vector<std::int32_t>& routeIDs, std::optional<std::int32_t> count,
                                 RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestNews, newsRoute(routeIDs),
        [&] { return builder_.newsRequest(start, end, priority, routeIDs, count); }, completion, false);
}

void ServerRequests::requestSnapshot(std::int32_t routeID, std::int64_t tradableID, std::int64_t requestID,
                                     RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestSnapshot, routeID,
        [&] { return builder_.snapshotRequest(routeID, tradableID, requestID); }, completion, false);
}

void ServerRequests::requestHistoryChangedRange(const SymbolID& symbol, QuoteBarType barType,
                                                std::int64_t accountID, std::int64_t period,
                                                std::int64_t lastChangeNumber,
                                                RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestHistoryChangedRange, symbol.routeID(),
        [&] { return builder_.historyChangedRange(symbol, barType, accountID, period, lastChangeNumber); },
        completion, true);
}

void ServerRequests::requestHistoryFiles(const SymbolID& symbol, std::int64_t accountID, std::int64_t period,
                                         Date start, Date end, QuoteBarType barType, std::int64_t requestID,
                                         std::int64_t barLimit, std::int64_t sortOrder,
                                         std::optional<bool> showExtendedSession,
                                         RequestCompletion completion) const {
    const auto user = accounts_.userID ? accounts_.userID() : std::nullopt;
    if (!user) {
        fail(completion, {RequestError::Kind::refused, "requestHistoryFiles: no logged-on user"});
        return;
    }
    buildAndSend(
        ServerRequest::requestHistoryFiles, symbol.routeID(),
        [&] {
            return builder_.historyFilesRequest(symbol, accountID, *user, period, start, end, barType,
                                                requestID, barLimit, sortOrder, showExtendedSession);
        },
        completion, true);
}

void ServerRequests::requestFile(const std::string& name, std::int32_t requestID,
                                 RequestCompletion completion) const {
    buildAndSend(
        ServerRequest::requestFile, -1, [&] { return builder_.fileRequest(name, requestID); }, completion,
        false);
}

} // namespace quantelo
