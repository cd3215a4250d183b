#pragma once

// The key field of a hot-key editor: shows the combination (the placeholder
// "general.settings.hotkeys.none" when none is assigned) and, from a click
// (or the hot keys page's row click) until it loses the focus, records key
// presses: the hot key manager's key-down monitor hands each one to the
// recorder and drops it, so it reaches neither the text nor a shortcut.
// Main thread.

#include <QLineEdit>

#include <memory>

namespace quantelo {

class HotKeyManager;
struct KeyPress;

// Receives the presses a key field records.
class HotkeyTextFieldDelegate {
public:
    virtual ~HotkeyTextFieldDelegate() = default;
    virtual void recordKeyEvent(const KeyPress& press) = 0;
};

class HotKeyTextField : public QLineEdit {
public:
    explicit HotKeyTextField(std::weak_ptr<HotKeyManager> manager, QWidget* parent = nullptr);
    ~HotKeyTextField() override;

    // Not owned; the field checks it is still there (a QObject) per press.
    HotkeyTextFieldDelegate* hotKeyDelegate = nullptr;

    void startRecording();
    void stopRecording();
    bool isRecording() const { return recording_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Presses that reach the field while it records (no application-wide
    // input monitor) take the same way as the monitor's.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::weak_ptr<HotKeyManager> manager_;
    bool recording_ = false;
    // Cleared when the field goes, so a handler still installed does nothing.
    std::shared_ptr<HotKeyTextField*> self_ = std::make_shared<HotKeyTextField*>(this);
};

} // namespace quantelo
