#include "session/internal/SessionConnectionContext.h"

#include "cache/DataCache.h"
#include "foundation/services/IPDetectManager.h"
#include "session/Session.h"

#include <algorithm>

namespace quantelo {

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
    return !session_.setupDataCache()->rulesDictionary.read([](const auto& rules) { return rules.empty(); });
}

std::optional<std::string> SessionConnectionContext::verificationPassword() const {
    return session_.verificationPasswort();
}

std::optional<std::int32_t> SessionConnectionContext::quoteRouteIdOfRoute(std::int32_t routeId) const {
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

void SessionConnectionContext::disconnectWithReason(const std::string& reason) {
    session_.disconnectWithReason(reason, true, LogoutType::disconnect);
}

} // namespace quantelo
