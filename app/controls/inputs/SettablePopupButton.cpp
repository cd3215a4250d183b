#include "controls/inputs/SettablePopupButton.h"

#include "platform/NamedImage.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QToolButton>

namespace quantelo {
namespace {

constexpr int kSettingsContainerWidth = 16;
constexpr int kSettingsContainerTrailing = 2;

} // namespace

SettablePopupButton::SettablePopupButton(QWidget* parent) : KXPopUpButton(parent) {
    settingButtonImage_ = namedImage(QStringLiteral("overlaySettingsActive"));
    settingDarkButtonImage = namedImage(QStringLiteral("settingsChart"));
    // The base draws neither fill nor border nor arrow here.
    disabledBackground = activeBackground = borderColor = borderFocusedColor = ecArrowColor = Qt::transparent;
    arrowType = KXPopUpButtonArrowType::none;

    container_ = new QWidget(this);
    separator_ = new QFrame(container_);
    separator_->setAutoFillBackground(true);
    settingsButton_ = new QToolButton(container_);
    settingsButton_->setAutoRaise(true);
    settingsButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    settingsButton_->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    settingsImage_ = new QLabel(settingsButton_);
    settingsImage_->setScaledContents(true);
    settingsImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
    SettablePopupButton::applyColors();
    themeObserver_ = observeColorTheme([this](const Notification&) { changeColorTheme(); });
}

void SettablePopupButton::applyColors() {
    // The base's colours are set once, at construction; the title's must
    // follow a change of theme too, or a dark panel keeps the light text.
    QPalette text = palette();
    text.setColor(QPalette::ButtonText, Colors::shared().textFieldTextColor());
    text.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
    setPalette(text);
    QPalette line = separator_->palette();
    line.setColor(QPalette::Window, Colors::shared().settableBorderColor());
    separator_->setPalette(line);
    const QImage& image =
        currentColorTheme() == ColorTheme::dark ? settingDarkButtonImage : settingButtonImage_;
    settingsImage_->setPixmap(QPixmap::fromImage(image));
}

void SettablePopupButton::setRowHiddenInList(int row, bool hidden) {
    if (hidden) {
        rowsHiddenInList_.insert(row);
    } else {
        rowsHiddenInList_.erase(row);
    }
    if (QListView* list = madeList()) {
        list->setRowHidden(row, hidden);
    }
}

void SettablePopupButton::showPopup() {
    // view() makes the list when it is not made yet.
    if (auto* list = qobject_cast<QListView*>(view())) {
        for (const int row : rowsHiddenInList_) {
            list->setRowHidden(row, true);
        }
    }
    KXPopUpButton::showPopup();
}

QListView* SettablePopupButton::madeList() const { return findChild<QListView*>(); }

void SettablePopupButton::setSettingButtonImage(const QImage& image) {
    settingButtonImage_ = image;
    settingsImage_->setPixmap(QPixmap::fromImage(image));
    update();
}

// The container: 16 wide, 2 from the trailing edge, full height; the image
// sits 2 from the button's leading edge and 1 from its other edges.
void SettablePopupButton::resizeEvent(QResizeEvent* event) {
    KXPopUpButton::resizeEvent(event);
    container_->setGeometry(width() - kSettingsContainerTrailing - kSettingsContainerWidth, 0,
                            kSettingsContainerWidth, height());
    separator_->setGeometry(0, 0, 1, height());
    settingsButton_->setGeometry(1, 0, kSettingsContainerWidth - 1, height());
    settingsImage_->setGeometry(2, 1, kSettingsContainerWidth - 3, height() - 2);
}

} // namespace quantelo
