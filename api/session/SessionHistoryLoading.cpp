/*
 * Builds the callbacks through which chart history loaders read a session that may end before they
 * do. The callbacks that read the session first take a use of its life and, refused one, answer
 * with nothing instead of touching it. The change check also sends a request; its reply comes
 * later through an answer callback that holds no reference to the session.
 */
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

// The first argument of the answer tells whether the range is known at all: it is true only for an
// error-free reply of the expected type, and false with no number in the other cases.
void sendHistoryChangeCheck(Session& session, const SymbolID& quoteSymbol, QuoteBarType historyType,
                            std::int64_t accountID, std::int64_t historyPeriodType, std::int64_t lastNumber,
                            HistoryLoaderEnvironment::ChangeAnswer answer) {
    const auto requests = session.requests();
    // Without request senders the answer is called before this function returns, so the caller
    // must be ready for it inside its own call.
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
    // The loaders may outlive the session, and their work queued on the
    // history queue may run after it has begun to go: each call holds a use
    // of its life and reaches nothing of it once it has.
    const std::shared_ptr<const SessionLife> life = session.life();
    environment->userID = [&session, life]() -> std::optional<std::int64_t> {
        // The use is a named local so that it lasts until the callback returns; as a temporary it
        // would be released before the cache is read. A session without a cache or a user gives no
        // number either.
        const auto alive = life->use();
        const auto cache = alive ? session.dataCache() : nullptr;
        const auto user = cache ? cache->user.get() : nullptr;
        if (!user)
            return std::nullopt;
        return user->userId;
    };
    environment->quoteRouteID = [&session, life](std::int32_t routeID) -> std::optional<std::int32_t> {
        const auto alive = life->use();
        const auto cache = alive ? session.dataCache() : nullptr;
        if (!cache)
            return std::nullopt;
        const auto routes = cache->routesDictionary.get();
        const auto found = routes.find(routeID);
        // A route number that is unknown and one filed with a null route answer alike.
        if (found == routes.end() || !found->second)
            return std::nullopt;
        return found->second->quoteRouteID;
    };
    environment->connectionAlias = [&session, life] {
        const auto alive = life->use();
        return alive ? session.connectionAlias() : std::string();
    };
    environment->checkHistoryChanged =
        [&session, life](const SymbolID& quoteSymbol, QuoteBarType historyType, std::int64_t accountID,
                         std::int64_t historyPeriodType, std::int64_t lastNumber,
                         HistoryLoaderEnvironment::ChangeAnswer answer) {
            // This use covers the sending only. It is released before a later reply, whose handler
            // carries just the answer and so needs no living session.
            const auto alive = life->use();
            if (!alive) {
                answer(false, std::nullopt);
                return;
            }
            sendHistoryChangeCheck(session, quoteSymbol, historyType, accountID, historyPeriodType,
                                   lastNumber, std::move(answer));
        };
    environment->eventLog = [&session, life] {
        const auto alive = life->use();
        return alive ? session.eventLogBox() : std::shared_ptr<IEventLogBox>();
    };
    environment->reportError = [&session, life](const std::string& text) {
        if (const auto alive = life->use()) {
            session.reportError(text);
        }
    };
    environment->connections = protocolHistoryConnections(session.connectionObservers());
    return environment;
}

} // namespace quantelo
