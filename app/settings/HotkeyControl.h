#pragma once

// The editor of one hot key (the hot-key property's editor): its row (check
// box, action name, key field) over the very HotKey the manager's group
// holds, so each edit acts at once. A recorded press is taken as the new
// combination (a bare letter, digit or Escape, and keypad Enter, are
// ignored; Fn+Delete clears it), then every hot key is validated again and
// the property is told. The tool tip follows the hot key's error message and
// a failed hot key shows a warning sign after its combination. Main thread.

#include "controls/keys/HotKey.h"
#include "controls/keys/HotkeyControlDelegate.h"
#include "settings/HotKeyTextField.h"

#include <QWidget>

#include <memory>

namespace quantelo {

class HotKeyManager;
class HotkeyControlCellView;

class HotkeyControl : public QWidget, public HotkeyTextFieldDelegate {
public:
    // The sign appended to a failed hot key's combination: a space, U+26A0,
    // U+FE0F.
    static const QString& warningSuffix();

    HotkeyControl(std::shared_ptr<HotKey> hotkey, std::weak_ptr<HotKeyManager> manager,
                  QWidget* parent = nullptr);

    // Installs the editor of HotkeyDynProperty over `manager` (the property
    // is the editor's delegate).
    static void installAsEditor(std::weak_ptr<HotKeyManager> manager);

    HotkeyControlCellView* hotkeyCell() const { return hotkeyCell_; }
    const std::shared_ptr<HotKey>& hotkey() const { return hotkey_; }
    // Takes the hot key and shows it.
    void setHotkey(std::shared_ptr<HotKey> hotkey);
    std::weak_ptr<HotkeyControlDelegate> delegate;

    void setControlEnabled(bool enabled);
    // Sets the tool tip on the control and the key field; a changed text
    // tells the delegate.
    void setHotKeyToolTip(const QString& toolTip);
    void checkButtonDidClicked();
    // The key field's text: the combination, with the warning sign when the
    // hot key failed validation; sized to it.
    void updateDisplay();
    void recordKeyEvent(const KeyPress& press) override;

private:
    void syncCheckBox();
    void informDelegate();
    // After a validation pass: the tool tip follows the error message.
    void validated();

    HotkeyControlCellView* hotkeyCell_;
    std::shared_ptr<HotKey> hotkey_;
    std::weak_ptr<HotKeyManager> manager_;
};

} // namespace quantelo
