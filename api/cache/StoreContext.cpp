#include "cache/StoreContext.h"

namespace quantelo {

namespace {

class StandaloneContext final : public StoreContext {
public:
    explicit StandaloneContext(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}

    bool finishLoading() const override { return false; }
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    std::shared_ptr<ServerRequests> requests() const override { return nullptr; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}

private:
    const std::shared_ptr<DataCache> cache_;
};

} // namespace

std::shared_ptr<const StoreContext> StoreContext::standalone(std::shared_ptr<DataCache> cache) {
    return std::make_shared<StandaloneContext>(std::move(cache));
}

} // namespace quantelo
