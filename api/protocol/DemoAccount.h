#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// What the demo-account form collects for a request for a new demo account.
// Filled and read by the form that owns it; holds the password only for as
// long as the request is being made.
struct DemoAccount {
    std::string login;
    std::string firstName;
    std::string lastName;
    std::string mailName;
    std::string phone;
    std::string password;
    std::string brandingKey;
    std::string confirmedPassword;
    std::string email;
    std::string currency;
    bool isOnePosition = false;
    int countryId = 0;
    std::int64_t balance = 0;
};

} // namespace quantelo
