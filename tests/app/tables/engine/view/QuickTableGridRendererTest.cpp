#include "../../TableTestSupport.h"

#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableGridRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

const QColor kGrid(255, 0, 0);

// A table of rows "r0"… in the test adapter's two columns, laid out, and the
// grid renderer drawing into a picture of the rows' rectangle.
class GridRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.setAdapter(adapter);
        table.gridColor = KXColor(kGrid);
    }

    void load(int count, bool showTotal) {
        std::vector<RowItemPtr> rows;
        for (int at = 0; at < count; ++at) {
            rows.push_back(adapter->makeRow(at, "r" + std::to_string(at % 3)));
        }
        table.setRows(rows, false);
        test::drainMainQueue();
        table.setShowTotal(showTotal);
        table.resize(300, 200);
        (void)table.grab();
    }

    QImage draw(GridType type, double start = 0, double height = 110) {
        table.setStartPoint(start);
        QuickTableGridRenderer renderer(table);
        renderer.rowHeight = 22;
        renderer.gridType = type;
        renderer.rectangle = QRectF(0, 0, 200, height);
        QImage picture(200, 110, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        renderer.draw(painter);
        return picture;
    }

    // The heights of the full-width horizontal lines, and the x of the
    // vertical ones (seen at the middle of the first row).
    static std::vector<int> horizontalLines(const QImage& picture) {
        std::vector<int> at;
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixelColor(150, y) == kGrid && picture.pixelColor(3, y) == kGrid) {
                at.push_back(y);
            }
        }
        return at;
    }
    static std::vector<int> verticalLines(const QImage& picture, int y) {
        std::vector<int> at;
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixelColor(x, y) == kGrid && picture.pixelColor(x, y + 2) == kGrid) {
                at.push_back(x);
            }
        }
        return at;
    }

    QApplication& application = test::tablesApplication();
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter(true);
    QuickTable table;
};

TEST_F(GridRendererTest, NoGridDrawsNothingButGroupHeadersStillGetTheirLine) {
    load(12, false);
    const QImage plain = draw(GridType::none);
    EXPECT_TRUE(horizontalLines(plain).empty());
    EXPECT_TRUE(verticalLines(plain, 10).empty());

    table.groupRows("name");
    ASSERT_EQ(table.tableGroups().size(), 3u);
    const QImage grouped = draw(GridType::none);
    // Three closed groups: one header line each, at the bottom of each header.
    EXPECT_EQ(horizontalLines(grouped), (std::vector<int>{22, 44, 66}));
    EXPECT_TRUE(verticalLines(grouped, 10).empty());
}

TEST_F(GridRendererTest, HorizontalGridOfOneColumnHasRowLinesOnly) {
    load(12, false);
    adapter->nameColumn()->setHidden(true);
    table.reloadData(false, false, true);
    (void)table.grab();
    ASSERT_EQ(table.visibleColumns().size(), 1u);
    const QImage picture = draw(GridType::horizontal);
    EXPECT_EQ(horizontalLines(picture), (std::vector<int>{22, 44, 66, 88}));
    EXPECT_TRUE(verticalLines(picture, 10).empty());
    const QImage both = draw(GridType::verticalHorizontal);
    EXPECT_TRUE(verticalLines(both, 10).empty()); // the first column's left edge has none
}

TEST_F(GridRendererTest, TheRowUnderTheTotalsHasNoBottomLine) {
    for (const bool total : {false, true}) {
        load(12, total);
        // Rows end at 22, 44, 66 and 88; the totals row takes the lowest 22
        // of the 100, so the row ending at 88 lies partly under it.
        const auto lines = horizontalLines(draw(GridType::horizontal, 0, 100));
        const std::vector<int> expected =
            total ? std::vector<int>{22, 44, 66} : std::vector<int>{22, 44, 66, 88};
        EXPECT_EQ(lines, expected) << total;
    }
}

TEST_F(GridRendererTest, AScrolledTableStartsHalfARowUp) {
    load(30, false);
    const QImage picture = draw(GridType::verticalHorizontal, 2.5);
    // Row 2's bottom edge is half a row below the top.
    EXPECT_EQ(horizontalLines(picture), (std::vector<int>{11, 33, 55, 77, 99}));
    const auto columnLines = verticalLines(picture, 5);
    ASSERT_EQ(columnLines.size(), 1u);
    EXPECT_NEAR(columnLines[0], table.visibleColumns()[0].width, 1.0);
}

} // namespace
} // namespace quantelo
