#pragma once

#include "session/connection/TradeApi.h"

namespace quantelo {

// The cluster entry point: a trade connection whose logon asks for no
// connection mode. It keeps the trade set of its base class.
class EntryPointApi : public TradeApi {
public:
    static std::shared_ptr<EntryPointApi> create(std::weak_ptr<ApiDelegate> delegate = {},
                                                 ApiTimings timings = {},
                                                 std::shared_ptr<ApiSessionContext> context = nullptr);

    const char* className() const override { return "EntryPointApi"; }
    std::int32_t connectionMode() const override { return 0; }

protected:
    using TradeApi::TradeApi;
};

} // namespace quantelo
