#include "controls/datasource/MultipleTextField.h"

namespace quantelo {

namespace {

// One part as rich text with its colour and face, where set.
QString styledPart(const QString& text, const std::optional<QColor>& color,
                   const std::optional<QFont>& font) {
    QStringList style;
    if (color) {
        style << QStringLiteral("color:%1").arg(color->name(QColor::HexArgb));
    }
    if (font) {
        style << QStringLiteral("font-family:'%1'").arg(font->family());
        if (font->pixelSize() > 0) {
            style << QStringLiteral("font-size:%1px").arg(font->pixelSize());
        } else {
            style << QStringLiteral("font-size:%1pt").arg(font->pointSizeF());
        }
        if (font->bold()) {
            style << QStringLiteral("font-weight:bold");
        }
    }
    return QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(u';'), text.toHtmlEscaped());
}

} // namespace

MultipleTextField::MultipleTextField(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    titleColor = palette().color(QPalette::WindowText);
    valueColor = titleColor;
    titleFont = font();
    valueFont = font();
    updateText();
}

void MultipleTextField::updateText() {
    if (title.isEmpty()) {
        setText(QString());
        return;
    }
    setText(styledPart(title + QStringLiteral(": "), titleColor, titleFont) +
            styledPart(value, valueColor, valueFont));
}

} // namespace quantelo
