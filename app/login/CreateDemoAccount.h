#pragma once

#include "controls/inputs/FocusDetectFieldControl.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLineEdit;

namespace quantelo {

class InfoPopoverViewController;
class KXPopUpButton;

// The entries of a demo-account sign-up; goes nowhere.
struct DemoAccount {
    std::string login;
    std::string firstName;
    std::string lastName;
    std::string mailName;
    std::string phone;
    std::string password;
};

// The demo-account sign-up form the login window slides over its form: it
// checks the names, the e-mail address (matched whole) and the two
// passwords, then goes back to the login form. It sends nothing. Main thread
// only.
class CreateDemoAccount : public QWidget, public FocusDetectFieldDelegate {
    Q_OBJECT
public:
    // `back` returns to the login form (Back, or a Register whose checks pass).
    explicit CreateDemoAccount(std::function<void()> back, QWidget* parent = nullptr);
    ~CreateDemoAccount() override;

    FocusDetectFieldControl* loginField = nullptr;
    FocusDetectFieldControl* firstNameLabel = nullptr;
    FocusDetectFieldControl* lastNameLabel = nullptr;
    FocusDetectFieldControl* mailLabel = nullptr;
    QLineEdit* phoneLabel = nullptr;
    KXPopUpButton* countryPopUpButton = nullptr;
    QLineEdit* passwordLabel = nullptr;
    QLineEdit* confirmPasswordLabel = nullptr;
    QPointer<InfoPopoverViewController> presentedPopover;

    void registerButtonClicked();
    void backButtonClicked();
    // Clears every red border and closes the hint.
    void resetFieldStyles();

    // Whether the address passes the form's e-mail check (the whole text).
    static bool isValidEmail(const QString& text);
    // Whether the field shows the red border.
    static bool isMarked(const QWidget& field);
    // The country names of "KXCountries", ordered without regard to case.
    static std::vector<QString> countryNames();

    void fieldDidGainFocus(QLineEdit& field) override;
    void fieldDidLoseFocus(QLineEdit&) override {}

private:
    void mark(QLineEdit& field, bool red);
    std::vector<QLineEdit*> validatedFields() const;

    std::function<void()> back_;
};

} // namespace quantelo
