#pragma once

#include <chrono>

namespace quantelo::test {

// How many times slower this build runs the same work: a sanitizer's build
// (unoptimised, every access checked) takes ten to twenty times as long.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr int kBuildSlowdown = 15;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kBuildSlowdown = 15;
#else
inline constexpr int kBuildSlowdown = 1;
#endif
#else
inline constexpr int kBuildSlowdown = 1;
#endif

// A deadline for work whose time grows with the build's speed: the time it
// takes in an optimised build, stretched by the build's slowdown.
constexpr std::chrono::milliseconds scaledDeadline(std::chrono::milliseconds optimised) {
    return optimised * kBuildSlowdown;
}

} // namespace quantelo::test
