/*
 * Stateless integer helpers; the signed bit list and the least common multiple reuse the bit walk
 * and the Euclid loop defined here.
 */
#include "foundation/numbers/IntegerMath.h"

#include <cstdlib>

namespace quantelo {

std::string integerText(const std::locale&, std::int64_t value) {
    // "%d" prints plain decimal digits in every locale.
    return std::to_string(value);
}

std::string integerText(std::int64_t value) { return std::to_string(value); }

std::int64_t sumOfIntegers(const std::vector<std::int64_t>& values) {
    std::int64_t sum = 0;
    for (auto v : values) {
        sum += v;
    }
    return sum;
}

std::vector<std::uint64_t> optionSetElements(std::uint64_t rawValue) {
    std::vector<std::uint64_t> members;
    for (int bit = 0; bit < 64; ++bit) {
        // The one is 64 bits wide because shifting a plain int by 32 or more is undefined.
        std::uint64_t member = std::uint64_t{1} << bit;
        if (rawValue & member) {
            members.push_back(member);
        }
    }
    return members;
}

std::vector<std::int64_t> singleBitsOfMask(std::uint64_t mask) {
    const std::vector<std::uint64_t> bits = optionSetElements(mask);
    // Bit 63 comes out as the most negative value.
    return std::vector<std::int64_t>(bits.begin(), bits.end());
}

std::int64_t greatestCommonDivisor(std::int64_t a, std::int64_t b) {
    while (b != 0) {
        std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

std::int64_t leastCommonMultiple(std::int64_t a, std::int64_t b) {
    if (a == 0 || b == 0) {
        return 0;
    }
    // The divisor can be negative: (4, -6) gives -2, so its magnitude is taken as well, 24 / 2 =
    // 12.
    return std::llabs(a * b) / std::llabs(greatestCommonDivisor(a, b));
}

int compareSequenceNumbers(std::uint16_t a, std::uint16_t b) {
    if (a == b) {
        return 0;
    }
    // The cast wraps the promoted int difference onto the circle: 65535 to 2 is 3 steps forward,
    // so a comes first.
    auto forward = static_cast<std::uint16_t>(b - a);
    if (forward < 32768) {
        return -1;
    }
    if (forward > 32768) {
        return 1;
    }
    return a > b ? -1 : 1;
}

} // namespace quantelo
