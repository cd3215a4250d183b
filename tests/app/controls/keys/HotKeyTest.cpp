#include "controls/keys/HotKey.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(HotKeyTest, ShowsModifiersInAFixedOrder) {
    struct Case {
        std::uint64_t flags;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {HotKey::optionFlag, "1", "⌥1"},
        {HotKey::commandFlag | HotKey::shiftFlag, "p", "⇧⌘P"},
        {HotKey::controlFlag | HotKey::optionFlag | HotKey::commandFlag | HotKey::shiftFlag, "x", "⇧⌃⌥⌘X"},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKey(c.flags, c.name, 0, c.name).displayString(), c.shown);
    }
}

TEST(HotKeyTest, CopyKeepsTheKeyAndDropsTheRest) {
    HotKey hotkey(HotKey::optionFlag, "q", 12, "q");
    hotkey.enabled = false;
    hotkey.value = 2;
    hotkey.localizedString = "hotkeys.buy";
    hotkey.selector = HotKeyAction::buyBid;
    hotkey.isHidden = true;
    const auto copy = hotkey.copy();
    EXPECT_EQ(copy->keyName, "Q");
    EXPECT_EQ(copy->keyCode, 12);
    EXPECT_EQ(copy->unichar, "q");
    EXPECT_EQ(copy->modifierFlags, HotKey::optionFlag);
    EXPECT_FALSE(copy->enabled);
    EXPECT_EQ(copy->value, -1);
    EXPECT_EQ(copy->localizedString, "");
    EXPECT_FALSE(copy->selector.has_value());
    EXPECT_FALSE(copy->isHidden);

    const auto f1 = HotKey::makeDefault();
    EXPECT_EQ(f1->keyCode, 122);
    EXPECT_EQ(f1->modifierFlags, 0U);
}

TEST(HotKeyTest, StoredFormRoundTripsAndRefusesWhatItCannotRead) {
    HotKey hotkey(HotKey::commandFlag, "Z", 6, "z");
    hotkey.localizedString = "hotkeys.zoomIn";
    hotkey.menuItemEquivalentLocalizedString = "MainMenu.Item.Zoom";
    hotkey.selector = HotKeyAction::zoomIn;
    hotkey.hasError = true;
    hotkey.errorString = "taken";
    const nlohmann::json stored = hotkey.toJson();
    EXPECT_EQ(stored.size(), 12U);
    EXPECT_EQ(stored["_keyName"], "Z");
    const auto back = HotKey::fromJson(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toJson(), stored);

    // An absent value is left out and reads back absent.
    HotKey noValue = hotkey;
    noValue.value = std::nullopt;
    noValue.selector = std::nullopt;
    EXPECT_EQ(noValue.toJson().size(), 10U);
    EXPECT_FALSE(HotKey::fromJson(noValue.toJson())->value.has_value());

    // A string value reads as absent; so does a selector outside the action table.
    nlohmann::json odd = stored;
    odd["value"] = "3";
    odd["selector"] = "formatHardDisk:";
    const auto read = HotKey::fromJson(odd);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->value.has_value());
    EXPECT_FALSE(read->selector.has_value());

    for (const char* required :
         {"keyCode", "modifierFlags", "unichar", "isHidden", "_keyName", "hasError", "errorString", "enabled",
          "localizedString", "menuItemEquivalentLocalizedString"}) {
        nlohmann::json missing = stored;
        missing.erase(required);
        std::string error;
        EXPECT_EQ(HotKey::fromJson(missing, &error), nullptr) << required;
        EXPECT_NE(error.find(required), std::string::npos) << error;
    }
    nlohmann::json wrongType = stored;
    wrongType["enabled"] = 1;
    EXPECT_EQ(HotKey::fromJson(wrongType), nullptr);
    wrongType = stored;
    wrongType["keyCode"] = 70000;
    EXPECT_EQ(HotKey::fromJson(wrongType), nullptr);
}

} // namespace
} // namespace quantelo
