#pragma once

#include <QColor>
#include <QWidget>

namespace quantelo {

// The bar of a market consensus row: from the left edge, `percent` of the
// width (not clamped), the full height, in `indicatorBackground`.
class MarketConsensusIndicatorView : public QWidget {
public:
    explicit MarketConsensusIndicatorView(QWidget* parent = nullptr) : QWidget(parent) {}

    double percent = 0;
    QColor indicatorBackground = QColor(Qt::red);

    // The bar's rectangle in the view.
    QRectF barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
