/*
 * Turns field records into display text and overwrites the text of secrets in memory. The record
 * texts go through valueDescription, which checks for a secret before anything else, then shows
 * dates as instants and passes other values to formatValue. That function chooses the layout from
 * the type the variant holds.
 */
#include "codec/wire/IField.h"

#include <openssl/crypto.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace quantelo {

namespace fieldtext {

namespace {

// Lays out the shortest round-trip digits of a finite number: plain decimal
// for exponents -4 ... 15, scientific otherwise; a plain whole number keeps ".0".
template <typename F>
std::string formatFloating(F value) {
    // NaN and infinity go first: their text has no exponent part for the parsing below to find.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string sci(buffer, result.ptr);
    // sci: [-]d[.ddd]e(+|-)XX
    const size_t ePos = sci.find('e');
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    if (exponent < -4 || exponent >= 16)
        return sci;
    const bool negative = sci[0] == '-';
    std::string digits;
    for (size_t i = negative ? 1 : 0; i < ePos; ++i)
        if (sci[i] != '.')
            digits.push_back(sci[i]);
    std::string out = negative ? "-" : "";
    // Here 0.0025 arrives as 2.5e-03: digits "25" and exponent -3 give "0.", two zeros, then "25".
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    } else {
        const size_t intDigits = static_cast<size_t>(exponent) + 1;
        // All digits lie before the point: 1200 has digits "12" and exponent 3, so two zeros and
        // ".0" follow, giving 1200.0. With 1.5 the digits outnumber the one integer place and are
        // split instead.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
            out += ".0";
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits, std::string::npos);
        }
    }
    return out;
}

template <typename List>
std::string formatNumberList(const List& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            out += ", ";
        out += std::to_string(list[i]);
    }
    out += ']';
    return out;
}

} // namespace

std::string formatDouble(double value) { return formatFloating(value); }
std::string formatFloat(float value) { return formatFloating(value); }

std::string formatInstant(int64_t milliseconds) {
    // Seconds rounded toward minus infinity, then days since 1970 to a civil date.
    int64_t seconds = milliseconds / 1000;
    // Division truncates toward zero, so a negative remainder needs one second less: -1 ms becomes
    // second -1, and below that day -1 with second 86399, shown as 1969-12-31 23:59:59.
    if (milliseconds % 1000 < 0)
        --seconds;
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Counts days from 0000-03-01. Years starting in March put the leap day last, so month lengths
    // follow one formula. Day 0 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10,
    // which is 1 January 1970.
    const int64_t z = days + 719468;
    // The offset makes the division round down for negative z, keeping doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February still belong to the March-based year before, hence the added 1.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld +0000",
                  static_cast<long long>(year), static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                  static_cast<long long>(secondOfDay % 60));
    return buffer;
}

std::string formatValue(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The order of the tests matters: bool is an integral type too and would print as a
            // number if it reached that branch, and the last branch takes only lists of numbers.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "nil";
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, double>) {
                return formatDouble(v);
            } else if constexpr (std::is_same_v<T, float>) {
                return formatFloat(v);
            } else if constexpr (std::is_integral_v<T>) {
                return std::to_string(static_cast<long long>(v));
            } else if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
                return std::to_string(v.size()) + " bytes";
            } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                std::string out = "[";
                for (size_t i = 0; i < v.size(); ++i) {
                    if (i)
                        out += ", ";
                    out += '"';
                    out += v[i];
                    out += '"';
                }
                out += ']';
                return out;
            } else {
                return formatNumberList(v);
            }
        },
        value);
}

} // namespace fieldtext

void IField::wipeText(std::string& text) noexcept {
    // Within the room the text has: no allocation, so nothing to throw.
    text.resize(text.capacity());
    // Cleansing the full capacity also reaches characters beyond the former length, such as those
    // left by a move. Unlike a plain memset, OPENSSL_cleanse is not optimised away when the string
    // is about to be destroyed.
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

// A password record is masked whatever its id; for other kinds the id decides.
bool IField::masked() const noexcept { return kind_ == Kind::password || isSecretTextField(id_); }

std::string IField::valueDescription() const {
    if (masked())
        return kMaskedValueText;
    if (kind_ == Kind::date) {
        const int64_t* ms = getIf<int64_t>();
        // A date record without an int64_t value shows as the instant 0.
        return fieldtext::formatInstant(ms ? *ms : 0);
    }
    return fieldtext::formatValue(value_);
}

std::string IField::typeDescription() const {
    switch (kind_) {
    case Kind::date: return "Date";
    case Kind::password: return "String";
    case Kind::field: break;
    }
    // Plain fields show their value here, still masked when secret.
    return valueDescription();
}

// A masked date takes the valueDescription path, since formatValue knows nothing of secrets and
// would print the number.
std::string IField::description() const {
    std::string out = std::to_string(wireID());
    out += '=';
    // The short text of a date shows the milliseconds themselves.
    out += (kind_ == Kind::date && !masked()) ? fieldtext::formatValue(value_) : valueDescription();
    return out;
}

std::string IField::fullDescription() const {
    std::string out(toString(id_));
    out += '[';
    out += std::to_string(wireID());
    out += "]=";
    out += valueDescription();
    return out;
}

} // namespace quantelo
