#include "controls/buttons/HyperlinkButton.h"

#include "controls/views/Font.h"

namespace quantelo {

HyperlinkButton::HyperlinkButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    QFont font = Font::face(Font::regularFaceName(), 12);
    font.setUnderline(true);
    setFont(font);
    setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick) {
            onClick(*this);
        }
    });
}

void HyperlinkButton::setTitle(const QString& title) { setText(title); }

void HyperlinkButton::setIdentifier(const QString& identifier) {
    identifier_ = identifier;
    setObjectName(identifier);
    setAccessibleName(identifier);
}

} // namespace quantelo
