#pragma once

// Table-driven checks of a protocol enumeration against the expected table:
// every case in declaration order with its name and raw value, every raw value
// converting back to its case, and every other value near and far from the
// table converting to nothing.

#include "protocol/EnumForm.h"

#include "foundation/locale/LanguageSwitch.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo::test {

struct IntCase {
    std::string_view name;
    std::int64_t raw;
};

struct TextCase {
    std::string_view name;
    std::string_view raw;
};

template <IntegerProtocolEnum E>
void expectIntegerTable(const std::vector<IntCase>& expected) {
    const auto cases = enumCases<E>();
    ASSERT_EQ(cases.size(), expected.size());
    std::set<std::int64_t> known;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << expected[i].name);
        EXPECT_EQ(cases[i].name, expected[i].name) << "declaration position " << i;
        EXPECT_EQ(static_cast<std::int64_t>(rawValue(cases[i].value)), expected[i].raw);
        EXPECT_EQ(caseName(cases[i].value), expected[i].name);
        const auto back = fromRaw<E>(expected[i].raw);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, cases[i].value);
        known.insert(expected[i].raw);
    }
    ASSERT_EQ(known.size(), expected.size()) << "raw values are not unique";

    // Every gap inside the table and a margin either side of it.
    const std::int64_t lo = *known.begin() - 8;
    const std::int64_t hi = *known.rbegin() + 8;
    for (std::int64_t raw = lo; raw <= hi; ++raw) {
        if (!known.count(raw)) {
            EXPECT_FALSE(fromRaw<E>(raw).has_value()) << "raw value " << raw;
        }
    }

    // Far outside, and at the edges of the raw type and of wider types.
    using Raw = std::underlying_type_t<E>;
    const std::int64_t far[] = {
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        static_cast<std::int64_t>(std::numeric_limits<Raw>::min()),
        static_cast<std::int64_t>(std::numeric_limits<Raw>::max()),
        1000,
        -1000,
        65536,
    };
    for (auto raw : far) {
        if (!known.count(raw)) {
            EXPECT_FALSE(fromRaw<E>(raw).has_value()) << "raw value " << raw;
        }
    }
    EXPECT_FALSE(fromRaw<E>(std::numeric_limits<std::uint64_t>::max()).has_value());
    // A value that would wrap onto a case in the raw type's width is no case.
    if constexpr (sizeof(Raw) < 8) {
        for (auto raw : known) {
            EXPECT_FALSE(fromRaw<E>(raw + (std::int64_t{1} << (8 * sizeof(Raw))))) << "wrapped " << raw;
        }
    }
}

template <TextProtocolEnum E>
void expectTextTable(const std::vector<TextCase>& expected) {
    const auto cases = enumCases<E>();
    ASSERT_EQ(cases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << expected[i].name);
        EXPECT_EQ(cases[i].name, expected[i].name);
        EXPECT_EQ(rawValue(cases[i].value), expected[i].raw);
        EXPECT_EQ(caseName(cases[i].value), expected[i].name);
        const auto back = fromRaw<E>(expected[i].raw);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, cases[i].value);
    }
    EXPECT_FALSE(fromRaw<E>(std::string_view{}).has_value());
}

// Names of the cases of an enumeration in declaration order.
template <ProtocolEnum E>
std::vector<std::string_view> caseNames() {
    std::vector<std::string_view> names;
    for (const auto& c : enumCases<E>())
        names.push_back(c.name);
    return names;
}

// Points the language switch at a temporary English string table with the given
// entries, removed with the object (the switch's folder is given back after
// the test).
class ScopedStringTable {
public:
    explicit ScopedStringTable(std::initializer_list<std::pair<std::string_view, std::string_view>> entries)
        : root_(makeTempDir("quantelo-enum-strings")) {
        std::filesystem::create_directories(root_ / "en.lproj");
        std::ofstream out(root_ / "en.lproj" / "Localizable.strings");
        for (const auto& [key, text] : entries)
            out << '"' << key << "\" = \"" << text << "\";\n";
        out.close();
        LanguageSwitch::setResourceRoot(root_);
    }
    ~ScopedStringTable() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScopedStringTable(const ScopedStringTable&) = delete;
    ScopedStringTable& operator=(const ScopedStringTable&) = delete;

private:
    std::filesystem::path root_;
};

} // namespace quantelo::test
