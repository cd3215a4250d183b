#include "theme/SwatchColor.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace quantelo {

QColor swatchColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    if (rgb.alpha() == 0 && rgb.red() == 0 && rgb.green() == 0 && rgb.blue() == 0) {
        return QColor(Qt::gray);
    }
    const double darkness = 1.0 - (0.299 * rgb.redF() + 0.587 * rgb.greenF() + 0.114 * rgb.blueF());
    return darkness < 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

void makeColorSwatchView(const QString& text, QWidget* well) {
    if (well == nullptr) {
        return;
    }
    auto* label = new QLabel(text, well);
    // Eleven points of the design are eleven pixels here. A caption wider
    // than its well (our text face runs wider than the one the sizes were
    // chosen for) steps down to nine rather than lose its ends.
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    while (font.pixelSize() > 9 && well->width() > 0 && label->sizeHint().width() > well->width()) {
        font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, swatchColor(well->palette().color(well->backgroundRole())));
    label->setPalette(palette);
    label->adjustSize();
    label->move((well->width() - label->width()) / 2, (well->height() - label->height()) / 2);
    label->show();
}

} // namespace quantelo
