#include "foundation/numbers/StoredInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace quantelo {
namespace {

// What a stored number reads as: its value, or nothing when the reader
// refuses it.
template <typename T, typename Json>
std::optional<T> read(const Json& value) {
    try {
        return storedInteger<T>(value);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

TEST(StoredIntegerTest, OnlyNumbersTheTypeHoldsRead) {
    const double twoTo63 = std::ldexp(1.0, 63);
    const double twoTo64 = std::ldexp(1.0, 64);
    // int64: the edges, as integers and as numbers with no fraction.
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(INT64_MAX)), INT64_MAX);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(INT64_MIN)), INT64_MIN);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(std::uint64_t{1} << 63)), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(-twoTo63)), INT64_MIN);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(twoTo63)), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(60.0)), 60);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(1e300)), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(-1e300)), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(2.5)), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::json(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    // Unsigned: no negative number, up to 2^64 excluded.
    EXPECT_EQ(read<std::uint64_t>(nlohmann::json(-1)), std::nullopt);
    EXPECT_EQ(read<std::uint64_t>(nlohmann::json(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(read<std::uint64_t>(nlohmann::json(twoTo64)), std::nullopt);
    // Narrower types keep to their own range.
    EXPECT_EQ(read<int>(nlohmann::json(std::int64_t{1} << 40)), std::nullopt);
    EXPECT_EQ(read<std::uint16_t>(nlohmann::json(65535)), 65535);
    EXPECT_EQ(read<std::uint16_t>(nlohmann::json(65536)), std::nullopt);
    // Not a number: the library's own refusal.
    EXPECT_EQ(read<std::int64_t>(nlohmann::json("5")), std::nullopt);
    EXPECT_EQ(read<std::int64_t>(nlohmann::ordered_json(7)), 7);
}

} // namespace
} // namespace quantelo
