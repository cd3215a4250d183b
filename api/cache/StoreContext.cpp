/*
 * Backs stores that run without a session: the factory wraps the handed cache, queue, centre and
 * environment in one object, which stores then read through the base interface.
 */
#include "cache/StoreContext.h"

#include "platform/SerialQueue.h"

namespace quantelo {

namespace {

// Calls not overridden here keep the base answers; hasServer() is false because it tests
// requests(), which is null here.
class StandaloneContext final : public StoreContext {
public:
    StandaloneContext(std::shared_ptr<DataCache> cache, std::shared_ptr<SerialQueue> tradeQueue,
                      std::shared_ptr<NotificationCenter> notifications,
                      std::shared_ptr<SymbolEnvironment> environment)
        : cache_(std::move(cache)), tradeQueue_(std::move(tradeQueue)),
          notifications_(std::move(notifications)), environment_(std::move(environment)) {}

    bool finishLoading() const override { return false; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    // The same object as dataCache(), so SymbolBox::marketDataSymbolID, which falls back from one
    // cache to the other, searches the same routes twice.
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    // Dereferenced without a check, so standalone() needs a non-null queue; this context's share
    // keeps the returned reference valid.
    SerialQueue& tradeQueue() const override { return *tradeQueue_; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    std::shared_ptr<NotificationCenter> notifications() const override { return notifications_; }
    std::shared_ptr<SymbolEnvironment> symbolEnvironment() const override { return environment_; }

private:
    // These pointers are never reassigned after construction, so getters can copy them from
    // several threads without a lock.
    const std::shared_ptr<DataCache> cache_;
    const std::shared_ptr<SerialQueue> tradeQueue_;
    const std::shared_ptr<NotificationCenter> notifications_;
    const std::shared_ptr<SymbolEnvironment> environment_;
};

} // namespace

std::shared_ptr<const StoreContext>
StoreContext::standalone(std::shared_ptr<DataCache> cache, std::shared_ptr<SerialQueue> tradeQueue,
                         std::shared_ptr<NotificationCenter> notifications,
                         std::shared_ptr<SymbolEnvironment> environment) {
    return std::make_shared<StandaloneContext>(std::move(cache), std::move(tradeQueue),
                                               std::move(notifications), std::move(environment));
}

} // namespace quantelo
