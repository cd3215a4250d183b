#include "foundation/dates/MillisecondsPerDay.h"

#include <atomic>

namespace quantelo {

namespace {
std::atomic<std::int64_t> gMillisecondsPerDay{86400000};
} // namespace

std::int64_t millisecondsPerDay() { return gMillisecondsPerDay.load(std::memory_order_relaxed); }

void setMillisecondsPerDay(std::int64_t value) {
    gMillisecondsPerDay.store(value, std::memory_order_relaxed);
}

} // namespace quantelo
