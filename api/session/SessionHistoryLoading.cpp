#include "session/SessionHistoryLoading.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "instruments/Route.h"
#include "messages/LogonMessage.h"
#include "session/Session.h"
#include "session/requests/ServerRequests.h"

#include <chrono>

namespace quantelo {

namespace {

// A reply is matched by its request number, which a message of another kind
// may carry too (subscription answers right after logon): such a reply is no
// answer, and the check is sent again a little later.
constexpr int kHistoryChangeCheckTries = 10;
constexpr std::chrono::milliseconds kHistoryChangeCheckPause{100};

void sendHistoryChangeCheck(Session& session, const SymbolID& quoteSymbol, QuoteBarType historyType,
                            std::int64_t accountID, std::int64_t historyPeriodType, std::int64_t lastNumber,
                            HistoryLoaderEnvironment::ChangeAnswer answer, int triesLeft) {
    const auto requests = session.requests();
    if (!requests) {
        answer(false, std::nullopt);
        return;
    }
    requests->requestHistoryChangedRange(
        quoteSymbol, historyType, accountID, historyPeriodType, lastNumber,
        [&session, quoteSymbol, historyType, accountID, historyPeriodType, lastNumber, answer,
         triesLeft](const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error) {
            if (error || !reply) {
                answer(false, std::nullopt);
                return;
            }
            if (reply->type() != static_cast<std::int16_t>(MessageID::historyChangedRange)) {
                if (triesLeft > 1)
                    GlobalQueues::shared().tradeQueue().after(
                        kHistoryChangeCheckPause, [&session, quoteSymbol, historyType, accountID,
                                                   historyPeriodType, lastNumber, answer, triesLeft] {
                            sendHistoryChangeCheck(session, quoteSymbol, historyType, accountID,
                                                   historyPeriodType, lastNumber, answer, triesLeft - 1);
                        });
                else
                    answer(false, std::nullopt);
                return;
            }
            answer(true, reply->getValue<std::int64_t>(FieldID::lastHistoryChangeSequenceNum));
        });
}

} // namespace

std::shared_ptr<const HistoryLoaderEnvironment> makeHistoryLoaderEnvironment(Session& session) {
    auto environment = std::make_shared<HistoryLoaderEnvironment>();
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
                               std::move(answer), kHistoryChangeCheckTries);
    };
    environment->eventLog = [&session] { return session.eventLogBox(); };
    environment->reportError = [&session](const std::string& text) { session.reportError(text); };
    environment->connections = protocolHistoryConnections();
    return environment;
}

} // namespace quantelo
