#include "controls/keys/HotKey.h"

#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKeyHelper.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// As this platform writes a combination, the menus' way: Ctrl is the Control
// bit, Alt the Option bit, Meta the Command bit.
TEST(HotKeyTest, ShowsTheCombinationAsThePlatformWritesIt) {
    const std::uint64_t ctrl = HotKey::controlFlag;
    const std::uint64_t alt = HotKey::optionFlag;
    const std::uint64_t meta = HotKey::commandFlag;
    const std::uint64_t shift = HotKey::shiftFlag;
    struct Case {
        std::uint64_t flags;
        std::string name;
        std::uint16_t keyCode;
        const char* shown;
    };
    const Case cases[] = {
        {alt, "1", 18, "Alt+1"},
        {ctrl | shift, "p", 35, "Ctrl+Shift+P"},
        {meta, "c", 8, "Meta+C"},
        {ctrl | alt | meta | shift, "x", 7, "Meta+Ctrl+Alt+Shift+X"},
        {ctrl, FunctionKey::deleteKey().string, 51, "Ctrl+Backspace"},
        {shift, FunctionKey::upArrow().string, 126, "Shift+Up"},
        {0, "F5", 96, "F5"},
        // A key Qt has no name for keeps its own, after the modifiers.
        {ctrl | shift, "é", 0, "Ctrl+Shift+É"},
        {0, "", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKey(c.flags, c.name, c.keyCode, c.name).displayString(), c.shown) << c.shown;
    }
}

// Earlier versions stored the special keys under signs ("⌫", "↑"): such a
// hot key reads under the key's name, shows it and still goes on its menu
// item's key.
TEST(HotKeyTest, ASpecialKeyStoredUnderItsOldSignStillLoads) {
    struct Case {
        const char* sign;
        std::uint16_t keyCode;
        const char* name;
        QKeySequence sequence;
        const char* shown;
    };
    const Case cases[] = {
        {"⌫", 51, "Backspace", QKeySequence(Qt::CTRL | Qt::Key_Backspace), "Ctrl+Backspace"},
        {"↑", 126, "Up", QKeySequence(Qt::CTRL | Qt::Key_Up), "Ctrl+Up"},
        {"⏎", 36, "Return", QKeySequence(Qt::CTRL | Qt::Key_Return), "Ctrl+Return"},
        {"␣", 49, "Space", QKeySequence(Qt::CTRL | Qt::Key_Space), "Ctrl+Space"},
    };
    for (const Case& c : cases) {
        HotKey old(HotKey::controlFlag, c.sign, c.keyCode, "x");
        old.localizedString = "general.settings.hotkeys.ClearChart";
        const auto read = HotKey::fromJson(old.toJson());
        ASSERT_NE(read, nullptr) << c.sign;
        EXPECT_EQ(read->keyName, c.name) << c.sign;
        EXPECT_EQ(read->displayString(), c.shown) << c.sign;
        EXPECT_EQ(HotKeyHelper::keySequence(*read), c.sequence) << c.sign;
    }
    // A sign on another key is no special key's: it stays as stored.
    const auto other = HotKey::fromJson(HotKey(HotKey::controlFlag, "↑", 7, "x").toJson());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->keyName, "↑");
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
