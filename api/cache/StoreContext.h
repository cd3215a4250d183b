#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Api;
class DataCache;
class NotificationCenter;
class SerialQueue;
class ServerRequests;
class SymbolEnvironment;

// What the stores of a set read of the session that made them: whether the
// logon's initial transfer has ended, the session's two data caches, its
// request senders and quote connections, its "trade_queue", two of the user's
// settings rules and what its symbols read of it. The session hands its own to
// every store set it makes; tests make their own or take standalone(). Every
// call may come from any thread.
class StoreContext {
public:
    virtual ~StoreContext() = default;

    // The initial transfer of the current logon has ended.
    virtual bool finishLoading() const = 0;
    // The cache the application reads.
    virtual std::shared_ptr<DataCache> dataCache() const = 0;
    // The cache the current logon fills (the same object once its transfer ended).
    virtual std::shared_ptr<DataCache> setupDataCache() const = 0;
    // The request senders of the current server; nullptr without one.
    virtual std::shared_ptr<ServerRequests> requests() const = 0;
    // The current server's quote connection of the route; nullptr without one.
    virtual std::shared_ptr<Api> quoteApi(std::int32_t routeID) const = 0;
    // The session has a server (it may still be connecting).
    virtual bool hasServer() const { return requests() != nullptr; }
    // The quote connection that serves the route's data (the route's quote
    // route), once its initial transfer has ended; nullptr otherwise.
    virtual std::shared_ptr<Api> quoteApiForSymbol(std::int32_t routeID) const {
        (void)routeID;
        return nullptr;
    }
    // The name of the connection the session logs on with; empty without one.
    virtual std::string connectionAlias() const { return {}; }
    // The session's "trade_queue": the stores' entries run there, and the
    // work they post from elsewhere goes there.
    virtual SerialQueue& tradeQueue() const = 0;
    // The two rules of the user's settings that server properties switch.
    virtual void setValidateMaxLotCloseOrder(bool value) const = 0;
    virtual void setAllowProtectiveOrders(bool value) const = 0;
    // The access token of the current logon; none without one.
    virtual std::optional<std::string> accessToken() const { return std::nullopt; }
    // The centre the stores post their notifications on (the session's);
    // none: they post nothing.
    virtual std::shared_ptr<NotificationCenter> notifications() const { return nullptr; }
    // A reconnect that kept the instrument data (fast reconnect) is under way:
    // the symbols the application holds take their session status afresh.
    virtual bool refreshesSymbolStatuses() const { return false; }
    // What the session's symbols read of it (its risk plans, spread levels): the
    // symbol store hands it to every symbol it builds, a store set points it
    // at its plan stores. None: the symbols have no plans.
    virtual std::shared_ptr<SymbolEnvironment> symbolEnvironment() const { return nullptr; }

    // A store over one cache and no session: the cache is both caches, the
    // transfer never ends, there is no server, and there are no settings
    // rules to switch. Its stores run on the queue handed and post on the
    // centre handed (nothing without one); its symbols read the environment
    // handed (none: no plans, the empty directory).
    static std::shared_ptr<const StoreContext>
    standalone(std::shared_ptr<DataCache> cache, std::shared_ptr<SerialQueue> tradeQueue,
               std::shared_ptr<NotificationCenter> notifications = nullptr,
               std::shared_ptr<SymbolEnvironment> environment = nullptr);
};

} // namespace quantelo
