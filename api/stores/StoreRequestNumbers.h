#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quantelo {

// Request numbers of the stores that match later replies by number: drawn
// from the library's request counter, folded into 1 ... 2^31-1 so that they
// fit the protocol's 32-bit field, and never one that `isPending` still
// answers true for.
// A counter value folded into 1 ... 2^31-1.
std::int32_t foldStoreRequestNumber(std::int64_t drawn);

// `draw` gives the counter values; the library's request counter when not given.
std::int32_t nextStoreRequestNumber(const std::function<bool(std::int32_t)>& isPending,
                                    const std::function<std::int64_t()>& draw = {});

// The text of a pending request that had no answer in time.
std::string storeRequestTimeoutText(std::int64_t milliseconds);

} // namespace quantelo
