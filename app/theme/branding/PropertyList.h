#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quantelo {

struct PlistValue;

// <array>: the values in order.
using PlistArray = std::vector<PlistValue>;

// <dict>: the entries in document order; a key given twice keeps the later value.
struct PlistDictionary {
    // Declared here, made where PlistValue is complete: the entries' pair
    // holds a value of the type being defined.
    PlistDictionary();
    PlistDictionary(std::vector<std::pair<std::string, PlistValue>> entries);
    PlistDictionary(const PlistDictionary& other);
    PlistDictionary(PlistDictionary&& other) noexcept;
    PlistDictionary& operator=(const PlistDictionary& other);
    PlistDictionary& operator=(PlistDictionary&& other) noexcept;
    ~PlistDictionary();

    std::vector<std::pair<std::string, PlistValue>> entries;

    // The value under the key; null when there is none.
    const PlistValue* find(std::string_view key) const;
};

// <data>: the decoded bytes.
struct PlistData {
    std::string bytes;
};

// <date>: the text as written (ISO 8601).
struct PlistDate {
    std::string text;
};

// One value of an XML property list. <integer> and <real> stay apart: a key
// that wants a number accepts both, one that wants an integer only <integer>.
struct PlistValue {
    std::variant<std::string, std::int64_t, double, bool, PlistData, PlistDate, PlistArray, PlistDictionary>
        value;

    template <class T>
    const T* as() const {
        return std::get_if<T>(&value);
    }
};

// The outcome of reading a property list: the root value, or what is wrong.
struct PlistParseResult {
    std::optional<PlistValue> root;
    std::string error;
};

// Reads an XML property list (a <plist> element holding one value). A binary
// property list, a document that is not well-formed, an unknown element, an
// integer, real or base64 text that does not parse, a <dict> whose keys and
// values do not alternate, or nesting deeper than 64 levels is an error.
PlistParseResult parseXmlPropertyList(std::string_view bytes);

} // namespace quantelo
