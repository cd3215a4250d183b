/*
 * Runs the editor row of one hot key, writing straight into the shared HotKey object. Ticking the
 * box changes its enabled flag and updates the menu; a recorded press changes the combination and
 * starts a validation pass over all hot keys. That pass ends in the manager's hotKeysValidated
 * signal, which the control answers by refreshing its tool tip and key text. The manager and the
 * delegate are held weakly, so they are locked before use and done without when gone.
 */
#include "settings/HotkeyControl.h"

#include "controls/keys/HotKeyHelper.h"
#include "controls/keys/KeyPress.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyValidator.h"
#include "settings/HotkeyControlCellView.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// Fn+Delete (Forward Delete) and keypad Enter.
constexpr std::uint16_t forwardDeleteKeyCode = 117;
constexpr std::uint16_t keypadEnterKeyCode = 76;
// Covers bits 16 to 31 of the raw flags; the low 16 bits do not count as a modifier in
// recordKeyEvent().
constexpr std::uint64_t deviceIndependentFlags = 0xFFFF0000;

} // namespace

const QString& HotkeyControl::warningSuffix() {
    static const QString suffix = QStringLiteral(" ") + QChar(0x26A0) + QChar(0xFE0F);
    return suffix;
}

// The cell copies manager before manager_ takes it over by move. This relies on hotkeyCell_ being
// declared ahead of manager_ in the class, since members are initialised in declaration order.
HotkeyControl::HotkeyControl(std::shared_ptr<HotKey> hotkey, std::weak_ptr<HotKeyManager> manager,
                             QWidget* parent)
    : QWidget(parent), hotkeyCell_(new HotkeyControlCellView(manager, this)), hotkey_(std::move(hotkey)),
      manager_(std::move(manager)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hotkeyCell_);
    resize(200, 19);
    hotkeyCell_->setActionName(hotkey_ ? QString::fromStdString(localized(hotkey_->localizedString))
                                       : QString());
    hotkeyCell_->hotkeyTextField()->hotKeyDelegate = this;
    // clicked, unlike toggled, is not emitted by setChecked(), so syncCheckBox() is not mistaken
    // for an edit by the user.
    connect(hotkeyCell_->checkButton(), &QCheckBox::clicked, this, [this] { checkButtonDidClicked(); });
    syncCheckBox();
    if (const std::shared_ptr<HotKeyManager> held = manager_.lock()) {
        connect(held.get(), &HotKeyManager::hotKeysValidated, this, [this] { validated(); });
    }
    if (hotkey_) {
        // The delegate is assigned only after construction, so this first tool tip tells nobody.
        setHotKeyToolTip(QString::fromStdString(hotkey_->errorString));
    }
    updateDisplay();
}

void HotkeyControl::installAsEditor(std::weak_ptr<HotKeyManager> manager) {
    installDynPropertyEditor(
        "HotkeyDynProperty",
        [manager](DynProperty& property) -> QWidget* {
            auto& hotkeyProperty = static_cast<HotkeyDynProperty&>(property);
            if (!hotkeyProperty.value()) {
                return nullptr;
            }
            auto* control = new HotkeyControl(hotkeyProperty.value(), manager);
            const std::shared_ptr<DynProperty> owner = property.shared_from_this();
            // The aliasing constructor gives a pointer to the hot key property that shares the
            // owner's reference count. As delegate is weak, the editor does not keep its property
            // alive, and the pointer expires together with it.
            control->delegate = std::shared_ptr<HotkeyControlDelegate>(owner, &hotkeyProperty);
            const QString key = QString::fromStdString(property.key.value_or(std::string()));
            control->hotkeyCell()->checkButton()->setAccessibleName(key + QStringLiteral("_chB"));
            control->hotkeyCell()->hotkeyTextField()->setAccessibleName(key + QStringLiteral("_tF"));
            return control;
        },
        [](DynProperty& property, QWidget& editor) {
            if (auto* control = dynamic_cast<HotkeyControl*>(&editor)) {
                control->setHotkey(static_cast<HotkeyDynProperty&>(property).value());
            }
        });
}

void HotkeyControl::setHotkey(std::shared_ptr<HotKey> hotkey) {
    hotkey_ = std::move(hotkey);
    syncCheckBox();
    updateDisplay();
}

void HotkeyControl::syncCheckBox() { hotkeyCell_->checkButton()->setChecked(hotkey_ && hotkey_->enabled); }

void HotkeyControl::setControlEnabled(bool enabled) {
    setEnabled(enabled);
    hotkeyCell_->checkButton()->setEnabled(enabled);
}

void HotkeyControl::setHotKeyToolTip(const QString& toolTip) {
    const QString old = this->toolTip();
    setToolTip(toolTip);
    hotkeyCell_->hotkeyTextField()->setToolTip(toolTip);
    // Each validation pass comes through here, so the comparison keeps an unchanged message from
    // being reported as an edit. Going from no text to an error informs the delegate; the same
    // error again does not.
    if (hotkey_ && old != toolTip) {
        informDelegate();
    }
}

void HotkeyControl::checkButtonDidClicked() {
    if (!hotkey_) {
        return;
    }
    hotkey_->enabled = hotkeyCell_->checkButton()->isChecked();
    if (const std::shared_ptr<HotKeyManager> held = manager_.lock()) {
        // Brings the menu in line with the new enabled state at once; ticking the box starts no
        // validation pass.
        HotKeyHelper::applyToMenu(held->mainMenu(), *hotkey_);
    }
    informDelegate();
}

void HotkeyControl::updateDisplay() {
    QString text = hotkey_ ? QString::fromStdString(hotkey_->displayString()) : QString();
    if (hotkey_ && hotkey_->hasError) {
        text += warningSuffix();
    }
    hotkeyCell_->hotkeyTextField()->setText(text);
    // Has to follow setText(), because the width is measured from the text the field then holds.
    hotkeyCell_->fitKeyField();
}

void HotkeyControl::recordKeyEvent(const KeyPress& press) {
    if (!hotkey_) {
        return;
    }
    const std::shared_ptr<HotKeyManager> manager = manager_.lock();
    // Tested first, because the next branch drops a press that has no flag within the mask.
    // Clearing empties the key code, both texts and the modifiers together, so no part of the old
    // combination remains.
    if (press.keyCode == forwardDeleteKeyCode && KeyPress::normalized(press.rawFlags) == 0) {
        hotkeyCell_->hotkeyTextField()->clear();
        hotkey_->keyCode = 0;
        hotkey_->keyName.clear();
        hotkey_->unichar.clear();
        hotkey_->modifierFlags = 0;
    } else if ((press.rawFlags & deviceIndependentFlags) == 0 || press.keyCode == keypadEnterKeyCode) {
        // The hot key keeps its combination and no validation runs. Raw flags of 0x100 give 0
        // under the mask, so that press ends here; 0x100000 stays nonzero and is recorded, unless
        // the key is keypad Enter.
        return;
    } else {
        hotkey_->assignFromEvent(press, manager ? manager->helper() : HotKeyHelper::shared());
    }
    if (manager) {
        // All hot keys are checked, not just this one, because a new combination can cause or lift
        // a conflict elsewhere. Without a manager this is skipped, and the calls below still
        // report and show the change.
        HotKeyValidator(*manager, manager->systemShortcuts()).validateAll(manager->accountRules());
    }
    informDelegate();
    updateDisplay();
    // Comes after updateDisplay(), so that the selection covers the new text.
    hotkeyCell_->hotkeyTextField()->selectAll();
}

void HotkeyControl::informDelegate() {
    if (const std::shared_ptr<HotkeyControlDelegate> told = delegate.lock()) {
        told->hotkeyEdited(hotkey_);
    }
}

void HotkeyControl::validated() {
    if (hotkey_) {
        setHotKeyToolTip(QString::fromStdString(hotkey_->errorString));
        updateDisplay();
    }
}

} // namespace quantelo
