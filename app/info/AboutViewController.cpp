#include "info/AboutViewController.h"

#include "controls/buttons/HyperlinkButton.h"
#include "controls/pickers/DisplayTimeZone.h"
#include "controls/views/Font.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include "info/BuildInfo.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString text(const char* key) { return QString::fromStdString(localized(key)); }

void setAboutTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

AboutInfo AboutInfo::compiled() {
    return {QStringLiteral(QUANTELO_VERSION_TEXT), QStringLiteral(QUANTELO_BUILD_TEXT),
            QStringLiteral(QUANTELO_BUILD_DATE_TEXT), QUrl(QStringLiteral(QUANTELO_PRIVACY_ADDRESS)),
            QStringLiteral(QUANTELO_BUILD_MOMENT_TEXT)};
}

std::optional<QDate> AboutInfo::parsedBuildDate() const {
    if (!buildMoment.isEmpty()) {
        const QDateTime moment = QDateTime::fromString(buildMoment, Qt::ISODate);
        if (moment.isValid()) {
            return moment.toTimeZone(displayTimeZone()).date();
        }
    }
    const QDate date =
        QLocale(QLocale::English, QLocale::UnitedStates).toDate(buildDate, QStringLiteral("MMM d yyyy"));
    if (!date.isValid()) {
        return std::nullopt;
    }
    return date;
}

AboutViewController::AboutViewController(AboutInfo info, QWidget* parent)
    : QWidget(parent), info_(std::move(info)) {
    setWindowTitle(text("MainMenu.Item.Quantelo.About") + QStringLiteral(" Quantelo"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 12);
    versionView_ = new QWidget(this);
    versionView_->setAutoFillBackground(true);
    auto* lines = new QVBoxLayout(versionView_);
    lines->setContentsMargins(24, 12, 24, 12);
    versionTextField_ = new QLabel(text("panel.about.version") + info_.version, versionView_);
    buildTextField_ = new QLabel(text("panel.about.build") + info_.build, versionView_);
    const std::optional<QDate> built = info_.parsedBuildDate();
    const QString date =
        built ? QLocale().toString(*built, QLocale::ShortFormat) : text("panel.about.unknownDate");
    dateOfBuildTextField_ = new QLabel(text("panel.about.dateOfBuild") + date, versionView_);
    copyrightField_ = new QLabel(text("panel.about.copyright"), this);
    copyrightField_->setContentsMargins(24, 0, 24, 0);
    for (QLabel* label : {versionTextField_, buildTextField_, dateOfBuildTextField_, copyrightField_}) {
        label->setFont(Font::aboutText());
    }
    lines->addWidget(versionTextField_);
    lines->addWidget(buildTextField_);
    lines->addWidget(dateOfBuildTextField_);
    column->addWidget(versionView_);
    column->addWidget(copyrightField_);

    legButton_ = new HyperlinkButton(this);
    legButton_->setTitle(text("panel.about.buttonTitle"));
    // Only a web address opens; an empty or other setting leaves the link out.
    const std::optional<QUrl> address = HtmlLinkPolicy::outsideAddress(info_.privacyAddress);
    legButton_->setVisible(address.has_value());
    legButton_->onClick = [address](HyperlinkButton&) {
        if (address) {
            QDesktopServices::openUrl(*address);
        }
    };
    auto* close = new QPushButton(text("panel.about.close"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(24, 0, 24, 0);
    bottom->addWidget(legButton_);
    bottom->addStretch(1);
    bottom->addWidget(close);
    column->addStretch(1);
    column->addLayout(bottom);

    themeObserver_ = observeColorTheme([this](const Notification&) { applyTheme(); });
    applyTheme();
}

void AboutViewController::applyTheme() {
    const Colors& colors = Colors::shared();
    QPalette window = palette();
    window.setColor(QPalette::Window, colors.color(ColorEntry::windowsBackground));
    setPalette(window);
    QPalette band = versionView_->palette();
    band.setColor(QPalette::Window, colors.color(ColorEntry::versionViewBackgroundColor));
    versionView_->setPalette(band);
    setAboutTextColor(versionTextField_, colors.color(ColorEntry::textFieldTextColor));
    for (QLabel* label : {buildTextField_, copyrightField_, dateOfBuildTextField_}) {
        setAboutTextColor(label, colors.color(ColorEntry::grayTextColor));
    }
    legButton_->updateTitle();
}

} // namespace quantelo
