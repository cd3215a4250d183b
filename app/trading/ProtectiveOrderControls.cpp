#include "trading/ProtectiveOrderControls.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"

#include <QAbstractButton>

namespace quantelo {

SLControl::SLControl(QWidget* parent) : PriceControl(parent) {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = true;
    edit.useRightButton = true;
    edit.leftButtonStyle = ButtonTextEditStyle::checked;
    edit.rightButtonStyle = ButtonTextEditStyle::checked;
    edit.leftBtn->setText(QString::fromStdString(localized("short.order.type.SL")));
    edit.rightActiveImage = namedImage(QStringLiteral("hookActive"));
    edit.rightNoActiveImage = namedImage(QStringLiteral("hook"));
    edit.rightDisabledImage = namedImage(QStringLiteral("hookNotActive"));
    edit.updateRightButtonImage();
    edit.updateLayout();
}

TPControl::TPControl(QWidget* parent) : PriceControl(parent) {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = true;
    edit.useRightButton = false;
    edit.leftButtonStyle = ButtonTextEditStyle::checked;
    edit.leftBtn->setText(QString::fromStdString(localized("short.order.type.TP")));
    edit.updateLayout();
}

} // namespace quantelo
