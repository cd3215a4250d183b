#pragma once

#include <atomic>
#include <cstdint>

// Every operator new of a benchmark program that links CountingAllocator.cpp
// counts here, so a benchmark can report allocations per message.
extern std::atomic<std::uint64_t> g_allocations;
