/*
 * Each id comes from one atomic addition, with no mutex.
 */
#include "foundation/concurrency/IdGenerator.h"

#include <atomic>

namespace quantelo {

namespace {
std::atomic<std::int64_t> counter{0};
}

// fetch_add answers the old value: the first call gives 0 + 1.
std::int64_t IdGenerator::nextID() { return counter.fetch_add(1, std::memory_order_relaxed) + 1; }

} // namespace quantelo
