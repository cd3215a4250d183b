/*
 * Shows a running request on the button itself by swapping its title, disabling a list of buttons
 * and animating a child wheel. startIndicating and stopIndicating work as a pair through a flag
 * and a saved title, and the wheel is centred again at each resize and paint.
 */
#include "controls/buttons/ProgressIndicatorQLButton.h"

#include "controls/views/SpinningProgressIndicator.h"
#include "theme/ColorTheme.h"

#include <cmath>

namespace quantelo {

ProgressIndicatorQLButton::ProgressIndicatorQLButton(QWidget* parent)
    : ProgressIndicatorQLButton(QString(), parent) {}

ProgressIndicatorQLButton::ProgressIndicatorQLButton(const QString& title, QWidget* parent)
    : QLButton(title, parent) {
    // Runs during construction, so this class's version is used even if a subclass overrides it.
    setupProgressIndicator();
}

void ProgressIndicatorQLButton::setupProgressIndicator() {
    const QColor shade = currentColorTheme() == ColorTheme::dark ? QColor(Qt::white) : QColor(64, 64, 64);
    progressIndicator_ = new SpinningProgressIndicator(shade, this);
    const int side = static_cast<int>(std::lround(sizeIndicator));
    progressIndicator_->resize(side, side);
    centreIndicator();
}

void ProgressIndicatorQLButton::startIndicating() {
    // On a second start text() is already the indicator title, and saving it would lose the real
    // one.
    if (textIndicator && !indicating_) {
        originalButtonText_ = text();
        setText(*textIndicator);
    }
    indicating_ = true;
    for (const auto& button : btnsIndicate) {
        // A QPointer turns null when its button is destroyed, so the list may outlive its buttons.
        if (button) {
            button->setEnabled(false);
        }
    }
    progressIndicator_->startAnimation();
}

void ProgressIndicatorQLButton::stopIndicating() {
    // A stop without a start has no saved title, so the text is left alone.
    if (textIndicator && indicating_) {
        setText(originalButtonText_);
    }
    indicating_ = false;
    for (const auto& button : btnsIndicate) {
        if (button) {
            button->setEnabled(true);
        }
    }
    progressIndicator_->stopAnimation();
}

void ProgressIndicatorQLButton::drawButton(QPainter& painter) {
    QLButton::drawButton(painter);
    centreIndicator();
}

void ProgressIndicatorQLButton::resizeEvent(QResizeEvent* event) {
    QLButton::resizeEvent(event);
    centreIndicator();
}

void ProgressIndicatorQLButton::centreIndicator() {
    if (progressIndicator_ == nullptr) {
        return;
    }
    const double x = width() / 2.0 - sizeIndicator / 2;
    const double y = height() / 2.0 - sizeIndicator / 2;
    // Rounds down to whole pixels: a 101 by 28 button with an indicator size of 20 puts the wheel
    // at 40, 4.
    const QPoint origin(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    // This also runs inside a paint, so an unchanged position skips the move and any repaint it
    // would bring.
    if (progressIndicator_->pos() != origin) {
        progressIndicator_->move(origin);
    }
}

} // namespace quantelo
