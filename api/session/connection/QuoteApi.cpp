#include "session/connection/QuoteApi.h"

namespace quantelo {

std::shared_ptr<QuoteApi> QuoteApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                                           std::shared_ptr<ApiSessionContext> context) {
    return std::shared_ptr<QuoteApi>(new QuoteApi(std::move(delegate), timings, std::move(context)));
}

void QuoteApi::handleMessage(const std::shared_ptr<Message>& message) {
    dispatch(ApiMessageSet::quote, message);
}

} // namespace quantelo
