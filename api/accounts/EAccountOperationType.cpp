/*
 * Translates account operation types between the enum, its raw text and the server's numeric code.
 * Both text look-ups share one table whose positions follow the enum values, so the order of the
 * entries is part of the logic.
 */
#include "accounts/EAccountOperationType.h"

namespace quantelo {

namespace {

// Entry i belongs to the case with value i: Swap has value 2 and finds its text at index 2. A new
// case needs its entry at the same position here and in kAllAccountOperationTypes.
constexpr std::array<std::string_view, 10> kOperationTypeRawValues = {
    "Unknown",   "Trading",  "Swap",       "Withdraw", "Deposit",
    "Custodial", "Blocking", "Unblocking", "Transfer", "Funding",
};

} // namespace

std::string_view rawValue(EAccountOperationType type) {
    return kOperationTypeRawValues[static_cast<std::size_t>(type)];
}

std::optional<EAccountOperationType> accountOperationTypeFromRaw(std::string_view raw) {
    for (std::size_t i = 0; i < kOperationTypeRawValues.size(); ++i) {
        if (kOperationTypeRawValues[i] == raw) {
            return kAllAccountOperationTypes[i];
        }
    }
    return std::nullopt;
}

EAccountOperationType accountOperationTypeFromCode(std::int64_t code) {
    switch (code) {
    case 1:
    case 17: return EAccountOperationType::Trading;
    case 2: return EAccountOperationType::Deposit;
    case 3: return EAccountOperationType::Withdraw;
    case 5: return EAccountOperationType::Swap;
    case 7: return EAccountOperationType::Blocking;
    case 8: return EAccountOperationType::Unblocking;
    case 98: return EAccountOperationType::Custodial;
    case 106: return EAccountOperationType::Funding;
    default: return EAccountOperationType::Unknown;
    }
}

} // namespace quantelo
