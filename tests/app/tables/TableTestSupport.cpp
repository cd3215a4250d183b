/*
 * Provides the ground that table tests stand on: one styled application, a light palette guard, an
 * event drain, and adapters whose rows wrap a TestRecord. Columns come before rows, because
 * makeRow builds its cells from columnsDictionary and then finds the number cell through its
 * column. Full totals and one-row updates both write into the number cell of the totals row, so
 * numberOf reads the result of either. tableViewOf turns the adapter's rows, the table's groups
 * and the totals into plain strings that a test can compare in one step.
 */
#include "TableTestSupport.h"

#include "settings/Settings.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProxyStyle>

#include <cstdlib>

namespace quantelo::test {

namespace {

// The cast is unchecked, so the row must hold a TestRecord and object must not be null. The name
// column and namesOf test object first; calculateTotals relies on each row having its record.
const TestRecord& recordOf(const RowItem& row) { return *static_cast<const TestRecord*>(row.object.get()); }

// A totalling number column whose total is shown.
class NumberColumn : public TotalDecimalColumnItem {
public:
    NumberColumn(std::string identifier, std::string title, double width)
        : TotalDecimalColumnItem(std::move(identifier), std::move(title), width) {
        showTotal = true;
        alignment.reset();
    }
};

// The style of a system with overlay scrollers: tables lay their columns
// over the whole width unless a test chooses legacy scrollers.
class OverlayScrollersStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_ScrollBar_Transient) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

QApplication& tablesApplication() {
    // The tables' panels answer the engine, as they do in the application.
    QApplication& application = test::testApplication();
    // The initialiser of a local static runs once, so repeated calls install the style a single
    // time. QApplication takes ownership of it.
    static const bool styled = [] {
        QApplication::setStyle(new OverlayScrollersStyle);
        return true;
    }();
    (void)styled;
    return application;
}

LightPalette::LightPalette() {
    tablesApplication();
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
}

LightPalette::~LightPalette() { installColorThemeReader(nullptr); }

std::filesystem::path tablesArtefactFolder() {
    const std::filesystem::path folder = test::artefactFolder("tables");
    return folder;
}

void drainMainQueue() {
    // Handling one event can queue another, hence several passes. Their number is fixed and does
    // not depend on what was found.
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void TestAdapter::createColumns() {
    auto number = std::make_shared<NumberColumn>("number", "Number", 100);
    columnsDictionary.append(number);
    auto name = std::make_shared<ColumnItem>("name", "Name", 300);
    name->stringValue = [](const RowItem& row) { return row.object ? recordOf(row).text : std::nullopt; };
    columnsDictionary.append(name);
}

RowItemPtr TestAdapter::makeRow(std::optional<double> number, std::optional<std::string> text) {
    auto row = std::make_shared<RowItem>(std::make_shared<TestRecord>(TestRecord{number, std::move(text)}));
    // The cells must exist before cellItem can find the one to configure. An unset number is
    // handed on as unset, not as 0.
    row->makeCells(columnsDictionary);
    row->cellItem(*numberColumn())->configure(number, 0, 2, std::nullopt, std::nullopt, false);
    return row;
}

RowItemPtr TestAdapter::makeTotalRow(const RowItemPtr& /*sample*/) {
    if (!withTotals_) {
        return nullptr;
    }
    // The record of a totals row has no number; the sum is written later, into its cell.
    auto row = makeRow(std::nullopt, std::string("Total"));
    row->isTotal = true;
    return row;
}

void TestAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    // Sums the records, not the cells. Numbers 2, unset and 3 give 5, and an empty set of rows
    // gives 0.
    double sum = 0;
    for (const auto& row : rows) {
        sum += recordOf(*row).number.value_or(0);
    }
    totalRow.cellItem(*numberColumn())->configure(sum, 0, 2, std::nullopt, std::nullopt, false);
}

void CountingAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    // Noted only here, so totalled grows with full recalculations and stays as it is when
    // addToTotals runs.
    totalled.push_back(rows.size());
    TestAdapter::calculateTotals(rows, totalRow);
}

void CountingAdapter::addToTotals(const RowItem& row, RowItem& totalRow, int sign) {
    // The row's number is scaled by sign: with a total of 10 and a row of 4, a sign of 1 gives 14
    // and -1 gives 6. An unset value on either side counts as 0.
    const auto total = totalRow.cellItem(*numberColumn());
    total->configure(total->realValue().value_or(0) + sign * numberOf(row), 0, 2, std::nullopt, std::nullopt,
                     false);
}

double CountingAdapter::numberOf(const RowItem& row) const {
    // Reads the cell, because a totals row keeps its sum there while its record has no number.
    return row.cellItem(*numberColumn())->realValue().value_or(0);
}

// With rows A and B shown, B selected, no groups and a total of 3, the first lines are "shown: A
// B*" and "total 3.000000", as std::to_string writes six decimals.
std::vector<std::string> tableViewOf(const QuickTable& table, const CountingAdapter& adapter) {
    std::vector<std::string> view;
    std::string shown = "shown:";
    for (const auto& row : adapter.filteredArrayRowItems) {
        shown += " " + namesOf({row}).front() + (row->isSelected ? "*" : "");
    }
    view.push_back(shown);
    for (const auto& group : table.tableGroups()) {
        std::string line = group.name.toStdString() + (group.isOpen ? " (open):" : ":");
        for (const auto& name : namesOf(group.objects)) {
            line += " " + name;
        }
        if (group.totalRowItem) {
            line += " = " + std::to_string(adapter.numberOf(*group.totalRowItem));
        }
        view.push_back(line);
    }
    view.push_back("total " + (adapter.totalRowItem ? std::to_string(adapter.numberOf(*adapter.totalRowItem))
                                                    : std::string("none")));
    view.push_back("lines " + std::to_string(table.rowsCount()));
    return view;
}

std::shared_ptr<TestAdapter> makeTestAdapter(bool withTotals) {
    auto adapter = std::make_shared<TestAdapter>(withTotals);
    adapter->setUp();
    return adapter;
}

std::vector<std::string> namesOf(std::span<const RowItemPtr> rows) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        // A row without a record gives "" as well, so names and rows keep the same indexes.
        names.push_back(row->object ? recordOf(*row).text.value_or("") : "");
    }
    return names;
}

} // namespace quantelo::test
