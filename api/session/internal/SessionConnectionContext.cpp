/*
 * Adapts the session to the interface its server and connections work against, holding nothing but
 * a reference to the session. Most calls forward straight to the session, its settings or its
 * queues; the rest compute an answer from the caches or the detected IP address. Rules and routes
 * are looked up in the setup cache, which a reset replaces with a new one, while subscribed
 * symbols are resolved through the cache the application reads.
 */
#include "session/internal/SessionConnectionContext.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "foundation/services/IPDetectManager.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"

#include <algorithm>
#include <set>

namespace quantelo {

SerialQueue& SessionConnectionContext::deliveryQueue() const { return session_.queues().tradeQueue(); }

SerialQueue& SessionConnectionContext::historyQueue() const {
    return session_.queues().historyRequestQueue();
}

ConnectionObservers SessionConnectionContext::connectionObservers() const {
    return session_.connectionObservers();
}

std::shared_ptr<const RequestContext> SessionConnectionContext::requestContext() const {
    return session_.requestContext();
}

SessionStatus SessionConnectionContext::sessionStatus() const { return session_.sessionStatus(); }

double SessionConnectionContext::serverCheckDuration() const {
    return session_.settings()->serverCheckDuration();
}

bool SessionConnectionContext::showPasswordNotValidAttempt() const {
    return session_.settings()->showPasswordNotValidAttempt();
}

void SessionConnectionContext::setMaxFieldIndex(std::int32_t index) { session_.setMaxFieldIndex(index); }

void SessionConnectionContext::setServerProtocol(ServerProtocol protocol) {
    session_.setServerProtocol(protocol);
}

void SessionConnectionContext::setLastPingTime(double milliseconds) {
    session_.setLastPingTime(milliseconds);
}

bool SessionConnectionContext::allowFastReconnect() const {
    return session_.settings()->allowFastReconnect();
}

bool SessionConnectionContext::hasRules() const {
    // The dictionary is keyed by owner type, and serverDidLoadRule adds that entry before it files
    // the rule, so the first rule of any owner turns this true.
    return !session_.setupDataCache()->rulesDictionary.read([](const auto& rules) { return rules.empty(); });
}

ServerSessionContext::InitialDataInstruments SessionConnectionContext::initialDataInstruments() const {
    InitialDataInstruments instruments;
    // The set removes duplicates and sorts: initial ids 7 and 3 with subscribed 3 and 12 are sent
    // as 3, 7, 12.
    std::set<std::int32_t> ids;
    for (const auto id : session_.initialInstrumentIDs())
        ids.insert(id);
    // The subscribed symbols are those of the cache the application reads
    // (the previous login's during a reconnect).
    const auto cache = session_.dataCache();
    for (const auto& symbolID : session_.quoteBox().subscribedSymbols()) {
        std::int32_t id = symbolID.instrumentID();
        // The cached instrument's id takes precedence; a symbol the cache can't resolve keeps the
        // id it carries itself.
        if (const auto symbol = cache->symbolWithID(symbolID); symbol && symbol->instrument())
            id = symbol->instrument()->instrumentID;
        // Negative ids are dropped, zero is kept. The initial ids above go in without this test.
        if (id >= 0)
            ids.insert(id);
    }
    instruments.ids.assign(ids.begin(), ids.end());
    instruments.names = session_.initialInstrumentNames();
    return instruments;
}

std::optional<std::string> SessionConnectionContext::verificationPassword() const {
    return session_.verificationPasswort();
}

std::optional<std::int32_t> SessionConnectionContext::quoteRouteIdOfRoute(std::int32_t routeId) const {
    // Searches from the served routes back to their key: with 5 serving 10 and 11, and 8 serving
    // 12, route 12 gives 8 and route 99 gives nullopt.
    return session_.setupDataCache()->routeByInfoRouteDictionary.read(
        [routeId](const auto& routes) -> std::optional<std::int32_t> {
            for (const auto& [quoteRoute, served] : routes) {
                if (std::find(served.begin(), served.end(), routeId) != served.end()) {
                    return quoteRoute;
                }
            }
            return std::nullopt;
        });
}

std::optional<std::string> SessionConnectionContext::sourceIp() const {
    std::string ip = IPDetectManager::shared()->ip();
    if (ip.empty())
        return std::nullopt;
    return ip;
}

std::shared_ptr<NotificationCenter> SessionConnectionContext::notifications() const {
    return session_.notifications();
}

void SessionConnectionContext::disconnectWithReason(const std::string& reason) {
    // The session queues this on its trade queue and ignores it when it has no server by then.
    session_.disconnectWithReason(reason, true, LogoutType::disconnect);
}

} // namespace quantelo
