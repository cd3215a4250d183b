#pragma once

#include "controls/views/ColoredView.h"

namespace quantelo {

// The toolbar's background: a double click on it maximises its window, or
// restores a maximised one, as a double click on a title bar does.
class ToolBarBackView : public ColoredView {
    Q_OBJECT
public:
    using ColoredView::ColoredView;

    // Maximises the view's window, or restores it when maximised.
    void zoomWindow();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace quantelo
