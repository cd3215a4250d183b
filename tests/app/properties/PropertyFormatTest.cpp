/*
 * Pins the stored form of settings, so that files already written stay readable. An entry pairs a
 * class name with the property's fields; DynPropertyEncoder turns it into a property, or keeps the
 * raw JSON in unread and writes that back unchanged. A PropertyObject holds a map of such entries
 * and a map of further property sets, so sets can nest. Failure comes in two strengths: an entry
 * that cannot be decoded is kept and loading goes on, while a malformed set or excessive depth
 * throws.
 */
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/PropertyObject.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace quantelo {
namespace {

using nlohmann::json;

// The key is plain concatenation with raw enum numbers, and the uneven spacing is part of it: none
// before "groupID:", one after it, none after "subGroupId:". Any change to the text or to the enum
// numbers yields a different key.
TEST(PropertyFormat, StorageKeyJoinsKeyGroupAndSubGroup) {
    GroupDynProperty property({.key = "alort.title.message",
                               .groupID = EPropertyGroupID::general,
                               .subGroupId = EPropertySubGroupID::view});
    EXPECT_EQ(property.storageKey(), "alort.title.messagegroupID: 0 subGroupId:1");
    // The key is worked out from the current fields on each call, so changing the group changes
    // the key of the same object.
    property.groupID = EPropertyGroupID::notifications;
    property.subGroupId = EPropertySubGroupID::matrix;
    EXPECT_EQ(property.storageKey(), "alort.title.messagegroupID: 27 subGroupId:12");
}

// The values 28 and 13 lie just past the last group and sub-group and must give nullopt. Titles
// are compared letter by letter, because they are lookup keys that have to match the string table.
TEST(PropertyFormat, GroupsByRawValueAndTheirTitleKeys) {
    EXPECT_EQ(fromRaw<EPropertyGroupID>(27), EPropertyGroupID::notifications);
    EXPECT_EQ(fromRaw<EPropertyGroupID>(28), std::nullopt);
    EXPECT_EQ(fromRaw<EPropertyGroupID>(-1), std::nullopt);
    EXPECT_EQ(fromRaw<EPropertySubGroupID>(12), EPropertySubGroupID::matrix);
    EXPECT_EQ(fromRaw<EPropertySubGroupID>(13), std::nullopt);
    EXPECT_EQ(title(EPropertyGroupID::parameters), "property.group.patameters");
    EXPECT_EQ(title(EPropertyGroupID::sounds_), "property.group.sounds");
    EXPECT_EQ(title(EPropertyGroupID::agregationStyle), "property.group.agregationStyle");
    EXPECT_EQ(title(EPropertySubGroupID::workingOrders), "property.group.workingOrders");
}

// The settings window titles its tabs and sections with these keys: each has
// an English text.
TEST(PropertyFormat, EveryGroupAndSubGroupTitleHasAnEnglishText) {
    // This reads the app's own resources in the source tree, and the language is passed
    // explicitly, so the display language plays no part.
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    const AppLocale english(AppLocale::English);
    // The loop takes its cases from the enum's traits, so a group added there without an English
    // text fails here.
    for (const auto& entry : EnumTraits<EPropertyGroupID>::cases()) {
        const std::string key(title(entry.value));
        EXPECT_TRUE(AppLocale::localizedString(english, key).has_value()) << key;
    }
    for (const auto& entry : EnumTraits<EPropertySubGroupID>::cases()) {
        const std::string key = title(entry.value);
        EXPECT_TRUE(AppLocale::localizedString(english, key).has_value()) << key;
    }
}

// Separates a bad field from an unknown group. Both key and groupID must be present, as a string
// and a number; otherwise nothing is decoded. A number that names no group, such as 99, -3 or 1.5,
// is accepted and falls back to general.
TEST(PropertyFormat, BaseKeysDecodeOrFail) {
    struct Case {
        const char* stored;
        bool decodes;
        EPropertyGroupID group;
    };
    const Case cases[] = {
        {R"({"key": "alort.title.message", "groupID": 99})", true, EPropertyGroupID::general},
        {R"({"key": "alort.title.message", "groupID": -3})", true, EPropertyGroupID::general},
        {R"({"key": "alort.title.message", "groupID": 12})", true, EPropertyGroupID::colors},
        {R"({"groupID": 1})", false, {}},
        {R"({"key": "alort.title.message"})", false, {}},
        {R"({"key": "alort.title.message", "groupID": "1"})", false, {}},
        {R"({"key": 5, "groupID": 1})", false, {}},
        // A number no integer holds names no group either.
        {R"({"key": "alort.title.message", "groupID": 1.5})", true, EPropertyGroupID::general},
        {R"({"key": "alort.title.message", "groupID": 1e300})", true, EPropertyGroupID::general},
    };
    for (const Case& c : cases) {
        auto decoded = GroupDynProperty::decode(json::parse(c.stored));
        // Stops at the first mismatch, with the stored text in the message. The checks below need
        // an object, so they run only for cases that decode.
        ASSERT_EQ(decoded != nullptr, c.decodes) << c.stored;
        if (decoded) {
            EXPECT_EQ(decoded->groupID, c.group) << c.stored;
            // None of the stored texts names a sub-group, so the default is expected.
            EXPECT_EQ(decoded->subGroupId, EPropertySubGroupID::general);
            EXPECT_EQ(decoded->key, "alort.title.message");
        }
    }
}

TEST(PropertyFormat, GroupsStoreBaseKeysOnlyAndCheckListsTheirState) {
    auto group = std::make_shared<GroupDynProperty>(
        DynProperty::Init{.key = "line", .groupID = EPropertyGroupID::view});
    // The child is added only to show that it is not written: the group's expected JSON below has
    // no trace of it.
    group->properties.push_back(std::make_shared<CheckListDynProperty>(
        true, "child", "Child", EPropertyGroupID::view, EPropertySubGroupID::general));
    auto checkList = std::make_shared<CheckListDynProperty>(true, "col", "Column", EPropertyGroupID::column,
                                                            EPropertySubGroupID::general);
    // Without a key, the "key" field is left out rather than written as null or an empty string.
    auto keyless = std::make_shared<GroupDynProperty>(DynProperty::Init{.groupID = EPropertyGroupID::row});
    // The second member of the encoder is the raw JSON of an unread entry, null here because there
    // is a property. The extra parentheses keep the macro from splitting the braces at the comma.
    EXPECT_EQ((DynPropertyEncoder{group, nullptr}.toJson()),
              json::parse(R"({"type": "GroupDynProperty", "dynProperty": {"key": "line", "groupID": 1}})"));
    EXPECT_EQ((DynPropertyEncoder{checkList, nullptr}.toJson()),
              json::parse(R"({"type": "CheckListDynProperty",
                              "dynProperty": {"key": "col", "groupID": 8, "value": true}})"));
    EXPECT_EQ((DynPropertyEncoder{keyless, nullptr}.toJson()),
              json::parse(R"({"type": "GroupDynProperty", "dynProperty": {"groupID": 9}})"));
    // A class outside the table is written without "type".
    auto empty = std::make_shared<EmptyDynProperty>(DynProperty::Init{.key = "gap"});
    EXPECT_EQ((DynPropertyEncoder{empty, nullptr}.toJson()),
              json::parse(R"({"dynProperty": {"key": "gap", "groupID": 0}})"));
}

// Tells silent cases from reported ones. An unknown or absent type, or an absent or null
// dynProperty, is passed over quietly. The console line appears only when a known class refuses
// its fields, and it adds the key if one could be read. A value of 1 is refused for a check list
// because it is a number, not a boolean.
TEST(PropertyFormat, EntriesThatGiveNoPropertyAreKeptAsTheyStand) {
    struct Case {
        const char* entry;
        bool property;
        const char* console;
    };
    const Case cases[] = {
        {R"({"type": "CheckListDynProperty", "dynProperty": {"key": "k", "groupID": 8, "value": false}})",
         true, ""},
        {R"({"type": "SomethingElse", "dynProperty": {"key": "k", "groupID": 0}})", false, ""},
        {R"({"type": "ConnectionSelectorDynProperty", "dynProperty": {"key": "k", "groupID": 0}})", false,
         ""},
        {R"({"dynProperty": {"key": "k", "groupID": 0, "value": true}})", false, ""},
        {R"({"type": 20, "dynProperty": {"key": "k", "groupID": 0, "value": true}})", false, ""},
        {R"({"type": "CheckListDynProperty"})", false, ""},
        {R"({"type": "CheckListDynProperty", "dynProperty": null})", false, ""},
        {R"({"type": "CheckListDynProperty", "dynProperty": {"groupID": 1, "value": true}})", false,
         " 🤬 CheckListDynProperty decode failed\n"},
        {R"({"type": "CheckListDynProperty", "dynProperty": {"key": "k", "groupID": 1, "value": 1}})", false,
         " 🤬 CheckListDynProperty decode failed: \"k\"\n"},
        {R"("not an object")", false, ""},
    };
    for (const Case& c : cases) {
        // Only the decoding is captured. GetCapturedStdout also ends the capture, so it has to run
        // before the next round starts another.
        testing::internal::CaptureStdout();
        const DynPropertyEncoder entry = DynPropertyEncoder::fromJson(json::parse(c.entry));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console) << c.entry;
        EXPECT_EQ(entry.dynProperty != nullptr, c.property) << c.entry;
        // Holds for decoded and kept entries alike, so loading and saving a file loses nothing it
        // did not understand.
        EXPECT_EQ(entry.toJson(), json::parse(c.entry)) << "written back as read: " << c.entry;
    }
    // An exact count, so adding or removing a class in the table means changing this number too.
    EXPECT_EQ(dynPropertyClassTable().size(), 37u);
    // The name used for failures may differ from the stored type name, as it does for this class.
    EXPECT_EQ(findDynPropertyClass("PointsTableDynProperty")->failureName, "TableDynProperty");
}

// A stored number is range-checked before it is narrowed: what its property
// cannot hold (an index past 32 bits, a number past 64) is undecodable, never
// wrapped into range.
TEST(PropertyFormat, StoredIntegersOutsideTheirRangeDoNotDecode) {
    struct Case {
        const char* type;
        const char* number; // the stored value of the class's number key
        bool decodes;
    };
    // The large numbers are chosen to look valid if they were cut down. 4294967298 is 2^32 + 2 and
    // -4294967294 is -2^32 + 2, so both would become 2 in 32 bits. 18446744073709551615 is 2^64 -
    // 1 and would become -1 as a signed 64-bit number, which is itself an accepted account value.
    // 9223372036854775808 is one more than the signed 64-bit maximum.
    const Case cases[] = {
        {"PopUpDynProperty", "2", true},
        {"PopUpDynProperty", "-2147483648", true},
        {"PopUpDynProperty", "2147483648", false},
        {"PopUpDynProperty", "4294967298", false},
        {"IntPopUpDynProperty", "2147483647", true},
        {"IntPopUpDynProperty", "4294967298", false},
        {"IntPopUpDynProperty", "-4294967294", false},
        {"IntDynProperty", "4294967298", true},
        {"IntDynProperty", "-9223372036854775808", true},
        {"IntDynProperty", "9223372036854775807", true},
        {"IntDynProperty", "9223372036854775808", false},
        {"IntDynProperty", "18446744073709551615", false},
        {"BoolStripeDynProperty", "18446744073709551614", false},
        {"BoolStripeDynProperty", "9223372036854775807", true},
        {"SelectAccountDynProperty", "18446744073709551615", false},
        {"SelectAccountDynProperty", "-1", true},
        {"SelectAccountDynProperty", "4294967298", true},
    };
    for (const Case& c : cases) {
        const std::string type = c.type;
        // BoolStripeDynProperty keeps its number under intValue beside a boolean. The boolean is
        // always supplied here, so a refusal can only be due to the number.
        const std::string number = type == "BoolStripeDynProperty"
                                       ? R"("boolValue": true, "intValue": )" + std::string(c.number)
                                       : R"("value": )" + std::string(c.number);
        const json entry = json::parse(R"({"type": ")" + type +
                                       R"(", "dynProperty": {"key": "k", "groupID": 0, )" + number + "}}");
        SCOPED_TRACE(entry.dump());
        testing::internal::CaptureStdout();
        const DynPropertyEncoder decoded = DynPropertyEncoder::fromJson(entry);
        const std::string console = testing::internal::GetCapturedStdout();
        ASSERT_EQ(decoded.dynProperty != nullptr, c.decodes);
        if (c.decodes) {
            // Written back, the number is the one stored.
            const json back = decoded.toJson()["dynProperty"];
            // Comparing the dumped text checks every digit and the sign against what was stored.
            EXPECT_EQ(back.at(type == "BoolStripeDynProperty" ? "intValue" : "value").dump(), c.number);
        } else {
            // The key itself is readable, so the failure line names it.
            EXPECT_EQ(console, " 🤬 " + type + " decode failed: \"k\"\n");
            EXPECT_EQ(decoded.toJson(), entry) << "kept as it stood";
        }
    }
}

// A property set `levels` groups deep, holding one entry of the given text.
json nestedPropertySets(int levels, json entry) {
    // Moved, never copied: a copy of a deep value recurses as deep.
    json inner = {{"keyValueProperties", json::object()}, {"keyObjectProperties", json::object()}};
    // The entry goes into the innermost set, so with levels at 0 the result is a single set
    // holding it directly.
    inner["keyValueProperties"]["k"] = std::move(entry);
    // Builds from the inside out with a loop, so the depth costs no stack. Each round adds two
    // JSON levels: the outer set and its keyObjectProperties map.
    for (int i = 0; i < levels; ++i) {
        json outer = {{"keyValueProperties", json::object()}, {"keyObjectProperties", json::object()}};
        outer["keyObjectProperties"]["g"] = std::move(inner);
        inner = std::move(outer);
    }
    return inner;
}

// For 3 levels the text is "[[[]]]". The library's parser keeps its own stack rather than
// recursing, so even 100,000 levels can be parsed here.
json nestedArrays(int levels) {
    std::string text(static_cast<std::size_t>(levels), '[');
    text.append(static_cast<std::size_t>(levels), ']');
    return json::parse(text);
}

// The decoders are given what is left of the depth a file may have: a deeper
// set or stored value is refused (the file is then undecodable), never walked
// or copied down to the end of the stack.
TEST(PropertyFormat, StoredSetsAndValuesDeeperThanTheLimitAreRefused) {
    // The type is unknown, so the entry is kept as raw JSON; such entries count towards the depth
    // as well.
    const json unread = json::parse(R"({"type": "SomethingElse", "dynProperty": {}})");
    // 30 wrappings give 60 levels, the innermost set and its map add two, and the entry with its
    // dynProperty object two more: 64 in all, which is accepted. The 32 wrappings on the next line
    // come to 68 and are refused.
    EXPECT_EQ(PropertyObject::fromJson(nestedPropertySets(30, unread)).keyObjectProperties.size(), 1u);
    EXPECT_THROW(PropertyObject::fromJson(nestedPropertySets(32, unread)), std::invalid_argument);
    EXPECT_THROW(PropertyObject::fromJson(nestedPropertySets(10'000, unread)), std::invalid_argument);
    // The set itself is shallow here; the depth lies in the stored value alone, and that is enough
    // to refuse the whole set.
    EXPECT_THROW(PropertyObject::fromJson(nestedPropertySets(0, nestedArrays(100'000))),
                 std::invalid_argument);
    EXPECT_THROW(DynPropertyEncoder::fromJson(nestedArrays(100'000)), std::invalid_argument);
    // A value exactly at the limit is still accepted, and kept unchanged in unread.
    EXPECT_EQ(DynPropertyEncoder::fromJson(nestedArrays(kMaxJsonDepth)).unread, nestedArrays(kMaxJsonDepth));
    // The second argument is the depth still available to the entry, so three levels do not fit
    // into two.
    EXPECT_THROW(DynPropertyEncoder::fromJson(nestedArrays(3), 2), std::invalid_argument);
}

// A set is stricter than an entry: both maps must be there and be objects, even when empty.
TEST(PropertyFormat, PropertyObjectsNeedBothMaps) {
    const json empty = PropertyObject{}.toJson();
    EXPECT_EQ(empty, json::parse(R"({"keyValueProperties": {}, "keyObjectProperties": {}})"));
    const PropertyObject back = PropertyObject::fromJson(empty);
    EXPECT_TRUE(back.keyValueProperties.empty());
    EXPECT_TRUE(back.keyObjectProperties.empty());

    // The fourth text is sound at the top and lacks a map only in the nested set "g", which still
    // fails the whole. The kind of exception is left open.
    for (const char* bad :
         {R"({"keyValueProperties": {}})", R"({"keyObjectProperties": {}})",
          R"({"keyValueProperties": [], "keyObjectProperties": {}})",
          R"({"keyValueProperties": {}, "keyObjectProperties": {"g": {"keyValueProperties": {}}}})",
          R"([])"}) {
        EXPECT_ANY_THROW(PropertyObject::fromJson(json::parse(bad))) << bad;
    }

    // Entries holding nothing are left out rather than written as {}.
    PropertyObject withHole;
    // A default encoder has neither a property nor unread JSON, so there is nothing to write for
    // the key "gone".
    withHole.keyValueProperties["gone"] = DynPropertyEncoder{};
    EXPECT_EQ(withHole.toJson()["keyValueProperties"], json::object());
}

} // namespace
} // namespace quantelo
