/*
 * Tests hot key combinations and records the outcome on the hot keys themselves. validate() runs
 * its tests in a fixed order and returns the first failure; validateAll() applies it to the
 * entries of the manager's groups, then has the manager apply the account rules and emits its
 * signal. Conflicts are looked up through the manager, so a result holds only for the combinations
 * present at that moment.
 */
#include "settings/HotKeyValidator.h"

#include "controls/keys/HotKey.h"
#include "controls/keys/HotKeyHelper.h"
#include "foundation/locale/LanguageSwitch.h"
#include "settings/HotKeyManager.h"
#include "settings/SymbolicHotKeySource.h"

#include <QKeySequence>

#include <exception>
#include <limits>

namespace quantelo {

HotKeyValidator::HotKeyValidator(HotKeyManager& manager, const SymbolicHotKeySource* system)
    : manager_(manager), system_(system) {}

std::optional<HotKeyError> HotKeyValidator::validate(const HotKey& hotkey) const {
    // An exact comparison: Shift together with another modifier passes this test.
    if (hotkey.modifierFlags == HotKey::shiftFlag) {
        return HotKeyError::invalid();
    }
    if (isEditingKey(hotkey)) {
        return HotKeyError::editingKey();
    }
    if (std::shared_ptr<HotKey> other = manager_.conflictingHotKey(hotkey)) {
        return HotKeyError::existsInApp(std::move(other));
    }
    if (isTakenBySystem(hotkey)) {
        return HotKeyError::takenBySystem();
    }
    if (const QWidget* menu = manager_.mainMenu()) {
        if (QAction* item = HotKeyHelper::conflictingMenuItem(menu, hotkey)) {
            return HotKeyError::existsInMenu(item);
        }
    }
    return std::nullopt;
}

bool HotKeyValidator::isEditingKey(const HotKey& hotkey) {
    const QKeySequence shortcut = HotKeyHelper::keySequence(hotkey);
    if (shortcut.isEmpty()) {
        return false;
    }
    for (const QKeySequence::StandardKey edit :
         {QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Cut, QKeySequence::SelectAll,
          QKeySequence::Undo, QKeySequence::Redo}) {
        // keyBindings() lists all bindings the platform has for the command, so secondary ones
        // count too, such as Ctrl+Insert for Copy on Windows.
        if (QKeySequence::keyBindings(edit).contains(shortcut)) {
            return true;
        }
    }
    return false;
}

bool HotKeyValidator::isTakenBySystem(const HotKey& hotkey) const {
    if (system_ == nullptr) {
        return false;
    }
    const std::optional<std::vector<SymbolicHotKey>> list = system_->symbolicHotKeys();
    if (!list) {
        return false;
    }
    for (const SymbolicHotKey& entry : *list) {
        // The three presence tests come first, so that the last one may dereference enabled.
        if (!entry.enabled || !entry.keyCode || !entry.modifiers || !*entry.enabled) {
            continue;
        }
        // A code beyond the 16 bits of a key code names no key.
        if (*entry.keyCode > std::numeric_limits<std::uint16_t>::max()) {
            continue;
        }
        // The range test above keeps this cast lossless: without it, code 65537 would turn into 1
        // and could match an unrelated key.
        if (hotkey.matches(SymbolicHotKeySource::modifierFlags(*entry.modifiers),
                           static_cast<std::uint16_t>(*entry.keyCode), true, false, manager_.helper())) {
            return true;
        }
    }
    return false;
}

void HotKeyValidator::validateAll(const AccountRules* rules) {
    for (const auto& group : manager_.groups()) {
        for (const auto& [key, hotkey] : group->entries()) {
            std::optional<HotKeyError> error;
            bool failed = false;
            try {
                error = validate(*hotkey);
                failed = error.has_value();
            } catch (const std::exception&) {
                // An exception fails this one hot key and the pass goes on. error is still empty
                // then, so the general message is used below.
                failed = true;
            }
            if (failed) {
                hotkey->hasError = true;
                hotkey->errorString =
                    error ? error->errorDescription() : localized("general.settings.hotkeys.eror.invalid");
            } else {
                hotkey->hasError = false;
                // Removes the marks of an earlier pass: changing one of two conflicting hot keys
                // can make the other valid again.
                hotkey->errorString.clear();
                HotKeyHelper::applyToMenu(manager_.mainMenu(), *hotkey);
            }
        }
    }
    manager_.applyAccountRules(rules);
    // Sent last, so that listeners read the finished marks and not those of a pass still under
    // way.
    Q_EMIT manager_.hotKeysValidated();
}

} // namespace quantelo
