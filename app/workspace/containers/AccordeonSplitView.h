#pragma once

// The accordion's split view: sections stacked top to bottom, divided by
// 6-point strips with a dot in their middle, in the palette's colours (read
// again on every theme change). Main thread only.

#include "platform/NotificationCenter.h"

#include <QColor>
#include <QSplitter>

#include <functional>

namespace quantelo {

class AccordeonSplitView : public QSplitter {
public:
    static constexpr int thickness = 6;

    explicit AccordeonSplitView(QWidget* parent = nullptr);

    QColor color;
    QColor circleColor;

    void updateColors();
    // Paints one divider strip into `rect` of the painter's device.
    void drawDivider(QPainter& painter, const QRectF& rect) const;

    // Asked while divider `index` is dragged to `proposed` (the divider's top,
    // in the split view's coordinates, y downwards); answers the position to
    // use. The accordion opens collapsed neighbours here.
    std::function<int(int proposed, int index)> constrainSplitPosition;

protected:
    QSplitterHandle* createHandle() override;

private:
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
