#pragma once

#include "messages/AccountGroups.h"
#include "messages/AccountMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The state of one trading account with its asset balances, asset accounts,
// statistics and the broker's extra fields. A list group without elements
// leaves its list absent. The state is the server's account state number
// (`accountState`) as an account state, absent when it names none; the
// instrument type is the `type` byte read as an instrument type, `unknown`
// when it names none. Extra fields are kept under the names the terminal knows
// (matched without regard to letter case; a later element wins).
class AccountMessageDecoder {
public:
    static std::shared_ptr<AccountMessage> decode(const Message& message);
};

// One block of account statistics with its totals per operation type.
class StatisticGroupDecoder {
public:
    static StatisticGroup decode(const FieldOwner& element);
};

} // namespace quantelo
