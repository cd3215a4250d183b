/*
 * Gives the numeric status of a close-account message its enum type: 0 to 3 convert directly,
 * while a value such as 4 or -1 becomes new_ in the response.
 */
#include "accounts/CloseAccountResponse.h"

#include "messages/AccountMessages.h"

namespace quantelo {

std::optional<CloseAccountStatus> closeAccountStatusFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<CloseAccountStatus>(raw);
}

CloseAccountResponse::CloseAccountResponse(const CloseAccountResponseMessage& message)
    : userID(message.userID), closeAccountRequestID(message.closeAccountRequestID),
      status(closeAccountStatusFromRaw(message.status).value_or(CloseAccountStatus::new_)) {}

} // namespace quantelo
