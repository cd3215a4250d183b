/*
 * Draws 64-bit counter values and folds them into 32-bit request numbers, drawing again while a
 * number is still pending.
 */
#include "stores/StoreRequestNumbers.h"

#include "foundation/concurrency/IdGenerator.h"

#include <limits>

namespace quantelo {

std::int32_t foldStoreRequestNumber(std::int64_t drawn) {
    // 2147483647 stays itself, 2147483648 wraps to 1, and 0 gives 2147483647, so zero never comes
    // out.
    constexpr std::int64_t span = std::numeric_limits<std::int32_t>::max();
    // The counter starts at 1; a negative value (never expected) folds too.
    return static_cast<std::int32_t>(((drawn - 1) % span + span) % span + 1);
}

std::int32_t nextStoreRequestNumber(const std::function<bool(std::int32_t)>& isPending,
                                    const std::function<std::int64_t()>& draw) {
    // Returns only once a number is free, so isPending must not hold every number.
    while (true) {
        const std::int32_t number = foldStoreRequestNumber(draw ? draw() : IdGenerator::nextID());
        if (!isPending || !isPending(number)) {
            return number;
        }
    }
}

std::string storeRequestTimeoutText(std::int64_t milliseconds) {
    return "No answer within " + std::to_string(milliseconds) + " ms";
}

} // namespace quantelo
