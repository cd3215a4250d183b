#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quantelo {

// Hashing that lets a table be searched with a string_view, without a copy.
struct StringsTableHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
};

// A string table: localization key to text.
using StringsTable = std::unordered_map<std::string, std::string, StringsTableHash, std::equal_to<>>;

// Reader of ".strings" files, the text format of the application's string tables:
//
//   /* comment */  // comment
//   "key" = "value";
//   "key";                  (the key stands for itself)
//   plain_key = plain_value;  (unquoted tokens of letters, digits and _ . $ / : -)
//
// Quoted texts know the escapes \" \\ \' \n \t \r \0 \a \b \f \v and \uXXXX / \UXXXX
// (UTF-16 units; surrogate pairs are joined). A backslash before any other character
// keeps that character. The file may be UTF-8 (with or without a byte-order mark)
// or UTF-16 with a byte-order mark, either byte order.
namespace StringsFile {

// Parses the text of a file (raw bytes, encoding detected as above). No value when
// the text is not a well-formed table; a later duplicate key replaces the earlier.
std::optional<StringsTable> parse(std::string_view bytes);

// Reads and parses a file; no value when it is missing, unreadable or malformed.
std::optional<StringsTable> read(const std::filesystem::path& file);

} // namespace StringsFile

} // namespace quantelo
