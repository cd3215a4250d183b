/*
 * Decimal arithmetic on a sign, an integer mantissa of at most 38 digits and a power-of-ten
 * exponent, with NaN for undefined or too large results. The public operations hand their operands
 * to DecimalAccess, which computes in 128 bits where the operands allow it and in U256 otherwise.
 * Its raw results pass through finish or finishExact, which round, bring the exponent into range
 * and strip trailing zeros, so that equal values share one stored form. Conversions to double,
 * integer and text read that form, and localized formatting goes through ICU.
 */
#include "foundation/numbers/Decimal.h"

#include "foundation/numbers/DecimalPlaces.h"
#include "foundation/numbers/FormattingSettings.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace quantelo {

using u128 = DecimalMantissa;

namespace {

// ---------------------------------------------------------------------------
// A small unsigned 256-bit integer: enough for the exact product of two
// 38-digit mantissas (< 10^76) and for a 39-digit quotient's dividend.

struct U256 {
    uint64_t w[4] = {0, 0, 0, 0}; // little-endian limbs

    constexpr U256() = default;
    constexpr U256(u128 v) : w{static_cast<uint64_t>(v), static_cast<uint64_t>(v >> 64), 0, 0} {}

    constexpr bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    constexpr bool fits128() const { return (w[2] | w[3]) == 0; }
    // Ignores the two upper limbs, so the answer is the whole value only when fits128 holds. After
    // rounding to 38 digits it does, since 10^38 is below 2^127.
    constexpr u128 low128() const { return (u128(w[1]) << 64) | w[0]; }
};

// Goes from the most significant limb down, because the first difference decides. Answers -1, 0 or
// 1.
constexpr int cmp(const U256& a, const U256& b) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

// The upper half of each 128-bit sum is the carry into the next limb. A carry out of the top limb
// is lost, so sums must stay under 2^256; the aligned operands of addSigned do.
constexpr U256 add(const U256& a, const U256& b) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = u128(a.w[i]) + b.w[i] + carry;
        r.w[i] = static_cast<uint64_t>(s);
        carry = s >> 64;
    }
    return r;
}

// a − b for a ≥ b.
constexpr U256 sub(const U256& a, const U256& b) {
    U256 r;
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const uint64_t x = a.w[i];
        const uint64_t y = b.w[i];
        const uint64_t d = x - y - borrow;
        // Equal limbs borrow only when the limb below already did. With x = y = 5 and a borrow
        // pending, d wraps to 2^64 − 1 and the next limb pays for it.
        borrow = (x < y || (x == y && borrow)) ? 1 : 0;
        r.w[i] = d;
    }
    return r;
}

// Limb times factor plus carry always fits 128 bits, so p cannot overflow. A product beyond 256
// bits loses its top, so callers bound the operands beforehand.
constexpr U256 mulSmall(const U256& a, uint64_t m) {
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 p = u128(a.w[i]) * m + carry;
        r.w[i] = static_cast<uint64_t>(p);
        carry = p >> 64;
    }
    return r;
}

// Multiplies by 64-bit halves. The cross products are split, their low halves going to limb 1 and
// their high halves to limb 2, because adding them whole could overflow 128 bits.
U256 mul128(u128 a, u128 b) {
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    U256 r;
    const u128 p00 = u128(a0) * b0;
    r.w[0] = static_cast<uint64_t>(p00);
    u128 mid = (p00 >> 64);
    const u128 p01 = u128(a0) * b1;
    const u128 p10 = u128(a1) * b0;
    u128 acc = mid + static_cast<uint64_t>(p01) + static_cast<uint64_t>(p10);
    r.w[1] = static_cast<uint64_t>(acc);
    acc = (acc >> 64) + (p01 >> 64) + (p10 >> 64);
    const u128 p11 = u128(a1) * b1;
    acc += p11;
    r.w[2] = static_cast<uint64_t>(acc);
    // p11's high part plus the carry out of the addition above.
    r.w[3] = static_cast<uint64_t>(acc >> 64);
    return r;
}

// (high·2^64 + low) ÷ d for high < d: one hardware division where there is one.
inline uint64_t divideStep(uint64_t high, uint64_t low, uint64_t d, uint64_t& rem) {
#if defined(__x86_64__)
    uint64_t q;
    // divq raises a processor fault when the quotient needs more than 64 bits, which is why high
    // must be below d.
    __asm__("divq %4" : "=a"(q), "=d"(rem) : "a"(low), "d"(high), "rm"(d));
    return q;
#else
    const u128 cur = (u128(high) << 64) | low;
    rem = static_cast<uint64_t>(cur % d);
    return static_cast<uint64_t>(cur / d);
#endif
}

// a ÷ d for a 64-bit divisor; answers the remainder.
U256 divSmall(const U256& a, uint64_t d, uint64_t& remainder) {
    U256 q;
    uint64_t rem = 0;
    int i = 3;
    // Leading zero limbs are skipped, as their quotient limbs are zero already. The loop stops at
    // limb 0, so a zero dividend still gets one division.
    while (i > 0 && a.w[i] == 0)
        --i;
    // Long division with limbs as digits: the remainder of one limb is the high half of the next
    // step, and being below d it meets divideStep's condition.
    for (; i >= 0; --i)
        q.w[i] = divideStep(rem, a.w[i], d, rem);
    remainder = rem;
    return q;
}

// Highest set bit plus one, so 5 gives 3 and zero gives 0. The limb test is needed because
// __builtin_clzll is undefined for zero.
int bitLength(const U256& a) {
    for (int i = 3; i >= 0; --i) {
        if (a.w[i])
            return i * 64 + 64 - __builtin_clzll(a.w[i]);
    }
    return 0;
}

// a ÷ d for any non-zero 128-bit divisor; answers whether a remainder is left.
U256 divWide(const U256& a, u128 d, bool& inexact) {
    if ((d >> 64) == 0) {
        uint64_t rem = 0;
        U256 q = divSmall(a, static_cast<uint64_t>(d), rem);
        inexact = rem != 0;
        return q;
    }
    if (a.fits128()) {
        const u128 x = a.low128();
        inexact = (x % d) != 0;
        return U256(x / d);
    }
    // Shift and subtract over the dividend's bits; the remainder stays below
    // 2·d and so needs one bit beyond 128.
    U256 q;
    u128 rem = 0;
    bool remHigh = false;
    for (int bit = bitLength(a) - 1; bit >= 0; --bit) {
        // Keeps the bit that the shift pushes out. When it is set, the true remainder is at least
        // 2^128 and thus above d, and the wrapping subtraction still gives the right 128 bits.
        remHigh = (rem >> 127) != 0;
        rem = (rem << 1) | ((a.w[bit / 64] >> (bit % 64)) & 1u);
        if (remHigh || rem >= d) {
            rem -= d;
            q.w[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }
    inexact = rem != 0;
    return q;
}

constexpr std::array<uint64_t, 20> makePow10_64() {
    std::array<uint64_t, 20> t{};
    uint64_t v = 1;
    for (size_t i = 0; i < t.size(); ++i) {
        t[i] = v;
        // The product after 10^19 passes 2^64 and wraps, but by then the last entry is stored.
        v *= 10;
    }
    return t;
}
constexpr auto kPow10_64 = makePow10_64();

constexpr std::array<U256, 78> makePow10_256() {
    std::array<U256, 78> t{};
    U256 v(u128{1});
    for (size_t i = 0; i < t.size(); ++i) {
        t[i] = v;
        v = mulSmall(v, 10);
    }
    return t;
}
constexpr auto kPow10 = makePow10_256(); // 10^0 … 10^77 (10^77 wraps; never used as a value)

const u128 kMaxMantissa = kPow10[38].low128() - 1; // 10^38 − 1

// Decimal digits of a (a < 10^77).
int digitCount(const U256& a) {
    if (a.isZero())
        return 0;
    // log10(2) ≈ 1233/4096 gives the count or one less.
    const int bits = bitLength(a);
    int guess = (bits * 1233) >> 12;
    // 999 and 1000 both have 10 bits and a guess of 3. 999 is below 10^3 and stays at 3 digits;
    // 1000 reaches it and becomes 4.
    if (guess < 77 && cmp(a, kPow10[static_cast<size_t>(guess)]) >= 0)
        ++guess;
    return guess;
}

// Decimal digits of a non-zero v.
int digitCount64(uint64_t v) {
    int guess = ((64 - __builtin_clzll(v)) * 1233) >> 12;
    if (guess < 20 && v >= kPow10_64[static_cast<size_t>(guess)])
        ++guess;
    return guess;
}

// Works in steps of 10^19, the largest power of ten that fits 64 bits: k = 39 runs as 19, 19 and
// 1. The caller must know that the product stays within 256 bits.
U256 mulPow10(const U256& a, int k) {
    U256 r = a;
    while (k >= 19) {
        r = mulSmall(r, kPow10_64[19]);
        k -= 19;
    }
    if (k > 0)
        r = mulSmall(r, kPow10_64[static_cast<size_t>(k)]);
    return r;
}

// a ÷ 10^k toward zero; `sticky` is set when a non-zero digit was dropped.
U256 divPow10(const U256& a, int k, bool& sticky) {
    U256 r = a;
    while (k > 0) {
        const int step = std::min(k, 19);
        uint64_t rem = 0;
        r = divSmall(r, kPow10_64[static_cast<size_t>(step)], rem);
        // Only ever set, never cleared, so a non-zero remainder from an earlier step or from the
        // caller survives later exact steps.
        sticky = sticky || rem != 0;
        k -= step;
    }
    return r;
}

// Whether dropping digits, whose first dropped digit is `digit` with non-zero
// digits below it when `sticky`, moves the kept magnitude `q` up by one.
bool roundsAway(Decimal::RoundingMode mode, bool negative, const U256& q, unsigned digit, bool sticky) {
    const bool exact = digit == 0 && !sticky;
    if (exact)
        return false;
    // plain moves a half away from zero and bankers moves it to the even neighbour. down and up go
    // by value, toward minus and plus infinity, so the sign decides whether the magnitude grows:
    // −1.2 to a whole number is −2 with down and −1 with up.
    switch (mode) {
    case Decimal::RoundingMode::plain: return digit >= 5;
    case Decimal::RoundingMode::bankers:
        if (digit != 5 || sticky)
            return digit >= 5;
        return (q.w[0] & 1u) != 0;
    case Decimal::RoundingMode::down: return negative;
    case Decimal::RoundingMode::up: return !negative;
    }
    return false;
}

// Drops the k lowest digits of m (k > 0), rounding by the mode. `sticky` says
// that non-zero digits already lie below m.
U256 dropDigits(const U256& m, int k, Decimal::RoundingMode mode, bool negative, bool sticky) {
    // With more than 77 digits to drop, nothing of m is kept and the first dropped digit is zero
    // too. Only a mode that rounds on mere presence can still give one unit.
    if (k > 77) {
        const bool any = sticky || !m.isZero();
        return roundsAway(mode, negative, U256(), 0, any) ? U256(u128{1}) : U256();
    }
    bool below = sticky;
    // Dividing by 10^(k−1) first leaves the leading dropped digit to be split off alone. 12349
    // with k = 3 gives upper 123 with 49 marked as sticky, then q = 12 and digit = 3.
    const U256 upper = divPow10(m, k - 1, below);
    uint64_t digit = 0;
    U256 q = divSmall(upper, 10, digit);
    if (roundsAway(mode, negative, q, static_cast<unsigned>(digit), below))
        q = add(q, U256(u128{1}));
    return q;
}

// Removes trailing decimal zeros (up to the largest exponent). A number has at
// most as many trailing decimal zeros as trailing binary zeros, so the count
// is found by trying 32, 16, 8, 4, 2 and 1 zeros at most once each.
void stripTrailingZeros(u128& mantissa, int& exponent) {
    int room = Decimal::kMaxExponent - exponent;
    if (room <= 0 || mantissa == 0)
        return;
    const uint64_t lowWord = static_cast<uint64_t>(mantissa);
    const int binaryZeros =
        lowWord ? __builtin_ctzll(lowWord) : 64 + __builtin_ctzll(static_cast<uint64_t>(mantissa >> 64));
    // The cap by room keeps the exponent from passing its maximum. 1200 has four binary zeros, so
    // 10^4 is tried and fails, 10^2 divides, and 12 remains with the exponent two higher.
    int bound = std::min(binaryZeros, room);
    if (bound == 0)
        return;
    if (bound >= 32) {
        const u128 p32 = kPow10[32].low128();
        if (mantissa % p32 == 0) {
            mantissa /= p32;
            exponent += 32;
            bound -= 32;
        }
    }
    if (bound >= 16 && (mantissa >> 64) != 0) {
        const u128 p16 = kPow10_64[16];
        if (mantissa % p16 == 0) {
            mantissa /= p16;
            exponent += 16;
            bound -= 16;
        }
    }
    if ((mantissa >> 64) != 0) {
        for (int chunk : {8, 4, 2, 1}) {
            const u128 p = kPow10_64[static_cast<size_t>(chunk)];
            if (bound >= chunk && mantissa % p == 0) {
                mantissa /= p;
                exponent += chunk;
                bound -= chunk;
            }
        }
        return;
    }
    // 64-bit from here: division by constants is cheap.
    auto small = static_cast<uint64_t>(mantissa);
    if (bound >= 16 && small % 10000000000000000ULL == 0) {
        small /= 10000000000000000ULL;
        exponent += 16;
        bound -= 16;
    }
    if (bound >= 8 && small % 100000000ULL == 0) {
        small /= 100000000ULL;
        exponent += 8;
        bound -= 8;
    }
    if (bound >= 4 && small % 10000ULL == 0) {
        small /= 10000ULL;
        exponent += 4;
        bound -= 4;
    }
    if (bound >= 2 && small % 100ULL == 0) {
        small /= 100ULL;
        exponent += 2;
        bound -= 2;
    }
    if (bound >= 1 && small % 10ULL == 0) {
        small /= 10ULL;
        exponent += 1;
    }
    mantissa = small;
}

} // namespace

// Builds values from wide intermediates; the one place that rounds to 38
// digits and enforces the exponent range.
struct DecimalAccess {
    static Decimal nan() {
        Decimal d;
        d.nan_ = true;
        return d;
    }

    // Expects the value m·10^exponent plus, when sticky, a fraction of m's last unit. The order of
    // steps matters: the digits are cut to 38 first, then the exponent is raised to its minimum,
    // and only the final mantissa is stripped of zeros.
    static Decimal finish(U256 m, int exponent, bool negative,
                          Decimal::RoundingMode mode = Decimal::RoundingMode::plain, bool sticky = false) {
        if (m.isZero()) {
            if (!sticky)
                return Decimal();
            // Only digits below the kept ones were non-zero.
            if (!roundsAway(mode, negative, U256(), 0, true))
                return Decimal();
            m = U256(u128{1});
        }
        const int digits = digitCount(m);
        if (digits > Decimal::kMaxDigits || sticky) {
            // A sticky value never stands alone: drop at least one digit so
            // that it takes part in the rounding.
            const int drop = std::max(digits - Decimal::kMaxDigits, sticky ? 1 : 0);
            m = dropDigits(m, drop, mode, negative, sticky);
            exponent += drop;
            if (cmp(m, kPow10[38]) >= 0) { // rounding carried into a 39th digit
                uint64_t ignored = 0;
                m = divSmall(m, 10, ignored);
                // The carried value is exactly 10^38, so dividing by ten loses nothing.
                ++exponent;
            }
        }
        if (exponent < Decimal::kMinExponent) {
            // Digits below the smallest exponent are rounded off by the same mode. A value that
            // loses all of them becomes plain zero, not NaN.
            const int drop = Decimal::kMinExponent - exponent;
            m = dropDigits(m, drop, mode, negative, false);
            exponent = Decimal::kMinExponent;
            if (m.isZero())
                return Decimal();
        }
        u128 mantissa = m.low128();
        if (mantissa == 0)
            return Decimal();
        // Shortest form: no trailing zeros while the exponent allows.
        stripTrailingZeros(mantissa, exponent);
        // An exponent above the range may still fit if zeros move into the mantissa: 5 at
        // kMaxExponent + 2 becomes 500 at kMaxExponent. NaN follows only when the 38 digits are
        // used up.
        while (exponent > Decimal::kMaxExponent && mantissa <= kMaxMantissa / 10) {
            mantissa *= 10;
            --exponent;
        }
        if (exponent > Decimal::kMaxExponent)
            return nan();
        Decimal d;
        d.mantissa_ = mantissa;
        d.exponent_ = static_cast<int16_t>(exponent);
        d.negative_ = negative;
        return d;
    }

    // The common case of a result that needs no rounding: at most 38 digits
    // and an exponent in range.
    static Decimal finishExact(u128 m, int exponent, bool negative) {
        if (m == 0)
            return Decimal();
        // The mantissa needs this test even when both operands had 64 bits, as their product or
        // aligned sum can reach 39 digits.
        if (m > kMaxMantissa || exponent < Decimal::kMinExponent || exponent > Decimal::kMaxExponent)
            return finish(U256(m), exponent, negative);
        stripTrailingZeros(m, exponent);
        Decimal d;
        d.mantissa_ = m;
        d.exponent_ = static_cast<int16_t>(exponent);
        d.negative_ = negative;
        return d;
    }

    // Brings both mantissas to one exponent and works on magnitudes: equal signs add, unlike signs
    // subtract the smaller from the larger and keep the larger one's sign. negateB makes it a
    // subtraction without a negated copy of b.
    static Decimal addSigned(const Decimal& a, const Decimal& b, bool negateB) {
        if (a.nan_ || b.nan_)
            return nan();
        const bool bNegative = b.negative_ != negateB;
        // Zero operands leave before the alignment, so the other operand comes back unrounded
        // whatever the distance between the exponents.
        if (b.mantissa_ == 0)
            return a;
        if (a.mantissa_ == 0) {
            Decimal r = b;
            r.negative_ = bNegative;
            return r;
        }
        // x has the larger exponent.
        const bool aFirst = a.exponent_ >= b.exponent_;
        const u128 mx = aFirst ? a.mantissa_ : b.mantissa_;
        const u128 my = aFirst ? b.mantissa_ : a.mantissa_;
        const int ex = aFirst ? a.exponent_ : b.exponent_;
        const int ey = aFirst ? b.exponent_ : a.exponent_;
        const bool nx = aFirst ? a.negative_ : bNegative;
        const bool ny = aFirst ? bNegative : a.negative_;
        const int diff = ex - ey;

        if (diff <= 19 && (mx >> 64) == 0 && (my >> 64) == 0) {
            // Both fit 64 bits: the aligned operands fit 128 bits.
            const u128 x = mx * kPow10_64[static_cast<size_t>(diff)];
            // 1.5 + 0.25 is 15 at −1 and 25 at −2: diff is 1, x becomes 150, and the sum 175 at −2
            // is 1.75.
            if (nx == ny)
                return finishExact(x + my, ey, nx);
            if (x == my)
                return Decimal();
            return x > my ? finishExact(x - my, ey, nx) : finishExact(my - x, ey, ny);
        }
        U256 x, y;
        int exponent;
        bool sticky = false;
        // Up to this distance both operands can be aligned exactly: 38 digits shifted by 38 places
        // stay below 10^76.
        if (diff <= 38) {
            x = mulPow10(U256(mx), diff);
            y = U256(my);
            exponent = ey;
        } else {
            // y lies below x's 39th digit: keep it to whole units of x·10^-39
            // and mark what is left below as a sticky fraction.
            x = mulPow10(U256(mx), 39);
            exponent = ex - 39;
            const int shift = diff - 39;
            y = shift > 76 ? U256() : divPow10(U256(my), shift, sticky);
            // Past 76 places all of y's digits lie below the unit used here, and y isn't zero, so
            // it counts as a fraction only.
            if (shift > 76)
                sticky = true;
        }
        if (nx == ny) {
            return finish(add(x, y), exponent, nx, Decimal::RoundingMode::plain, sticky);
        }
        if (sticky) {
            // x − (y + f) with 0 < f < 1 is (x − y − 1) + (1 − f): still a
            // sticky fraction, one unit lower.
            y = add(y, U256(u128{1}));
        }
        const int order = cmp(x, y);
        // Equal magnitudes of unlike sign give the plain zero, which carries no sign.
        if (order == 0 && !sticky)
            return Decimal();
        if (order >= 0)
            return finish(sub(x, y), exponent, nx, Decimal::RoundingMode::plain, sticky);
        return finish(sub(y, x), exponent, ny, Decimal::RoundingMode::plain, sticky);
    }

    static Decimal multiply(const Decimal& a, const Decimal& b) {
        if (a.nan_ || b.nan_)
            return nan();
        if (a.mantissa_ == 0 || b.mantissa_ == 0)
            return Decimal();
        // Two 64-bit factors cannot overflow 128 bits. 1.5 × 0.4 is 15 · 4 = 60 at exponent −2,
        // stored as 6 at −1.
        if ((a.mantissa_ >> 64) == 0 && (b.mantissa_ >> 64) == 0)
            return finishExact(a.mantissa_ * b.mantissa_, a.exponent_ + b.exponent_,
                               a.negative_ != b.negative_);
        return finish(mul128(a.mantissa_, b.mantissa_), a.exponent_ + b.exponent_,
                      a.negative_ != b.negative_);
    }

    static Decimal divide(const Decimal& a, const Decimal& b,
                          Decimal::RoundingMode mode = Decimal::RoundingMode::plain) {
        // The divisor is tested before the zero dividend, so 0 ÷ 0 is NaN as well and not zero.
        if (a.nan_ || b.nan_ || b.mantissa_ == 0)
            return nan();
        if (a.mantissa_ == 0)
            return Decimal();
        if ((a.mantissa_ >> 64) == 0 && (b.mantissa_ >> 64) == 0)
            return divide64(static_cast<uint64_t>(a.mantissa_), static_cast<uint64_t>(b.mantissa_),
                            a.exponent_ - b.exponent_, a.negative_ != b.negative_, mode);
        if (a.mantissa_ % b.mantissa_ == 0) // exact quotient, e.g. a price over its tick
            return finishExact(a.mantissa_ / b.mantissa_, a.exponent_ - b.exponent_,
                               a.negative_ != b.negative_);
        return divideWide(a.mantissa_, b.mantissa_, a.exponent_ - b.exponent_, a.negative_ != b.negative_,
                          mode);
    }

    // Long division of 64-bit mantissas, at most 19 digits per hardware
    // division of a 128-bit remainder, straight to the 38 digits kept: no
    // 256-bit dividend, no separate test for an exact quotient (the remainder
    // runs out) and no digits to drop afterwards (the remainder decides the
    // rounding). Quotients beyond the exponent range take the general path.
    static Decimal divide64(uint64_t a, uint64_t b, int exponent, bool negative, Decimal::RoundingMode mode) {
        const int wholeExponent = exponent;
        // For 1 ÷ 3 the quotient starts at 0 with remainder 1. Two steps of 19 append nineteen 3s
        // each and leave remainder 1 again, which is below half of 3, so plain keeps the 38 digits
        // at exponent −38.
        uint64_t remainder = a % b;
        u128 quotient = a / b;
        int digits = quotient ? digitCount64(static_cast<uint64_t>(quotient)) : 0;
        while (remainder != 0 && digits < Decimal::kMaxDigits) {
            // Before the first non-zero digit a full step is taken, as leading zeros don't count.
            // After it the step is shortened so that the digits end at exactly 38.
            const int step = digits ? std::min(19, Decimal::kMaxDigits - digits) : 19;
            const u128 scaled = u128{remainder} * kPow10_64[static_cast<size_t>(step)];
            // The remainder is below b and 10^19 below 2^64, so the high half of scaled is below
            // b, as divideStep requires.
            const uint64_t chunk =
                divideStep(static_cast<uint64_t>(scaled >> 64), static_cast<uint64_t>(scaled), b, remainder);
            quotient = quotient * kPow10_64[static_cast<size_t>(step)] + chunk;
            digits = digits ? digits + step : (chunk ? digitCount64(chunk) : 0);
            exponent -= step;
        }
        if (remainder != 0) {
            // Comparing twice the remainder with b tells whether the cut part is below, at or
            // above one half, without computing a further digit. Doubling can pass 64 bits, hence
            // the wider type.
            const u128 twice = u128{remainder} * 2;
            bool away = false;
            switch (mode) {
            case Decimal::RoundingMode::plain: away = twice >= b; break;
            case Decimal::RoundingMode::bankers:
                away = twice > b || (twice == b && (quotient & 1) != 0);
                break;
            case Decimal::RoundingMode::down: away = negative; break;
            case Decimal::RoundingMode::up: away = !negative; break;
            }
            // Rounding up 38 nines gives 10^38, one digit too many; dividing it by ten is exact.
            if (away && ++quotient > kMaxMantissa) {
                quotient /= 10;
                ++exponent;
            }
        }
        // The general path starts over from a and b, so it gets the exponent saved before the loop
        // lowered it.
        if (exponent < Decimal::kMinExponent || exponent > Decimal::kMaxExponent)
            return divideWide(u128{a}, u128{b}, wholeExponent, negative, mode);
        return finishExact(quotient, exponent, negative);
    }

    // a ÷ b from a dividend scaled to give at least 39 quotient digits.
    static Decimal divideWide(u128 a, u128 b, int exponent, bool negative, Decimal::RoundingMode mode) {
        const int da = digitCount(U256(a));
        const int db = digitCount(U256(b));
        // Scales the dividend to 39 + db digits, which puts the quotient at 10^38 or more and
        // leaves finish at least one digit to round on. The largest dividend has 77 digits and
        // fits U256.
        const int k = std::max(0, 39 + db - da);
        bool inexact = false;
        const U256 q = divWide(mulPow10(U256(a), k), b, inexact);
        return finish(q, exponent - k, negative, mode, inexact);
    }

    // scale is the number of digits kept after the point; a negative one rounds to tens, hundreds
    // and so on. target is the exponent of the last kept digit, and a value without digits below
    // it is returned unchanged.
    static Decimal round(const Decimal& v, int scale, Decimal::RoundingMode mode) {
        if (v.nan_ || scale == Decimal::kNoScale)
            return v;
        // The clamp comes before the negation, which would overflow for the smallest int.
        scale = std::clamp(scale, -32768, 32767);
        const int target = -scale;
        if (v.exponent_ >= target || v.mantissa_ == 0)
            return v;
        const int drop = target - v.exponent_;
        if ((v.mantissa_ >> 64) == 0 && drop <= 19) {
            const auto m = static_cast<uint64_t>(v.mantissa_);
            // Dividing by one power less than drop keeps the first dropped digit at the end of
            // upper. 1.25 to one decimal has drop 1, upper 125, q 12 and digit 5 with nothing
            // below: plain gives 1.3, bankers keeps the even 12 and gives 1.2.
            const uint64_t unit = kPow10_64[static_cast<size_t>(drop - 1)];
            const uint64_t upper = m / unit;
            uint64_t q = upper / 10;
            if (roundsAway(mode, v.negative_, U256(u128{q}), static_cast<unsigned>(upper % 10),
                           m % unit != 0))
                ++q;
            return finishExact(q, target, v.negative_);
        }
        const U256 q = dropDigits(U256(v.mantissa_), drop, mode, v.negative_, false);
        if (q.isZero())
            return Decimal();
        // Not even 38 digits of zeros in the mantissa could bring this exponent into range, so the
        // non-zero result is NaN.
        if (target > Decimal::kMaxExponent + Decimal::kMaxDigits)
            return nan();
        return finish(q, target, v.negative_);
    }

    // Reads the number at the start of the text and ignores what follows it: "12abc" gives 12,
    // while a text without a digit, such as "-" or "abc", gives NaN. The point is '.' in every
    // locale, and ".5" and "5." are both accepted.
    static Decimal parse(std::string_view text) {
        size_t i = 0;
        const size_t n = text.size();
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                         text[i] == '\f' || text[i] == '\v'))
            ++i;
        bool negative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        U256 m;
        int kept = 0; // significant digits held in m (at most 40)
        int exponent = 0;
        bool sticky = false; // non-zero digits beyond the held ones
        bool anyDigit = false;
        auto takeDigit = [&](int digit, bool fraction) {
            anyDigit = true;
            // Leading zeros take no room in m but still count as places after the point. In
            // "0.0025" two of them lower the exponent to −2, then 2 and 5 make m = 25 at −4.
            if (kept == 0 && digit == 0) {
                if (fraction)
                    --exponent;
                return;
            }
            // Two digits more than a value can keep are held, so finish rounds on real digits. Of
            // later digits only the presence of a non-zero one matters, and those before the point
            // still raise the exponent.
            if (kept < 40) {
                m = add(mulSmall(m, 10), U256(u128(static_cast<unsigned>(digit))));
                ++kept;
                if (fraction)
                    --exponent;
            } else {
                sticky = sticky || digit != 0;
                if (!fraction)
                    ++exponent;
            }
        };
        while (i < n && text[i] >= '0' && text[i] <= '9')
            takeDigit(text[i++] - '0', false);
        if (i < n && text[i] == '.') {
            ++i;
            while (i < n && text[i] >= '0' && text[i] <= '9')
                takeDigit(text[i++] - '0', true);
        }
        if (!anyDigit)
            return nan();
        if (i < n && (text[i] == 'e' || text[i] == 'E')) {
            // A second index reads ahead, so that an 'e' without digits, as in "1e+", counts as
            // trailing text and leaves the exponent alone.
            size_t j = i + 1;
            bool expNegative = false;
            if (j < n && (text[j] == '+' || text[j] == '-')) {
                expNegative = text[j] == '-';
                ++j;
            }
            if (j < n && text[j] >= '0' && text[j] <= '9') {
                int value = 0;
                while (j < n && text[j] >= '0' && text[j] <= '9') {
                    // The cap keeps a long run of exponent digits from overflowing int; the
                    // remaining digits are still consumed.
                    value = std::min(value * 10 + (text[j] - '0'), 100000);
                    ++j;
                }
                exponent += expNegative ? -value : value;
            }
        }
        if (m.isZero())
            return Decimal();
        return finish(m, exponent, negative, Decimal::RoundingMode::plain, sticky);
    }
};

Decimal Decimal::fromSigned(int64_t value) noexcept {
    const bool negative = value < 0;
    // The smallest int64 has no positive counterpart, so the negation is done on unsigned values,
    // where it gives 2^63.
    const uint64_t magnitude =
        negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return DecimalAccess::finish(U256(u128{magnitude}), 0, negative);
}

Decimal Decimal::fromUnsigned(uint64_t value) noexcept {
    return DecimalAccess::finish(U256(u128{value}), 0, false);
}

Decimal::Decimal(DecimalMantissa mantissa, int exponent, bool negative) noexcept {
    // Settles extreme exponents at once, so the additions and subtractions in finish stay far from
    // the limits of int. A zero mantissa is zero with any exponent.
    if (exponent > 100000 || exponent < -100000) {
        *this = mantissa == 0 ? Decimal() : (exponent > 0 ? DecimalAccess::nan() : Decimal());
        return;
    }
    *this = DecimalAccess::finish(U256(mantissa), exponent, negative);
}

Decimal Decimal::notANumber() noexcept { return DecimalAccess::nan(); }

Decimal Decimal::fromString(std::string_view text) noexcept { return DecimalAccess::parse(text); }

Decimal Decimal::fromDouble(double value) noexcept {
    // Infinities have no decimal form here, so they become NaN too.
    if (!std::isfinite(value))
        return notANumber();
    char buffer[64];
    // to_chars without a precision writes the shortest text that reads back as the same double.
    // 0.1 therefore becomes exactly 0.1 and not its long binary expansion.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc())
        return notANumber();
    return fromString(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

Decimal Decimal::adding(const Decimal& other) const noexcept {
    return DecimalAccess::addSigned(*this, other, false);
}
Decimal Decimal::subtracting(const Decimal& other) const noexcept {
    return DecimalAccess::addSigned(*this, other, true);
}
Decimal Decimal::multiplying(const Decimal& other) const noexcept {
    return DecimalAccess::multiply(*this, other);
}
Decimal Decimal::dividing(const Decimal& other) const noexcept { return DecimalAccess::divide(*this, other); }

Decimal Decimal::negated() const noexcept {
    if (nan_)
        return *this;
    // multiply answers zero operands with the plain zero, so negating zero leaves no sign behind.
    return multiplying(minusOne());
}

Decimal Decimal::absoluteValue() const noexcept {
    // NaN compares below zero and takes this branch as well, where the multiplication returns NaN.
    if (compare(*this, zero()) < 0)
        return multiplying(minusOne());
    return *this;
}

// Squares the base once per bit of power and multiplies in the squares whose bit is set. 3^5 takes
// 3, then 81 from two squarings, and gives 243. Power 0 gives one for any number, zero included,
// while NaN stays NaN.
Decimal Decimal::raised(unsigned power) const noexcept {
    if (nan_)
        return *this;
    Decimal result = one();
    Decimal base = *this;
    while (power != 0) {
        if (power & 1u)
            result = result.multiplying(base);
        power >>= 1;
        // No squaring after the last bit: that square isn't needed, and if it overflowed to NaN it
        // would spoil a valid result.
        if (power != 0)
            base = base.multiplying(base);
        if (result.nan_ || base.nan_)
            return notANumber();
    }
    return result;
}

Decimal Decimal::rounded(int scale, RoundingMode mode) const noexcept {
    return DecimalAccess::round(*this, scale, mode);
}

Decimal Decimal::remainder(const Decimal& a, const Decimal& b) noexcept {
    if (a.nan_ || b.nan_ || b.mantissa_ == 0)
        return notANumber();
    // Rounding the quotient toward minus infinity gives the remainder the sign of the divisor: −7
    // and 3 have quotient −3 and remainder 2, 7 and −3 have remainder −2.
    const Decimal q = a.dividing(b).rounded(0, RoundingMode::down);
    return a.subtracting(b.multiplying(q));
}

Decimal Decimal::gcd(const Decimal& a, const Decimal& b) noexcept {
    if (a.nan_ || b.nan_)
        return notANumber();
    // Every number divides zero: a zero operand gives the other's magnitude,
    // whichever side it is on.
    if (a.mantissa_ == 0)
        return b.absoluteValue();
    if (b.mantissa_ == 0)
        return a.absoluteValue();
    Decimal x = a;
    Decimal y = b;
    // Euclid needs about 185 steps for 128-bit mantissas; the cap only guards
    // against values whose remainders lose digits to rounding.
    for (int step = 0; step < 1000; ++step) {
        // Euclid's steps work on fractions too: 0.25 and 0.1 leave 0.05, then 0.1 and 0.05 leave
        // nothing, so the answer is 0.05.
        const Decimal r = remainder(x, y);
        if (r.nan_)
            return notANumber();
        if (r.mantissa_ == 0)
            return y;
        x = y;
        y = r;
    }
    return notANumber();
}

Decimal Decimal::lcm(const Decimal& a, const Decimal& b) noexcept {
    if (a.nan_ || b.nan_)
        return notANumber();
    // gcd can be negative when its second operand is, so the magnitude is taken and the result
    // keeps the sign of a·b. For 0.25 and 0.1 this is 0.025 ÷ 0.05 = 0.5.
    const Decimal divisor = gcd(a, b).absoluteValue();
    if (divisor.nan_)
        return notANumber();
    // The divisor is zero only when both operands are; a single zero operand gives zero through
    // the product.
    if (divisor.mantissa_ == 0)
        return zero();
    return a.multiplying(b).dividing(divisor);
}

// Folds the pairwise multiple from left to right. A single value is returned as it is, and a NaN
// met on the way carries through to the end.
Decimal Decimal::lcm(const std::vector<Decimal>& values) noexcept {
    if (values.empty())
        return zero();
    Decimal result = values.front();
    for (size_t i = 1; i < values.size(); ++i)
        result = lcm(result, values[i]);
    return result;
}

// A total order that sorting can use: NaN equals NaN and lies below every number. Signs are
// compared first, then magnitudes, whose order is reversed for negative numbers.
int Decimal::compare(const Decimal& a, const Decimal& b) noexcept {
    if (a.nan_ || b.nan_) {
        if (a.nan_ && b.nan_)
            return 0;
        return a.nan_ ? -1 : 1;
    }
    const bool aZero = a.mantissa_ == 0;
    const bool bZero = b.mantissa_ == 0;
    if (aZero && bZero)
        return 0;
    const int signA = aZero ? 0 : (a.negative_ ? -1 : 1);
    const int signB = bZero ? 0 : (b.negative_ ? -1 : 1);
    if (signA != signB)
        return signA < signB ? -1 : 1;
    // Same sign, both non-zero: compare magnitudes.
    int magnitude;
    const int shift = a.exponent_ - b.exponent_;
    if ((a.mantissa_ >> 64) == 0 && (b.mantissa_ >> 64) == 0 && shift >= -19 && shift <= 19) {
        // Aligned 64-bit mantissas fit 128 bits.
        const u128 x = shift >= 0 ? a.mantissa_ * kPow10_64[static_cast<size_t>(shift)] : a.mantissa_;
        const u128 y = shift < 0 ? b.mantissa_ * kPow10_64[static_cast<size_t>(-shift)] : b.mantissa_;
        magnitude = x < y ? -1 : (x > y ? 1 : 0);
        return signA > 0 ? magnitude : -magnitude;
    }
    // Digit count plus exponent is the place of the leading digit, so unequal sums decide without
    // scaling. 5 at exponent 3 and 4999 at 0 both give 4 and are scaled to 5000 against 4999. With
    // equal sums the exponents differ by at most 37, so the scaled mantissa fits U256.
    const int da = digitCount(U256(a.mantissa_)) + a.exponent_;
    const int db = digitCount(U256(b.mantissa_)) + b.exponent_;
    if (da != db) {
        magnitude = da < db ? -1 : 1;
    } else if (a.exponent_ >= b.exponent_) {
        magnitude = cmp(mulPow10(U256(a.mantissa_), a.exponent_ - b.exponent_), U256(b.mantissa_));
    } else {
        magnitude = cmp(U256(a.mantissa_), mulPow10(U256(b.mantissa_), b.exponent_ - a.exponent_));
    }
    return signA > 0 ? magnitude : -magnitude;
}

double Decimal::doubleValue() const noexcept {
    if (nan_)
        return std::numeric_limits<double>::quiet_NaN();
    if (mantissa_ == 0)
        return 0.0;
    // Digits and exponent in scientific text: from_chars rounds correctly.
    char buffer[64];
    char* p = buffer;
    if (negative_)
        *p++ = '-';
    char digits[40];
    int count = 0;
    u128 m = mantissa_;
    // The digits come out lowest first and are turned round when copied. 1.25 becomes the text
    // 125e-2.
    while (m != 0) {
        digits[count++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    while (count > 0)
        *p++ = digits[--count];
    *p++ = 'e';
    const auto r = std::to_chars(p, buffer + sizeof buffer, static_cast<int>(exponent_));
    double value = 0;
    std::from_chars(buffer, r.ptr, value);
    return value;
}

int64_t Decimal::int64Value() const noexcept {
    if (nan_ || mantissa_ == 0)
        return 0;
    // Cuts the fraction toward zero: up raises a negative value toward zero as down lowers a
    // positive one, so −2.7 gives −2.
    const Decimal whole = rounded(0, negative_ ? RoundingMode::up : RoundingMode::down);
    // A non-zero mantissa times 10^19 or more is already out of range. Answering here also bounds
    // the scaling below to 38 + 18 digits, well within U256.
    if (whole.exponent_ > 18)
        return negative_ ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    U256 m = mulPow10(U256(whole.mantissa_), whole.exponent_);
    // Values out of range answer the nearest limit. A magnitude of exactly 2^63 comes here too,
    // and for a negative value the limit is the right result.
    if (!m.fits128() || m.low128() > u128{static_cast<uint64_t>(std::numeric_limits<int64_t>::max())})
        return negative_ ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    const auto magnitude = static_cast<int64_t>(m.low128());
    return negative_ ? -magnitude : magnitude;
}

// Writes all digits in plain notation, never with an exponent, and always with '.' as the point.
// The result is exact and fromString reads it back to the same value.
std::string Decimal::description() const {
    if (nan_)
        return "NaN";
    if (mantissa_ == 0)
        return "0";
    char digits[40];
    int count = 0;
    u128 m = mantissa_;
    while (m != 0) {
        digits[count++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    }
    std::string out;
    out.reserve(static_cast<size_t>(count) + 4 + static_cast<size_t>(std::abs(exponent_)));
    if (negative_)
        out.push_back('-');
    if (exponent_ >= 0) {
        while (count > 0)
            out.push_back(digits[--count]);
        out.append(static_cast<size_t>(exponent_), '0');
        return out;
    }
    const int fraction = -exponent_;
    // No digit stands before the point, so zeros fill the places between: 5 at exponent −3 has two
    // and becomes 0.005.
    if (count <= fraction) {
        out += "0.";
        out.append(static_cast<size_t>(fraction - count), '0');
        while (count > 0)
            out.push_back(digits[--count]);
        return out;
    }
    // The digits above the fraction go before the point: 12345 at exponent −2 writes 123, the
    // point, then 45.
    while (count > fraction)
        out.push_back(digits[--count]);
    out.push_back('.');
    while (count > 0)
        out.push_back(digits[--count]);
    return out;
}

// Mixes mantissa, exponent and sign directly, which is sound only because finish and finishExact
// leave equal values in one stored form. A value stored with strippable zeros would compare equal
// and hash differently. NaN and zero have fixed hashes.
size_t Decimal::hash() const noexcept {
    if (nan_)
        return 0x9e3779b97f4a7c15ULL;
    if (mantissa_ == 0)
        return 0;
    const uint64_t lo = static_cast<uint64_t>(mantissa_);
    const uint64_t hi = static_cast<uint64_t>(mantissa_ >> 64);
    uint64_t h = lo * 0x9e3779b97f4a7c15ULL;
    h ^= hi + 0x7f4a7c159e3779b9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(static_cast<int64_t>(exponent_)) * 0xff51afd7ed558ccdULL;
    return static_cast<size_t>(negative_ ? ~h : h);
}

namespace {

// Without a locale: the root locale, "." and no grouping.
std::optional<std::string> formatDecimal(const Decimal& value, int minFraction, int maxFraction,
                                         const std::optional<std::string>& localeId, bool grouping) {
    namespace number = icu::number;
    // Negative digit counts become 0, and the minimum is held at or below the maximum, as ICU
    // reports an error for a precision out of order or out of range.
    maxFraction = std::clamp(maxFraction, 0, 999);
    minFraction = std::clamp(minFraction, 0, maxFraction);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = localeId ? icu::Locale(localeId->c_str()) : icu::Locale::getRoot();
    const auto formatter = number::NumberFormatter::withLocale(locale)
                               .precision(number::Precision::minMaxFraction(minFraction, maxFraction))
                               .roundingMode(UNUM_ROUND_HALFEVEN)
                               .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF);
    icu::UnicodeString text;
    if (value.isNaN()) {
        text = formatter.formatDouble(std::numeric_limits<double>::quiet_NaN(), status).toString(status);
    } else {
        // ICU gets the number as decimal text, so all 38 digits take part in its rounding; a
        // double would keep only about 17.
        const std::string digits = value.description();
        text =
            formatter
                .formatDecimal(icu::StringPiece(digits.data(), static_cast<int32_t>(digits.size())), status)
                .toString(status);
    }
    // ICU calls do nothing once the status holds an error, so this one test covers the formatting
    // and the conversion to text.
    if (U_FAILURE(status))
        return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::optional<std::string> Decimal::formatted(int minFractionDigits, int maxFractionDigits) const {
    // The number locale of NumberFormatting: grouping goes with the locale.
    const auto locale = FormattingSettings::installedNumberLocale();
    // Without an installed number locale the text has '.' and no grouping; with one, both follow
    // that locale. Surplus digits are rounded half to even.
    return formatDecimal(*this, minFractionDigits, maxFractionDigits, locale, locale.has_value());
}

std::optional<std::string> Decimal::plainText() const {
    const int places = Utils::decimalPlaces(doubleValue());
    // up goes toward plus infinity, so a positive value never gets smaller and a negative one
    // never larger in magnitude. Using places as both minimum and maximum then fixes the number of
    // decimals.
    const Decimal value = rounded(places, RoundingMode::up);
    // Always in the current locale, never grouped.
    return formatDecimal(value, places, places, FormattingSettings::installed()->localeIdentifier(), false);
}

// The plain text is parsed and printed back with eleven decimals. Both texts can agree only for a
// value with exactly eleven digits after the point, such as 0.12345678901; the others take
// doubleValue.
double Decimal::exactDoubleValue() const {
    if (nan_)
        return doubleValue();
    const std::string text = description();
    double parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return doubleValue();
    char printed[512];
    const int length = std::snprintf(printed, sizeof printed, "%.11f", parsed);
    if (length > 0 && static_cast<size_t>(length) < sizeof printed &&
        text == std::string_view(printed, static_cast<size_t>(length)))
        return parsed;
    return doubleValue();
}

} // namespace quantelo
