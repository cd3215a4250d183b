#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quantelo {

// Why money moved on an account. The raw value of each case is its name.
enum class EAccountOperationType {
    Unknown,
    Trading,
    Swap,
    Withdraw,
    Deposit,
    Custodial,
    Blocking,
    Unblocking,
    Transfer,
    Funding,
};

// Every case, in declaration order.
inline constexpr std::array<EAccountOperationType, 10> kAllAccountOperationTypes = {
    EAccountOperationType::Unknown,  EAccountOperationType::Trading,    EAccountOperationType::Swap,
    EAccountOperationType::Withdraw, EAccountOperationType::Deposit,    EAccountOperationType::Custodial,
    EAccountOperationType::Blocking, EAccountOperationType::Unblocking, EAccountOperationType::Transfer,
    EAccountOperationType::Funding,
};

// The case's raw text ("Deposit").
std::string_view rawValue(EAccountOperationType type);
// The case of exactly one of the ten raw texts (letter case counts); none otherwise.
std::optional<EAccountOperationType> accountOperationTypeFromRaw(std::string_view raw);
// The case of a server operation-type code: 1 and 17 Trading, 2 Deposit,
// 3 Withdraw, 5 Swap, 7 Blocking, 8 Unblocking, 98 Custodial, 106 Funding;
// every other code Unknown (no code gives Transfer).
EAccountOperationType accountOperationTypeFromCode(std::int64_t code);

} // namespace quantelo
