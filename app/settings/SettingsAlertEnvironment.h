#pragma once

#include "controls/buttons/AlertEnvironment.h"

#include <functional>
#include <utility>

namespace quantelo {

class Settings;

// The message boxes' environment over the application settings: sounds go to
// SoundManager, the do-not-show-again box writes the Boolean setting of its
// key among all the settings' properties and saves the settings, and the
// window a box opens over comes from the given lookup (none: no window).
// Main thread only.
class SettingsAlertEnvironment : public AlertEnvironment {
public:
    SettingsAlertEnvironment(Settings& settings, std::function<QWidget*()> presenter);

    void playSound(AlertSound sound) override;
    void writeDoNotShowAgain(const std::string& propertykey, bool checked) override;
    QWidget* defaultPresenter() override;
    // The run's root makes its environment before the shell has windows.
    void setPresenter(std::function<QWidget*()> presenter) { presenter_ = std::move(presenter); }

private:
    Settings& settings_;
    std::function<QWidget*()> presenter_;
};

} // namespace quantelo
