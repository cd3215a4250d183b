/*
 * Drives a QuickTable through a small two-column adapter and checks column layout, selection,
 * saved state, row changes and painting. Row changes asked of the table are applied through the
 * main queue, so the tests call drainMainQueue before they read the adapter's rows or paint. The
 * picture test also writes images to an artefact folder and swaps the colour theme reader, which
 * it puts back on the shared settings at its end.
 */
#include "TableTestSupport.h"

#include "settings/Settings.h"
#include "tables/QuickTable.h"
#include "tables/QuickTableDelegate.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QImage>
#include <QJsonDocument>
#include <QPixmap>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quantelo {
namespace {

using test::drainMainQueue;
using test::makeTestAdapter;
using test::namesOf;

class QuickTableTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so makeTestAdapter cannot count on this call
    // having been made. Each test gets a new fixture, so widths and rows changed on the adapter do
    // not reach the next test.
    QuickTableTest() { test::tablesApplication(); }

    std::shared_ptr<test::TestAdapter> adapter = makeTestAdapter(true);
};

TEST_F(QuickTableTest, ScalesColumnsToTheContentWidth) {
    QuickTable table;
    table.setAdapter(adapter);
    table.resize(800, 200);
    table.layoutColumns();
    ASSERT_EQ(table.visibleColumns().size(), 2U);
    // The two columns share the width 1 to 3: 800 gives 200 and 600, and 400 below gives 100 and
    // 300.
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 200);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 600);
    table.resize(400, 200);
    table.layoutColumns();
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 100);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 300);

    // A total width of 0 keeps the columns' own widths.
    adapter->numberColumn()->width = 0;
    adapter->nameColumn()->width = 0;
    table.layoutColumns();
    // Scaling by share would compute 400 * 0 / 0 here, which is NaN and equals nothing, so both
    // checks would fail.
    EXPECT_DOUBLE_EQ(table.visibleColumns()[0].width, 0);
    EXPECT_DOUBLE_EQ(table.visibleColumns()[1].width, 0);
}

TEST_F(QuickTableTest, LegacyScrollersTakeTheirWidthFromTheContent) {
    QuickTable table;
    table.resize(500, 100);
    EXPECT_DOUBLE_EQ(table.contentWidth(), 500);
    table.setUsesLegacyScrollers(true);
    // The scroller takes 13: 500 - 13 = 487.
    EXPECT_DOUBLE_EQ(table.contentWidth(), 487);
}

TEST_F(QuickTableTest, SelectRowOutsideTheRowsOnlyClears) {
    QuickTable table;
    table.setAdapter(adapter);
    // The rows are put into the adapter directly, not through the table, so applyFilter is called
    // by hand and no queue needs draining.
    adapter->arrayRowItems = {adapter->makeRow(1, "a"), adapter->makeRow(2, "b")};
    adapter->applyFilter();
    table.selectRow(1);
    EXPECT_TRUE(adapter->arrayRowItems[0]->isSelected);
    EXPECT_FALSE(adapter->arrayRowItems[1]->isSelected);
    // Row numbers start at 1, so with two rows 0 and 3 lie just outside either end. The pass with
    // 0 has to clear the selected row; 3 and -1 then start with nothing selected and must leave it
    // so.
    for (const int outside : {0, 3, -1}) {
        table.selectRow(outside);
        EXPECT_FALSE(adapter->arrayRowItems[0]->isSelected);
        EXPECT_FALSE(adapter->arrayRowItems[1]->isSelected);
    }
}

TEST_F(QuickTableTest, StateRoundTripsAndNeedsItsRequiredKeys) {
    QuickTable table;
    // The spelling "opendGroups" is part of the saved format: under any other name the key counts
    // as missing and decodeState returns false.
    const auto state = QJsonDocument::fromJson(R"({"isGrouped": true, "opendGroups": {"A": true, "B": false},
        "groupByIdentifier": "name", "showTotal": true,
        "sortingDescriptor": {"key": "number", "ascending": false}})")
                           .object();
    ASSERT_TRUE(table.decodeState(state));
    EXPECT_EQ(table.openGroups(), (std::map<QString, bool>{{"A", true}, {"B", false}}));
    EXPECT_EQ(table.sortDescriptor(), (QuickTableSortDescriptor{"number", false}));
    EXPECT_TRUE(table.showTotal());

    QuickTable copy;
    // Decoding succeeds only if encodeState wrote all four required keys, so this also checks that
    // the encoded form is complete.
    ASSERT_TRUE(copy.decodeState(table.encodeState()));
    EXPECT_EQ(copy.encodeState(), table.encodeState());

    // The copy still holds the descending sort on "number" from the decode above. Expecting the
    // default shows that a missing descriptor resets the sort instead of keeping the old one.
    auto withoutSort = state;
    withoutSort.remove("sortingDescriptor");
    ASSERT_TRUE(copy.decodeState(withoutSort));
    EXPECT_EQ(copy.sortDescriptor(), QuickTableSortDescriptor{});

    // The state still lists the groups A and B; with isGrouped false they must be dropped, along
    // with those the copy already had.
    auto ungrouped = state;
    ungrouped["isGrouped"] = false;
    ASSERT_TRUE(copy.decodeState(ungrouped));
    EXPECT_TRUE(copy.openGroups().empty());

    for (const char* key : {"isGrouped", "opendGroups", "groupByIdentifier", "showTotal"}) {
        SCOPED_TRACE(key);
        auto broken = state;
        broken.remove(key);
        EXPECT_FALSE(copy.decodeState(broken));
        // 12 is the wrong type for each of the four keys (booleans, an object and a string), so a
        // wrong type must be refused just like a missing key.
        broken[key] = 12;
        EXPECT_FALSE(copy.decodeState(broken));
    }
}

TEST_F(QuickTableTest, AddRowsGoToTheFrontInTheirOrder) {
    QuickTable table;
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a"), adapter->makeRow(2, "b")}, false);
    table.addRows({adapter->makeRow(3, "x"), adapter->makeRow(4, "y")}, false);
    drainMainQueue();
    // Pushing the new rows to the front one at a time would give y, x, a, b; the block has to keep
    // its own order.
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"x", "y", "a", "b"}));
}

// Records the thread of every delegate call.
class ThreadRecordingDelegate : public QuickTableDelegate {
public:
    void quickTableRowsDidChange(QuickTable& /*table*/) override {
        ++calls;
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            ++offMainCalls;
        }
    }
    // Atomic because a call is counted on whichever thread makes it.
    std::atomic<int> calls{0};
    std::atomic<int> offMainCalls{0};
};

TEST_F(QuickTableTest, RowChangesApplyInCallOrderFromAnyThread) {
    QuickTable table;
    ThreadRecordingDelegate delegate;
    table.setDelegate(&delegate);
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a")}, false);
    drainMainQueue();

    // From the main thread: the clear must not come after the add.
    table.removeAllRows();
    // If the add were applied at once and the clear only queued, the clear would run last and
    // leave the table empty.
    table.addRows({adapter->makeRow(2, "b")}, false);
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"b"}));

    // From a worker thread, the same.
    const auto c = adapter->makeRow(3, "c");
    std::thread worker([&table, c] {
        table.removeAllRows();
        table.addRows({c}, false);
    });
    // Joining first means both calls have been made before the drain; otherwise the drain could
    // run between them and miss the new row. It also keeps the table, captured by reference, alive
    // for the worker.
    worker.join();
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"c"}));
    // Without this check the next one would pass even if the delegate were never called.
    EXPECT_GT(delegate.calls.load(), 0);
    EXPECT_EQ(delegate.offMainCalls.load(), 0);
}

TEST_F(QuickTableTest, RemovingARowNoLongerInTheTableChangesNothing) {
    QuickTable table;
    table.setAdapter(adapter);
    const auto a = adapter->makeRow(1, "a");
    table.setRows({a, adapter->makeRow(2, "b")}, false);
    table.removeRows({a});
    // Both removals are asked for before the drain, so the second one finds the row already gone.
    // It must not take "b" in its place.
    table.removeRows({a});
    drainMainQueue();
    EXPECT_EQ(namesOf(adapter->arrayRowItems), (std::vector<std::string>{"b"}));
}

// An empty variable counts as unset. With it set to /out the result is /out/tables; unset, it is
// artefacts/tables under the current directory. Folders that already exist are kept, and a failure
// to create one throws.
std::filesystem::path tablesArtefactFolder() {
    const char* set = std::getenv("QUANTELO_TEST_ARTEFACTS");
    std::filesystem::path folder = (set != nullptr && *set != '\0')
                                       ? std::filesystem::path(set)
                                       : std::filesystem::current_path() / "artefacts";
    folder /= "tables";
    std::filesystem::create_directories(folder);
    return folder;
}

TEST_F(QuickTableTest, PicturesOfATableWithTotalsUnderBothThemes) {
    Settings::shared();
    // Empty during the light pass, so the backgrounds are compared only in the dark one.
    std::optional<QRgb> lightBackground;
    for (const auto theme : {ColorTheme::light, ColorTheme::dark}) {
        SCOPED_TRACE(rawValue(theme));
        ColorManager::applyTheme(theme);
        // The theme is captured by value, as the installed reader outlives this pass of the loop.
        installColorThemeReader([theme] { return theme; });
        QuickTable table;
        table.setAdapter(adapter);
        table.setShowTotal(true);
        table.setRows(
            {adapter->makeRow(1.5, "EURUSD"), adapter->makeRow(-2, "GBPUSD"), adapter->makeRow({}, "USDJPY")},
            false);
        drainMainQueue();
        table.resize(400, 22 * 6);
        table.selectRow(2);
        const QImage picture = table.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString(
            (tablesArtefactFolder() / (theme == ColorTheme::light ? "totals-light.png" : "totals-dark.png"))
                .string()));
        // The totals row is drawn at the bottom; without rows it goes.
        ASSERT_NE(adapter->totalRowItem, nullptr);
        // 1.5 + (-2) = -0.5; the row without a number adds nothing.
        EXPECT_EQ(adapter->totalRowItem->cellItem(*adapter->numberColumn())->stringValue(), "-0.5");
        // The picture is 400 wide and six bands of 22 high. y = 22 * 4 + 11 = 99 is the middle of
        // the fifth band, above the totals at the bottom, and x = 398 is close to the right edge.
        const QRgb rowsBackground = picture.pixel(398, 22 * 4 + 11);
        if (lightBackground) {
            EXPECT_NE(*lightBackground, rowsBackground);
        }
        lightBackground = rowsBackground;
        table.removeAllRows();
        drainMainQueue();
        EXPECT_EQ(adapter->totalRowItem, nullptr);
    }
    // Later tests would otherwise go on reading the dark theme of the last pass.
    installColorThemeReader([] { return Settings::shared().defaultColorTheme(); });
}

// A cell that throws while drawing leaves the window alive.
class ThrowingDelegate : public QuickTableDelegate {
public:
    bool quickTableDrawCell(QuickTable&, CellItem&, RowItem&, ColumnItem&, QPainter&, const QRectF&,
                            const QColor&) override {
        throw std::runtime_error("bad cell");
    }
};

TEST_F(QuickTableTest, NothingThrowsOutOfAPaint) {
    QuickTable table;
    ThrowingDelegate delegate;
    table.setDelegate(&delegate);
    table.setAdapter(adapter);
    table.setRows({adapter->makeRow(1, "a")}, false);
    // The row has to be in before the paint: with no row there is no cell to draw, and the
    // delegate would never throw.
    drainMainQueue();
    table.resize(200, 100);
    // grab() paints within the call, so an exception that got out of the paint would surface here.
    EXPECT_NO_THROW(table.grab());
}

} // namespace
} // namespace quantelo
