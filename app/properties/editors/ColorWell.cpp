/*
 * Wraps a single colour well in a control and forwards each colour it announces to a weakly held
 * delegate, together with the control itself.
 */
#include "properties/editors/ColorWell.h"

#include "properties/editors/KXColorWell.h"

#include <QHBoxLayout>

namespace quantelo {

ColorWell::ColorWell(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    auto* well = new KXColorWell(this);
    color = well;
    well->setGeometry(QRect(QPoint(0, 0), frame.size()));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(well);
    connect(well, &KXColorWell::colorChanged, this, [this](const QColor& chosen) {
        if (auto* delegate = colorWellDelegate_.get()) {
            delegate->colorWellDidChange(*this, chosen);
        }
    });
}

// The flag is kept apart from the well, so it holds even after the well is gone.
void ColorWell::setIsEnabled(bool enabled) {
    isEnabled_ = enabled;
    if (color) {
        color->setEnabled(enabled);
    }
}

} // namespace quantelo
