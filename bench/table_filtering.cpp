// A table of 100,000 rows × 10 columns taken through three steps: typing a
// four-letter search (one filter pass a letter), then sorting by a decimal
// column, then a numeric range filter on that column. The anchor is a
// QSortFilterProxyModel over a QAbstractTableModel holding the same rows and
// doing the same three steps. Goal: no slower than the anchor at each step,
// and under 150 ms a step. Each benchmark times one step; what comes before it
// is set up untimed.

#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/ValuesFilteringModel.h"

#include "BenchRatios.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QSortFilterProxyModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr int kTableFilteringRows = 100000;
constexpr int kTableFilteringColumns = 10;
constexpr int kPriceColumn = 1;
// The symbols are made in upper case, so this finds them only in a search that ignores case. In
// full it fits just the symbols that start with USDJPY, one of 8 x 8 equally likely pairs, so
// about 1,560 of the 100,000 rows are left after the last letter.
constexpr const char* kTableFilteringSearch = "usdj";
// Prices run from 0.00 to 999.99, so the range from 100 to 500 keeps about two fifths of what the
// search left, some 625 rows.
constexpr double kLow = 100;
constexpr double kHigh = 500;

// "c" and the column's number.
std::string tableFilteringColumnKey(int column) {
    std::string key = "c";
    key += std::to_string(column);
    return key;
}

// QApplication keeps referring to argc and argv for as long as it exists, which is why all three
// are static. The object is never deleted, so it is still there while other statics are destroyed
// at exit.
QApplication& filteringBenchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// One row's cells: texts for the even columns but the first two, numbers
// for the rest; the first column is a symbol, the second a price.
struct FilteringBenchRow {
    // Filled for every column, numbers included, since the proxy searches the text of all columns.
    // The number of a text column stays 0 and is marked as unused by isNumber.
    std::array<std::string, kTableFilteringColumns> texts;
    std::array<double, kTableFilteringColumns> numbers{};
    std::array<bool, kTableFilteringColumns> isNumber{};
};

// The seed is fixed, so each run of the program gets the same rows and timings can be compared
// from run to run.
std::vector<FilteringBenchRow> makeFilteringBenchRows() {
    static const std::array<const char*, 8> currencies{"EUR", "USD", "GBP", "JPY",
                                                       "CHF", "AUD", "CAD", "NZD"};
    static const std::array<const char*, 4> sides{"Buy", "Sell", "Short", "Cover"};
    std::uint64_t seed = 42;
    // A linear congruential step that wraps modulo 2^64. The low bits of such a generator repeat
    // quickly (the lowest three come round every 8 draws), so the top 31 bits are used; otherwise
    // the "% 8" picks would fall into a short cycle.
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(seed >> 33);
    };
    std::vector<FilteringBenchRow> rows(kTableFilteringRows);
    for (auto& row : rows) {
        row.texts[0] =
            std::string(currencies[next() % 8]) + currencies[next() % 8] + "." + std::to_string(next() % 100);
        for (int column = 1; column < kTableFilteringColumns; ++column) {
            const auto index = static_cast<std::size_t>(column);
            // Columns 1, 3, 5, 7 and 9 hold numbers; 0, 2, 4, 6 and 8 hold texts. The price test
            // is already covered by the odd test while kPriceColumn is 1, but it keeps the price a
            // number if the constant moves to an even column.
            row.isNumber[index] = column == kPriceColumn || column % 2 == 1;
            if (row.isNumber[index]) {
                // A draw of 10050 becomes 100.5 here and the text "100.50" below. Two decimals
                // show the value in full, so text and number agree.
                row.numbers[index] = static_cast<double>(next() % 100000) / 100.0;
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.2f", row.numbers[index]);
                row.texts[index] = buffer;
            } else if (column == 2) {
                row.texts[index] = sides[next() % 4];
            } else {
                row.texts[index] = "ACC-" + std::to_string(next() % 5000);
            }
        }
    }
    return rows;
}

// Made once, at the first call. Adapter and anchor both fill themselves from this one vector,
// which is what lets their results be compared row for row.
const std::vector<FilteringBenchRow>& filteringBenchRows() {
    static const auto rows = makeFilteringBenchRows();
    return rows;
}

// The terminal's side: an adapter with a text or decimal column per field and
// a numeric range filter on the price.
class FilteringBenchAdapter : public QuickTableAdapter {
public:
    void createColumns() override {
        for (int column = 0; column < kTableFilteringColumns; ++column) {
            const std::string number = std::to_string(column);
            // The key has to equal what tableFilteringColumnKey gives, "c1" for the price:
            // range(), priceColumn() and shownPrices() find the column by it.
            auto item = std::make_shared<ColumnItem>("c" + number, "Column " + number, 100);
            if (column == kPriceColumn) {
                item->filterType = ColumnFilterType::value;
            }
            columnsDictionary.append(item);
        }
    }
    void loadRows() override {
        // The loop below takes columns[index] as the column of field index, so this order has to
        // be the one in which createColumns appended them.
        const auto columns = columnsDictionary.orderedColumns();
        arrayRowItems.reserve(kTableFilteringRows);
        for (const auto& data : filteringBenchRows()) {
            auto item = std::make_shared<RowItem>(std::make_shared<int>(0));
            item->makeCells(columnsDictionary);
            for (int column = 0; column < kTableFilteringColumns; ++column) {
                const auto index = static_cast<std::size_t>(column);
                const auto cell = item->cellItem(*columns[index]);
                if (data.isNumber[index]) {
                    cell->configure(data.numbers[index], 2, 2, std::nullopt, std::nullopt, false);
                } else {
                    // The formatter owns a copy of the text, so it does not depend on the row data
                    // staying where it is.
                    cell->setFormatterString(
                        [text = data.texts[index]] { return std::optional<std::string>(text); });
                }
                // The result is dropped: the call is there to have every cell produce its text
                // during loading, before any timed step begins.
                cell->stringValue();
            }
            arrayRowItems.push_back(std::move(item));
        }
        // Kept before any sort, as the order that reset() goes back to. It shares the row items
        // with the table, so changeEveryRow() reaches the table's own cells through it.
        original = arrayRowItems.toVector();
        applyFilter();
    }
    // The cast is not checked at run time. It relies on createColumns having given the price
    // column the value filter type, and at() throws if the column has no filter at all.
    ValuesFilteringModel& range() {
        return static_cast<ValuesFilteringModel&>(
            *filteringManager.columnFilters.at(tableFilteringColumnKey(kPriceColumn))->filteringModel);
    }
    ColumnItem& priceColumn() { return *columnsDictionary.column(tableFilteringColumnKey(kPriceColumn)); }
    // Back to the loaded order with no filter, without filtering again.
    void reset() {
        // The borders are cleared directly and not through setBorders, which the range benchmark
        // relies on to filter. Each caller goes on to typeSearch, whose first applyFilter then
        // works on the restored rows.
        orderHiddenRows();
        arrayRowItems = original;
        setFilterString(std::string());
        range().lessBorderValue.reset();
        range().moreBorderValue.reset();
    }

    // Every row's first cell marked for a new text, as a quote on every row
    // would: the next search reads every row's cells again.
    void changeEveryRow() {
        const auto& first = *columnsDictionary.orderedColumns().front();
        for (const auto& row : original) {
            row->cellFor(first)->isNeedUpdate = true;
        }
    }

    std::vector<RowItemPtr> original;
};

// One adapter serves all the adapter benchmarks, so each iteration finds what the previous one
// left and has to start with reset(). The application is made first because the adapter is built
// on Qt.
FilteringBenchAdapter& filteringBenchAdapter() {
    filteringBenchApplication();
    static const auto adapter = [] {
        auto made = std::make_shared<FilteringBenchAdapter>();
        made->setUp();
        return made;
    }();
    return *adapter;
}

// What the anchor shows after each step: both sides must show the same rows.
struct FilteringBenchResults {
    std::size_t searched = 0;
    std::vector<double> sortedPrices;
    std::size_t ranged = 0;
};
// Declared ahead because the adapter benchmarks above the anchor's code check themselves against
// it.
const FilteringBenchResults& anchorResults();
// Compares how many rows are shown, not which ones. A difference marks the benchmark as failed, so
// that no time is reported for a step that gave another result.
bool sameAsAnchor(benchmark::State& state, std::size_t shown, std::size_t expected) {
    if (shown != expected) {
        state.SkipWithError("the table and the proxy show different rows");
        return false;
    }
    return true;
}

// The prices of the rows shown, in the order shown.
std::vector<double> shownPrices(const FilteringBenchAdapter& adapter) {
    std::vector<double> prices;
    const auto& column = *adapter.columnsDictionary.column(tableFilteringColumnKey(kPriceColumn));
    for (const auto& row : adapter.filteredArrayRowItems) {
        // A cell without a number counts as -1, below any generated price, so it shows up as a
        // difference from the anchor's list.
        prices.push_back(row->cellFor(column)->realValue().value_or(-1));
    }
    return prices;
}

// Four passes, for "u", "us", "usd" and "usdj". Setting the string is followed by an explicit
// applyFilter each time, whereas the proxy filters as soon as its string is set.
void typeSearch(FilteringBenchAdapter& adapter) {
    const std::string search = kTableFilteringSearch;
    for (std::size_t letters = 1; letters <= search.size(); ++letters) {
        adapter.setFilterString(search.substr(0, letters));
        adapter.applyFilter();
    }
}

void BM_Adapter_Search(benchmark::State& state) {
    auto& adapter = filteringBenchAdapter();
    for (auto _ : state) {
        state.PauseTiming();
        adapter.reset();
        state.ResumeTiming();
        typeSearch(adapter);
        benchmark::DoNotOptimize(adapter.filteredArrayRowItems.size());
    }
    // Checked after the loop, on what the last iteration left. The first call of anchorResults()
    // runs all the anchor's steps, which take seconds and must stay out of the timing.
    sameAsAnchor(state, adapter.filteredArrayRowItems.size(), anchorResults().searched);
    state.counters["shown"] = static_cast<double>(adapter.filteredArrayRowItems.size());
}

// The same search with every row changed since the last one: the texts the
// search keeps for each row are made again on the first letter.
void BM_Adapter_SearchEveryRowChanged(benchmark::State& state) {
    auto& adapter = filteringBenchAdapter();
    for (auto _ : state) {
        state.PauseTiming();
        adapter.reset();
        adapter.changeEveryRow();
        state.ResumeTiming();
        typeSearch(adapter);
        benchmark::DoNotOptimize(adapter.filteredArrayRowItems.size());
    }
    sameAsAnchor(state, adapter.filteredArrayRowItems.size(), anchorResults().searched);
    state.counters["shown"] = static_cast<double>(adapter.filteredArrayRowItems.size());
}

void BM_Adapter_Sort(benchmark::State& state) {
    auto& adapter = filteringBenchAdapter();
    for (auto _ : state) {
        state.PauseTiming();
        adapter.reset();
        typeSearch(adapter);
        state.ResumeTiming();
        adapter.sort(adapter.priceColumn(), true);
        benchmark::DoNotOptimize(adapter.filteredArrayRowItems.size());
    }
    // Exact comparison of doubles works because both sides start from the same values. Rows with
    // equal prices may come in a different order on the two sides without failing, as only the
    // prices are compared.
    if (shownPrices(adapter) != anchorResults().sortedPrices) {
        state.SkipWithError("the table and the proxy sort differently");
    }
}

void BM_Adapter_RangeFilter(benchmark::State& state) {
    auto& adapter = filteringBenchAdapter();
    const QString low = QString::number(kLow);
    const QString high = QString::number(kHigh);
    for (auto _ : state) {
        state.PauseTiming();
        adapter.reset();
        typeSearch(adapter);
        adapter.sort(adapter.priceColumn(), true);
        state.ResumeTiming();
        // No applyFilter follows: setting the borders has to refilter by itself, and the row count
        // below fails the run if it did not.
        adapter.range().setBorders(low, high);
        benchmark::DoNotOptimize(adapter.filteredArrayRowItems.size());
    }
    sameAsAnchor(state, adapter.filteredArrayRowItems.size(), anchorResults().ranged);
    const auto prices = shownPrices(adapter);
    // The count alone would not notice rows put back in load order, so the ascending order from
    // the untimed sort is checked too.
    if (!std::is_sorted(prices.begin(), prices.end())) {
        state.SkipWithError("the range filter lost the sort");
    }
    state.counters["shown"] = static_cast<double>(adapter.filteredArrayRowItems.size());
}

// The anchor: the same rows in a table model, filtered and sorted by a proxy.
class FilteringBenchModel : public QAbstractTableModel {
public:
    // All variants are made here, so data() only copies one and the proxy's times hold no text
    // conversion. Numbers get a numeric sort key, because as texts "100.00" would come before
    // "20.00".
    FilteringBenchModel() {
        for (const auto& row : filteringBenchRows()) {
            std::array<QVariant, kTableFilteringColumns> display;
            std::array<QVariant, kTableFilteringColumns> sortKeys;
            for (int column = 0; column < kTableFilteringColumns; ++column) {
                const auto index = static_cast<std::size_t>(column);
                display[index] = QString::fromStdString(row.texts[index]);
                sortKeys[index] = row.isNumber[index] ? QVariant(row.numbers[index]) : display[index];
            }
            display_.push_back(std::move(display));
            sortKeys_.push_back(std::move(sortKeys));
        }
    }
    int rowCount(const QModelIndex& parent) const override {
        // A valid parent is a cell, and cells have no children in a flat table.
        return parent.isValid() ? 0 : static_cast<int>(display_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : kTableFilteringColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const auto& row = role == Qt::DisplayRole ? display_ : sortKeys_;
        if (role != Qt::DisplayRole && role != Qt::UserRole) {
            return {};
        }
        return row[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    }

private:
    std::vector<std::array<QVariant, kTableFilteringColumns>> display_;
    std::vector<std::array<QVariant, kTableFilteringColumns>> sortKeys_;
};

class FilteringBenchProxy : public QSortFilterProxyModel {
public:
    FilteringBenchProxy() {
        // Column -1 makes the proxy search all columns. The search reads the display role by
        // default, thus the texts, while sorting is moved to the user role, where the numbers are.
        setFilterKeyColumn(-1);
        setFilterCaseSensitivity(Qt::CaseInsensitive);
        setSortRole(Qt::UserRole);
    }
    void setRange(std::optional<double> low, std::optional<double> high) {
        low_ = low;
        high_ = high;
        // The base class does not know about the two limits, so it has to be told to ask
        // filterAcceptsRow again.
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        // The text search decides first, so the price is read only for rows that pass it.
        if (!QSortFilterProxyModel::filterAcceptsRow(row, parent)) {
            return false;
        }
        if (!low_ && !high_) {
            return true;
        }
        const double value =
            sourceModel()->data(sourceModel()->index(row, kPriceColumn, parent), Qt::UserRole).toDouble();
        // Both limits are inclusive and either may be missing. With 100 and 500, the prices 100.00
        // and 500.00 stay while 99.99 and 500.01 go.
        return !(low_ && value < *low_) && !(high_ && value > *high_);
    }

private:
    std::optional<double> low_;
    std::optional<double> high_;
};

struct FilteringBenchAnchor {
    // Declared before the proxy so that it is destroyed after it: the proxy refers to the model
    // without owning it.
    FilteringBenchModel model;
    FilteringBenchProxy proxy;
    FilteringBenchAnchor() { proxy.setSourceModel(&model); }
    void reset() {
        // Column -1 returns the proxy to the model's order. Doing this first means the rows let
        // back in by the next two calls need no sorting.
        proxy.sort(-1);
        proxy.setRange(std::nullopt, std::nullopt);
        proxy.setFilterFixedString(QString());
    }
    void typeSearch() {
        const QString search = QString::fromLatin1(kTableFilteringSearch);
        for (qsizetype letters = 1; letters <= search.size(); ++letters) {
            proxy.setFilterFixedString(search.left(letters));
        }
    }
};

FilteringBenchAnchor& filteringBenchAnchor() {
    filteringBenchApplication();
    static auto* anchor = new FilteringBenchAnchor;
    return *anchor;
}

std::vector<double> anchorPrices(const FilteringBenchAnchor& anchor) {
    std::vector<double> prices;
    for (int row = 0; row < anchor.proxy.rowCount(); ++row) {
        prices.push_back(anchor.proxy.data(anchor.proxy.index(row, kPriceColumn), Qt::UserRole).toDouble());
    }
    return prices;
}

const FilteringBenchResults& anchorResults() {
    // Runs the three steps once, in the order the benchmarks build them up, and notes the outcome
    // after each. The closing reset leaves the shared anchor unfiltered and unsorted.
    static const FilteringBenchResults results = [] {
        auto& anchor = filteringBenchAnchor();
        FilteringBenchResults made;
        anchor.reset();
        anchor.typeSearch();
        made.searched = static_cast<std::size_t>(anchor.proxy.rowCount());
        anchor.proxy.sort(kPriceColumn, Qt::AscendingOrder);
        made.sortedPrices = anchorPrices(anchor);
        anchor.proxy.setRange(kLow, kHigh);
        made.ranged = static_cast<std::size_t>(anchor.proxy.rowCount());
        anchor.reset();
        return made;
    }();
    return results;
}

void BM_Proxy_Search(benchmark::State& state) {
    auto& anchor = filteringBenchAnchor();
    for (auto _ : state) {
        state.PauseTiming();
        anchor.reset();
        state.ResumeTiming();
        anchor.typeSearch();
        benchmark::DoNotOptimize(anchor.proxy.rowCount());
    }
    state.counters["shown"] = anchor.proxy.rowCount();
}

void BM_Proxy_Sort(benchmark::State& state) {
    auto& anchor = filteringBenchAnchor();
    for (auto _ : state) {
        state.PauseTiming();
        anchor.reset();
        anchor.typeSearch();
        state.ResumeTiming();
        anchor.proxy.sort(kPriceColumn, Qt::AscendingOrder);
        benchmark::DoNotOptimize(anchor.proxy.rowCount());
    }
}

void BM_Proxy_RangeFilter(benchmark::State& state) {
    auto& anchor = filteringBenchAnchor();
    for (auto _ : state) {
        state.PauseTiming();
        anchor.reset();
        anchor.typeSearch();
        anchor.proxy.sort(kPriceColumn, Qt::AscendingOrder);
        state.ResumeTiming();
        anchor.proxy.setRange(kLow, kHigh);
        benchmark::DoNotOptimize(anchor.proxy.rowCount());
    }
    state.counters["shown"] = anchor.proxy.rowCount();
}

// Fixed counts: the untimed set-up of a step (the proxy's search takes
// seconds) would otherwise run thousands of times behind a short timed step.
constexpr int kAdapterIterations = 20;
// Google Benchmark appends the count to the run name, as in "BM_Proxy_Sort/iterations:5". The
// names in kFilteringPairs spell out both counts, so a change here must be made there as well.
constexpr int kProxyIterations = 5;
BENCHMARK(BM_Adapter_Search)->Unit(benchmark::kMillisecond)->Iterations(kAdapterIterations);
BENCHMARK(BM_Proxy_Search)->Unit(benchmark::kMillisecond)->Iterations(kProxyIterations);
// Has no proxy run of its own: it is paired with BM_Proxy_Search, as the plain adapter search is.
BENCHMARK(BM_Adapter_SearchEveryRowChanged)->Unit(benchmark::kMillisecond)->Iterations(kAdapterIterations);
BENCHMARK(BM_Adapter_Sort)->Unit(benchmark::kMillisecond)->Iterations(kAdapterIterations);
BENCHMARK(BM_Proxy_Sort)->Unit(benchmark::kMillisecond)->Iterations(kProxyIterations);
BENCHMARK(BM_Adapter_RangeFilter)->Unit(benchmark::kMillisecond)->Iterations(kAdapterIterations);
BENCHMARK(BM_Proxy_RangeFilter)->Unit(benchmark::kMillisecond)->Iterations(kProxyIterations);

// By their run names, which carry the fixed counts.
const std::vector<bench::RatioPair> kFilteringPairs{
    {"BM_Adapter_Search/iterations:20", "BM_Proxy_Search/iterations:5", 1},
    {"BM_Adapter_SearchEveryRowChanged/iterations:20", "BM_Proxy_Search/iterations:5", 1},
    {"BM_Adapter_Sort/iterations:20", "BM_Proxy_Sort/iterations:5", 1},
    {"BM_Adapter_RangeFilter/iterations:20", "BM_Proxy_RangeFilter/iterations:5", 1}};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kFilteringPairs)
