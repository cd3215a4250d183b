#include "foundation/numbers/StoredInteger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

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

// A reader with a default takes it for the numbers the field does not hold,
// and still refuses what is not a number at all.
TEST(StoredIntegerTest, ANumberTheFieldDoesNotHoldTakesTheDefault) {
    struct Case {
        nlohmann::json value;
        std::optional<std::int64_t> fits;
    };
    const std::vector<Case> cases = {
        {nlohmann::json(1e300), std::nullopt},
        {nlohmann::json(-1e300), std::nullopt},
        {nlohmann::json(2.5), std::nullopt},
        {nlohmann::json(1e19), std::nullopt},
        {nlohmann::json(UINT64_MAX), std::nullopt},
        {nlohmann::json(-7), -7},
        {nlohmann::json(1e18), 1'000'000'000'000'000'000},
        {nlohmann::json(INT64_MAX), INT64_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(storedIntegerIfFits<std::int64_t>(c.value), c.fits);
        EXPECT_EQ(storedIntegerOr<std::int64_t>(c.value, 42), c.fits.value_or(42));
        EXPECT_EQ(holdsStoredInteger<std::int64_t>(c.value), c.fits.has_value());
        EXPECT_EQ(read<std::int64_t>(c.value), c.fits) << "without a default the reader refuses";
    }
    // Narrower fields keep to their own range: 2^31 fits 64 bits, not 32.
    EXPECT_EQ(storedIntegerOr<int>(nlohmann::json(std::int64_t{1} << 31), -1), -1);
    EXPECT_EQ(storedIntegerOr<std::uint16_t>(nlohmann::json(-1), std::uint16_t{9}), 9);
    EXPECT_THROW(storedIntegerOr<std::int64_t>(nlohmann::json("5"), 0), nlohmann::json::type_error);
    EXPECT_THROW(storedIntegerIfFits<std::int64_t>(nlohmann::json::array()), nlohmann::json::type_error);
    EXPECT_THROW(storedIntegerOr<std::int64_t>(nlohmann::json(true), 5), nlohmann::json::type_error);
    EXPECT_FALSE(holdsStoredInteger<std::int64_t>(nlohmann::json("5")));
}

} // namespace
} // namespace quantelo
