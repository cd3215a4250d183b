#include "AllocationCount.h"

#include <cstdlib>
#include <new>

// ThreadSanitizer's own allocation functions leave alone the frees of the
// uninstrumented libraries its suppressions name (Qt's paint threads free
// what the main thread made); a replacement would report those as races of
// ours. Under it nothing is counted.
#if defined(__SANITIZE_THREAD__)
#define QUANTELO_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUANTELO_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef QUANTELO_COUNTS_ALLOCATIONS
#define QUANTELO_COUNTS_ALLOCATIONS 1
#endif

// The replaced operator new pairs malloc with free on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Plain values only: read inside operator new, they need no construction.
thread_local bool t_counting = false;
thread_local std::uint64_t t_calls = 0;
thread_local std::uint64_t t_bytes = 0;
thread_local std::size_t t_largest = 0;

void* countedAllocation(std::size_t size) {
    if (t_counting) {
        ++t_calls;
        t_bytes += size;
        t_largest = size > t_largest ? size : t_largest;
    }
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

#if QUANTELO_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedAllocation(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

#pragma GCC diagnostic pop

namespace quantelo::test {

AllocationCount::AllocationCount() {
    t_calls = 0;
    t_bytes = 0;
    t_largest = 0;
    t_counting = true;
}

AllocationCount::~AllocationCount() { t_counting = false; }

std::uint64_t AllocationCount::calls() const { return t_calls; }
std::uint64_t AllocationCount::bytes() const { return t_bytes; }
std::size_t AllocationCount::largest() const { return t_largest; }
bool AllocationCount::available() { return QUANTELO_COUNTS_ALLOCATIONS != 0; }

} // namespace quantelo::test
