/*
 * Checks how a QuickTable turns its columns into header menu items, a saved order and a list of
 * settings, and how it passes mouse clicks on. The fixture gives one table an adapter with five
 * columns and a delegate that records visibility changes. Tests then build the menu, toggle items
 * and read the outcome from the column objects, the visible columns and the delegate. Columns are
 * shared between adapter and table, so a change made through the menu shows in the dictionary at
 * once. The last test stands apart, with its own table and real mouse events.
 */
#include "../../TableTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableDelegate.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <algorithm>

namespace quantelo {
namespace {

// Columns a, b and c (b hidden), an unavailable column and a separator column.
class HeaderMenuAdapter : public QuickTableAdapter {
public:
    // The order of the appends matters: the column order and settings tests expect a, b, c, gone
    // and the separator in the places 0 to 4.
    void createColumns() override {
        for (const char* identifier : {"a", "b", "c"}) {
            columnsDictionary.append(std::make_shared<ColumnItem>(identifier, identifier, 50));
        }
        columnsDictionary.column("b")->hidden = true;
        auto unavailable = std::make_shared<ColumnItem>("gone", "gone", 50);
        // An unavailable column differs from a hidden one: b is still listed in the menu,
        // unchecked, while this one gets no menu line and no settings entry.
        unavailable->available = false;
        columnsDictionary.append(unavailable);
        columnsDictionary.append(std::make_shared<ColumnItem>("SEPARATOR_ITEM_IDENTIFIER", "", 0));
    }
    void didApplyFilter(QuickTableAdapter& /*adapter*/) {}
};

class CountingVisibilityDelegate : public QuickTableDelegate {
public:
    void quickTableColumnVisibilityChanged(QuickTable& /*table*/, QAction* item) override {
        // Keeps the pointer so that a test can tell which item was reported as well as how often.
        // The pointers are compared and counted, not dereferenced.
        items.push_back(item);
    }
    std::vector<QAction*> items;
};

// The menu as texts: "|" a separator, "[x] a" a checked item, "[ ] b" an unchecked one.
std::vector<std::string> headerMenuShape(const QMenu& menu) {
    std::vector<std::string> shape;
    for (const auto* item : menu.actions()) {
        if (item->isSeparator()) {
            shape.emplace_back("|");
        } else {
            shape.push_back((item->isChecked() ? "[x] " : "[ ] ") + item->text().toStdString());
        }
    }
    return shape;
}

// Looks an item up by the column identifier in its data, because its text is localized. The first
// match wins, and the result is null when no item carries the identifier.
QAction* headerMenuItem(const QMenu& menu, const std::string& identifier) {
    const auto actions = menu.actions();
    const auto found = std::find_if(actions.begin(), actions.end(), [&](const QAction* item) {
        return item->data().toString().toStdString() == identifier;
    });
    return found == actions.end() ? nullptr : *found;
}

// Scroll bars 13 points wide.
class HeaderMenuScrollerStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Other metrics go on to the base style, so the scroll bar extent alone is fixed and the
        // width sums below do not depend on the platform.
        return metric == PM_ScrollBarExtent ? 13 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class QuickTableHeaderMenuTest : public ::testing::Test {
protected:
    QuickTableHeaderMenuTest() {
        test::tablesApplication();
        // The columns have to exist before the table takes the adapter, so this comes ahead of
        // setAdapter.
        adapter->setUp();
        table.setAdapter(adapter);
        table.setDelegate(delegate);
    }

    // Made before the widgets below.
    QApplication& application = test::tablesApplication();
    std::shared_ptr<HeaderMenuAdapter> adapter = std::make_shared<HeaderMenuAdapter>();
    std::shared_ptr<CountingVisibilityDelegate> delegate = std::make_shared<CountingVisibilityDelegate>();
    // Outlives the table that uses it.
    HeaderMenuScrollerStyle scrollerStyle;
    QuickTable table;
};

TEST_F(QuickTableHeaderMenuTest, MenuListsTheAvailableColumnsCheckedWhileShown) {
    // Of the five names, "missing" has no column and "gone" is unavailable; both are skipped
    // without leaving a gap or a separator.
    table.buildHeaderMenu({"a", "b", "missing", "gone", "c"});
    const std::string filtering = "[x] " + localized("table.filtering");
    EXPECT_EQ(headerMenuShape(*table.headerMenu()),
              (std::vector<std::string>{filtering, "|", "[x] " + localized("a"), "[ ] " + localized("b"),
                                        "[x] " + localized("c"), "|"}));

    const QImage picture = table.headerMenu()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((test::tablesArtefactFolder() / "header-menu.png").string()));

    // A separator column gives a separator; a second build keeps one filtering item.
    table.buildHeaderMenu({"a", "SEPARATOR_ITEM_IDENTIFIER", "c"});
    const auto shape = headerMenuShape(*table.headerMenu());
    // The filtering item is added once per menu, not once per build.
    EXPECT_EQ(std::count(shape.begin(), shape.end(), filtering), 1);
    // Comparing the last five entries looks at what the second build appended, whatever stands
    // ahead of it.
    EXPECT_EQ(std::vector<std::string>(shape.end() - 5, shape.end()),
              (std::vector<std::string>{"|", "[x] " + localized("a"), "|", "[x] " + localized("c"), "|"}));
}

TEST_F(QuickTableHeaderMenuTest, UncheckingHidesTheColumnAndSharesTheWidth) {
    // Scroll bars always shown, 13 points wide.
    table.setStyle(&scrollerStyle);
    table.setUsesLegacyScrollers(true);
    // 413 is chosen so that 400 points remain beside the scroll bar, which divides into 4 × 100 or
    // 3 × 133.33.
    table.resize(413, 200);
    table.buildHeaderMenu({"a", "b", "c"});
    // Shown again from the menu as the user picks it: b joins a and c.
    headerMenuItem(*table.headerMenu(), "b")->trigger();
    auto b = adapter->columnsDictionary.column("b");
    EXPECT_FALSE(b->hidden);
    EXPECT_FALSE(b->hiddenCell);
    ASSERT_EQ(delegate->items.size(), 1U);
    // The delegate gets the very action that was triggered, not a copy or a rebuilt item.
    EXPECT_EQ(delegate->items[0], headerMenuItem(*table.headerMenu(), "b"));
    ASSERT_EQ(table.visibleColumns().size(), 3U);

    // A fourth column: 413 points less the 13-point scroller share 100 each.
    auto d = std::make_shared<ColumnItem>("d", "d", 10);
    adapter->columnsDictionary.append(d);
    // This column joins after setAdapter, so it is tied to the table by hand; the setHidden call
    // below can then reach the table and lay the columns out again.
    d->setColumnItemDelegate(&table, &table);
    table.buildHeaderMenu({"d"});
    d->setHidden(false);
    ASSERT_EQ(table.visibleColumns().size(), 4U);
    // The columns began with widths of 50 and 10, so equal results show that the room is split
    // evenly and not in proportion to the old widths.
    for (const auto& visible : table.visibleColumns()) {
        EXPECT_DOUBLE_EQ(visible.width, 100) << visible.column->identifier;
    }

    // The latest build named only d, yet a is still found: building adds to the menu and leaves
    // the earlier items in place.
    auto* itemA = headerMenuItem(*table.headerMenu(), "a");
    // Called directly instead of through trigger(), so Qt does not flip the check mark. The
    // unchecked state expected below has to come from toggleColumnFromMenu itself.
    table.toggleColumnFromMenu(itemA);
    const auto a = adapter->columnsDictionary.column("a");
    EXPECT_TRUE(a->hidden);
    EXPECT_TRUE(a->hiddenCell);
    EXPECT_FALSE(itemA->isChecked());
    EXPECT_EQ(delegate->items.size(), 2U);
    ASSERT_EQ(table.visibleColumns().size(), 3U);
    for (const auto& visible : table.visibleColumns()) {
        // 400 / 3 has no exact binary value, hence a tolerance here where the four-column case
        // compares doubles directly.
        EXPECT_NEAR(visible.width, 400.0 / 3, 1e-9) << visible.column->identifier;
        // The share is stored in the column, as the table saves it.
        EXPECT_NEAR(visible.column->width, 400.0 / 3, 1e-9) << visible.column->identifier;
    }
}

TEST_F(QuickTableHeaderMenuTest, AnItemWithoutAColumnOnlyRefreshesTheColumns) {
    table.resize(300, 100);
    QAction stray(QStringLiteral("stray"));
    stray.setData(QStringLiteral("missing"));
    stray.setCheckable(true);
    stray.setChecked(true);
    table.toggleColumnFromMenu(&stray);
    // The mark stays as it was, since there is no column whose state it could follow. The two
    // visible columns are a and c.
    EXPECT_TRUE(stray.isChecked());
    EXPECT_TRUE(delegate->items.empty());
    EXPECT_EQ(table.visibleColumns().size(), 2U);
}

TEST_F(QuickTableHeaderMenuTest, ColumnOrderFollowsTheSavedListStably) {
    // The listed columns take 0 and 1 in list order. "unknown" uses up no number, so c, which the
    // list leaves out, follows with 2.
    table.applyColumnOrder({"b", "a", "unknown"});
    std::vector<std::pair<std::string, int>> order;
    for (const auto& column : adapter->columnsDictionary.orderedColumns()) {
        order.emplace_back(column->identifier, column->columnOrder);
    }
    // The unavailable and separator columns keep their orders 3 and 4.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{
                         {"b", 0}, {"a", 1}, {"c", 2}, {"gone", 3}, {"SEPARATOR_ITEM_IDENTIFIER", 4}}));
}

std::vector<std::string> headerMenuPropertyKeys(const DynPropertyList& properties) {
    std::vector<std::string> keys;
    for (const auto& property : properties) {
        // A property without a key yields an empty string, which keeps the indexes of the others
        // aligned with the list.
        keys.push_back(property->key.value_or(""));
    }
    return keys;
}

TEST_F(QuickTableHeaderMenuTest, SettingsListTheNineTableRowsThenTheColumns) {
    // A table without an adapter has no column entries, which leaves the nine table rows alone.
    // Being secondary changes six of the keys; the alternative, right-selected and total colours
    // keep the plain ones.
    QuickTable bare;
    bare.setIsSecondary(true);
    EXPECT_EQ(
        headerMenuPropertyKeys(bare.colorProperties(false)),
        (std::vector<std::string>{"property.gridShow.secondary", "property.backgroundColors.secondary",
                                  "property.gridColors.secondary", "property.columnsHeaderColors.secondary",
                                  "property.rowColors.secondary", "property.alternativeBackColors",
                                  "property.selectedColors.secondary", "property.rightSelectedColors",
                                  "property.totalColors"}));

    // The available columns follow: working order, or the order they were added in for the defaults.
    table.applyColumnOrder({"c", "b", "a"});
    const auto keys = headerMenuPropertyKeys(table.colorProperties(false));
    // The unavailable column has none; the separator column is available.
    ASSERT_EQ(keys.size(), 13U);
    // Entries 0 to 8 are the table rows, so the columns begin at 9. The hidden b is among them:
    // availability decides here, not visibility.
    EXPECT_EQ(std::vector<std::string>(keys.begin() + 9, keys.end()),
              (std::vector<std::string>{"c", "b", "a", "SEPARATOR_ITEM_IDENTIFIER"}));
    const auto defaults = headerMenuPropertyKeys(table.colorProperties(true));
    EXPECT_EQ(std::vector<std::string>(defaults.begin() + 9, defaults.end()),
              (std::vector<std::string>{"a", "b", "c", "SEPARATOR_ITEM_IDENTIFIER"}));
}

TEST_F(QuickTableHeaderMenuTest, GridChoicesAndColourEditsReachTheTable) {
    // The indexes used below rest on the row order checked in the previous test: 0 is the grid
    // choice, 2 the grid colours and 4 the row colours. A cast to the wrong kind throws and fails
    // the test.
    const auto properties = table.colorProperties(false);
    auto& grid = dynamic_cast<PopUpDynProperty&>(*properties[0]);
    EXPECT_EQ(grid.priority, 900);
    grid.closure(2);
    EXPECT_EQ(table.gridType, GridType::vertical);
    // 7 is no valid choice, so the earlier value has to survive it.
    grid.closure(7);
    EXPECT_EQ(table.gridType, GridType::vertical);

    auto& rows = dynamic_cast<ColorDoubleDynProperty&>(*properties[4]);
    const KXColor red(Qt::red);
    rows.closure1(red);
    EXPECT_EQ(table.rowBackgroundColor.light, QColor(Qt::red));
    // A property that reports no colour changes nothing.
    const QColor text = table.rowTextColor.light;
    rows.closure2(std::nullopt);
    EXPECT_EQ(table.rowTextColor.light, text);
    // Goes through the property's own setter instead of its closure, and the check reads the dark
    // half of the colour where the row checks read the light one.
    dynamic_cast<ColorDynProperty&>(*properties[2]).setValue(red);
    EXPECT_EQ(table.gridColor.dark, QColor(Qt::red));
}

class SelectionCountingDelegate : public QuickTableDelegate {
public:
    void quickTableDidSelectRows(QuickTable& /*table*/, const Rows& /*rows*/) override { ++selections; }
    int selections = 0;
};

// Qt reports a double click as press, release, double click, release. The first release selects,
// giving 1; the second must be swallowed and leave 1; the next plain click gives 2, which shows
// that the swallowing ends with that one release.
TEST(QuickTableMouseTest, TheReleaseOfADoubleClickReachesNoRenderer) {
    test::tablesApplication();
    auto adapter = test::makeTestAdapter();
    QuickTable table;
    table.setAdapter(adapter);
    const auto delegate = std::make_shared<SelectionCountingDelegate>();
    table.setDelegate(delegate);
    table.setRows({adapter->makeRow(1, "a"), adapter->makeRow(2, "b")}, false);
    test::drainMainQueue();
    // Sizing and then grabbing the table gets it laid out and painted before the first event, so
    // that the clicks have row rectangles to hit.
    table.resize(300, 120);
    (void)table.grab();
    // 33 points down is the middle of the first row, just under the 22-point header.
    const QPointF row(50, 22 + 11);
    auto send = [&](QEvent::Type type) {
        // On a release the button is still named as the cause but is no longer among the buttons
        // held, as Qt reports it.
        QMouseEvent event(type, row, table.mapToGlobal(row), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the counter can be read straight after each
        // step.
        QApplication::sendEvent(&table, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(delegate->selections, 1);
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(delegate->selections, 1);
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(delegate->selections, 2);
}

} // namespace
} // namespace quantelo
