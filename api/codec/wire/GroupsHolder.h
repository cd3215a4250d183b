#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class Group;

// The groups of one group type inside a message or group, in order of addition.
class GroupsHolder {
public:
    explicit GroupsHolder(int32_t type) noexcept : type_(type) {}

    int32_t type() const noexcept { return type_; }
    const std::vector<std::shared_ptr<Group>>& groups() const noexcept { return groups_; }
    std::vector<std::shared_ptr<Group>>& groups() noexcept { return groups_; }
    void setGroups(std::vector<std::shared_ptr<Group>> groups) { groups_ = std::move(groups); }

    // type "=" group text for every group, joined by "; ".
    std::string description() const;
    // name "[" type "])=" long group text for every group, joined by "; ".
    std::string fullDescription() const;

private:
    int32_t type_;
    std::vector<std::shared_ptr<Group>> groups_;
};

} // namespace quantelo
