#pragma once

#include "controls/buttons/QLButton.h"

namespace quantelo {

// The small square add button (21 by 21) of the lists: a plain fill with a
// 1-pixel frame of radius 4 and the add icon of the theme centred in it; no
// title and no disabled look of its own.
class KXAddButton : public QLButton {
    Q_OBJECT
public:
    static constexpr int side = 21;

    explicit KXAddButton(QWidget* parent = nullptr);

    QColor addSymbolButtonBackgroundColor;
    QColor addSymbolButtonBackgroundHighlightedColor;
    QColor frameColor;

    void applyStyle() override;
    void drawButton(QPainter& painter) override;
    QSize sizeHint() const override { return QSize(side, side); }
};

} // namespace quantelo
