/*
 * Sets the placeholder colour through the field's palette, leaving its other palette colours as
 * they were.
 */
#include "controls/inputs/PlaceholderAttributes.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPalette>

namespace quantelo {

namespace {

constexpr double kDefaultPlaceholderPointSize = 14.0;

} // namespace

void setPlaceholderAttributes(QLineEdit& field, const QColor& color) {
    // Qt sets this attribute once a font is given explicitly, so a repeated call keeps the font
    // and changes only the colour.
    if (!field.testAttribute(Qt::WA_SetFont)) {
        QFont font = QApplication::font();
        font.setPointSizeF(kDefaultPlaceholderPointSize);
        field.setFont(font);
    }
    QPalette palette = field.palette();
    palette.setColor(QPalette::PlaceholderText, color);
    field.setPalette(palette);
    field.update();
}

} // namespace quantelo
