#pragma once

#include "session/connection/Api.h"

namespace quantelo {

// The trading connection of an account: the base set and the trade set.
class TradeApi : public Api {
public:
    static std::shared_ptr<TradeApi> create(std::weak_ptr<ApiDelegate> delegate = {}, ApiTimings timings = {},
                                            std::shared_ptr<ApiSessionContext> context = nullptr);

    const char* className() const override { return "TradeApi"; }
    bool isTrade() const override { return true; }
    std::int32_t connectionMode() const override { return 2; }

protected:
    using Api::Api;
    void handleMessage(const std::shared_ptr<Message>& message) override;
};

} // namespace quantelo
