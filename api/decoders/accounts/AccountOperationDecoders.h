#pragma once

// The account's operation history, margin calls, close-account answers and
// risk-rule warnings.

#include "messages/AccountGroups.h"
#include "messages/AccountMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// The operation type is the 8-bit code, unless the 16-bit code is sent and
// above 0, which then wins. A missing or unknown product type is `general`.
// Missing quantities and prices are 0, missing dates and tradable id -1.
class AccountOperationMessageDecoder {
public:
    static std::shared_ptr<AccountOperationMessage> decode(const Message& message);
};

class MarginCallMessageDecoder {
public:
    static std::shared_ptr<MarginCallMessage> decode(const Message& message);
};

class CloseAccountResponseMessageDecoder {
public:
    static std::shared_ptr<CloseAccountResponseMessage> decode(const Message& message);
};

// Every field is set (empty text, 0): the server's prefix "Risk rule warning: "
// is removed wherever it stands in the text (letter case must match).
class RiskWarnMessageDecoder {
public:
    static std::shared_ptr<RiskWarnMessage> decode(const Message& message);
};

// The total of one operation type (the 16-bit code only) within a statistics
// block.
class AccountOperationStatisticGroupDecoder {
public:
    static AccountOperationStatisticGroup decode(const FieldOwner& element);
};

} // namespace quantelo
