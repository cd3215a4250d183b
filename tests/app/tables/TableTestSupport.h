#pragma once

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTableAdapter.h"

#include <QApplication>

#include <filesystem>

#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quantelo {
class QuickTable;
}

namespace quantelo::test {

QApplication& tablesApplication();

// The application with the light palette in force (for pictures), as long as
// the object lives; the settings' theme again afterwards.
class LightPalette {
public:
    LightPalette();
    ~LightPalette();
    LightPalette(const LightPalette&) = delete;
    LightPalette& operator=(const LightPalette&) = delete;
};

// Where the tests leave their pictures: QUANTELO_TEST_ARTEFACTS (or
// "artefacts" in the working folder) followed by "tables"; made when missing.
std::filesystem::path tablesArtefactFolder();

// Runs the main thread's queued work until none is left.
void drainMainQueue();

// A row holding a number and a text, shown by the columns of TestAdapter.
struct TestRecord {
    std::optional<double> number;
    std::optional<std::string> text;
};

// Two columns: "number" (a decimal cell of the record's number) and "name"
// (the record's text); optionally a totals row summing the numbers.
class TestAdapter : public QuickTableAdapter {
public:
    explicit TestAdapter(bool withTotals = false) : withTotals_(withTotals) {}

    void createColumns() override;
    RowItemPtr makeTotalRow(const RowItemPtr& sample) override;
    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;

    // A row of a new record, with its cells.
    RowItemPtr makeRow(std::optional<double> number, std::optional<std::string> text);
    std::shared_ptr<ColumnItem> numberColumn() const { return columnsDictionary.column("number"); }
    std::shared_ptr<ColumnItem> nameColumn() const { return columnsDictionary.column("name"); }

private:
    bool withTotals_;
};

std::shared_ptr<TestAdapter> makeTestAdapter(bool withTotals = false);

// With totals; notes the size of every row set it totals, and with `addsUp`
// follows a row in the totals rows through its number cell.
class CountingAdapter : public TestAdapter {
public:
    CountingAdapter() : TestAdapter(true) {}

    void calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) override;
    bool totalsAddUp() const override { return addsUp; }
    void addToTotals(const RowItem& row, RowItem& totalRow, int sign) override;
    // The number cell's value, 0 without one.
    double numberOf(const RowItem& row) const;

    std::vector<std::size_t> totalled;
    bool addsUp = true;
};

// What the user reads of a table over the adapter: the rows shown in order
// (a selected one marked "*"), the groups with their rows and totals, the
// table's total and the count of lines.
std::vector<std::string> tableViewOf(const QuickTable& table, const CountingAdapter& adapter);

// The names of the rows, in order ("" for a row without text).
std::vector<std::string> namesOf(std::span<const RowItemPtr> rows);
inline std::vector<std::string> namesOf(std::initializer_list<RowItemPtr> rows) {
    return namesOf(std::span<const RowItemPtr>(rows.begin(), rows.size()));
}

} // namespace quantelo::test
