/*
 * Turns a read-only line edit into a recorder of key presses. A click installs a handler in the
 * manager's key-down monitor, the handler passes presses to the delegate, and losing the focus or
 * being destroyed ends the recording. The recording flag makes repeated starts and stops leave the
 * monitor alone.
 */
#include "settings/HotKeyTextField.h"

#include "controls/keys/KeyPress.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "settings/HotKeyManager.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quantelo {

HotKeyTextField::HotKeyTextField(std::weak_ptr<HotKeyManager> manager, QWidget* parent)
    : QLineEdit(parent), manager_(std::move(manager)) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font(Font::regularFaceName());
    font.setPixelSize(13);
    setFont(font);
    setFrame(false);
    setReadOnly(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setPlaceholderText(QString::fromStdString(localized("general.settings.hotkeys.none")));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

HotKeyTextField::~HotKeyTextField() {
    *self_ = nullptr;
    stopRecording();
}

void HotKeyTextField::startRecording() {
    const std::shared_ptr<HotKeyManager> manager = manager_.lock();
    if (!manager) {
        return;
    }
    if (!recording_) {
        // The manager keeps the handler, so it captures a weak reference to the shared cell rather
        // than the field itself, which may be gone when a key arrives.
        std::weak_ptr<HotKeyTextField*> field = self_;
        manager->installKeyDownMonitor([field](const QKeyEvent& event) {
            const std::shared_ptr<HotKeyTextField*> held = field.lock();
            if (held && *held != nullptr && (*held)->hotKeyDelegate != nullptr) {
                (*held)->hotKeyDelegate->recordKeyEvent(KeyPress::fromEvent(event));
            }
            // Answering true even without a delegate keeps the press from firing a hot key.
            return true;
        });
        recording_ = manager->hasKeyDownMonitor();
        // A frame while it records.
        setFrame(recording_);
    }
    selectAll();
}

// The flag guard matters: a field that is not recording must not remove a monitor on losing the
// focus.
void HotKeyTextField::stopRecording() {
    if (!recording_) {
        return;
    }
    recording_ = false;
    setFrame(false);
    if (const std::shared_ptr<HotKeyManager> manager = manager_.lock()) {
        manager->removeKeyDownMonitor();
    }
}

void HotKeyTextField::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    startRecording();
}

void HotKeyTextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    stopRecording();
}

void HotKeyTextField::keyPressEvent(QKeyEvent* event) {
    const std::shared_ptr<HotKeyManager> manager = manager_.lock();
    if (recording_ && manager && manager->hasKeyDownMonitor()) {
        // Auto-repeats are accepted but not forwarded, so holding a key down records it once on
        // this path.
        if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) {
            manager->keyDown(*event);
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace quantelo
