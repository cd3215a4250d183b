/*
 * Wraps a push button whose colours depend on a brand number supplied by a process-wide callback.
 * The fill is looked up once during setup, while each title change looks up the title colour
 * again, so a brand that changes later affects new titles but not the fill. The click handler
 * reads the owner's callback at the moment of the click, so it may be assigned after construction.
 */
#include "login/KXLoginButton.h"

#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quantelo {

namespace {

// A function-local static is created at first use, so installing a reader does not depend on the
// initialisation order of other statics.
std::function<int()>& loginButtonBrandReader() {
    static std::function<int()> reader;
    return reader;
}

// With no reader installed the ordinary brand applies; the test also keeps an empty std::function
// from being called, which would throw.
bool usesAlternativeBrand() {
    const auto& reader = loginButtonBrandReader();
    return reader && reader() == KXLoginButton::kAlternativeBrand;
}

} // namespace

KXLoginButton::KXLoginButton(QWidget* parent) : QWidget(parent) { setup(); }

void KXLoginButton::setBrandReader(std::function<int()> reader) {
    loginButtonBrandReader() = std::move(reader);
}

QColor KXLoginButton::backgroundColor() {
    const Colors& colors = Colors::shared();
    return usesAlternativeBrand() ? colors.loginButtonColorTavrin() : colors.loginButtonColor();
}

// Only loading is told apart from the other states. The alternative brand's normal title uses the
// colour that the ordinary brand shows while loading.
QColor KXLoginButton::titleColor(KXLoginButtonState state) {
    const Colors& colors = Colors::shared();
    const bool alternative = usesAlternativeBrand();
    if (state == KXLoginButtonState::loading) {
        return alternative ? colors.loginButtonDisabledTextColorTavrin()
                           : colors.loginButtonDisabledTextColor();
    }
    return alternative ? colors.loginButtonDisabledTextColor() : QColor(Qt::white);
}

void KXLoginButton::setup() {
    // Has to come before the setTitle() call below, which builds the style sheet from this colour.
    background_ = backgroundColor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("LoginLogInBtn"));
    button_->setAccessibleName(QStringLiteral("LoginLogInBtn"));
    button_->setFlat(true);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setMinimumHeight(32);
    button_->setAutoFillBackground(true);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (onLogin) {
            onLogin();
        }
    });
    setTitle(QString::fromStdString(localized("login.defaultText")), KXLoginButtonState::readyToConnect);
    state = KXLoginButtonState::readyToConnect;
}

void KXLoginButton::setTitle(const QString& text, KXLoginButtonState titleState) {
    titleColor_ = titleColor(titleState);
    button_->setText(text);
    button_->setFont(Font::face(Font::regularFaceName(), 14));
    QPalette palette = button_->palette();
    palette.setColor(QPalette::ButtonText, titleColor_);
    button_->setPalette(palette);
    // Focused (Tab), the button shows a ring in the title's colour inside its edge.
    button_->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px solid %1; "
                       "border-radius: 3px; } QPushButton:focus { border-color: %2; }")
            .arg(background_.name(QColor::HexArgb), titleColor_.name(QColor::HexArgb)));
}

QString KXLoginButton::title() const { return button_->text(); }

} // namespace quantelo
