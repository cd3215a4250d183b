/*
 * Checks the way from a Qt key event to a hot key. Events become a KeyPress with a key code and
 * flags, a HotKeyHelper built on the US layout relates codes to characters, and a HotKey is then
 * assigned from a press, matched against one or made by a factory. The tests share pressOf, which
 * builds a press from Qt values, and work mostly through tables whose rows carry their expected
 * result.
 */
#include "../ControlsTestSupport.h"

#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKey.h"
#include "controls/keys/HotKeyHelper.h"
#include "controls/keys/KeyLayout.h"
#include "controls/keys/KeyPress.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

constexpr std::uint64_t option = HotKey::optionFlag;
// What a Cyrillic source reports for the A key (Qt keys are code points there).
constexpr int cyrillicEf = 0x0424;

// Builds a QKeyEvent and turns it into a KeyPress. The defaults leave the text empty and the scan
// code 0, so in most rows the code has to come from the Qt key and the modifiers alone.
KeyPress pressOf(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = {}, quint32 scanCode = 0,
                 bool repeat = false) {
    // A key event takes the application's keyboard device; with no
    // application Qt makes one that nobody owns (a leak at exit).
    test::controlsApplication();
    // The two zeros after the scan code are the native virtual key and native modifiers, so no
    // result here can rest on them.
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, scanCode, 0, 0, text, repeat);
    return KeyPress::fromEvent(event);
}

TEST(KeyMappingTest, TheLayoutTablesGroupKeysTypingOneCharacter) {
    HotKeyHelper helper(KeyLayout::usLayout());
    EXPECT_EQ(helper.characterForKeyCode(0), "A");
    EXPECT_EQ(helper.characterForKeyCode(18), "1");
    EXPECT_EQ(helper.characterForKeyCode(83), "1");
    // Codes 18 and 83 are the top-row and keypad 1. Grouping them is what lets a hot key set on
    // one be pressed on the other.
    EXPECT_EQ(helper.equivalentKeyCodes(18), (std::vector<std::uint16_t>{18, 83}));
    // Blank characters give no value at all, neither a character nor a group, so callers have to
    // test the optional first.
    for (const std::uint16_t blank : {49, 48, 36}) { // Space, Tab, Return
        EXPECT_FALSE(helper.characterForKeyCode(blank).has_value()) << blank;
        EXPECT_FALSE(helper.equivalentKeyCodes(blank).has_value()) << blank;
    }
    // A name that is not found gives 0, which is also the code of the A key. The result alone
    // therefore cannot tell "A" from an unknown name.
    EXPECT_EQ(helper.keyCodeForKeyName(""), 0);
    EXPECT_EQ(helper.keyCodeForKeyName("x"), 7);
    EXPECT_EQ(helper.keyCodeForKeyName("X"), 7);
    EXPECT_EQ(helper.keyCodeForKeyName("Ж"), 0);
    EXPECT_TRUE(helper.isFunctionKey(96));
    // Backspace has a name of its own but does not count as a function key; its press below
    // carries no function bit either.
    EXPECT_FALSE(helper.isFunctionKey(51));
}

TEST(KeyMappingTest, QtEventsBecomeKeyCodesAndFlags) {
    struct Case {
        const char* what;
        KeyPress press;
        std::uint16_t keyCode;
        std::uint64_t flags;
    };
    // The expected codes are those of the physical keys. The number sign, for example, is Shift
    // and 3 on a US keyboard, so it gives the code of 3, which is 20, and keeps the Shift flag.
    const Case cases[] = {
        {"all four modifiers",
         pressOf(Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier), 7,
         HotKey::shiftFlag | HotKey::controlFlag | HotKey::optionFlag | HotKey::commandFlag},
        {"shifted digit is its key", pressOf(Qt::Key_NumberSign, Qt::ShiftModifier | Qt::ControlModifier), 20,
         HotKey::shiftFlag | HotKey::controlFlag},
        {"top-row 1", pressOf(Qt::Key_1, Qt::AltModifier), 18, option},
        {"keypad 1", pressOf(Qt::Key_1, Qt::KeypadModifier), 83, KeyPress::numericPadFlag},
        {"F5", pressOf(Qt::Key_F5, Qt::NoModifier), 96, KeyPress::functionFlag},
        {"up arrow", pressOf(Qt::Key_Up, Qt::NoModifier), 126, KeyPress::functionFlag},
        {"forward delete", pressOf(Qt::Key_Delete, Qt::MetaModifier), 117,
         HotKey::commandFlag | KeyPress::functionFlag},
        {"backspace is Delete", pressOf(Qt::Key_Backspace, Qt::NoModifier), 51, 0},
        // The physical key wins over what a Cyrillic source types on it.
        {"scan code of A", pressOf(cyrillicEf, Qt::MetaModifier, QStringLiteral("ф"), 38), 0,
         HotKey::commandFlag},
        {"unknown key", pressOf(Qt::Key_MediaPlay, Qt::NoModifier), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.press.keyCode, c.keyCode) << c.what;
        EXPECT_EQ(c.press.rawFlags, c.flags) << c.what;
    }
    EXPECT_TRUE(pressOf(Qt::Key_A, Qt::NoModifier, "a", 0, true).isAutoRepeat);
    // Control with A types the control character 1, yet the press must still report the plain
    // letter.
    EXPECT_EQ(pressOf(Qt::Key_A, Qt::ControlModifier, "\x01").charactersIgnoringModifiers, "a");
}

TEST(KeyMappingTest, AssigningFromAKeyPress) {
    HotKeyHelper helper(KeyLayout::usLayout());
    struct Case {
        const char* what;
        KeyPress press;
        bool changed;
        const char* keyName;
        std::uint16_t keyCode;
        std::uint64_t flags;
    };
    const Case cases[] = {
        {"F5 drops the function bit", pressOf(Qt::Key_F5, Qt::NoModifier), true, "F5", 96, 0},
        {"arrow name", pressOf(Qt::Key_Up, Qt::NoModifier), true, "Up", 126, 0},
        {"Command+A under Cyrillic", pressOf(cyrillicEf, Qt::MetaModifier, QStringLiteral("ф"), 38), true,
         "A", 0, HotKey::commandFlag},
        {"Option+1", pressOf(Qt::Key_1, Qt::AltModifier), true, "1", 18, option},
        {"space keeps what it types", pressOf(Qt::Key_Space, Qt::AltModifier, " "), true, " ", 49, option},
        {"the same combination again", pressOf(Qt::Key_F1, Qt::NoModifier), false, "F1", 122, 0},
        {"function key outside the table", pressOf(Qt::Key_Delete, Qt::MetaModifier), false, "F1", 122, 0},
    };
    // Each row starts from a new default hot key, F1 with code 122 and no flags. The two rows that
    // return false expect exactly these values, which shows that a refused press leaves the hot
    // key untouched.
    for (const Case& c : cases) {
        const auto hotkey = HotKey::makeDefault();
        EXPECT_EQ(hotkey->assignFromEvent(c.press, helper), c.changed) << c.what;
        EXPECT_EQ(hotkey->keyName, c.keyName) << c.what;
        EXPECT_EQ(hotkey->keyCode, c.keyCode) << c.what;
        EXPECT_EQ(hotkey->modifierFlags, c.flags) << c.what;
    }
    const auto f5 = HotKey::makeDefault();
    f5->assignFromEvent(pressOf(Qt::Key_F5, Qt::NoModifier), helper);
    // The character stored for F5 is the function table's own, while the name shown stays
    // readable.
    EXPECT_EQ(f5->unichar, FunctionKey::f(5).character());
    EXPECT_EQ(f5->displayString(), "F5");
}

TEST(KeyMappingTest, MatchingAKeyPress) {
    HotKeyHelper helper(KeyLayout::usLayout());
    const HotKey optionOne(option, "1", 18, "1");
    HotKey disabled = optionOne;
    disabled.enabled = false;
    const HotKey f5(0, "F5", 96, FunctionKey::f(5).character());
    const HotKey onZero(HotKey::commandFlag, "A", 0, "A");
    struct Case {
        const char* what;
        // A reference, so the hot keys above must outlive the table; they are locals declared
        // before it.
        const HotKey& hotkey;
        std::uint64_t flags;
        std::uint16_t keyCode;
        bool allowZero;
        bool matches;
    };
    // Key code 83 matches a hot key on 18 because the helper puts both in one group. Code 0 is
    // ambiguous, so it matches only where the row allows zero, even with equal flags.
    const Case cases[] = {
        {"own key", optionOne, option, 18, false, true},
        {"keypad key typing the same", optionOne, option, 83, false, true},
        {"Caps Lock and Function ignored", optionOne,
         option | KeyPress::capsLockFlag | KeyPress::functionFlag, 18, false, true},
        {"other flags", optionOne, option | HotKey::shiftFlag, 18, false, false},
        {"other key", optionOne, option, 19, false, false},
        {"disabled in an enabled lookup", disabled, option, 18, false, false},
        {"function key on its own code only", f5, KeyPress::functionFlag, 96, false, true},
        {"function key elsewhere", f5, 0, 97, false, false},
        {"key code 0 allowed", onZero, HotKey::commandFlag, 0, true, true},
        {"key code 0 not allowed", onZero, HotKey::commandFlag, 0, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hotkey.matches(c.flags, c.keyCode, true, c.allowZero, helper), c.matches) << c.what;
    }
    // With the third argument false the lookup no longer asks for an enabled hot key, so the
    // disabled one matches its own combination.
    EXPECT_TRUE(disabled.matches(option, 18, false, false, helper));
}

TEST(KeyMappingTest, FactoriesTakeKeyCodesFromTheLayoutAndTheFunctionTable) {
    const auto zoom = HotKey::forKey(option, "x", "general.settings.hotkeys.ZoomIn", HotKeyAction::zoomIn);
    EXPECT_EQ(zoom->keyCode, 7);
    EXPECT_EQ(zoom->unichar, "x");
    EXPECT_EQ(zoom->displayString(), "Alt+X");
    EXPECT_EQ(zoom->selector, HotKeyAction::zoomIn);
    // An empty key name makes an unassigned hot key: its code is 0, like that of A, but it shows
    // nothing.
    const auto unassigned =
        HotKey::forKey(0, "", "general.settings.hotkeys.Period30m", HotKeyAction::set30mPeriod);
    EXPECT_EQ(unassigned->keyCode, 0);
    EXPECT_EQ(unassigned->displayString(), "");
    const auto chart = HotKey::forMenuFunctionKey("panel.menu.Chart", 0, FunctionKey::f(7),
                                                  "general.settings.hotkeys.OpenChart");
    EXPECT_EQ(chart->keyCode, 98);
    EXPECT_EQ(chart->menuItemEquivalentLocalizedString, "panel.menu.Chart");
    EXPECT_FALSE(chart->selector.has_value());
    EXPECT_EQ(FunctionKey::forKeyCode(53)->string, "Esc");
    // Forward delete is missing from the function table, which is why assigning it above is
    // refused.
    EXPECT_FALSE(FunctionKey::forKeyCode(117).has_value());
    EXPECT_EQ(hotKeyActionNamed("placeBuyOrderWorkingAmount:"), HotKeyAction::placeBuyOrderWorkingAmount);
    EXPECT_FALSE(hotKeyActionNamed("formatHardDisk:").has_value());
}

} // namespace
} // namespace quantelo
