#pragma once

// Why a hot key failed validation, with the message shown for it (its
// tool tip and the hot key's errorString).

#include <QPointer>

#include <memory>
#include <string>

class QAction;

namespace quantelo {

class HotKey;

class HotKeyError {
public:
    enum class Kind {
        // Another hot key of the terminal fires on the same combination.
        existsInApp,
        // A main-menu item has the combination as its shortcut.
        existsInMenu,
        // Shift alone.
        invalid,
        // A shortcut of the system.
        takenBySystem,
        // A key text editing answers everywhere: copy, paste, cut, select
        // all, undo, redo.
        editingKey,
    };

    static HotKeyError existsInApp(std::shared_ptr<const HotKey> other);
    static HotKeyError existsInMenu(QAction* item);
    static HotKeyError invalid() { return HotKeyError(Kind::invalid); }
    static HotKeyError takenBySystem() { return HotKeyError(Kind::takenBySystem); }
    static HotKeyError editingKey() { return HotKeyError(Kind::editingKey); }

    Kind kind() const { return kind_; }
    const std::shared_ptr<const HotKey>& otherHotKey() const { return other_; }
    QAction* menuItem() const { return item_; }

    // The looked-up message: existsInApp names the other hot key's action,
    // existsInMenu the title of the menu holding the item (the item's own
    // title when it is in no menu).
    std::string errorDescription() const;

private:
    explicit HotKeyError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::shared_ptr<const HotKey> other_;
    QPointer<QAction> item_;
};

} // namespace quantelo
