/*
 * Puts a new entry point connection under shared ownership at once, handing its arguments to the
 * constructor inherited from TradeApi.
 */
#include "session/connection/EntryPointApi.h"

namespace quantelo {

std::shared_ptr<EntryPointApi> EntryPointApi::create(std::weak_ptr<ApiDelegate> delegate, ApiTimings timings,
                                                     std::shared_ptr<ApiSessionContext> context) {
    return std::shared_ptr<EntryPointApi>(
        new EntryPointApi(std::move(delegate), timings, std::move(context)));
}

} // namespace quantelo
