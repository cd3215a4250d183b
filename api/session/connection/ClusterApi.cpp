/*
 * Keeps the connections in a list and the addresses of the finished ones in a set, comparing by
 * identity. It takes no lock of its own.
 */
#include "session/connection/ClusterApi.h"

#include <algorithm>

namespace quantelo {

void ClusterApi::append(std::shared_ptr<Api> api) {
    if (api)
        apis_.push_back(std::move(api));
}

void ClusterApi::remove(const Api& api) {
    auto found =
        std::find_if(apis_.begin(), apis_.end(), [&](const auto& held) { return held.get() == &api; });
    if (found == apis_.end())
        return;
    // This may release the last owner of `api`, so afterwards just its address is used.
    apis_.erase(found);
    // A leftover address would still count towards the group's size.
    if (!contains(api))
        finished_.erase(&api);
}

bool ClusterApi::contains(const Api& api) const {
    return std::any_of(apis_.begin(), apis_.end(), [&](const auto& held) { return held.get() == &api; });
}

bool ClusterApi::markTransferFinished(const Api& api) {
    if (!contains(api))
        return false;
    return finished_.insert(&api).second;
}

std::string ClusterApi::description() const {
    return "count: " + std::to_string(apis_.size()) +
           ", transferFinishedCount:" + std::to_string(finished_.size()) +
           ", transferFinished: " + (isTransferFinished() ? "true" : "false");
}

} // namespace quantelo
