#include "properties/editors/PopUpControl.h"

#include "controls/inputs/FocusNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

namespace quantelo {

PopUpControl::PopUpControl(const std::vector<std::string>& titles,
                           const std::map<std::string, std::string>& tooltips, const QRect& frame) {
    setGeometry(frame);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    popUpButton = new QComboBox(this);
    for (const std::string& title : titles) {
        popUpButton->addItem(QString::fromStdString(localized(title)));
        const auto tooltip = tooltips.find(title);
        if (tooltip != tooltips.end()) {
            popUpButton->setItemData(popUpButton->count() - 1, QString::fromStdString(tooltip->second),
                                     Qt::ToolTipRole);
        }
    }
    copySelectedTooltip();
    layout->addWidget(popUpButton);
    QObject::connect(popUpButton, &QComboBox::activated, this, [this](int) { popUpButtonClicked(); });
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        changeColorTheme();
    });
    changeColorTheme();
}

void PopUpControl::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    if (popUpButton) {
        popUpButton->setEnabled(enabled);
    }
}

void PopUpControl::copySelectedTooltip() {
    const int index = popUpButton->currentIndex();
    popUpButton->setToolTip(index < 0 ? QString() : popUpButton->itemData(index, Qt::ToolTipRole).toString());
}

void PopUpControl::selectIndex(int index) {
    if (index >= popUpButton->count()) {
        return;
    }
    // A value none of the items stands for selects none: the button shows
    // no item rather than one the value is not.
    const QSignalBlocker quiet(popUpButton);
    popUpButton->setCurrentIndex(index < 0 ? -1 : index);
    copySelectedTooltip();
}

void PopUpControl::popUpButtonClicked() {
    // The delegate may rebuild the rows this control stands in (a new order
    // type remakes the order form), and this control with them: the focus
    // request still goes out with the chosen title, so the owner finds the
    // pop-up again in the new rows.
    const QPointer<PopUpControl> alive(this);
    QPointer<QComboBox> button = popUpButton;
    const std::string title = popUpButton->currentText().toStdString();
    const std::shared_ptr<NotificationCenter> center = focusNotifications_.center();
    if (delegate != nullptr) {
        delegate->popUpControlDidSelect(*this, popUpButton->currentIndex());
    }
    if (center) {
        QTimer::singleShot(200, [button, title, center] {
            center->post(Notification(FocusNotification::focusNextView(),
                                      static_cast<QWidget*>(button.data()), UserInfo{{"", title}}));
        });
    }
    if (!alive || !popUpButton) {
        return;
    }
    popUpButton->setAccessibleName(QString::number(popUpButton->currentIndex()));
    popUpButton->setAccessibleDescription(popUpButton->currentText());
    copySelectedTooltip();
}

void PopUpControl::changeColorTheme() {
    // The button and its list both draw on the theme's field colours.
    const Colors& colors = Colors::shared();
    QPalette palette = popUpButton->palette();
    palette.setColor(QPalette::ButtonText, colors.textFieldTextColor());
    palette.setColor(QPalette::Text, colors.textFieldTextColor());
    palette.setColor(QPalette::Button, colors.buttonBackground());
    palette.setColor(QPalette::Base, colors.ecBackgroundColor());
    popUpButton->setPalette(palette);
}

} // namespace quantelo
