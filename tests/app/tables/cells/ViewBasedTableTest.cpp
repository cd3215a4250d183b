#include "../TableTestSupport.h"

#include "tables/cells/ViewBasedTable.h"

#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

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
    EXPECT_EQ(delegate.actions, (std::vector<int>{0, 1}));
    EXPECT_FALSE(table.tableView()->validateProposedFirstResponder(&edit, nullptr));

    table.setIsEnabled(false);
    EXPECT_FALSE(table.tableView()->isEnabled() || table.addButton()->isEnabled() ||
                 table.removeButton()->isEnabled());
    table.setIsEnabled(true);
    EXPECT_TRUE(table.tableView()->isEnabled() && table.addButton()->isEnabled() &&
                table.removeButton()->isEnabled());
}

} // namespace
} // namespace quantelo
