/*
 * Runs the hot-key validator over the manager's own HotKey objects and checks which combinations
 * fail, with which kind of error, and what a pass writes into a menu bar. The tests change a hot
 * key in place and then either ask validate about that one key or run validateAll, which leaves
 * its findings in hasError and errorString. The validator keeps using the manager and the fake
 * system source it was built with, so a change to either shows in the next call. Menu conflicts
 * and menu shortcuts come into play only once setMainMenu has given the manager a bar.
 */
#include "settings/HotKeyValidator.h"

#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKey.h"
#include "controls/keys/HotKeyHelper.h"
#include "foundation/locale/LanguageSwitch.h"
#include "settings/HotKeyManager.h"
#include "settings/SymbolicHotKeySource.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <tuple>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

std::string validatedKeyName(const char* name) { return std::string("general.settings.hotkeys.") + name; }

class FakeSystemShortcuts : public SymbolicHotKeySource {
public:
    // Until a test sets a list this answers nullopt, the case of a system that reports nothing, so
    // the other tests meet no system conflicts.
    std::optional<std::vector<SymbolicHotKey>> symbolicHotKeys() const override { return list; }
    std::optional<std::vector<SymbolicHotKey>> list;
};

class HotKeyValidatorTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture's members before it calls this, so the manager and validator
    // already exist when the resource root is set.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    }

    // Returns the manager's own object, so edits made through it are what validateAll sees. A
    // wrong name is reported by EXPECT, which does not stop the test: the caller still gets the
    // null pointer.
    std::shared_ptr<HotKey> hotKey(EPropertySubGroupID group, const char* name) {
        auto found = manager.group(group).hotKey(validatedKeyName(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Puts a hot key on a letter or digit with `flags`.
    void put(HotKey& hotkey, std::uint64_t flags, const std::string& name) {
        hotkey.modifierFlags = flags;
        hotkey.keyName = name;
        hotkey.unichar = name;
        // The key code is derived from the name so that the two agree; system shortcuts are
        // compared by code, not by name.
        hotkey.keyCode = manager.helper().keyCodeForKeyName(name);
    }

    HotKeyManager manager;
    FakeSystemShortcuts system;
    // Declared last because it takes the two members above, and members are built in order of
    // declaration and destroyed in reverse.
    HotKeyValidator validator{manager, &system};
};

TEST_F(HotKeyValidatorTest, TheDefaultsAreValid) {
    validator.validateAll(nullptr);
    for (const auto& group : manager.groups()) {
        for (const auto& [name, hotkey] : group->entries()) {
            EXPECT_FALSE(hotkey->hasError) << name << ": " << hotkey->errorString;
        }
    }
    EXPECT_TRUE(manager.group(EPropertySubGroupID::chart).entries().front().second->isHidden)
        << "the rules applied at the end";
}

TEST_F(HotKeyValidatorTest, ShiftAloneIsInvalid) {
    const auto hotkey = hotKey(EPropertySubGroupID::general, "ShowHotkeys");
    const std::pair<std::uint64_t, bool> cases[] = {
        {HotKey::shiftFlag, true},
        {HotKey::shiftFlag | HotKey::commandFlag, false},
        {0, false},
    };
    for (const auto& [flags, invalid] : cases) {
        put(*hotkey, flags, "Q");
        const auto error = validator.validate(*hotkey);
        // Only the kind is compared: no error and an error of another kind both give false. The
        // bare Q row therefore says that the key is not `invalid`, not that it passes.
        EXPECT_EQ(error && error->kind() == HotKeyError::Kind::invalid, invalid) << flags;
    }
}

// Copy, paste, cut, select all, undo and redo belong to text editing: a hot
// key there fails with its own text and stays off its menu item, also when a
// settings file of an earlier version put Connections on Ctrl+C.
TEST_F(HotKeyValidatorTest, EditingKeysAreNoHotKeys) {
    const std::uint64_t ctrl = HotKey::controlFlag;
    const auto hotkey = hotKey(EPropertySubGroupID::general, "ShowHotkeys");
    // The third field is the expected answer. The modifiers must match exactly: Ctrl+Z and
    // Ctrl+Shift+Z are both editing keys, but Shift added to Ctrl+C, or Command or Option in place
    // of Ctrl, makes the combination an ordinary one.
    const std::tuple<std::uint64_t, const char*, bool> cases[] = {
        {ctrl, "C", true},
        {ctrl, "V", true},
        {ctrl, "X", true},
        {ctrl, "A", true},
        {ctrl, "Z", true},
        {ctrl, "Y", true},
        {ctrl | HotKey::shiftFlag, "Z", true},
        {ctrl | HotKey::shiftFlag, "C", false},
        {HotKey::commandFlag, "C", false},
        {HotKey::optionFlag, "V", false},
    };
    for (const auto& [flags, name, editing] : cases) {
        put(*hotkey, flags, name);
        const auto error = validator.validate(*hotkey);
        EXPECT_EQ(error && error->kind() == HotKeyError::Kind::editingKey, editing)
            << hotkey->displayString();
        if (editing && error) {
            EXPECT_EQ(error->errorDescription(), localized("general.settings.hotkeys.eror.editingKey"));
        }
    }

    QMenuBar bar;
    QMenu* application = bar.addMenu(QStringLiteral("Quantelo"));
    // The item is found by its title, so it has to carry the localized text that belongs to the
    // Connections hot key.
    QAction* connections =
        application->addAction(QString::fromStdString(localized("MainMenu.Item.Connections")));
    manager.setMainMenu(&bar);
    const auto stored = hotKey(EPropertySubGroupID::general, "Connections");
    put(*stored, ctrl, "C");
    validator.validateAll(nullptr);
    EXPECT_TRUE(stored->hasError);
    // The item had no shortcut to begin with, so an empty one shows that the failed Ctrl+C was not
    // written.
    EXPECT_TRUE(connections->shortcut().isEmpty());
    // The default binds: Meta+C.
    put(*stored, HotKey::commandFlag, "C");
    validator.validateAll(nullptr);
    EXPECT_FALSE(stored->hasError) << stored->errorString;
    EXPECT_EQ(connections->shortcut(), QKeySequence(Qt::META | Qt::Key_C));
}

TEST_F(HotKeyValidatorTest, ConflictsAreMarkedWhereTheKeysWorkTogether) {
    const auto showHotkeys = hotKey(EPropertySubGroupID::general, "ShowHotkeys");
    const auto lookup = hotKey(EPropertySubGroupID::tables, "OpenSymbolsLook");
    put(*showHotkeys, HotKey::commandFlag, "1");
    put(*lookup, HotKey::commandFlag, "1");
    validator.validateAll(nullptr);
    ASSERT_TRUE(showHotkeys->hasError);
    ASSERT_TRUE(lookup->hasError);
    EXPECT_NE(showHotkeys->errorString.find(localized(lookup->localizedString)), std::string::npos)
        << showHotkeys->errorString;
    EXPECT_NE(lookup->errorString.find(localized(showHotkeys->localizedString)), std::string::npos)
        << lookup->errorString;

    // Only one of the pair moves, but validateAll judges every key again, so both marks and the
    // old error text go.
    put(*lookup, HotKey::commandFlag, "2");
    validator.validateAll(nullptr);
    EXPECT_FALSE(showHotkeys->hasError);
    EXPECT_FALSE(lookup->hasError);
    EXPECT_EQ(showHotkeys->errorString, "");

    // Two panel groups never; a panel key on a global one marks the panel key.
    const auto zoom = hotKey(EPropertySubGroupID::chart, "ZoomIn");
    const auto close = hotKey(EPropertySubGroupID::positions, "ClosePositions");
    put(*zoom, HotKey::optionFlag, "1");
    validator.validateAll(nullptr);
    EXPECT_FALSE(close->hasError) << close->errorString;
    EXPECT_TRUE(zoom->hasError) << "Option+1 is also the chart's tick period";
    // Command+2 is where OpenSymbolsLook was put above. The mark is one-sided here, unlike the
    // clash of ShowHotkeys with OpenSymbolsLook, where both keys were marked.
    put(*zoom, HotKey::commandFlag, "2");
    validator.validateAll(nullptr);
    EXPECT_TRUE(zoom->hasError);
    EXPECT_FALSE(lookup->hasError) << "the global key is not marked";
}

TEST_F(HotKeyValidatorTest, SystemShortcutsMarkEnabledKeys) {
    const auto hotkey = hotKey(EPropertySubGroupID::general, "ShowHotkeys");
    put(*hotkey, HotKey::shiftFlag | HotKey::commandFlag, "3");
    const std::uint32_t code3 = manager.helper().keyCodeForKeyName("3");
    struct Case {
        const char* what;
        std::optional<std::vector<SymbolicHotKey>> list;
        bool hotKeyEnabled;
        bool taken;
    };
    // The rows vary the first one. A key is taken when an enabled entry has its code and modifiers
    // and the hot key itself is enabled; here 0x300 fits Shift with Command and 0x100 does not. An
    // entry without a key code is passed over and the search goes on to the next.
    const Case cases[] = {
        {"enabled system shortcut", std::vector<SymbolicHotKey>{{true, code3, 0x300}}, true, true},
        {"the system shortcut off", std::vector<SymbolicHotKey>{{false, code3, 0x300}}, true, false},
        {"a disabled hot key", std::vector<SymbolicHotKey>{{true, code3, 0x300}}, false, false},
        {"an entry missing a field",
         std::vector<SymbolicHotKey>{{true, std::nullopt, 0x300}, {true, code3, 0x300}}, true, true},
        {"other modifiers", std::vector<SymbolicHotKey>{{true, code3, 0x100}}, true, false},
        {"key code 0", std::vector<SymbolicHotKey>{{true, 0, 0x300}}, true, false},
        {"no list", std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        system.list = c.list;
        hotkey->enabled = c.hotKeyEnabled;
        EXPECT_EQ(validator.isTakenBySystem(*hotkey), c.taken) << c.what;
    }
    // Space and Tab type no character: no system entry matches them.
    system.list = std::vector<SymbolicHotKey>{{true, 49, 0x100}, {true, 48, 0x100}};
    // A disabled hot key does not count as taken, so if it were left off the checks below would
    // pass for the wrong reason.
    hotkey->enabled = true;
    for (const FunctionKey& special : {FunctionKey::forKeyCode(49).value(), FunctionKey::tab()}) {
        hotkey->keyCode = special.keyCode;
        hotkey->keyName = special.string;
        hotkey->modifierFlags = HotKey::commandFlag;
        EXPECT_FALSE(validator.isTakenBySystem(*hotkey)) << special.string;
        EXPECT_FALSE(validator.validate(*hotkey).has_value()) << special.string;
    }
    // An existing conflict is named first.
    const auto lookup = hotKey(EPropertySubGroupID::tables, "OpenSymbolsLook");
    put(*hotkey, HotKey::shiftFlag | HotKey::commandFlag, "3");
    put(*lookup, HotKey::shiftFlag | HotKey::commandFlag, "3");
    system.list = std::vector<SymbolicHotKey>{{true, code3, 0x300}};
    // Both conflicts hold at once here: OpenSymbolsLook has the same combination and so does the
    // system list. The assertion also guards the dereference that follows.
    ASSERT_TRUE(validator.validate(*hotkey));
    EXPECT_EQ(validator.validate(*hotkey)->kind(), HotKeyError::Kind::existsInApp);
}

TEST_F(HotKeyValidatorTest, MenuShortcutsAndMenuBoundKeys) {
    const auto showHotkeys = hotKey(EPropertySubGroupID::general, "ShowHotkeys");
    const auto preferences =
        hotKey(EPropertySubGroupID::general, "ShowGeneralSettings"); // Ctrl+Shift+P, bound
    put(*showHotkeys, HotKey::commandFlag, "S");
    validator.validateAll(nullptr);
    EXPECT_FALSE(showHotkeys->hasError) << "no menu, no menu marks";

    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("&File"));
    QAction* save = file->addAction(QStringLiteral("Save"));
    // Meta+S is the Command+S given to ShowHotkeys, so the next pass finds a conflict that the
    // pass without a menu could not.
    save->setShortcut(QKeySequence(Qt::META | Qt::Key_S));
    QMenu* app = bar.addMenu(QStringLiteral("Quantelo"));
    QAction* settings = app->addAction(QString::fromStdString(localized("MainMenu.Item.Preferences")));
    settings->setShortcut(QKeySequence(Qt::SHIFT | Qt::META | Qt::Key_P));
    manager.setMainMenu(&bar);

    validator.validateAll(nullptr);
    ASSERT_TRUE(showHotkeys->hasError);
    EXPECT_NE(showHotkeys->errorString.find("File"), std::string::npos) << showHotkeys->errorString;
    EXPECT_FALSE(preferences->hasError) << "its own item is no conflict: " << preferences->errorString;

    // A valid, enabled menu-bound key writes itself into its item; disabled
    // it clears the item; a failed one leaves the item as it was.
    put(*preferences, HotKey::optionFlag, "K");
    validator.validateAll(nullptr);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
    preferences->enabled = false;
    validator.validateAll(nullptr);
    EXPECT_TRUE(settings->shortcut().isEmpty());
    preferences->enabled = true;
    // The pass before this emptied the item, and setting `enabled` is only a field write; this
    // call refills the item for one key without a validation pass.
    HotKeyHelper::applyToMenu(&bar, *preferences);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));
    put(*preferences, HotKey::shiftFlag, "K");
    validator.validateAll(nullptr);
    EXPECT_TRUE(preferences->hasError);
    EXPECT_EQ(settings->shortcut(), QKeySequence(Qt::ALT | Qt::Key_K));

    // A function key binds as its Qt key.
    const auto chart = hotKey(EPropertySubGroupID::general, "OpenChart");
    // This item joins the menu after setMainMenu, so the key equivalents are applied again to
    // reach it.
    QAction* open = app->addAction(QString::fromStdString(localized("panel.menu.Chart")));
    manager.applyMenuKeyEquivalents();
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(HotKeyHelper::menuItem(&bar, *chart), open);
    EXPECT_EQ(HotKeyHelper::menuItem(&bar, *showHotkeys), nullptr) << "no menu item key";
}

} // namespace
} // namespace quantelo
