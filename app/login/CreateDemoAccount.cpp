/*
 * Builds a sign-up form in code, checks what was typed when Register is clicked, and hands control
 * back through the callback given at construction. A red border is a dynamic property on the field
 * plus a style sheet, both written by one helper, so the property can be read back to tell whether
 * a field is marked. A Register click marks empty fields, then checks the address, then compares
 * the passwords; a failure of either of the last two keeps the form open. Focus gained in a field
 * that reports to the form clears the marks and the hint together.
 */
#include "login/CreateDemoAccount.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/TypedSecret.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/text/WipeSecret.h"
#include "login/LocalizedFormat.h"
#include "platform/BundleResources.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/branding/PropertyList.h"

#include <QCollator>
#include <QDoubleValidator>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

// The name under which mark() stores the flag and isMarked() reads it; with two different strings
// a red field would read as unmarked.
constexpr const char* kErrorBorder = "demoErrorBorder";

} // namespace

CreateDemoAccount::CreateDemoAccount(std::function<void()> back, QWidget* parent)
    : QWidget(parent), back_(std::move(back)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("CreateDemoAccount"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* background = new QWidget(this);
    // A child widget does not paint its palette's window colour unless auto fill is on, so without
    // this the colour set below would not show.
    background->setAutoFillBackground(true);
    QPalette palette = background->palette();
    palette.setColor(QPalette::Window, Colors::shared().lightBackgroundColor());
    background->setPalette(palette);
    auto* form = new QFormLayout(background);
    form->setContentsMargins(20, 16, 20, 12);
    // Creates a field, stores it in the member passed by reference and gives it a row. Setting the
    // form as delegate is what makes focus in these four fields reach fieldDidGainFocus(); the
    // phone and password inputs are plain line edits without that link.
    const auto field = [&](FocusDetectFieldControl*& out, const char* name, const QString& placeholder) {
        out = new FocusDetectFieldControl(background);
        out->setObjectName(QString::fromLatin1(name));
        out->setPlaceholderText(placeholder);
        out->setFocusDelegate(this);
        form->addRow(out);
    };
    field(loginField, "DemoLoginField", localizedText("changePassword.login", "Login"));
    field(firstNameLabel, "DemoFirstNameField", QStringLiteral("First name"));
    field(lastNameLabel, "DemoLastNameField", QStringLiteral("Last name"));
    field(mailLabel, "DemoMailField", localizedText("changePassword.email", "E-mail"));
    phoneLabel = new QLineEdit(background);
    phoneLabel->setObjectName(QStringLiteral("DemoPhoneField"));
    phoneLabel->setPlaceholderText(QStringLiteral("Phone"));
    // Digits with at most one decimal separator, no sign.
    auto* digits = new QDoubleValidator(0, 1e18, 6, phoneLabel);
    // Standard notation rules out an exponent, which the validator would accept in its default
    // scientific notation.
    digits->setNotation(QDoubleValidator::StandardNotation);
    phoneLabel->setValidator(digits);
    form->addRow(phoneLabel);
    countryPopUpButton = new KXPopUpButton(background);
    countryPopUpButton->setObjectName(QStringLiteral("DemoCountryPopUp"));
    for (const QString& name : countryNames()) {
        countryPopUpButton->addItem(name);
    }
    form->addRow(countryPopUpButton);
    passwordLabel = new QLineEdit(background);
    passwordLabel->setObjectName(QStringLiteral("DemoPasswordField"));
    passwordLabel->setEchoMode(QLineEdit::Password);
    passwordLabel->setPlaceholderText(localizedText("changePassword.newPassword", "New password"));
    form->addRow(passwordLabel);
    confirmPasswordLabel = new QLineEdit(background);
    confirmPasswordLabel->setObjectName(QStringLiteral("DemoConfirmField"));
    confirmPasswordLabel->setEchoMode(QLineEdit::Password);
    confirmPasswordLabel->setPlaceholderText(localizedText("changePassword.confirm", "Confirm"));
    form->addRow(confirmPasswordLabel);
    outer->addWidget(background, 1);

    auto* plate = new QWidget(this);
    plate->setAutoFillBackground(true);
    QPalette platePalette = plate->palette();
    platePalette.setColor(QPalette::Window, Colors::shared().buttonsPlateColor());
    plate->setPalette(platePalette);
    auto* buttons = new QHBoxLayout(plate);
    buttons->setContentsMargins(20, 8, 20, 8);
    auto* backButton = new QLButton(localizedText("login.backButton", "Back"), plate);
    backButton->setObjectName(QStringLiteral("DemoBackButton"));
    auto* registerButton = new QLButton(localizedText("login.registration", "Open a demo account"), plate);
    registerButton->setObjectName(QStringLiteral("DemoRegisterButton"));
    for (QLButton* button : {backButton, registerButton}) {
        button->setMinimumSize(100, 26);
        buttons->addWidget(button);
    }
    outer->addWidget(plate);
    connect(backButton, &QAbstractButton::clicked, this, [this] { backButtonClicked(); });
    connect(registerButton, &QAbstractButton::clicked, this, [this] { registerButtonClicked(); });
    // Gives the fields the property and the transparent border from the start, so turning red
    // later changes a colour and not a size.
    for (QLineEdit* edit : validatedFields()) {
        mark(*edit, false);
    }
    resize(265, 383);
}

CreateDemoAccount::~CreateDemoAccount() {
    // The pointer reads null when the hint has already been destroyed, so it is not deleted twice.
    if (presentedPopover) {
        presentedPopover->close();
        delete presentedPopover;
    }
}

// Gives an empty list when the resource has no path, cannot be opened, does not parse or has no
// dictionary at its root; the pop-up is then simply empty. The dictionary's keys are not used.
std::vector<QString> CreateDemoAccount::countryNames() {
    std::vector<QString> names;
    const std::string path = bundleResourcePath("KXCountries", "plist");
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) {
        return names;
    }
    const QByteArray bytes = file.readAll();
    // The view borrows the bytes of the array, which therefore has to stay alive during the parse.
    const PlistParseResult parsed = parseXmlPropertyList(std::string_view(bytes.constData(), bytes.size()));
    const PlistDictionary* root = parsed.root ? parsed.root->as<PlistDictionary>() : nullptr;
    if (root == nullptr) {
        return names;
    }
    for (const auto& [key, value] : root->entries) {
        // A value that is not a text is left out.
        if (const std::string* name = value.as<std::string>()) {
            names.push_back(QString::fromStdString(*name));
        }
    }
    // In the order of the user's locale; the C locale would order by code
    // points alone (Åland Islands after Vietnam), so it borrows English rules.
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so names that the case-insensitive collation treats as equal keep the order in which
    // the dictionary gave them.
    std::stable_sort(names.begin(), names.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

bool CreateDemoAccount::isValidEmail(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")));
    return pattern.match(text).hasMatch();
}

// A field that never got the property yields an invalid QVariant, which converts to false.
bool CreateDemoAccount::isMarked(const QWidget& field) { return field.property(kErrorBorder).toBool(); }

// The login, phone and country inputs are not in this list, so leaving them empty does not turn
// them red.
std::vector<QLineEdit*> CreateDemoAccount::validatedFields() const {
    return {firstNameLabel, lastNameLabel, mailLabel, passwordLabel, confirmPasswordLabel};
}

// Both styles draw a border of the same width and radius, so the text does not shift when a mark
// comes or goes.
void CreateDemoAccount::mark(QLineEdit& field, bool red) {
    field.setProperty(kErrorBorder, red);
    field.setStyleSheet(
        red ? QStringLiteral("QLineEdit { border: 1px solid red; border-radius: 3px; }")
            : QStringLiteral("QLineEdit { border: 1px solid transparent; border-radius: 3px; }"));
}

void CreateDemoAccount::registerButtonClicked() {
    // Marks only add up here: a field left red by an earlier click stays red until
    // resetFieldStyles() runs.
    for (QLineEdit* edit : validatedFields()) {
        if (edit->text().isEmpty()) {
            mark(*edit, true);
        }
    }
    // An empty address fails this check too, so that click shows both the red border and the hint.
    if (!isValidEmail(mailLabel->text())) {
        // The former hint goes first, so repeated clicks leave one popover. The pointer is cleared
        // at once because deleteLater() takes effect only back in the event loop.
        if (presentedPopover) {
            presentedPopover->close();
            presentedPopover->deleteLater();
            presentedPopover.clear();
        }
        presentedPopover = InfoPopoverViewController::showPopover(
            *mailLabel, QRect(), localizedText("Enter correct email", "Enter a correct e-mail address"),
            PopoverEdge::maxX);
        return;
    }
    if (passwordLabel->text() != confirmPasswordLabel->text()) {
        mark(*passwordLabel, true);
        mark(*confirmPasswordLabel, true);
        return;
    }
    DemoAccount account;
    account.login = loginField->text().toStdString();
    account.firstName = firstNameLabel->text().toStdString();
    account.lastName = lastNameLabel->text().toStdString();
    account.mailName = mailLabel->text().toStdString();
    account.phone = phoneLabel->text().toStdString();
    TypedSecret(passwordLabel->text()).moveInto(account.password);
    // The record goes nowhere: the form only checks.
    wipeSecret(account.password);
    backButtonClicked();
}

// The common way out for Back and for a Register that got through; with an empty callback the form
// stays where it is.
void CreateDemoAccount::backButtonClicked() {
    if (back_) {
        back_();
    }
}

void CreateDemoAccount::resetFieldStyles() {
    for (QLineEdit* edit : validatedFields()) {
        mark(*edit, false);
    }
    if (presentedPopover) {
        presentedPopover->close();
        presentedPopover->deleteLater();
        presentedPopover.clear();
    }
}

// The marks of all fields go, not just that of the focused one, so the next Register judges the
// form afresh.
void CreateDemoAccount::fieldDidGainFocus(QLineEdit&) { resetFieldStyles(); }

} // namespace quantelo
