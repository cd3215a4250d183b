#include "session/connection/QuoteApi.h"

namespace quantelo {

std::shared_ptr<QuoteApi> QuoteApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings) {
    return std::shared_ptr<QuoteApi>(new QuoteApi(std::move(delegate), timings));
}

void QuoteApi::handleMessage(const std::shared_ptr<Message>& message) {
    dispatch(ApiMessageSet::quote, message);
}

} // namespace quantelo
