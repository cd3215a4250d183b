#pragma once

#include <cstdint>
#include <locale>
#include <string>
#include <vector>

namespace quantelo {

// Integer texts, sums, bits of masks, divisors and sequence-number order.

// The integer in decimal digits ("%d"): no grouping, a leading minus sign.
std::string integerText(const std::locale& locale, std::int64_t value);

std::string integerText(std::int64_t value);

std::int64_t sumOfIntegers(const std::vector<std::int64_t>& values);

// The single-bit members of an option-set value, bit 0 first.
std::vector<std::uint64_t> optionSetElements(std::uint64_t rawValue);
// 1 << i for every bit i of the mask, in ascending order.
std::vector<std::int64_t> singleBitsOfMask(std::uint64_t mask);

// Euclid with truncating division; gcd(a, 0) is a.
std::int64_t greatestCommonDivisor(std::int64_t a, std::int64_t b);

// |a * b| / gcd(a, b); 0 when either is 0.
std::int64_t leastCommonMultiple(std::int64_t a, std::int64_t b);

// Order of two 16-bit sequence numbers on the circle: -1 when a comes before b,
// +1 when after, 0 when equal; a distance of exactly half the circle is decided
// by the plain order (-1 if a > b).
int compareSequenceNumbers(std::uint16_t a, std::uint16_t b);

} // namespace quantelo
