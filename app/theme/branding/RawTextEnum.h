#pragma once

// The column and row enumerations that the broker's branding names by text:
// every case has a fixed raw text (the name the branding file and the saved
// panel state use), cases are declared from 0 in their fixed order, and the
// underlying value is the case's position.
//
//   std::optional<AssetsInfoData> c = fromRawValue<AssetsInfoData>("CURRENT_QTY");
//   std::string_view raw = rawValue(AssetsInfoData::currentQty); // "CURRENT_QTY"
//   std::vector<AssetsInfoData> all = allCases<AssetsInfoData>();
//
// Two values are equal when their raw texts are (the texts of one enumeration
// are distinct, so that is equality of cases) and std::hash hashes the raw text.
// The enumeration's header specialises RawTextEnumTraits; its table lives in
// its own .cpp, built with rawTextsInOrder.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quantelo {

template <class E>
struct RawTextEnumTraits; // static std::span<const std::string_view> rawValues() noexcept;

template <class E>
concept RawTextEnum = std::is_enum_v<E> && requires {
    { RawTextEnumTraits<E>::rawValues() } -> std::same_as<std::span<const std::string_view>>;
};

// The raw text of the case; empty for a value that is no case.
template <RawTextEnum E>
std::string_view rawValue(E value) noexcept {
    const auto raws = RawTextEnumTraits<E>::rawValues();
    const auto position = static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(value));
    return position < raws.size() ? raws[position] : std::string_view{};
}

// The case whose raw text is exactly `raw` (letter case included); nothing for
// any other text, the empty text included.
template <RawTextEnum E>
std::optional<E> fromRawValue(std::string_view raw) noexcept {
    const auto raws = RawTextEnumTraits<E>::rawValues();
    for (std::size_t i = 0; i < raws.size(); ++i) {
        if (raws[i] == raw) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

// Every case in declaration order.
template <RawTextEnum E>
std::vector<E> allCases() {
    const std::size_t count = RawTextEnumTraits<E>::rawValues().size();
    std::vector<E> cases;
    cases.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        cases.push_back(static_cast<E>(i));
    }
    return cases;
}

// One row of an enumeration's table: the case and its raw text.
template <class E>
struct RawTextRow {
    E value;
    std::string_view raw;
};

// The raw texts by position, from rows written in declaration order. A row out
// of order or a text used twice is not a constant expression: it stops the build.
template <class E, std::size_t N>
consteval std::array<std::string_view, N> rawTextsInOrder(const RawTextRow<E> (&rows)[N]) {
    std::array<std::string_view, N> texts{};
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(static_cast<std::underlying_type_t<E>>(rows[i].value)) != i) {
            throw "a row is out of declaration order";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (texts[j] == rows[i].raw) {
                throw "two cases share a raw text";
            }
        }
        texts[i] = rows[i].raw;
    }
    return texts;
}

} // namespace quantelo

template <quantelo::RawTextEnum E>
struct std::hash<E> {
    std::size_t operator()(E value) const noexcept {
        return std::hash<std::string_view>{}(quantelo::rawValue(value));
    }
};
