#pragma once

#include <cstddef>
#include <cstdint>

namespace quantelo::test {

// Counts what operator new hands out on the calling thread while the object
// lives (the tables' test program replaces the global operator new for it);
// other threads and the time before and after are not counted. Not nested.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::uint64_t calls() const;
    std::uint64_t bytes() const;
    // The largest single request.
    std::size_t largest() const;
    // Whether this build counts (a ThreadSanitizer build does not).
    static bool available();
};

} // namespace quantelo::test
