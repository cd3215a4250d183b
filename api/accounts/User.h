#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

struct Account;

// A user who owns accounts.
struct User {
    User(std::string name, std::int64_t id) : name(std::move(name)), id(id) {}

    std::vector<std::shared_ptr<const Account>> accouns;
    std::string name;
    std::int64_t id = 0;
};

} // namespace quantelo
