// The tab row's scroll area: no bar ever takes room or shows, under any style,
// and the row still scrolls.
#include "../ControlsTestSupport.h"

#include "controls/tabs/UnderlinedScrollView.h"
#include "controls/views/InvisibleScroller.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

TEST(UnderlinedScrollViewTest, NoBarTakesRoomUnderAnyStyleAndTheRowStillScrolls) {
    test::controlsApplication();
    UnderlinedScrollView view;
    view.resize(200, 30);
    auto* row = new QWidget;
    row->resize(800, 30);
    view.setWidget(row);
    view.show();
    QApplication::processEvents();
    EXPECT_NE(dynamic_cast<InvisibleScroller*>(view.horizontalScrollBar()), nullptr);

    std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    for (QStyle* style : {static_cast<QStyle*>(nullptr), fusion.get()}) {
        if (style != nullptr) {
            view.setStyle(style);
            QApplication::processEvents();
        }
        EXPECT_EQ(view.viewport()->width(), 200);
        EXPECT_EQ(view.viewport()->height(), 30);
        EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    }

    view.horizontalScrollBar()->setValue(0);
    QWheelEvent wheel(QPointF(10, 10), view.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_GT(view.horizontalScrollBar()->value(), 0);
    view.setStyle(nullptr);
}

} // namespace
} // namespace quantelo
