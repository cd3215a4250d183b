/*
 * Reads the stretch factor from the environment and applies it to waits and deadlines.
 */
#include "support/Patience.h"

#include <cmath>
#include <cstdlib>

namespace quantelo::test {

double timeFactor() {
    static const double factor = [] {
        const char* text = std::getenv("QUANTELO_TEST_TIME_FACTOR");
        if (!text || !*text) {
            return 1.0;
        }
        char* end = nullptr;
        const double value = std::strtod(text, &end);
        // The whole text must be a number: "2x" leaves a rest and counts as 1, as does "inf".
        return (end && *end == '\0' && std::isfinite(value) && value >= 1.0) ? value : 1.0;
    }();
    return factor;
}

std::chrono::milliseconds patience(std::chrono::milliseconds time) {
    // Rounds up, so 10 ms at a factor of 1.25 gives 13 ms.
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(
        std::ceil(static_cast<double>(time.count()) * timeFactor())));
}

std::chrono::steady_clock::time_point deadlineAfter(std::chrono::milliseconds time) {
    return std::chrono::steady_clock::now() + patience(time);
}

} // namespace quantelo::test
