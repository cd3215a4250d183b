#include "session/connection/TradeApi.h"

namespace quantelo {

std::shared_ptr<TradeApi> TradeApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                                           std::shared_ptr<ApiSessionContext> context) {
    return std::shared_ptr<TradeApi>(new TradeApi(std::move(delegate), timings, std::move(context)));
}

void TradeApi::handleMessage(const std::shared_ptr<Message>& message) {
    dispatch(ApiMessageSet::trade, message);
}

} // namespace quantelo
