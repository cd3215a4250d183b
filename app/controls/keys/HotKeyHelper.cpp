/*
 * Binds hot keys to Qt menu items and answers which key codes type the same character. The menu
 * half is static: it turns a hot key into a QKeySequence, finds items by title or shortcut through
 * the menu tree, and writes or clears the shortcut. The key-code half works on tables derived from
 * a KeyLayout, which each lookup that needs them asks buildTables to fill first. The tables are
 * not locked and do not change after they are filled.
 */
#include "controls/keys/HotKeyHelper.h"

#include "controls/keys/FunctionKey.h"
#include "controls/keys/HotKey.h"
#include "controls/keys/KeyLayout.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <utility>

namespace quantelo {

namespace {

// Goes through QString so that letters outside ASCII are upper-cased too. Both the filling of
// keyDictionary_ and its lookups use this form, which makes the lookups ignore case.
std::string upperKey(const std::string& text) { return QString::fromStdString(text).toUpper().toStdString(); }

// Qt marks the mnemonic letter of a title with an ampersand, so "Zoom &In" has to become "Zoom In"
// before it can equal a localized title.
QString plainTitle(const QAction& item) {
    QString title = item.text();
    title.remove(QLatin1Char('&'));
    return title;
}

// A null menu gives an empty list. The recursive searches rely on this: they pass item->menu()
// unchecked, and an item without a submenu ends the recursion.
QList<QAction*> menuItems(const QWidget* menu) { return menu ? menu->actions() : QList<QAction*>{}; }

// Two passes keep the order of preference: the titles of this level are all tried before any
// submenu is entered, so a top-level item wins over one with the same title deeper down.
QAction* itemTitled(const QWidget* menu, const QString& title) {
    const QList<QAction*> items = menuItems(menu);
    for (QAction* item : items) {
        if (!item->isSeparator() && plainTitle(*item) == title) {
            return item;
        }
    }
    for (QAction* item : items) {
        if (QAction* found = itemTitled(item->menu(), title)) {
            return found;
        }
    }
    return nullptr;
}

// The hot key's own item is recognised by its title, not by its pointer, so any item with that
// title is passed over. Items with an empty shortcut are skipped as well.
QAction* itemWithShortcut(const QWidget* menu, const QKeySequence& shortcut, const QString& ownTitle) {
    for (QAction* item : menuItems(menu)) {
        if (QAction* found = itemWithShortcut(item->menu(), shortcut, ownTitle)) {
            return found;
        }
        if (!item->shortcut().isEmpty() && item->shortcut() == shortcut && plainTitle(*item) != ownTitle) {
            return item;
        }
    }
    return nullptr;
}

QString ownTitle(const HotKey& hotkey) {
    return QString::fromStdString(localized(hotkey.menuItemEquivalentLocalizedString));
}

// The Qt keys of the special keys, by key code.
constexpr std::array<std::pair<std::uint16_t, int>, 9> specialQtKeys{{
    {51, Qt::Key_Backspace},
    {53, Qt::Key_Escape},
    {36, Qt::Key_Return},
    {48, Qt::Key_Tab},
    {126, Qt::Key_Up},
    {125, Qt::Key_Down},
    {123, Qt::Key_Left},
    {124, Qt::Key_Right},
    {49, Qt::Key_Space},
}};

} // namespace

// The key comes from one of two sources. A special key whose stored name agrees with its key code
// is looked up by code, so code 51 becomes Qt::Key_Backspace; otherwise a one-character name is
// used directly. A key that neither source resolves gives an empty sequence, whatever its
// modifiers.
QKeySequence HotKeyHelper::keySequence(const HotKey& hotkey) {
    int key = 0;
    const std::optional<FunctionKey> special = FunctionKey::forKeyCode(hotkey.keyCode);
    // A copied hot key holds its name in upper case ("BACKSPACE").
    if (special && QString::fromStdString(special->string)
                           .compare(QString::fromStdString(hotkey.keyName), Qt::CaseInsensitive) == 0) {
        // Qt numbers F1 onwards consecutively, so n = 5 gives Qt::Key_F1 + 4, which is Qt::Key_F5.
        for (int n = 1; n <= 20 && key == 0; ++n) {
            if (FunctionKey::f(n).keyCode == hotkey.keyCode) {
                key = Qt::Key_F1 + n - 1;
            }
        }
        for (const auto& [code, qtKey] : specialQtKeys) {
            if (key == 0 && code == hotkey.keyCode) {
                key = qtKey;
            }
        }
    } else {
        const QString name = QString::fromStdString(hotkey.keyName).toUpper();
        // For printable ASCII, Qt key values equal the upper-case character codes, so "a" becomes
        // 'A' (0x41), which is Qt::Key_A. Space and control characters fall outside the range.
        if (name.size() == 1 && name.front().unicode() > 0x20 && name.front().unicode() < 0x7F) {
            key = name.front().unicode();
        }
    }
    if (key == 0) {
        return {};
    }
    int modifiers = 0;
    modifiers |= (hotkey.modifierFlags & HotKey::shiftFlag) ? int(Qt::ShiftModifier) : 0;
    modifiers |= (hotkey.modifierFlags & HotKey::controlFlag) ? int(Qt::ControlModifier) : 0;
    modifiers |= (hotkey.modifierFlags & HotKey::optionFlag) ? int(Qt::AltModifier) : 0;
    modifiers |= (hotkey.modifierFlags & HotKey::commandFlag) ? int(Qt::MetaModifier) : 0;
    return QKeySequence(key | modifiers);
}

QAction* HotKeyHelper::menuItem(const QWidget* menu, const HotKey& hotkey) {
    if (hotkey.menuItemEquivalentLocalizedString.empty()) {
        return nullptr;
    }
    return itemTitled(menu, ownTitle(hotkey));
}

// A disabled hot key is written as an empty sequence, so a shortcut set earlier stops working
// instead of staying on the item.
void HotKeyHelper::applyToMenu(const QWidget* mainMenu, const HotKey& hotkey) {
    if (hotkey.hasError) {
        return;
    }
    QAction* item = menuItem(mainMenu, hotkey);
    if (item == nullptr) {
        return;
    }
    item->setShortcut(hotkey.enabled ? keySequence(hotkey) : QKeySequence());
}

QAction* HotKeyHelper::conflictingMenuItem(const QWidget* menu, const HotKey& hotkey) {
    const QKeySequence shortcut = keySequence(hotkey);
    // Without this check an unassigned hot key would go through the whole menu tree for nothing.
    if (shortcut.isEmpty()) {
        return nullptr;
    }
    return itemWithShortcut(menu, shortcut, ownTitle(hotkey));
}

// The helper keeps a reference to its layout, not a copy. usLayout() returns a static object, so
// the reference holds for as long as this helper does; a layout passed to the constructor directly
// must outlive its helper in the same way.
HotKeyHelper& HotKeyHelper::shared() {
    static HotKeyHelper helper(KeyLayout::usLayout());
    return helper;
}

HotKeyHelper::HotKeyHelper(const KeyLayout& layout)
    : layout_(layout), functionalSet_{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                      103, 111, 105, 107, 113, 106, 64, 79,  80,  90} {}

// White space counts as no character, and by QChar::isSpace that includes the vertical tab and
// form feed of codes 116 and 121. Other control characters pass, so codes 53 and 71, both "\x1b",
// count as typing the same character.
std::optional<std::string> HotKeyHelper::characterForKeyCode(std::uint16_t keyCode) const {
    auto character = layout_.character(keyCode);
    if (!character || character->empty()) {
        return std::nullopt;
    }
    for (const QChar c : QString::fromStdString(*character)) {
        if (c.isSpace()) {
            return std::nullopt;
        }
    }
    return character;
}

// A filled keyDictionary_ marks the work as done. Codes are visited in ascending order, which
// leaves each list ascending: in the U.S. layout "1" gets {18, 83}, the top-row key before the
// keypad key.
void HotKeyHelper::buildTables() {
    if (!keyDictionary_.empty()) {
        return;
    }
    for (std::uint16_t code = 0; code <= 300; ++code) {
        const auto character = characterForKeyCode(code);
        if (!character) {
            continue;
        }
        keyDictionary_[upperKey(*character)].push_back(code);
        charKeyDictionary_[code] = *character;
    }
    // The pointers are taken once all lists are complete. A std::map keeps its elements in place,
    // so they stay valid, but they point into this object's own keyDictionary_ and would not
    // follow a copy of the helper.
    for (const auto& [code, character] : charKeyDictionary_) {
        equivalents_[code] = &keyDictionary_[upperKey(character)];
    }
}

bool HotKeyHelper::typeTheSameCharacter(std::uint16_t keyCode, std::uint16_t otherKeyCode) {
    buildTables();
    const auto found = equivalents_.find(keyCode);
    if (found == equivalents_.end()) {
        return false;
    }
    const std::vector<std::uint16_t>& codes = *found->second;
    return std::find(codes.begin(), codes.end(), otherKeyCode) != codes.end();
}

// A key without a character looks up the empty string, which buildTables does not enter because
// characterForKeyCode turns empty characters away, so the result is none.
std::optional<std::vector<std::uint16_t>> HotKeyHelper::equivalentKeyCodes(std::uint16_t keyCode) {
    buildTables();
    const auto character = charKeyDictionary_.find(keyCode);
    const auto codes = keyDictionary_.find(
        character == charKeyDictionary_.end() ? std::string() : upperKey(character->second));
    if (codes == keyDictionary_.end()) {
        return std::nullopt;
    }
    return codes->second;
}

// Where several keys type the name, the lowest code wins: "1" gives 18 and not the keypad's 83.
std::uint16_t HotKeyHelper::keyCodeForKeyName(const std::string& name) {
    buildTables();
    const auto codes = keyDictionary_.find(upperKey(name));
    return codes == keyDictionary_.end() || codes->second.empty() ? 0 : codes->second.front();
}

bool HotKeyHelper::isFunctionKey(std::uint16_t keyCode) const { return functionalSet_.contains(keyCode); }

} // namespace quantelo
