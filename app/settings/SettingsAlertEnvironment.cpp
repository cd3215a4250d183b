/*
 * Routes an alert box's sounds, do-not-show-again choice and parent window to the sound manager,
 * the settings and a replaceable lookup, holding the settings by reference so that they must
 * outlive it.
 */
#include "settings/SettingsAlertEnvironment.h"

#include "properties/model/BoolDynProperty.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"

#include <utility>

namespace quantelo {

SettingsAlertEnvironment::SettingsAlertEnvironment(Settings& settings, std::function<QWidget*()> presenter)
    : settings_(settings), presenter_(std::move(presenter)) {}

void SettingsAlertEnvironment::playSound(AlertSound sound) {
    switch (sound) {
    case AlertSound::alert: SoundManager::shared().playSound(SoundManager::ESoundType::alert); break;
    case AlertSound::confirmation:
        SoundManager::shared().playSound(SoundManager::ESoundType::confirmation);
        break;
    case AlertSound::none: break;
    }
}

// The stored value is the inverse of the box: checked true writes false. The search ends at the
// first property with the key, and one that is not Boolean is left unchanged.
void SettingsAlertEnvironment::writeDoNotShowAgain(const std::string& propertykey, bool checked) {
    for (const auto& property : settings_.allProperties()) {
        if (property && property->key == propertykey) {
            if (auto boolean = std::dynamic_pointer_cast<BoolDynProperty>(property)) {
                boolean->setValue(!checked);
            }
            break;
        }
    }
    settings_.save();
}

QWidget* SettingsAlertEnvironment::defaultPresenter() { return presenter_ ? presenter_() : nullptr; }

} // namespace quantelo
