#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class Api;

// A group of a server's connections (its trade group or its quote group) and
// which of them have finished their initial transfer. A connection counts once
// however often it reports, so a repeated report cannot make the count miss
// the group's size.
class ClusterApi {
public:
    ClusterApi() = default;
    explicit ClusterApi(std::vector<std::shared_ptr<Api>> apis) : apis_(std::move(apis)) {}

    const std::vector<std::shared_ptr<Api>>& apis() const& { return apis_; }
    // From a temporary group (a server hands out copies): the list itself, so
    // that a loop over it does not outlive its group.
    std::vector<std::shared_ptr<Api>> apis() && { return std::move(apis_); }
    void append(std::shared_ptr<Api> api);
    // Removes the first element that is `api`; nothing when the group does not
    // hold it.
    void remove(const Api& api);
    bool contains(const Api& api) const;

    // Notes that `api` finished its transfer; false when it is not a member of
    // the group or had already been counted.
    bool markTransferFinished(const Api& api);
    std::size_t transferFinishedCount() const { return finished_.size(); }
    // An empty group is finished.
    bool isTransferFinished() const { return finished_.size() == apis_.size(); }

    // "count: N, transferFinishedCount:M, transferFinished: true"
    std::string description() const;

private:
    std::vector<std::shared_ptr<Api>> apis_;
    std::set<const Api*> finished_;
};

} // namespace quantelo
