#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QKeySequence;
class QWidget;

namespace quantelo {

class HotKey;
class KeyLayout;

// Key codes and the characters of the keyboard layout: the character on a
// key, the key codes that type the same character (the top-row and the keypad
// digit), the key code of a key name, and the function keys F1 to F20. The
// layout's tables are built once, at the first lookup, from key codes 0 to
// 300. Main thread.
class HotKeyHelper {
public:
    // Over the built-in layout (KeyLayout::usLayout).
    static HotKeyHelper& shared();

    explicit HotKeyHelper(const KeyLayout& layout);

    std::optional<std::string> characterForKeyCode(std::uint16_t keyCode) const;
    void buildTables();
    // Every key code typing the upper-cased character of `keyCode`, ascending;
    // none when the key types no character.
    std::optional<std::vector<std::uint16_t>> equivalentKeyCodes(std::uint16_t keyCode);
    // Whether `otherKeyCode` is among equivalentKeyCodes(keyCode), without
    // copying the list (the lookup of every key press).
    bool typeTheSameCharacter(std::uint16_t keyCode, std::uint16_t otherKeyCode);
    // The first key code under the upper-cased name; 0 when none (or empty).
    std::uint16_t keyCodeForKeyName(const std::string& name);
    bool isFunctionKey(std::uint16_t keyCode) const;

    // ---- Menu binding. A main menu is a widget whose actions are its items
    // (a QMenuBar); an item with a QMenu searches that menu's items.

    // The hot key's own item: the first titled (mnemonics aside) with the
    // looked-up menu item key, the menu's own items before their submenus,
    // depth first; none without a menu item key or menu.
    static QAction* menuItem(const QWidget* menu, const HotKey& hotkey);
    // Writes the hot key into its own item: an enabled one as the item's
    // shortcut (the item's action then runs on the key), a disabled one
    // clears it. Nothing for a hot key marked failed, or without its item.
    static void applyToMenu(const QWidget* mainMenu, const HotKey& hotkey);
    // Another item of the menu tree whose shortcut is the hot key's key name
    // with exactly its modifiers (submenus searched before their item); the
    // hot key's own item is none.
    static QAction* conflictingMenuItem(const QWidget* menu, const HotKey& hotkey);
    // The shortcut of the hot key's key name and modifiers (Control, Option,
    // Command, Shift as Ctrl, Alt, Meta, Shift); empty when unassigned.
    static QKeySequence keySequence(const HotKey& hotkey);

private:
    const KeyLayout& layout_;
    std::map<std::string, std::vector<std::uint16_t>> keyDictionary_;
    std::map<std::uint16_t, std::string> charKeyDictionary_;
    std::set<std::uint16_t> functionalSet_;
    // Each key code's entry of keyDictionary_ (which no longer changes once built).
    std::map<std::uint16_t, const std::vector<std::uint16_t>*> equivalents_;
};

} // namespace quantelo
