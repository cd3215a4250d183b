/*
 * Wraps the base edit's painting: in the dark theme it first brings the placeholder up to date,
 * then lets the base draw and lays the tint on top. Text lies under the tint too, so the tint has
 * to stay translucent.
 */
#include "controls/inputs/KXSearchField.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>

namespace quantelo {
namespace {

constexpr double kTintOpacity = 0.3;
constexpr double kTintRadius = 3;

} // namespace

KXSearchField::KXSearchField(QWidget* parent) : KXTextEdit(KXColoringStyle::classic, parent) {}

QColor KXSearchField::tintColor() {
    if (currentColorTheme() != ColorTheme::dark) {
        return Qt::transparent;
    }
    QColor tint = Colors::shared().mediumBackgroundColor();
    tint.setAlphaF(static_cast<float>(kTintOpacity));
    return tint;
}

void KXSearchField::paintEvent(QPaintEvent* event) {
    if (currentColorTheme() == ColorTheme::dark) {
        const QString placeholder = QString::fromStdString(localized("table.filter"));
        // Looked up at each dark paint, so a changed translation appears with the next one.
        if (placeholderText() != placeholder) {
            setPlaceholderText(placeholder);
        }
    }
    KXTextEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kTintRadius, kTintRadius);
    painter.fillPath(path, tintColor());
}

} // namespace quantelo
