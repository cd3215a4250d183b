// The message's tree and the statistics chart.

#include "MessageLogTestSupport.h"

#include "codec/wire/Group.h"
#include "codec/wire/GroupTypeFwd.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/inputs/KXPopUpButton.h"
#include "reports/messagelog/MessageDetailViewController.h"
#include "reports/messagelog/MessageStatisticViewController.h"
#include "reports/messagelog/PieChartView.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// The tree's rows, depth first, each indented by its level.
std::vector<std::string> treeRows(const QAbstractItemModel& model, const QModelIndex& parent = {},
                                  int level = 0) {
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // Two spaces per level, so a field inside a group inside a group starts four spaces in.
        // Column 0 alone is read.
        rows.push_back(std::string(static_cast<std::size_t>(level) * 2, ' ') +
                       model.data(index).toString().toStdString());
        // The children's rows are appended straight after their parent and before the next
        // sibling, which gives the flat list its depth-first order. The recursion ends at an index
        // with no rows beneath it.
        const auto below = treeRows(model, index, level + 1);
        rows.insert(rows.end(), below.begin(), below.end());
    }
    return rows;
}

class MessageDetailAndStatisticsTest : public ::testing::Test {
protected:
    test::MessageLogWorld world;
};

TEST_F(MessageDetailAndStatisticsTest, FieldsThenGroupsByAscendingTypeSecretsMasked) {
    auto message = std::make_shared<Message>(static_cast<std::int16_t>(42));
    setString(*message, FieldID::login, "demo");
    // Added out of order: the tree lists type 2 before 5000.
    setInt32(*message->addGroup(5000), FieldID::accountId, 9);
    auto known = message->addGroup(2);
    setString(*known, FieldID::password, "hunter2-secret");
    // Type 5000 occurs twice, here beneath group 2 and once at the root, so the expected rows tell
    // the two apart by indent alone.
    setInt32(*known->addGroup(5000), FieldID::routeId, 7);
    // Set after both groups, yet expected above them: a level lists its fields first, whatever the
    // order of the calls.
    setInt32(*message, FieldID::routeId, 7);
    // The name comes from the codec, so the test doesn't spell it out. Dereferencing the result
    // needs type 2 to be a known one; 5000 is expected without a name, as "Group [5000]".
    const std::string knownName(toString(*groupTypeFromRaw(2)));

    MessageDetailViewController detail(world.context, message, QStringLiteral("logon(42)"));
    detail.loadViewIfNeeded();
    const auto rows = treeRows(*detail.outlineView()->model());
    // The mask is ten asterisks for a password of 14 characters, so it doesn't give the length
    // away, and it applies inside a group too. routeId stays the raw 7 although the world's cache
    // names route 7 SIMDEMO.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "login[3]=demo",
                        "routeId[85]=7",
                        "Group " + knownName + "[2]",
                        "  password[4]='**********'",
                        "  Group [5000]",
                        "    routeId[85]=7",
                        "Group [5000]",
                        "  accountId[89]=9",
                    }));
    // Opens expanded; collapse and expand all act on every level.
    const QModelIndex first = detail.outlineView()->model()->index(2, 0);
    // Root rows 0 and 1 are the two fields, so row 2 is group 2; beneath it row 0 is the password
    // and row 1 the nested group.
    const QModelIndex nested = detail.outlineView()->model()->index(1, 0, first);
    EXPECT_TRUE(detail.outlineView()->isExpanded(first));
    EXPECT_TRUE(detail.outlineView()->isExpanded(nested));
    detail.collapseButtonAction();
    EXPECT_FALSE(detail.outlineView()->isExpanded(first));
    detail.expandButtonAction();
    EXPECT_TRUE(detail.outlineView()->isExpanded(first));
    EXPECT_TRUE(detail.outlineView()->isExpanded(nested));
    EXPECT_EQ(detail.holderClassName(), "MessageDetailViewController");

    // Decoded: no message, no rows.
    MessageDetailViewController decoded(world.context);
    decoded.loadViewIfNeeded();
    EXPECT_EQ(decoded.outlineView()->model()->rowCount(), 0);
}

// A data source of fixed items.
class FixedItems : public PieChartViewDataSource {
public:
    std::vector<PieChartItem> items;
    // Held apart from the items and not summed from them, so a test must set both. That also
    // allows a total of 0 with an item present.
    double total = 0;
    double chartTotal() const override { return total; }
    std::size_t itemCount() const override { return items.size(); }
    // No bounds check: the index must be below itemCount().
    PieChartItem itemAt(std::size_t index) const override { return items[index]; }
    // Colours alternate by position, so item 0 is red and item 1 blue in the pixel checks.
    QColor colorAt(std::size_t index) override { return index % 2 == 0 ? QColor(Qt::red) : QColor(Qt::blue); }
};

// Grabbing paints the widget without showing it. At 200 by 200 the centre is (100, 100), and the
// positions checked are image pixels, which match widget coordinates at a device pixel ratio of 1.
QImage drawn(PieChartView& chart) {
    chart.resize(200, 200);
    return chart.grab().toImage();
}

TEST_F(MessageDetailAndStatisticsTest, ThePieDrawsItsCircleSlicesAndLabels) {
    PieChartView chart;
    // No data source: a grey circle.
    QImage picture = drawn(chart);
    EXPECT_EQ(picture.pixelColor(100, 100), QColor(Qt::gray));
    FixedItems items;
    // The chart is given the address, so later edits to items appear at the next drawn() without
    // setting the source again.
    chart.dataSource = &items;
    // A total of 0: the white circle only.
    items.items = {PieChartItem(QStringLiteral("a"), 0)};
    items.total = 0;
    picture = drawn(chart);
    EXPECT_EQ(picture.pixelColor(100, 100), QColor(Qt::white));
    // For a chart total of 0 the view holds 1.0, so a share computed as value / totalValue stays
    // finite: 0 / 1.0 is 0.
    EXPECT_DOUBLE_EQ(chart.totalValue, 1.0);
    // One item: the whole circle, labelled 100.0%.
    items.items = {PieChartItem(QStringLiteral("a"), 5)};
    items.total = 5;
    picture = drawn(chart);
    EXPECT_EQ(picture.pixelColor(30, 100), QColor(Qt::red));
    EXPECT_EQ(chart.labelsDrawn(), 1);
    // Counter-clockwise from the top: the first quarter is the top left.
    items.items = {PieChartItem(QStringLiteral("a"), 1), PieChartItem(QStringLiteral("b"), 3)};
    items.total = 4;
    picture = drawn(chart);
    // Item a has 1 of 4, a quarter turn, and b the remaining three quarters. (70, 70) lies up and
    // left of the centre, inside a's quarter; a clockwise pie would paint (130, 70) red instead.
    EXPECT_EQ(picture.pixelColor(70, 70), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(130, 70), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(130, 130), QColor(Qt::blue));
    // A wide view centres the circle at full height.
    chart.resize(300, 100);
    // The side is the shorter edge, 100, and the rest is split evenly: (300 - 100) / 2 = 100 on
    // the left. The tall view below gets the same offset at the top.
    EXPECT_EQ(chart.pieRect(), QRectF(100, 0, 100, 100));
    chart.resize(100, 300);
    EXPECT_EQ(chart.pieRect(), QRectF(0, 100, 100, 100));
}

TEST_F(MessageDetailAndStatisticsTest, PercentLabelsAreWholeNumbers) {
    EXPECT_EQ(PieChartView::percentText(1.0 / 3.0), QStringLiteral("33.0%"));
    EXPECT_EQ(PieChartView::percentText(0.254), QStringLiteral("25.0%"));
    // 0.125 is exactly 12.5 percent, a true half, and goes up to 13; rounding halves to even would
    // give 12. The digit after the point stays 0 in all four cases.
    EXPECT_EQ(PieChartView::percentText(0.125), QStringLiteral("13.0%"));
    EXPECT_EQ(PieChartView::percentText(1.0), QStringLiteral("100.0%"));
}

TEST_F(MessageDetailAndStatisticsTest, TheMeasureChangesSizesNotOrderColoursOrLegend) {
    MessageStatisticViewController window;
    EXPECT_EQ(window.chartDescription, QStringLiteral("Chart"));
    // Each entry is {length, count}: the lengths add up to 240 + 100 + 60 = 400 and the counts to
    // 3 + 1 + 6 = 10.
    window.statisticDictionary = {{"newOrder", {240, 3}}, {"logon", {100, 1}}, {"quote", {60, 6}}};
    window.loadViewIfNeeded();
    EXPECT_EQ(window.totalCount, 10);
    EXPECT_EQ(window.totalLength, 400);
    EXPECT_EQ(window.puSortRule()->currentText(), QStringLiteral("Length"));
    // Takes name and colour in index order, so one comparison of two snapshots covers order,
    // labels and colours together.
    const auto snapshot = [&window] {
        std::vector<std::pair<std::string, QRgb>> out;
        for (std::size_t i = 0; i < window.itemCount(); ++i) {
            out.emplace_back(window.itemAt(i).name.toStdString(), window.colorAt(i).rgb());
        }
        return out;
    };
    const auto byLength = snapshot();
    // newOrder is the longest but sits at index 1, behind logon, so the slices aren't sorted by
    // length.
    EXPECT_EQ(byLength[1].first, "newOrder: length - 240, count - 3");
    EXPECT_DOUBLE_EQ(window.itemAt(1).value, 240);
    EXPECT_DOUBLE_EQ(window.chartTotal(), 400);
    window.puSortRule()->setCurrentIndex(1);
    EXPECT_EQ(window.puSortRule()->currentText(), QStringLiteral("Count"));
    EXPECT_EQ(snapshot(), byLength);
    // The value goes from 240 to 3 and the total from 400 to 10, so newOrder's share falls from 60
    // to 30 percent while its place and colour stay.
    EXPECT_DOUBLE_EQ(window.itemAt(1).value, 3);
    EXPECT_DOUBLE_EQ(window.chartTotal(), 10);
    // Every type in the legend, thin slices too.
    EXPECT_EQ(window.pieChartView()->legendTable()->model()->rowCount(), 3);
    // The text carries both measures, which is why it reads the same while Count is selected.
    EXPECT_EQ(window.pieChartView()->legendTable()->model()->index(0, 0).data().toString(),
              QStringLiteral("logon: length - 100, count - 1"));
    // Another title: no total, no values.
    window.puSortRule()->addItem(QStringLiteral("Other"));
    window.puSortRule()->setCurrentIndex(2);
    EXPECT_DOUBLE_EQ(window.chartTotal(), 0);
    EXPECT_DOUBLE_EQ(window.itemAt(0).value, 0);
}

} // namespace
} // namespace quantelo
