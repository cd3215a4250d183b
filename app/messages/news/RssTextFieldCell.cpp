#include "messages/news/RssTextFieldCell.h"

#include "theme/Colors.h"

#include <QLineEdit>
#include <QPalette>

namespace quantelo {

void RssTextFieldCell::apply(QLineEdit& field) {
    field.setAutoFillBackground(true);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, Colors::shared().color(ColorEntry::mediumBackgroundColor));
    palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::mediumBackgroundColor));
    palette.setColor(QPalette::Text, Colors::shared().color(ColorEntry::textFieldTextColor));
    field.setPalette(palette);
    field.setTextMargins(textOffsetX, textOffsetY, 0, 0);
}

} // namespace quantelo
