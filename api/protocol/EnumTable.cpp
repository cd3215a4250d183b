/*
 * Compares two UTF-8 texts without regard to letter case. When both are pure ASCII, a byte loop
 * decides; otherwise ICU folds and compares them.
 */
#include "protocol/EnumTable.h"

#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

namespace quantelo::enum_table {

namespace {

bool isAscii(std::string_view s) noexcept {
    // The unsigned type matters: as a signed char, a byte above 0x7f would be negative and pass as
    // ASCII.
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

char asciiLower(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    // ICU takes lengths as int32_t, so a longer text counts as unequal to everything.
    if (a.size() > 0x7fffffff || b.size() > 0x7fffffff)
        return false;
    if (isAscii(a) && isAscii(b)) {
        // This shortcut holds for ASCII only, since folding can change a length.
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (asciiLower(a[i]) != asciiLower(b[i]))
                return false;
        return true;
    }
    // Full Unicode case folding ("STRASSE" equals "straße"); malformed UTF-8
    // turns into replacement characters and so matches no ASCII text.
    const auto ua = icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    const auto ub = icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

} // namespace quantelo::enum_table
