#pragma once

#include "controls/views/KXTableCellView.h"

#include <QPointer>

class QLabel;

namespace quantelo {

class ColoredRectangleView;

// A cell of the outline view with a vertical divider and a label, which the
// outline view shows, hides, colours and styles; the cell draws nothing of
// its own. Main thread only.
class DividerCellView : public KXTableCellView {
    Q_OBJECT
public:
    explicit DividerCellView(QWidget* parent = nullptr);

    QPointer<ColoredRectangleView> verticalDivider;
    QPointer<QLabel> labelView;

protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace quantelo
