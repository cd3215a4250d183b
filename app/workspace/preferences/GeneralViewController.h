#pragma once

// A small page of general preferences: a style pop-up and three check boxes
// (minimise to the tray, log in automatically, reconnect automatically).
// The check boxes keep their state directly in the user defaults, as 1 or 0
// under "minToTray", "autoLogin" and "autoreconnection"; "autoLogin" is the
// key the settings read at start-up, so ticking it here makes the next start
// log in by itself. The style pop-up offers the colour themes and changes
// nothing. A panel, so a stored panel description can restore it. Main
// thread only.

#include "workspace/panel/BaseViewController.h"

#include <QPointer>

#include <string>

class QCheckBox;
class QComboBox;

namespace quantelo {

class UserDefaults;

class GeneralViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(GeneralViewController)

    static constexpr const char* kMinimizeToTrayKey = "minToTray";
    static constexpr const char* kAutoLoginKey = "autoLogin";
    static constexpr const char* kAutoReconnectKey = "autoreconnection";

    // `defaults` outlives the page.
    explicit GeneralViewController(UserDefaults& defaults, QWidget* parent = nullptr);
    ~GeneralViewController() override;

    QComboBox* styleButton() const { return styleButton_; }
    QCheckBox* minimizeToTrayButton() const { return minimizeToTrayButton_; }
    QCheckBox* autoLogInButton() const { return autoLogInButton_; }
    QCheckBox* autoReconnectButton() const { return autoReconnectButton_; }

    // Each stores its box's state under its key at once.
    void minimizeToTrayButtonPressed();
    void autoLogInButtonPressed();
    void autoReconnectButtonPressed();
    // Does nothing.
    void styleButtonPressed();

protected:
    // Fills the boxes from the defaults (off for a missing key).
    void viewDidLoad() override;

private:
    void store(const QCheckBox& box, const std::string& key);
    bool stored(const std::string& key) const;

    UserDefaults& defaults_;
    QPointer<QComboBox> styleButton_;
    QPointer<QCheckBox> minimizeToTrayButton_;
    QPointer<QCheckBox> autoLogInButton_;
    QPointer<QCheckBox> autoReconnectButton_;
};

} // namespace quantelo
