#include "ControlsTestSupport.h"

#include "controls/views/TrackedTableView.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(TrackedTableViewTest, ContentCoversTheRowsAndNeedsAnImageForItsCursor) {
    test::controlsApplication();
    TrackedTableView view;
    view.resize(200, 300);
    EXPECT_EQ(view.contentRect().height(), 0) << "no model, no rows";

    QStandardItemModel model(3, 1);
    view.setModel(&model);
    for (int row = 0; row < 3; ++row) {
        view.setRowHeight(row, 20);
    }
    EXPECT_EQ(view.contentRect(), QRect(0, 0, view.viewport()->width(), 60));

    // Allowed to change the cursor but without an image: no cursor of its own.
    view.setCanChangeCursor(true);
    EXPECT_FALSE(view.showsContentCursor());
    EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_SetCursor));
}

} // namespace
} // namespace quantelo
