#pragma once

namespace quantelo {

// Why money moved on an account.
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

} // namespace quantelo
