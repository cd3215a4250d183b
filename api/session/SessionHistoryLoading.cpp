#include "session/SessionHistoryLoading.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "instruments/Route.h"
#include "messages/LogonMessage.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/requests/ServerRequests.h"

namespace quantelo {

namespace {

void sendHistoryChangeCheck(Session& session, const SymbolID& quoteSymbol, QuoteBarType historyType,
                            std::int64_t accountID, std::int64_t historyPeriodType, std::int64_t lastNumber,
                            HistoryLoaderEnvironment::ChangeAnswer answer) {
    const auto requests = session.requests();
    if (!requests) {
        answer(false, std::nullopt);
        return;
    }
    requests->requestHistoryChangedRange(
        quoteSymbol, historyType, accountID, historyPeriodType, lastNumber,
        [answer = std::move(answer)](const std::shared_ptr<Message>& reply,
                                     const std::optional<RequestError>& error) {
            // A reject (or any answer of another kind) says nothing of the range.
            if (error || !reply ||
                reply->type() != static_cast<std::int16_t>(MessageID::historyChangedRange)) {
                answer(false, std::nullopt);
                return;
            }
            answer(true, reply->getValue<std::int64_t>(FieldID::lastHistoryChangeSequenceNum));
        });
}

} // namespace

std::shared_ptr<const HistoryLoaderEnvironment> makeHistoryLoaderEnvironment(Session& session) {
    auto environment = std::make_shared<HistoryLoaderEnvironment>();
    environment->queue = &session.queues().historyRequestQueue();
    environment->userID = [&session]() -> std::optional<std::int64_t> {
        const auto cache = session.dataCache();
        const auto user = cache ? cache->user.get() : nullptr;
        if (!user)
            return std::nullopt;
        return user->userId;
    };
    environment->quoteRouteID = [&session](std::int32_t routeID) -> std::optional<std::int32_t> {
        const auto cache = session.dataCache();
        if (!cache)
            return std::nullopt;
        const auto routes = cache->routesDictionary.get();
        const auto found = routes.find(routeID);
        if (found == routes.end() || !found->second)
            return std::nullopt;
        return found->second->quoteRouteID;
    };
    environment->connectionAlias = [&session] { return session.connectionAlias(); };
    environment->checkHistoryChanged = [&session](const SymbolID& quoteSymbol, QuoteBarType historyType,
                                                  std::int64_t accountID, std::int64_t historyPeriodType,
                                                  std::int64_t lastNumber,
                                                  HistoryLoaderEnvironment::ChangeAnswer answer) {
        sendHistoryChangeCheck(session, quoteSymbol, historyType, accountID, historyPeriodType, lastNumber,
                               std::move(answer));
    };
    environment->eventLog = [&session] { return session.eventLogBox(); };
    environment->reportError = [&session](const std::string& text) { session.reportError(text); };
    environment->connections = protocolHistoryConnections(session.connectionObservers());
    return environment;
}

} // namespace quantelo
