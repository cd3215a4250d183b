/*
 * Sets up the two protective price inputs by configuring the edit they inherit from the price
 * control. Each constructor runs its own setupView, which fixes buttons, titles and images; the
 * on/off state and the price are left to the code that creates the control.
 */
#include "trading/ProtectiveOrderControls.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"

#include <QAbstractButton>

namespace quantelo {

SLControl::SLControl(QWidget* parent) : LeftRightButtonPriceControl(parent) { setupView(); }

void SLControl::setupView() {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = true;
    edit.useRightButton = true;
    edit.leftButtonStyle = ButtonTextEditStyle::checked;
    edit.rightButtonStyle = ButtonTextEditStyle::checked;
    edit.setLeftButtonText(QString::fromStdString(localized("short.order.type.SL")));
    edit.rightActiveImage = namedImage(QStringLiteral("hookActive"));
    edit.rightNoActiveImage = namedImage(QStringLiteral("hook"));
    // The current image starts as the unchecked one, and updateRightButtonImage follows only once
    // the whole set of images is in place.
    edit.rightImage = edit.rightNoActiveImage;
    edit.rightDisabledImage = namedImage(QStringLiteral("hookNotActive"));
    edit.updateRightButtonImage();
    edit.updateLayout();
}

TPControl::TPControl(QWidget* parent) : LeftRightButtonPriceControl(parent) { setupView(); }

void TPControl::setupView() {
    LeftRighthButtonTextEdit& edit = *leftRightButtonTextEdit;
    edit.useLeftButton = true;
    // Without a right button there is no trailing toggle, so no hook images are loaded.
    edit.useRightButton = false;
    edit.leftButtonStyle = ButtonTextEditStyle::checked;
    edit.setLeftButtonText(QString::fromStdString(localized("short.order.type.TP")));
    edit.layoutButtons();
    edit.updateLayout();
}

} // namespace quantelo
