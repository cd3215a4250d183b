/*
 * Checks UUIDs derived from a namespace and a name against fixed expected values, then the rules
 * around them: where the version and variant digits sit, which namespace texts are accepted, and
 * which version numbers are known. Most tests go through one helper that turns the result into
 * lower-case text, so they do not depend on the letter case of the UUID's own output.
 */
#include "foundation/crypto/NameBasedUUID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace quantelo {
namespace {

constexpr const char* kDnsNamespace = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
constexpr const char* kUrlNamespace = "6ba7b811-9dad-11d1-80b4-00c04fd430c8";

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string derived(UUIDVersion version, std::string_view name, std::string_view space) {
    auto uuid = nameBasedUUID(version, name, space);
    return uuid ? lower(uuid->uuidString()) : "<none>";
}

TEST(NameBasedUUIDTest, MatchesKnownReferenceValues) {
    struct Case {
        UUIDVersion version;
        const char* name;
        const char* space;
        const char* expected;
    };
    const Case cases[] = {
        {UUIDVersion::v5, "www.example.com", kDnsNamespace, "2ed6657d-e927-568b-95e1-2665a8aea6a2"},
        {UUIDVersion::v3, "www.example.com", kDnsNamespace, "5df41881-3aed-3515-88a7-2f4a814cf09e"},
        {UUIDVersion::v5, "python.org", kDnsNamespace, "886313e1-3b8a-5372-9b90-0c9aee199e5d"},
        {UUIDVersion::v3, "python.org", kDnsNamespace, "6fa459ea-ee8a-3ca4-894e-db77e160355e"},
        {UUIDVersion::v5, "http://python.org/", kUrlNamespace, "4c565f0d-3f5a-5890-b41b-20cf47701c5e"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(derived(c.version, c.name, c.space), c.expected) << c.name;
    }
}

TEST(NameBasedUUIDTest, VersionAndVariantDigits) {
    for (const char* name :
         {"", "a", "caf\xC3\xA9", "a much longer name that spans several digest blocks ..."}) {
        std::string v3 = derived(UUIDVersion::v3, name, kDnsNamespace);
        std::string v5 = derived(UUIDVersion::v5, name, kDnsNamespace);
        EXPECT_NE(v3, v5);
        // In the 8-4-4-4-12 layout the third group starts at index 8+1+4+1 = 14, and its first
        // digit is the version.
        EXPECT_EQ(v3[14], '3');
        EXPECT_EQ(v5[14], '5');
        // The fourth group starts at index 14+4+1 = 19. The top two bits of its first digit are
        // fixed to binary 10, which leaves 8, 9, a or b.
        EXPECT_NE(std::string("89ab").find(v3[19]), std::string::npos) << v3;
        EXPECT_NE(std::string("89ab").find(v5[19]), std::string::npos) << v5;
        // Deriving again from the same input must give the same UUID.
        EXPECT_EQ(derived(UUIDVersion::v5, name, kDnsNamespace), v5);
    }
}

TEST(NameBasedUUIDTest, NamespaceCaseDoesNotMatterAndNonAsciiNamesDigestAsUtf8) {
    EXPECT_EQ(derived(UUIDVersion::v5, "x", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8"),
              derived(UUIDVersion::v5, "x", kDnsNamespace));
    // "é" composed and decomposed are different byte sequences, so different UUIDs.
    EXPECT_NE(derived(UUIDVersion::v5, "caf\xC3\xA9", kDnsNamespace),
              derived(UUIDVersion::v5, "cafe\xCC\x81", kDnsNamespace));
}

// The namespace must have exactly the hyphenated 36-character form. The cases include one digit
// too few, one too many, a letter that is not hexadecimal, a hyphen moved by one place, another
// separator and surrounding braces.
TEST(NameBasedUUIDTest, InvalidNamespacesGiveNothing) {
    for (const char* space :
         {"", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "6ba7b810-9dad-11d1-80b4-00c04fd430c8a",
          "6ba7b810-9dad-11d1-80b4-00c04fd430cg", "6ba7b8109-dad-11d1-80b4-00c04fd430c8",
          "6ba7b810x9dad-11d1-80b4-00c04fd430c8", "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"}) {
        EXPECT_EQ(nameBasedUUID(UUIDVersion::v5, "name", space), std::nullopt) << space;
    }
}

TEST(NameBasedUUIDTest, VersionFromRawValue) {
    EXPECT_EQ(uuidVersionFromRawValue(3), UUIDVersion::v3);
    EXPECT_EQ(uuidVersionFromRawValue(5), UUIDVersion::v5);
    // Version 4 is refused as well, although random UUIDs carry it: only the two name-based
    // versions can be chosen here.
    for (int raw : {0, 1, 4, 6, -3}) {
        EXPECT_EQ(uuidVersionFromRawValue(raw), std::nullopt);
    }
}

TEST(NameBasedUUIDTest, RandomUuidsAreVersion4AndRoundTripThroughText) {
    UUID a = UUID::random();
    UUID b = UUID::random();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.uuidString()[14], '4');
    // Parsing must accept the text exactly as uuidString writes it, with no change of case in
    // between.
    EXPECT_EQ(UUID::fromString(a.uuidString()), a);
}

} // namespace
} // namespace quantelo
