// The data table and the diagrams over a calculation whose figures the test
// sets: what each calculation shows, the totals, the check box and its
// colour, and the bar gauges' scales, order and texts.

#include "foundation/locale/LanguageSwitch.h"
#include "info/aggressor/AggressorCalculation.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "info/aggressor/ThermometerView.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/AggressorRowItem.h"
#include "platform/BundleResources.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Drives the data table and the diagrams from one shared calculation whose figures the tests write
// directly. The helpers put brokers into the calculation's map and a volume beside them under its
// lock; recalculatePercents then turns money into shares, so a test that checks shares adds its
// brokers first. table() builds a view over that calculation, and rowOf reads a row back from its
// adapter. The diagrams test writes percents straight into the broker objects instead, and the
// gauge tests build their views from plain numbers.
struct AggressorViewsTest : ::testing::Test {
    std::shared_ptr<AggressorCalculation> calculation = std::make_shared<AggressorCalculation>();
    // broker() gives this one symbol to the objects it makes, so brokers in a table differ in
    // their sums and names, not in their instrument.
    std::shared_ptr<const SymbolInfo> symbol =
        test::SymbolBuilder()
            .id(SymbolID(1, 7))
            .tickSize(0.25, 2)
            .with([](SymbolInfo::Fields& f) { f.qtyStepPrecision = 0; })
            .shared();
    // Raised by the callback that table() hands to the view, so a test can tell that one click
    // reports one change.
    int checksChanged = 0;

    // The order of the default colours matters: the tests expect the first checked broker to come
    // out red, the first entry of this list.
    AggressorViewsTest() {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        calculation->buildDefaultColors({Qt::red, Qt::green, Qt::blue});
    }

    // A broker with its sums; shares as given.
    AggressorObject& broker(std::int16_t id, const std::string& name, double bought, double boughtMoney,
                            double sold, double soldMoney, bool checked = false) {
        // The lock covers the whole helper, because the object goes into the shared map. It is
        // released on return, so a later write through the returned reference needs the lock
        // again.
        RecursiveMutexLock lock(calculation->lockObject);
        auto object = std::make_shared<AggressorObject>();
        object->brokerID = id;
        object->brokerName = name;
        // The name doubles as the external id, so a lookup by "A" finds the broker whichever of
        // the two is the key.
        object->extBrokerID = name;
        object->symbol = symbol;
        object->buyerQty = bought;
        // The money is price times size summed up, so a side's mean price is money over quantity:
        // 1000 / 100 gives 10.
        object->buyerPriceToSizeSum = boughtMoney;
        object->sellerQty = sold;
        object->sellerPriceToSizeSum = soldMoney;
        object->isChecked = checked;
        if (checked) {
            object->color = calculation->colorForBroker(name);
        }
        // Assigning by id replaces an earlier object with the same id. A reference from a former
        // call for that id must not be used afterwards, since the map no longer keeps its object
        // alive.
        calculation->aggressorObjects[id] = object;
        return *object;
    }
    // Sets the sum the shares are taken of and has them worked out: with 8000, money of 1000
    // becomes 12.5 % and 4000 becomes 50 %.
    void setVolume(double sum) {
        {
            // The inner block gives the lock back before recalculatePercents runs.
            RecursiveMutexLock lock(calculation->lockObject);
            calculation->volumeSum = sum;
        }
        calculation->recalculatePercents();
    }
    // The callback captures the fixture, which outlives the view because the tests hold the view
    // as a local.
    std::unique_ptr<AggressorDataViewController> table() {
        auto made = std::make_unique<AggressorDataViewController>(calculation, [this] { ++checksChanged; });
        made->resize(600, 300);
        return made;
    }
    // Returns null when no row has the name; entries of another type are skipped by the cast.
    // updateCells runs before the return, so the caller reads figures taken now rather than at the
    // last refresh. The row still belongs to the adapter.
    static AggressorRowItem* rowOf(AggressorDataViewController& view, const std::string& name) {
        for (const auto& row : view.adapter()->arrayRowItems) {
            auto* shown = dynamic_cast<AggressorRowItem*>(row.get());
            if (shown != nullptr && shown->aggressor()->brokerName == name) {
                shown->updateCells();
                return shown;
            }
        }
        return nullptr;
    }
    // A missing text becomes a visible marker, so it shows in a failure message and cannot equal
    // an expected figure.
    static std::string text(const std::shared_ptr<CellItem>& cell) {
        return cell->formattedText().value_or("<none>");
    }
    static std::string text(const std::shared_ptr<DecimalCellItem>& cell) {
        return cell->formattedText().value_or("<none>");
    }
};

// SELLER bought for 1000 and sold for 4000 out of 8000: buyers 12.5 %, sellers 50 %, balance the
// difference of 37.5 %. The total is expected as 31.25 %, half of 5000 / 8000.
TEST_F(AggressorViewsTest, EachSegmentShowsItsSide) {
    broker(1, "SELLER", 100, 1000, 400, 4000);
    // Without trades there is no mean price to form, so the localized "nothing" text is expected.
    broker(2, "BUYER", 0, 0, 0, 0);
    setVolume(8000);
    const auto view = table();
    struct Case {
        const char* name;
        int segment;
        std::string percent;
        double quantity;
        double money;
        std::string mid;
        std::string buyerMid;
        // Also decides whether the two price texts are compared, since the total hides that
        // column.
        bool midColumn;
    };
    // The balance is bought less sold, 100 - 400 = -300 and 1000 - 4000 = -3000; the total adds
    // them up to 500 and 5000.
    const Case cases[] = {
        {"buyers", 0, "12.50 %", 100, 1000, "10.00", localized("nothing"), true},
        {"sellers", 1, "50.00 %", 400, 4000, "10.00", localized("nothing"), true},
        // Sellers outweigh: negative quantity and money, a positive share.
        {"balance", 2, "37.50 %", -300, -3000, "10.00", localized("nothing"), true},
        {"total", 3, "31.25 %", 500, 5000, "10.00", localized("nothing"), false},
        // An index of no segment keeps the calculation, rows rebuilt.
        {"index 7", 7, "31.25 %", 500, 5000, "10.00", localized("nothing"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept for the comparison by address after the switch, which expects a new row object.
        const AggressorRowItem* before = rowOf(*view, "SELLER");
        view->qlSegmentedControl()->selectedIndex = c.segment;
        view->segmentChanged();
        AggressorRowItem* row = rowOf(*view, "SELLER");
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row, before);
        EXPECT_EQ(text(row->percent), c.percent);
        // The fallback of -1 is not among the expected figures, so an absent value cannot pass.
        EXPECT_DOUBLE_EQ(row->quantity->realValue().value_or(-1), c.quantity);
        EXPECT_DOUBLE_EQ(row->financialVolume->realValue().value_or(-1), c.money);
        if (c.midColumn) {
            EXPECT_EQ(text(row->midPrice), c.mid);
            EXPECT_EQ(text(rowOf(*view, "BUYER")->midPrice), c.buyerMid);
        }
        const auto mid = view->adapter()->columnsDictionary.column(AggressorRowItem::midPriceKey);
        EXPECT_EQ(mid->available, c.midColumn);
    }
}

TEST_F(AggressorViewsTest, TotalsSumWhatIsShown) {
    broker(1, "A", 100, 1000, 400, 4000);
    broker(2, "B", 300, 3000, 0, 0);
    setVolume(4000);
    const auto view = table();
    view->table()->setShowTotal(true);
    view->qlSegmentedControl()->selectedIndex = 2;
    view->segmentChanged();
    view->table()->reloadData(true, true, false);
    auto& adapter = *view->adapter();
    ASSERT_TRUE(adapter.totalRowItem);
    // Sums the adapter's present rows on demand. The total row is looked up at the call, so the
    // lambda still works after a reload has replaced it.
    const auto totals = [&] { adapter.calculateTotals(adapter.arrayRowItems, *adapter.totalRowItem); };
    totals();
    auto* total = dynamic_cast<AggressorRowItem*>(adapter.totalRowItem.get());
    ASSERT_NE(total, nullptr);
    // Balance: -300 and +300; -3000 and +3000.
    EXPECT_DOUBLE_EQ(total->quantity->realValue().value_or(-1), 0);
    EXPECT_DOUBLE_EQ(total->financialVolume->realValue().value_or(-1), 0);
    // Buyers alone: 100 + 300 = 400 bought for 1000 + 3000 = 4000; what A sold no longer counts.
    view->qlSegmentedControl()->selectedIndex = 0;
    view->segmentChanged();
    view->table()->reloadData(true, true, false);
    ASSERT_TRUE(adapter.totalRowItem);
    totals();
    // Fetched again, because the reload may have dropped the row the earlier pointer belongs to.
    total = dynamic_cast<AggressorRowItem*>(adapter.totalRowItem.get());
    EXPECT_DOUBLE_EQ(total->quantity->realValue().value_or(-1), 400);
    EXPECT_DOUBLE_EQ(total->financialVolume->realValue().value_or(-1), 4000);
}

TEST_F(AggressorViewsTest, ACheckGivesTheNameItsColourWhileChecked) {
    broker(1, "A", 1, 10, 0, 0);
    setVolume(10);
    const auto view = table();
    AggressorRowItem* row = rowOf(*view, "A");
    ASSERT_NE(row, nullptr);
    const auto brokers = view->adapter()->columnsDictionary.column(AggressorRowItem::brokerKey);
    EXPECT_FALSE(view->quickTableCellColors(*view->table(), *brokers, *row).first);
    // The row's flag is set before the call, since the handler is given just the row and finds the
    // new state there.
    row->isChecked = true;
    view->checkBoxClicked(*row);
    EXPECT_EQ(view->quickTableCellColors(*view->table(), *brokers, *row).first, QColor(Qt::red));
    EXPECT_EQ(checksChanged, 1);
    {
        RecursiveMutexLock lock(calculation->lockObject);
        EXPECT_TRUE(calculation->selectedObjects.count("A"));
        EXPECT_TRUE(calculation->aggressorObjects.at(1)->isChecked);
    }
    // Unchecking must undo both traces in the calculation: the broker's colour and its entry in
    // selectedObjects.
    row->isChecked = false;
    view->checkBoxClicked(*row);
    EXPECT_FALSE(view->quickTableCellColors(*view->table(), *brokers, *row).first);
    RecursiveMutexLock lock(calculation->lockObject);
    EXPECT_FALSE(calculation->aggressorObjects.at(1)->color);
    EXPECT_TRUE(calculation->selectedObjects.empty());
}

// A light refresh keeps the row object while the brokers stay the same, hence the equal address,
// yet adds a row once the map holds a new broker.
TEST_F(AggressorViewsTest, ALightRefreshTakesNewerFigures) {
    AggressorObject& live = broker(1, "A", 1, 10, 0, 0);
    setVolume(10);
    const auto view = table();
    const AggressorRowItem* row = rowOf(*view, "A");
    {
        RecursiveMutexLock lock(calculation->lockObject);
        live.buyerQty = 5;
    }
    view->updateTable(false);
    EXPECT_EQ(rowOf(*view, "A"), row);
    EXPECT_DOUBLE_EQ(rowOf(*view, "A")->quantity->realValue().value_or(-1), 5);
    broker(2, "B", 1, 10, 0, 0);
    view->updateTable(false);
    EXPECT_EQ(view->adapter()->arrayRowItems.size(), 2u);
}

TEST_F(AggressorViewsTest, DiagramsShowTheCheckedBrokersEachColumnInItsOrder) {
    AggressorDiagramsViewController diagrams(calculation);
    // Unchecked, so it yields no row although the calculation holds it.
    broker(1, "X", 0, 0, 0, 0);
    diagrams.reloadDiagrams();
    EXPECT_EQ(diagrams.table()->model()->rowCount(), 0);

    // X: buyers 60, sellers 20, total 30; Y: buyers 40, sellers 80, total 70.
    AggressorObject& x = broker(1, "X", 400, 0, 100, 0, true);
    AggressorObject& y = broker(2, "Y", 0, 0, 100, 0, true);
    {
        // The shares are set by hand and no recalculation follows, so they need not agree with the
        // quantities. X leads the buyers, Y the sellers and the total.
        RecursiveMutexLock lock(calculation->lockObject);
        x.buyerPercents = 60;
        x.sellerPercents = 20;
        x.totalPercents = 30;
        y.buyerPercents = 40;
        y.sellerPercents = 80;
        y.totalPercents = 70;
    }
    diagrams.reloadDiagrams();
    ASSERT_EQ(diagrams.table()->model()->rowCount(), 2);
    EXPECT_EQ(diagrams.buyerViews[0]->name, "X");
    EXPECT_EQ(diagrams.totalViews[0]->name, "Y");
    // Balances +300 and -100: the limit is 300.
    const QRectF bounds(0, 0, 102, 16);
    // Balance bars start in the middle. The inner width runs from 1 to 101, so zero lies at 51 and
    // each half is 50 wide: +300 of 300 reaches 101, while -100 of 300 ends at 51 and is 50 / 3
    // wide.
    const ThermometerView& up = *diagrams.balanceViews[0];
    const ThermometerView& down = *diagrams.balanceViews[1];
    EXPECT_EQ(up.barRect(bounds)->right(), 101);
    EXPECT_EQ(down.barRect(bounds)->right(), 51);
    EXPECT_DOUBLE_EQ(down.barRect(bounds)->width(), 50.0 / 3);
    // Each share column is scaled by its own first: it fills the inner
    // width, the second its part of it.
    const struct {
        const char* column;
        const std::vector<QPointer<ThermometerView>>& views;
        const char* first;
        double second;
    } columns[] = {
        {"buyers", diagrams.buyerViews, "X", 100 * 40.0 / 60},
        {"sellers", diagrams.sellerViews, "Y", 100 * 20.0 / 80},
        {"total", diagrams.totalViews, "Y", 100 * 30.0 / 70},
    };
    for (const auto& column : columns) {
        SCOPED_TRACE(column.column);
        ASSERT_EQ(column.views.size(), 2u);
        EXPECT_EQ(column.views[0]->name, column.first);
        EXPECT_DOUBLE_EQ(column.views[0]->barRect(bounds)->width(), 100);
        EXPECT_DOUBLE_EQ(column.views[1]->barRect(bounds)->width(), column.second);
    }
    EXPECT_EQ(diagrams.buyerViews[0]->color, QColor(Qt::red));

    // Balances -100 and -200: the limit is 200, the larger fall fills its half.
    broker(1, "X", 0, 0, 100, 0, true);
    broker(2, "Y", 0, 0, 200, 0, true);
    diagrams.reloadDiagrams();
    ASSERT_EQ(diagrams.balanceViews.size(), 2u);
    // -100 of 200 takes half of the 50 px, 25; -200 takes all of them and so begins at the inner
    // edge, 1.
    EXPECT_DOUBLE_EQ(diagrams.balanceViews[0]->barRect(bounds)->width(), 25);
    EXPECT_DOUBLE_EQ(diagrams.balanceViews[1]->barRect(bounds)->width(), 50);
    EXPECT_EQ(diagrams.balanceViews[1]->barRect(bounds)->left(), 1);
}

TEST_F(AggressorViewsTest, GaugesDrawNothingOverAScaleOfZero) {
    const QRectF bounds(0, 0, 102, 16);
    // An upper limit of 0 leaves a percentage gauge without a bar even though the lower limit is
    // -100.
    EXPECT_FALSE(ThermometerView("A", 0, -100, 0, ThermometerViewType::percentage, Qt::red).barRect(bounds));
    EXPECT_FALSE(ThermometerView("A", 0, 0, 0, ThermometerViewType::celsius, Qt::red).barRect(bounds));
    // NaN equals nothing, not even 0, so a plain test for a zero limit would let it through.
    EXPECT_FALSE(
        ThermometerView("A", std::nan(""), -100, std::nan(""), ThermometerViewType::percentage, Qt::red)
            .barRect(bounds));
    // With a real scale, a value of 0 gives a bar of no width, which differs from no bar.
    EXPECT_DOUBLE_EQ(
        ThermometerView("A", 0, -5, 5, ThermometerViewType::celsius, Qt::red).barRect(bounds)->width(), 0);
}

TEST_F(AggressorViewsTest, GaugeTexts) {
    // A percentage has two decimals at 12.5 but four at 0.333333; a celsius value is rounded to a
    // whole number.
    EXPECT_EQ(ThermometerView::formatValue(12.5, ThermometerViewType::percentage).toStdString(), "12.50 %");
    EXPECT_EQ(ThermometerView::formatValue(0.333333, ThermometerViewType::percentage).toStdString(),
              "0.3333 %");
    EXPECT_EQ(ThermometerView::formatValue(1234.6, ThermometerViewType::celsius).toStdString(), "1235");
    const QRectF wide(0, 0, 300, 16);
    ThermometerView shortName("ALPHA", 12.5, -100, 50, ThermometerViewType::percentage, Qt::red);
    // The figure is left out where the name takes its room: five letters leave enough of the 300
    // px, sixty wide ones do not.
    EXPECT_TRUE(shortName.valueRect(wide));
    ThermometerView longName(QString(60, QChar('W')), 12.5, -100, 50, ThermometerViewType::percentage,
                             Qt::red);
    EXPECT_FALSE(longName.valueRect(wide));
}

} // namespace
} // namespace quantelo
