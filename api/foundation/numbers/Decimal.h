#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quantelo {

__extension__ typedef unsigned __int128 DecimalMantissa;

// A decimal number: a mantissa of at most 38 decimal digits, a power-of-ten
// exponent from -128 to 127 and a sign, or the not-a-number value.
//
// Arithmetic keeps 38 significant digits, rounding half away from zero. It
// never throws: a NaN operand, a zero divisor or a result too large for the
// exponent gives NaN; a result too small for it gives zero. Values are kept in
// their shortest form (no trailing zeros in the mantissa), so 1.50 and 1.5 are
// the same value with the same text.
//
// Ordering: NaN equals NaN and lies below every number, so sorting is total.
class Decimal {
public:
    static constexpr int kMaxDigits = 38;
    static constexpr int kMinExponent = -128;
    static constexpr int kMaxExponent = 127;
    // The scale that means "do not round".
    static constexpr int kNoScale = 32767;

    enum class RoundingMode {
        plain,   // half away from zero
        down,    // toward minus infinity
        up,      // toward plus infinity
        bankers, // half to the even neighbour
    };

    constexpr Decimal() noexcept = default;
    // Any integer, exactly.
    template <std::integral T>
    Decimal(T value) noexcept {
        if constexpr (std::is_signed_v<T>)
            *this = fromSigned(static_cast<int64_t>(value));
        else
            *this = fromUnsigned(static_cast<uint64_t>(value));
    }
    // mantissa × 10^exponent, negated when `negative`; rounded to 38 digits.
    Decimal(DecimalMantissa mantissa, int exponent, bool negative) noexcept;

    static Decimal fromSigned(int64_t value) noexcept;
    static Decimal fromUnsigned(uint64_t value) noexcept;
    static Decimal zero() noexcept { return Decimal(); }
    static Decimal one() noexcept { return Decimal(int64_t{1}); }
    static Decimal minusOne() noexcept { return Decimal(DecimalMantissa{1}, 0, true); }
    static Decimal notANumber() noexcept;

    // Text with "." as the decimal separator: optional white space, a sign,
    // digits with an optional fraction, an optional exponent ("e" or "E").
    // Parsing stops at the first character that does not fit; text without a
    // leading number gives NaN. More than 38 digits are rounded.
    static Decimal fromString(std::string_view text) noexcept;
    // The shortest decimal that reads back as the same double; NaN for
    // infinities and NaN.
    static Decimal fromDouble(double value) noexcept;

    bool isNaN() const noexcept { return nan_; }
    bool isZero() const noexcept { return !nan_ && mantissa_ == 0; }
    bool isNegative() const noexcept { return negative_; }
    DecimalMantissa mantissa() const noexcept { return mantissa_; }
    int exponent() const noexcept { return exponent_; }

    // Arithmetic with NaN passing through.
    Decimal adding(const Decimal& other) const noexcept;
    Decimal subtracting(const Decimal& other) const noexcept;
    Decimal multiplying(const Decimal& other) const noexcept;
    Decimal dividing(const Decimal& other) const noexcept;
    Decimal negated() const noexcept;
    Decimal absoluteValue() const noexcept;
    Decimal raised(unsigned power) const noexcept;

    // Rounded to `scale` fraction digits (negative: to tens, hundreds …) with
    // the mode; kNoScale leaves the value as it is. Scales beyond the 16-bit
    // range are clamped into it.
    Decimal rounded(int scale, RoundingMode mode) const noexcept;

    // a − b × floor(a ÷ b) to whole numbers; NaN for NaN operands or b = 0.
    static Decimal remainder(const Decimal& a, const Decimal& b) noexcept;
    // Euclid over remainder(); 0 when a divisor on the way is zero, NaN for NaN.
    static Decimal gcd(const Decimal& a, const Decimal& b) noexcept;
    // (a × b) ÷ |gcd(a, b)|; 0 when the gcd is zero.
    static Decimal lcm(const Decimal& a, const Decimal& b) noexcept;
    // 0 for an empty list; else lcm folded from the first element.
    static Decimal lcm(const std::vector<Decimal>& values) noexcept;

    // -1, 0 or 1; NaN is below every number and equal to NaN.
    static int compare(const Decimal& a, const Decimal& b) noexcept;
    bool isLessThan(const Decimal& other) const noexcept { return compare(*this, other) < 0; }
    bool isEqualTo(const Decimal& other) const noexcept { return compare(*this, other) == 0; }
    bool isNotEqual(int64_t integer) const noexcept { return compare(*this, Decimal(integer)) != 0; }

    // The nearest double (NaN for NaN).
    double doubleValue() const noexcept;
    // The double that the message builder puts on the wire: the value read
    // back from its own text when that text survives a round trip through
    // "%.11f", else doubleValue().
    double exactDoubleValue() const;
    // The whole part, toward zero, clamped to the 64-bit range; 0 for NaN.
    int64_t int64Value() const noexcept;

    // Plain notation: "-12.05", "1000", "0.001"; "NaN" for NaN.
    std::string description() const;
    std::string stringValue() const { return description(); }

    // Decimal style with the given fraction digits (half-even), in the number
    // locale of FormattingSettings (the one NumberFormatting uses) with its
    // grouping, or, when regional formatting is off, with "." and no grouping.
    std::optional<std::string> formatted(int minFractionDigits, int maxFractionDigits) const;
    // Rounded up to the decimal places of its double value and printed with
    // exactly that many fraction digits, in the current locale of
    // FormattingSettings (localeIdentifier), no grouping.
    std::optional<std::string> plainText() const;

    size_t hash() const noexcept;

    friend Decimal operator+(const Decimal& a, const Decimal& b) noexcept { return a.adding(b); }
    friend Decimal operator-(const Decimal& a, const Decimal& b) noexcept { return a.subtracting(b); }
    friend Decimal operator*(const Decimal& a, const Decimal& b) noexcept { return a.multiplying(b); }
    friend Decimal operator/(const Decimal& a, const Decimal& b) noexcept { return a.dividing(b); }
    friend Decimal operator-(const Decimal& a) noexcept { return a.negated(); }
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) < 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) > 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) <= 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) noexcept { return compare(a, b) >= 0; }

private:
    friend struct DecimalAccess;

    DecimalMantissa mantissa_ = 0;
    int16_t exponent_ = 0;
    bool negative_ = false;
    bool nan_ = false;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::Decimal> {
    size_t operator()(const quantelo::Decimal& value) const noexcept { return value.hash(); }
};
