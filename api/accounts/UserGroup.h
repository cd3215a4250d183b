#pragma once

#include "accounts/User.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace quantelo {

// A group of users, with its sub-groups.
struct UserGroup {
    UserGroup(std::string groupName, std::int64_t groupID, std::int64_t superGroupID)
        : groupName(std::move(groupName)), groupID(groupID), superGroupID(superGroupID) {}
    // The name and ids only; the copy has no users and no sub-groups.
    static UserGroup copyWithoutMembers(const UserGroup& other) {
        return UserGroup(other.groupName, other.groupID, other.superGroupID);
    }

    // Sub-groups by groupID and users by id.
    std::map<std::int64_t, std::shared_ptr<UserGroup>> userGroupDictionary;
    std::map<std::int64_t, std::shared_ptr<User>> userDictionary;
    std::string groupName;
    std::int64_t groupID = 0;
    // The parent group.
    std::int64_t superGroupID = 0;
};

} // namespace quantelo
