#pragma once

#include "controls/buttons/AlertEnvironment.h"

#include <functional>

namespace quantelo {

class Settings;

// The message boxes' environment over the application settings: sounds go to
// SoundManager, the do-not-show-again box writes the Boolean setting of its
// key among all the settings' properties and saves the settings, and the
// window a box opens over comes from the given lookup. Main thread only.
class SettingsAlertEnvironment : public AlertEnvironment {
public:
    SettingsAlertEnvironment(Settings& settings, std::function<QWidget*()> presenter);

    void playSound(AlertSound sound) override;
    void writeDoNotShowAgain(const std::string& propertykey, bool checked) override;
    QWidget* defaultPresenter() override;

private:
    Settings& settings_;
    std::function<QWidget*()> presenter_;
};

} // namespace quantelo
