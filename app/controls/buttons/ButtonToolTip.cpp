/*
 * Writes one text to two widget properties, replacing any accessible description set before.
 */
#include "controls/buttons/ButtonToolTip.h"

#include <QWidget>

namespace quantelo {

void setButtonToolTip(QWidget& button, const QString& toolTip) {
    button.setToolTip(toolTip);
    button.setAccessibleDescription(toolTip);
}

} // namespace quantelo
