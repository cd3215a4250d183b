/*
 * Lays the page out in the constructor, then moves three check-box states between the widgets and
 * the user defaults. Loading goes from viewDidLoad() through stored() into the boxes; saving goes
 * from a box's click through its handler to store(). The two directions stay apart because
 * setChecked() emits toggled but not clicked, and only clicked is connected.
 */
#include "workspace/preferences/GeneralViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString generalPageText(std::string_view key) { return QString::fromStdString(localized(key)); }

} // namespace

GeneralViewController::GeneralViewController(UserDefaults& defaults, QWidget* parent)
    : BaseViewController(parent), defaults_(defaults) {
    setObjectName(QStringLiteral("GeneralViewController"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* form = new QFormLayout;
    styleButton_ = new QComboBox(this);
    styleButton_->setObjectName(QStringLiteral("styleButton"));
    styleButton_->addItem(generalPageText("general.settings.view.colorTheme.light"));
    styleButton_->addItem(generalPageText("general.settings.view.colorTheme.dark"));
    form->addRow(generalPageText("general.settings.style"), styleButton_);
    column->addLayout(form);
    // Captures the constructor's locals by reference, so it must not outlive it. Each call appends
    // its box to the column, so the order of the calls is the order on the page.
    const auto checkBox = [&](const char* name, std::string_view titleKey) {
        auto* box = new QCheckBox(generalPageText(titleKey), this);
        box->setObjectName(QString::fromLatin1(name));
        column->addWidget(box);
        return box;
    };
    minimizeToTrayButton_ = checkBox("minimizeToTrayButton", "general.settings.minimizeToTray");
    autoLogInButton_ = checkBox("autoLogInButton", "general.settings.autoLogIn");
    autoReconnectButton_ = checkBox("autoReconnectButton", "general.settings.auto_reconnect");
    // Takes up the spare height, so the rows stay together at the top of a tall page.
    column->addStretch(1);
    // Only the user's clicks store: filling the boxes does not.
    connect(minimizeToTrayButton_, &QCheckBox::clicked, this, [this] { minimizeToTrayButtonPressed(); });
    connect(autoLogInButton_, &QCheckBox::clicked, this, [this] { autoLogInButtonPressed(); });
    connect(autoReconnectButton_, &QCheckBox::clicked, this, [this] { autoReconnectButtonPressed(); });
    connect(styleButton_, &QComboBox::activated, this, [this] { styleButtonPressed(); });
}

GeneralViewController::~GeneralViewController() = default;

void GeneralViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    minimizeToTrayButton_->setChecked(stored(kMinimizeToTrayKey));
    autoLogInButton_->setChecked(stored(kAutoLoginKey));
    autoReconnectButton_->setChecked(stored(kAutoReconnectKey));
}

// A non-zero integer answers at once; a missing integer or 0 leaves the answer to the boolean
// reading. A stored 1 therefore gives true without the second lookup.
bool GeneralViewController::stored(const std::string& key) const {
    // Written by this page as 1 or 0; the settings write "autoLogin" as a
    // true or false of their own.
    return defaults_.integerForKey(key).value_or(0) != 0 || defaults_.boolForKey(key);
}

// Unticking writes 0 and leaves the key in place. Qt has already flipped the box when clicked
// arrives, so isChecked() is the new state.
void GeneralViewController::store(const QCheckBox& box, const std::string& key) {
    assertOnMainThread();
    // Each write reaches the file at once.
    defaults_.setInteger(box.isChecked() ? 1 : 0, key);
}

void GeneralViewController::minimizeToTrayButtonPressed() {
    store(*minimizeToTrayButton_, kMinimizeToTrayKey);
}

void GeneralViewController::autoLogInButtonPressed() { store(*autoLogInButton_, kAutoLoginKey); }

void GeneralViewController::autoReconnectButtonPressed() { store(*autoReconnectButton_, kAutoReconnectKey); }

void GeneralViewController::styleButtonPressed() {}

} // namespace quantelo
