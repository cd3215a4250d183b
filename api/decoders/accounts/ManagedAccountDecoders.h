#pragma once

// Managed accounts: MAM groups and the investors of PAMM accounts.

#include "messages/AccountGroups.h"
#include "messages/ManagedAccountMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// One MAM group with its sub-accounts (fee type kept raw).
class MamGroupMessageDecoder {
public:
    static std::shared_ptr<MamGroupMessage> decode(const Message& message);
};

// The investors of one PAMM account. A missing or unknown mode is `initial`.
class PammAccountStatusMessageDecoder {
public:
    static std::shared_ptr<PammAccountStatusMessage> decode(const Message& message);
};

// One investor; missing join and exit dates are -1, the exit price is never
// sent and stays 0.
class PammInvestorGroupDecoder {
public:
    static PammInvestorGroup decode(const FieldOwner& element);
};

} // namespace quantelo
