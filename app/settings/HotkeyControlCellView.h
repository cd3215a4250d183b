#pragma once

// The visible row of a hot-key editor: a check box (on: the hot key is
// enabled), the name of its action and the key field, right-aligned.
// Main thread.

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;

namespace quantelo {

class HotKeyManager;
class HotKeyTextField;

class HotkeyControlCellView : public QWidget {
public:
    HotkeyControlCellView(std::weak_ptr<HotKeyManager> manager, QWidget* parent = nullptr);

    QCheckBox* checkButton() const { return checkButton_; }
    HotKeyTextField* hotkeyTextField() const { return hotkeyTextField_; }
    // The action's name.
    QLabel* textField() const { return textField_; }

    // Sets the label's text, shortened at its end when it does not fit.
    void setActionName(const QString& name);
    // Sizes the key field to its text.
    void fitKeyField();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* textField_;
    QCheckBox* checkButton_;
    HotKeyTextField* hotkeyTextField_;
    QString actionName_;
};

} // namespace quantelo
