// The hot-key editor: what a recorded press does to the hot key, the marks
// of a failed validation, the check box.

#include "settings/HotkeyControl.h"

#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeyControlCellView.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Goes through a real QKeyEvent rather than a KeyPress made by hand, so the cases also cover how
// Qt keys and modifiers are translated, such as the Function bit of F3.
KeyPress recorded(int qtKey, Qt::KeyboardModifiers modifiers) {
    const QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
    return KeyPress::fromEvent(event);
}

std::string editedKeyName(const char* name) { return std::string("general.settings.hotkeys.") + name; }

// Counts what the editor tells its property.
class CountingDelegate : public HotkeyControlDelegate {
public:
    void hotkeyEdited(const std::shared_ptr<HotKey>&) override { ++told; }
    int told = 0;
};

// Each test gets a new manager, so hot keys edited in one test are back at their defaults in the
// next.
class HotkeyControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    }
    std::shared_ptr<HotKey> hotKey(EPropertySubGroupID group, const char* name) const {
        return manager->group(group).hotKey(editedKeyName(name));
    }
    std::unique_ptr<HotkeyControl> control(const std::shared_ptr<HotKey>& hotkey) {
        auto made = std::make_unique<HotkeyControl>(hotkey, manager);
        // Set after construction, so whatever the editor does while it is being built is not
        // counted. The counter belongs to the fixture and outlives the editors, which are locals
        // of the tests.
        made->delegate = counter;
        return made;
    }
    QString shown(const HotkeyControl& editor) const {
        return editor.hotkeyCell()->hotkeyTextField()->text();
    }

    std::shared_ptr<HotKeyManager> manager = std::make_shared<HotKeyManager>();
    std::shared_ptr<CountingDelegate> counter = std::make_shared<CountingDelegate>();
};

TEST_F(HotkeyControlTest, ARecordedPressChangesTheHotKeyOrNothing) {
    struct Case {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        const char* shown; // nullptr: unchanged
        // Whether a validation pass ran, which is separate from whether the combination changed.
        // Command+Forward Delete leaves Alt+X in place and still validates; a bare letter does
        // neither.
        bool validated;
    };
    const Case cases[] = {
        {"a bare letter is ignored", Qt::Key_A, Qt::NoModifier, nullptr, false},
        {"Option+A", Qt::Key_A, Qt::AltModifier, "Alt+A", true},
        {"F3 alone passes on its Function bit", Qt::Key_F3, Qt::NoModifier, "F3", true},
        {"Fn+Delete clears", Qt::Key_Delete, Qt::NoModifier, "", true},
        {"Command+Forward Delete is no clear and no key", Qt::Key_Delete, Qt::MetaModifier, nullptr, true},
        {"Option+keypad Enter is ignored", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, nullptr,
         false},
    };
    for (const Case& c : cases) {
        const auto hotkey = hotKey(EPropertySubGroupID::chart, "ZoomIn");
        // The rows share one hot key, so each has to start again from Option+X with a failed
        // state.
        hotkey->modifierFlags = HotKey::optionFlag;
        hotkey->keyName = "X";
        hotkey->keyCode = 7;
        hotkey->hasError = true; // a validation pass clears it
        const auto editor = control(hotkey);
        counter->told = 0;
        editor->recordKeyEvent(recorded(c.qtKey, c.modifiers));
        // Where no text is expected the field keeps Alt+X, and its ending tells whether a pass
        // ran: the error set above leaves the warning suffix on, and a pass takes it off. A bare A
        // gives Alt+X with the suffix, Command+Forward Delete gives plain Alt+X.
        EXPECT_EQ(shown(*editor).toStdString(),
                  c.shown ? std::string(c.shown)
                          : "Alt+X" +
                                (c.validated ? std::string() : HotkeyControl::warningSuffix().toStdString()))
            << c.what;
        EXPECT_EQ(!hotkey->hasError, c.validated) << c.what;
        EXPECT_EQ(counter->told > 0, c.validated) << c.what;
    }
    const auto hotkey = hotKey(EPropertySubGroupID::chart, "ZoomIn");
    const auto editor = control(hotkey);
    editor->recordKeyEvent(recorded(Qt::Key_Delete, Qt::NoModifier));
    // A cleared hot key has key code 0 and an empty display text, and its field shows no warning
    // suffix either.
    EXPECT_EQ(hotkey->keyCode, 0);
    EXPECT_EQ(hotkey->displayString(), "");
    EXPECT_EQ(editor->hotkeyCell()->hotkeyTextField()->text(), QString());
}

TEST_F(HotkeyControlTest, AConflictMarksBothRowsAndAMoveClearsBoth) {
    const auto zoomIn = hotKey(EPropertySubGroupID::chart, "ZoomIn");
    const auto zoomOut = hotKey(EPropertySubGroupID::chart, "ZoomOut");
    const auto inEditor = control(zoomIn);
    const auto outEditor = control(zoomOut);
    // ZoomOut has Alt+Z by default, so this one press makes the conflict. The second editor is not
    // touched, yet its text must change too.
    inEditor->recordKeyEvent(recorded(Qt::Key_Z, Qt::AltModifier));
    EXPECT_EQ(shown(*inEditor), QStringLiteral("Alt+Z") + HotkeyControl::warningSuffix());
    EXPECT_EQ(shown(*outEditor), QStringLiteral("Alt+Z") + HotkeyControl::warningSuffix());
    EXPECT_FALSE(inEditor->toolTip().isEmpty());
    EXPECT_NE(inEditor->toolTip(), outEditor->toolTip()) << "each names the other";
    EXPECT_EQ(inEditor->hotkeyCell()->hotkeyTextField()->toolTip(), inEditor->toolTip());

    inEditor->recordKeyEvent(recorded(Qt::Key_X, Qt::AltModifier));
    EXPECT_EQ(shown(*inEditor), QStringLiteral("Alt+X"));
    EXPECT_EQ(shown(*outEditor), QStringLiteral("Alt+Z"));
    EXPECT_TRUE(outEditor->toolTip().isEmpty());

    // The same tool tip twice tells the property once.
    counter->told = 0;
    // The first call replaces an empty tip and tells the property; the second finds the same text
    // already there and stays silent.
    inEditor->setHotKeyToolTip(QStringLiteral("x"));
    inEditor->setHotKeyToolTip(QStringLiteral("x"));
    EXPECT_EQ(counter->told, 1);
}

TEST_F(HotkeyControlTest, TheCheckBoxTogglesWithoutRecordingAndTheFieldRecords) {
    const auto hotkey = hotKey(EPropertySubGroupID::chart, "ZoomIn");
    const auto editor = control(hotkey);
    editor->show();
    QCheckBox* box = editor->hotkeyCell()->checkButton();
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(hotkey->enabled);
    EXPECT_EQ(counter->told, 1);
    // The manager's key-down monitor is what shows from outside that a field is recording.
    EXPECT_FALSE(manager->hasKeyDownMonitor()) << "no recording from the check box";

    HotKeyTextField* field = editor->hotkeyCell()->hotkeyTextField();
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(manager->hasKeyDownMonitor());
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::AltModifier);
    // The press enters through the manager's monitor here, not through recordKeyEvent as in the
    // other tests; true means it was consumed.
    EXPECT_TRUE(manager->keyDown(press)) << "the recorder takes the press";
    EXPECT_EQ(hotkey->displayString(), "Alt+K");
    field->stopRecording();
    EXPECT_FALSE(manager->hasKeyDownMonitor());
}

TEST_F(HotkeyControlTest, ThePropertysEditorIsTheControl) {
    // Comes before getProperties and presentationView, so that the view made for a property is a
    // HotkeyControl.
    HotkeyControl::installAsEditor(manager);
    const auto properties = manager->getProperties();
    ASSERT_FALSE(properties.empty());
    auto* editor = dynamic_cast<HotkeyControl*>(properties.front()->presentationView());
    ASSERT_NE(editor, nullptr);
    const auto& property = static_cast<HotkeyDynProperty&>(*properties.front());
    // Both hold the same HotKey object, not equal copies, which is why a press recorded in the
    // editor can be read back through the property below.
    EXPECT_EQ(editor->hotkey(), property.value());
    editor->recordKeyEvent(recorded(Qt::Key_J, Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_EQ(property.value()->displayString(), "Alt+Shift+J");
    delete editor;
}

} // namespace
} // namespace quantelo
