#include "../../TableTestSupport.h"

#include "tables/engine/model/ColumnsDictionary.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "tables/engine/model/SimpleDecimalColumnItem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace quantelo {
namespace {

struct RowTestQuote {
    double bid = 0;
};

const RowTestQuote& rowTestQuoteOf(const RowItem& row) {
    return *static_cast<const RowTestQuote*>(row.object.get());
}

TEST(RowItemTest, ARowWithoutColumnsHasNoCells) {
    test::tablesApplication();
    const auto row = RowItem::make(nullptr, std::make_shared<RowTestQuote>());
    const ColumnItem column("bid", "Bid", 100);
    EXPECT_EQ(row->cellItem(column), nullptr);
    EXPECT_EQ(row->comboBoxCell(), nullptr);
    EXPECT_FALSE(row->updateCells());
}

TEST(RowItemTest, CellsOfHiddenColumnsWaitUntilTheColumnShows) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto bid = std::make_shared<SimpleDecimalColumnItem>("bid", true, true, Qt::AlignRight,
                                                         ColumnFilterType::none, false);
    bid->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid; };
    columns.append(bid);
    auto quote = std::make_shared<RowTestQuote>(RowTestQuote{1.5});
    const auto row = RowItem::make(&columns, quote);
    const auto cell = row->cellItem(*bid);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->realValue().has_value());

    quote->bid = 2;
    EXPECT_FALSE(row->updateCells());
    EXPECT_FALSE(cell->realValue().has_value());
    bid->setShownFromSettings(true);
    EXPECT_TRUE(row->updateCells());
    EXPECT_EQ(cell->realValue(), 2);
    // Nothing changed since: no refresh reports a change.
    EXPECT_FALSE(row->updateCells());
}

// A column that counts the cells it makes; a drop-down one makes drop-down cells.
class CountingColumn final : public ColumnItem {
public:
    CountingColumn(std::string identifier, bool hidden, bool dropDown)
        : ColumnItem(std::move(identifier), hidden, true, Qt::AlignRight, ColumnFilterType::none, false),
          dropDown_(dropDown) {}
    std::shared_ptr<CellItem> makeCellItem(const std::shared_ptr<RowItem>& row,
                                           const std::shared_ptr<ColumnItem>& column) const override {
        ++made;
        if (dropDown_) {
            return std::make_shared<ComboBoxCellItem>(row, column);
        }
        return ColumnItem::makeCellItem(row, column);
    }
    mutable int made = 0;

private:
    bool dropDown_;
};

// Loading a row makes the cells of the shown columns; a hidden column's cell
// is made once, when it is first asked for or once its column shows, and is
// then the row's like any other.
TEST(RowItemTest, AHiddenColumnsCellIsMadeWhenFirstNeeded) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto shown = std::make_shared<CountingColumn>("shown", false, false);
    auto asked = std::make_shared<CountingColumn>("asked", true, false);
    auto later = std::make_shared<CountingColumn>("later", true, false);
    auto dropDown = std::make_shared<CountingColumn>("dropDown", true, true);
    later->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid; };
    for (const auto& column : {shown, asked, later, dropDown}) {
        columns.append(column);
    }
    auto quote = std::make_shared<RowTestQuote>(RowTestQuote{1.5});
    const auto row = RowItem::make(&columns, quote);
    EXPECT_EQ(shown->made, 1);
    EXPECT_EQ(asked->made + later->made + dropDown->made, 0) << "nothing made for hidden columns";

    EXPECT_TRUE(row->hasCell(*asked)) << "to be made";
    EXPECT_EQ(asked->made, 0) << "asking whether there is one makes none";
    CellItem* const cell = row->cellFor(*asked);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(row->cellItem(*asked).get(), cell);
    EXPECT_EQ(asked->made, 1);
    EXPECT_TRUE(cell->isNeedUpdate.reportsTo(row->searchTexts().staleFlag()));
    row->makeCells(columns);
    EXPECT_EQ(asked->made + shown->made, 2) << "made once";

    later->setShownFromSettings(true);
    EXPECT_EQ(later->made, 0);
    EXPECT_TRUE(row->updateCells());
    EXPECT_EQ(later->made, 1);
    EXPECT_EQ(row->cellFor(*later)->realValue(), 1.5);

    // A drop-down of a hidden column is found all the same.
    ASSERT_NE(row->comboBoxCell(), nullptr);
    EXPECT_EQ(dropDown->made, 1);
}

// A row made when asked makes no cell until one is asked for: that cell is
// made and computed as a loaded row's would be, the others wait; a refresh
// makes and computes every shown one, and hidden ones still wait.
TEST(RowItemTest, ARowMadeWhenAskedMakesEachCellWhenFirstRead) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto sorted = std::make_shared<CountingColumn>("sorted", false, false);
    auto drawn = std::make_shared<CountingColumn>("drawn", false, false);
    auto hidden = std::make_shared<CountingColumn>("hidden", true, false);
    sorted->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid; };
    drawn->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid * 2; };
    for (const auto& column : {sorted, drawn, hidden}) {
        columns.append(column);
    }
    auto quote = std::make_shared<RowTestQuote>(RowTestQuote{1.5});
    const auto row = RowItem::makeWhenAsked(&columns, quote);
    EXPECT_EQ(sorted->made + drawn->made + hidden->made, 0);
    EXPECT_TRUE(row->hasCell(*sorted));

    CellItem* const cell = row->cellFor(*sorted);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->realValue(), 1.5) << "computed when made";
    EXPECT_EQ(sorted->made, 1);
    EXPECT_EQ(drawn->made, 0) << "the other cells wait";
    EXPECT_EQ(row->cellFor(*sorted), cell) << "made once";

    quote->bid = 2;
    EXPECT_TRUE(row->updateCells());
    EXPECT_EQ(drawn->made, 1);
    EXPECT_EQ(row->cellFor(*drawn)->realValue(), 4);
    EXPECT_EQ(cell->realValue(), 2);
    EXPECT_EQ(sorted->made, 1);
    EXPECT_EQ(hidden->made, 0) << "a hidden column's cell waits as in any row";
    EXPECT_FALSE(row->cellFor(*hidden)->realValue().has_value());
}

// A cell tells the row that keeps it when its text changes; one replaced in
// the row, or kept after the row is gone, tells it nothing more.
TEST(RowItemTest, OnlyTheCellsARowKeepsReportToIt) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto bid = std::make_shared<ColumnItem>("bid", "Bid", 100);
    columns.append(bid);
    auto row = RowItem::make(&columns, std::make_shared<RowTestQuote>());
    bool* const stale = row->searchTexts().staleFlag();
    const auto first = row->cellItem(*bid);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isNeedUpdate.reportsTo(stale));

    const auto second = std::make_shared<CellItem>(row, bid);
    row->setCell(bid->tag, second);
    EXPECT_TRUE(first->isNeedUpdate.reportsTo(nullptr));
    EXPECT_TRUE(second->isNeedUpdate.reportsTo(stale));

    row.reset();
    EXPECT_TRUE(second->isNeedUpdate.reportsTo(nullptr));
    second->isNeedUpdate = true;
}

// The shown cells of a row share one piece of memory with it; cells kept
// after their row is gone (and cells made later: a hidden column shown, a
// column added) keep theirs, whatever other rows are made and dropped since.
TEST(RowItemTest, CellsKeptAfterTheirRowIsGoneStayWhole) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto plain = std::make_shared<ColumnItem>("plain", "Plain", 100);
    auto decimal = std::make_shared<SimpleDecimalColumnItem>("bid", false, true, Qt::AlignRight,
                                                             ColumnFilterType::none, false);
    auto hidden = std::make_shared<SimpleDecimalColumnItem>("hidden", true, true, Qt::AlignRight,
                                                            ColumnFilterType::none, false);
    decimal->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid; };
    hidden->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid * 2; };
    plain->stringValue = [](const RowItem& row) { return std::to_string(rowTestQuoteOf(row).bid); };
    for (const auto& column : std::initializer_list<std::shared_ptr<ColumnItem>>{plain, decimal, hidden}) {
        columns.append(column);
    }
    auto row = RowItem::make(&columns, std::make_shared<RowTestQuote>(RowTestQuote{1.5}));
    hidden->setShownFromSettings(true);
    ASSERT_TRUE(row->updateCells());
    auto added = std::make_shared<SimpleDecimalColumnItem>("added", false, true, Qt::AlignRight,
                                                           ColumnFilterType::none, false);
    added->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid + 1; };
    columns.append(added);
    row->makeCells(columns);
    row->updateCells();
    const std::shared_ptr<CellItem> kept[] = {row->cellItem(*plain), row->cellItem(*decimal),
                                              row->cellItem(*hidden), row->cellItem(*added)};
    const std::weak_ptr<CellItem> dropped = row->cellItem(*decimal);
    row.reset();
    std::vector<RowItemPtr> others;
    for (int i = 0; i < 200; ++i) {
        others.push_back(RowItem::make(&columns, std::make_shared<RowTestQuote>(RowTestQuote{100.0 + i})));
        if (i % 3 == 0) {
            others.erase(others.begin());
        }
    }
    EXPECT_FALSE(dropped.expired());
    EXPECT_EQ(kept[0]->stringValue(), std::to_string(1.5));
    EXPECT_EQ(kept[1]->realValue(), 1.5);
    EXPECT_EQ(kept[2]->realValue(), 3);
    EXPECT_EQ(kept[3]->realValue(), 2.5);
    for (const auto& cell : kept) {
        EXPECT_EQ(cell->rowItem.lock(), nullptr);
        EXPECT_NE(cell->columnItem.lock(), nullptr);
        cell->setValue(7, std::string("x")); // still the cell's own memory
        EXPECT_EQ(cell->realValue(), 7);
    }
    EXPECT_EQ(others.back()->cellFor(*decimal)->realValue(), 299);
}

// A text column's text is made once per change: the refresh that makes it
// leaves nothing for the first read to make again; a changed text is read
// as the refresh made it, and only a change makes it anew.
TEST(RowItemTest, AColumnsTextIsMadeOncePerChange) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto text = std::make_shared<ColumnItem>("text", "Text", 100);
    auto priced = std::make_shared<SimpleDecimalColumnItem>("priced", false, true, Qt::AlignRight,
                                                            ColumnFilterType::none, false);
    int textsMade = 0;
    int pricedTextsMade = 0;
    text->stringValue = [&textsMade](const RowItem& row) {
        ++textsMade;
        return std::optional<std::string>(std::to_string(rowTestQuoteOf(row).bid));
    };
    priced->realValue = [](const RowItem& row) { return rowTestQuoteOf(row).bid; };
    priced->stringValue = [&pricedTextsMade](const RowItem& row) {
        ++pricedTextsMade;
        return std::optional<std::string>("at " + std::to_string(rowTestQuoteOf(row).bid));
    };
    columns.append(text);
    columns.append(priced);
    auto quote = std::make_shared<RowTestQuote>(RowTestQuote{1.5});
    const auto row = RowItem::make(&columns, quote);
    EXPECT_EQ(row->cellItem(*text)->stringValue(), std::to_string(1.5));
    EXPECT_EQ(row->cellItem(*text)->stringValue(), std::to_string(1.5));
    EXPECT_EQ(textsMade, 1);
    EXPECT_EQ(row->cellItem(*priced)->stringValue(), "at " + std::to_string(1.5));
    EXPECT_EQ(pricedTextsMade, 1) << "a number's text is made when read";

    EXPECT_FALSE(row->updateCells());
    EXPECT_EQ(textsMade, 2) << "a refresh asks the column";
    EXPECT_EQ(row->cellItem(*text)->stringValue(), std::to_string(1.5));
    EXPECT_EQ(textsMade, 2);
    EXPECT_EQ(row->cellItem(*priced)->stringValue(), "at " + std::to_string(1.5));
    EXPECT_EQ(pricedTextsMade, 2) << "the refresh kept the number and made the text";

    quote->bid = 2;
    EXPECT_TRUE(row->updateCells());
    EXPECT_EQ(row->cellItem(*text)->stringValue(), std::to_string(2.0));
    EXPECT_EQ(row->cellItem(*priced)->stringValue(), "at " + std::to_string(2.0));
    EXPECT_EQ(textsMade, 3);
    EXPECT_EQ(pricedTextsMade, 3) << "once at the refresh that kept the number, once for the new one";
}

// A constant column's text (computed once for the row's life) is made when
// first read, not when the row is loaded; refreshes never make it again and
// report no change, before or after the read.
TEST(RowItemTest, AConstantColumnsTextIsMadeWhenFirstRead) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto constant =
        std::make_shared<ColumnItem>("constant", false, true, Qt::AlignLeft, ColumnFilterType::simple, true);
    auto empty =
        std::make_shared<ColumnItem>("empty", false, true, Qt::AlignLeft, ColumnFilterType::simple, true);
    int textsMade = 0;
    constant->stringValue = [&textsMade](const RowItem& row) {
        ++textsMade;
        return std::optional<std::string>("bid " + std::to_string(rowTestQuoteOf(row).bid));
    };
    empty->stringValue = [](const RowItem&) { return std::optional<std::string>(); };
    columns.append(constant);
    columns.append(empty);
    auto quote = std::make_shared<RowTestQuote>(RowTestQuote{1.5});
    const auto row = RowItem::make(&columns, quote);
    EXPECT_EQ(textsMade, 0);
    EXPECT_FALSE(row->updateCells());
    EXPECT_EQ(textsMade, 0);
    const auto cell = row->cellItem(*constant);
    EXPECT_TRUE(cell->isNeedUpdate) << "what a filter reads to make the text first";
    quote->bid = 2; // a constant column's value never changes while the row lives
    EXPECT_EQ(cell->stringValue(), "bid " + std::to_string(2.0));
    EXPECT_EQ(cell->stringValue(), "bid " + std::to_string(2.0));
    EXPECT_EQ(textsMade, 1);
    EXPECT_FALSE(row->updateCells());
    EXPECT_EQ(textsMade, 1);
    EXPECT_EQ(row->cellItem(*empty)->stringValue(), std::nullopt);
    EXPECT_FALSE(row->updateCells());
}

TEST(RowItemTest, CheckBoxCellsStartFromTheRowsCheckedFlag) {
    test::tablesApplication();
    ColumnsDictionary columns;
    auto check = std::make_shared<InformativeColumnItem>("check", "Check", 30);
    check->type = [](const RowItem&) { return InformativeColumnType::checkbox; };
    auto info = std::make_shared<InformativeColumnItem>("info", "Info", 30);
    columns.append(check);
    columns.append(info);
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        const auto row = RowItem::make(&columns, std::make_shared<RowTestQuote>(), false, checked);
        EXPECT_EQ(row->isChecked, checked);
        EXPECT_EQ(row->cellItem(*check)->state, checked ? CellState::active : CellState::notActive);
        EXPECT_EQ(row->cellItem(*info)->state, CellState::notActive);
    }
}

} // namespace
} // namespace quantelo
