#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quantelo {

class Decimal;
class Message;
enum class EAccountOperationType;

// The requests about an account's money. Like the codec's MessageBuilder, each
// call returns a new, complete message, keeps no state, sends nothing and may
// be used from any thread.
class AccountMessageBuilder {
public:
    // Moves `amount` of the asset on the account; the unknown type is sent as -1.
    std::shared_ptr<Message> accountOperation(EAccountOperationType type, std::int32_t accountID,
                                              std::int32_t assetID, const Decimal& amount,
                                              const std::string& comment) const;
};

} // namespace quantelo
