#pragma once

#include "session/connection/Api.h"

namespace quantelo {

// The market-data connection of a route: the base set and the quote set.
class QuoteApi : public Api {
public:
    static std::shared_ptr<QuoteApi> create(std::weak_ptr<ApiDelegate> delegate = {}, ApiTimings timings = {},
                                            std::shared_ptr<ApiSessionContext> context = nullptr);

    const char* className() const override { return "QuoteApi"; }
    std::int32_t connectionMode() const override { return 5; }

protected:
    using Api::Api;
    void handleMessage(const std::shared_ptr<Message>& message) override;
};

} // namespace quantelo
