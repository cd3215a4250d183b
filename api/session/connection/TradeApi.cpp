#include "session/connection/TradeApi.h"

namespace quantelo {

std::shared_ptr<TradeApi> TradeApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings) {
    return std::shared_ptr<TradeApi>(new TradeApi(std::move(delegate), timings));
}

void TradeApi::handleMessage(const std::shared_ptr<Message>& message) {
    dispatch(ApiMessageSet::trade, message);
}

} // namespace quantelo
