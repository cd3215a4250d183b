/*
 * Drives a ViewBasedTable through its two buttons and its focus question, then takes its picture
 * in both themes. A click travels from the button to the table and on to the delegate, where
 * SegmentsDelegate writes down the action number for the test to compare. The focus question takes
 * the same way and comes back as yes or no. The picture test depends on a shared theme reader,
 * installed before each table is built and cleared when done.
 */
#include "../TableTestSupport.h"

#include "tables/cells/ViewBasedTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Records the actions the table passes on and answers focus requests from a flag. The flag starts
// as false, so a test that leaves it alone sees refusals.
class SegmentsDelegate : public QObject, public ViewBasedTableDelegate {
public:
    void tableControlClicked(QTableWidget& /*tableView*/, int action) override { actions.push_back(action); }
    bool shouldAcceptFirstResponder(QTableWidget& /*tableView*/, QWidget* /*proposed*/) override {
        return accept;
    }
    std::vector<int> actions;
    bool accept = false;
};

TEST(ViewBasedTableTest, SegmentsReachOnlyADelegateAndDisablingTakesBoth) {
    test::tablesApplication();
    ViewBasedTable table;
    EXPECT_EQ(table.tableView()->columnCount(), 1);
    EXPECT_EQ(table.tableControlBackground()->height(), ViewBasedTable::kBarHeight);
    // Without a delegate the segments do nothing and every widget may take the focus.
    table.addButton()->click();
    QLineEdit edit;
    EXPECT_TRUE(table.admitsFirstResponder(&edit));
    EXPECT_TRUE(table.tableView()->validateProposedFirstResponder(&edit, nullptr));

    SegmentsDelegate delegate;
    table.setDelegate(&delegate, &delegate);
    table.addButton()->click();
    table.removeButton()->click();
    table.segmentControlAction(7);
    // Add gives 0 and remove gives 1. The click made before the delegate was set is not replayed,
    // and action 7 matches neither segment, so it leaves no entry.
    EXPECT_EQ(delegate.actions, (std::vector<int>{0, 1}));
    EXPECT_FALSE(table.tableView()->validateProposedFirstResponder(&edit, nullptr));

    table.setIsEnabled(false);
    // One OR over three widgets: a single one left enabled fails the check.
    EXPECT_FALSE(table.tableView()->isEnabled() || table.addButton()->isEnabled() ||
                 table.removeButton()->isEnabled());
    table.setIsEnabled(true);
    EXPECT_TRUE(table.tableView()->isEnabled() && table.addButton()->isEnabled() &&
                table.removeButton()->isEnabled());
}

TEST(ViewBasedTableTest, TheDarkThemeJoinsTheSegmentsIntoACapsule) {
    test::tablesApplication();
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(rawValue(theme));
        ColorManager::applyTheme(theme);
        // The lambda holds its own copy of the theme, so the reader stays usable after this
        // round's loop variable is gone.
        installColorThemeReader([theme] { return theme; });
        ViewBasedTable table;
        table.tableView()->setRowCount(2);
        table.resize(220, 90);
        table.show();
        test::drainMainQueue();
        const QImage picture = table.grab().toImage();
        picture.save(QString::fromStdString(
            (test::tablesArtefactFolder() /
             (theme == ColorTheme::dark ? "segments-capsule-dark.png" : "segments-light.png"))
                .string()));
        const bool dark = theme == ColorTheme::dark;
        EXPECT_EQ(table.segmentStyle(),
                  dark ? ViewBasedTable::SegmentStyle::capsule : ViewBasedTable::SegmentStyle::automatic);
        // The capsule's rounded left end: its corner shows the bar behind
        // it, the straight top edge past the rounding is the segment's border.
        const QPoint segment = table.tableControlBackground()->geometry().topLeft() +
                               table.addButton()->geometry().topLeft() + QPoint(4, 2);
        // Sampled 4 right and 2 down from the button's corner, inside the rounding; the edge
        // sample lies 12 further right, at 16 and 2.
        const QColor corner = picture.pixelColor(segment);
        const QColor edge = picture.pixelColor(segment + QPoint(12, 0));
        const QColor border = Colors::shared().color(ColorEntry::borderColor);
        if (dark) {
            EXPECT_NE(corner, border);
            EXPECT_EQ(edge, border);
        }
    }
    installColorThemeReader(nullptr);
}

} // namespace
} // namespace quantelo
