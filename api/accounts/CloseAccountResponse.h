#pragma once

#include "messages/IMessage.h"

#include <cstdint>
#include <optional>

namespace quantelo {

class CloseAccountResponseMessage;

// Where a request to close an account stands.
enum class CloseAccountStatus : std::int64_t {
    new_ = 0, // `new` is a keyword in C++
    approved = 1,
    rejected = 2,
    cancelled = 3,
};

// The status of a raw value 0 to 3; none for any other.
std::optional<CloseAccountStatus> closeAccountStatusFromRaw(std::int64_t raw);

// The broker's answer to a request to close an account, with its status typed.
class CloseAccountResponse : public IMessage {
public:
    CloseAccountResponse() = default;
    // The message's ids; its status when the raw value names one, else new_.
    explicit CloseAccountResponse(const CloseAccountResponseMessage& message);

    std::int64_t userID = 0;
    std::int64_t closeAccountRequestID = 0;
    CloseAccountStatus status = CloseAccountStatus::new_;
};

} // namespace quantelo
