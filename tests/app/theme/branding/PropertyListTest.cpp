/*
 * Feeds XML property lists to parseXmlPropertyList and checks both ways it can end. Well-formed
 * input must give a root whose values are reached by type through as<T>(). Malformed input must
 * give no root and a non-empty error text.
 */
#include "theme/branding/PropertyList.h"

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// An empty value gives a plist with no element, which the error table uses as a case. Inputs that
// are wrong outside the plist element bypass this helper.
std::string plistOf(const std::string& value) {
    return "<?xml version=\"1.0\"?><plist>" + value + "</plist>";
}

TEST(PropertyListTest, ReadsEveryValueKind) {
    const auto result = parseXmlPropertyList(plistOf("<dict>"
                                                     "<key>s</key><string>a &amp; b</string>"
                                                     "<key>i</key><integer>-42</integer>"
                                                     "<key>r</key><real>2.5</real>"
                                                     "<key>t</key><true/>"
                                                     "<key>d</key><data>aGk=\n</data>"
                                                     "<key>a</key><array><string>x</string><false/></array>"
                                                     "<key>s</key><string>later</string>"
                                                     "<key>e</key><dict/>"
                                                     "</dict>"));
    ASSERT_TRUE(result.root) << result.error;
    const auto* root = result.root->as<PlistDictionary>();
    ASSERT_TRUE(root);
    // The key s occurs twice in the input, and find must return the second value, not "a & b".
    EXPECT_EQ(*root->find("s")->as<std::string>(), "later");
    EXPECT_EQ(*root->find("i")->as<std::int64_t>(), -42);
    EXPECT_EQ(*root->find("r")->as<double>(), 2.5);
    EXPECT_EQ(*root->find("t")->as<bool>(), true);
    // The base64 text aGk= stands for the two bytes "hi"; the line break inside the element must
    // not count as data.
    EXPECT_EQ(root->find("d")->as<PlistData>()->bytes, "hi");
    const auto* array = root->find("a")->as<PlistArray>();
    ASSERT_TRUE(array);
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ(*(*array)[1].as<bool>(), false);
    EXPECT_TRUE(root->find("e")->as<PlistDictionary>()->entries.empty());
    EXPECT_EQ(root->find("missing"), nullptr);
}

TEST(PropertyListTest, MalformedInputIsAnErrorNeverAPartialValue) {
    // Seventy opening tags are matched by seventy closing ones, so depth is the only reason left
    // to refuse this input.
    std::string deep;
    for (int i = 0; i < 70; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 70; ++i) {
        deep += "</array>";
    }
    // The binary case passes its length, 8 characters plus 3 bytes, explicitly. The overflow case
    // has twenty digits, beyond the largest 64-bit value of about 9.22e18.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"empty", ""},
        {"not XML", "key = value"},
        {"other root", "<dict></dict>"},
        {"empty plist", plistOf("")},
        {"two values", plistOf("<true/><false/>")},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"integer text", plistOf("<integer>12x</integer>")},
        {"integer overflow", plistOf("<integer>99999999999999999999</integer>")},
        {"real text", plistOf("<real>fast</real>")},
        {"base64", plistOf("<data>!!!</data>")},
        {"unknown element", plistOf("<number>1</number>")},
        {"value without key", plistOf("<dict><string>a</string></dict>")},
        {"key without value", plistOf("<dict><key>a</key></dict>")},
        {"element in a string", plistOf("<string>a<b/></string>")},
        {"text between values", plistOf("<array>x<true/></array>")},
        {"nested too deep", plistOf(deep)},
    };
    for (const auto& c : cases) {
        const auto result = parseXmlPropertyList(c.bytes);
        // EXPECT lets the loop go on after a failure, and c.what names the row that failed.
        EXPECT_FALSE(result.root) << c.what;
        EXPECT_FALSE(result.error.empty()) << c.what;
    }
}

} // namespace
} // namespace quantelo
