#include "controls/views/TradeColumnHolder.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace quantelo {

TradeColumnHolder::TradeColumnHolder(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("tradeColumnHolder"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    // The chart's ground shows through, as it did under the column alone.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void TradeColumnHolder::hold(QWidget* column) {
    setWidget(column);
    column->setAutoFillBackground(false);
    fitWidth();
}

void TradeColumnHolder::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitWidth();
}

void TradeColumnHolder::fitWidth() {
    QWidget* column = widget();
    if (column == nullptr) {
        return;
    }
    const bool scrolls = column->minimumSizeHint().height() > height();
    const int fitting = column->minimumWidth() + (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    if (minimumWidth() != fitting || maximumWidth() != fitting) {
        setFixedWidth(fitting);
    }
}

} // namespace quantelo
