/*
 * Defines the tape's columns and turns a record into the text and sort value of each cell.
 * createColumns wraps small functions of a record with tapeText and tapeValue, which look the
 * record up through the row at every call, so a row given a new record needs no new columns.
 * Prints and quotes share one set of columns: price, side, size and source answer for prints,
 * while bid, ask and their sizes answer for quotes. makeRow hands out rows that build their cells
 * later from columnsDictionary, so the columns have to exist before a row is read.
 */
#include "market/timesales/TimeSalesTableAdapter.h"

#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "market/timesales/TimeSalesRowItem.h"
#include "protocol/LocalizationUtils.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/ColorForColumnItem.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/model/SimpleDecimalColumnItem.h"
#include "trading/SideTotalColumnItem.h"
#include "trading/TimeSales.h"

#include <algorithm>

namespace quantelo {

namespace {

using TapeText = std::optional<std::string>;
using TapeValue = std::optional<double>;

constexpr double kTapeColumnWidth = 80;
// What a column without a record, or of the other kind of row, sorts by.
constexpr double kTapeNoValue = -1;

enum class TapeColumnKind { simpleDecimal, decimal, side, colorFor };

bool isTradeRecord(const TimeSales& record) { return record.type == TimeSalesType::trade; }

// Units per lot of the record's instrument; 1 where it gives none. The size
// column needs the instrument record too, the bid and ask sizes do not.
double tapeLotSize(const TimeSales& record, bool needsInstrument) {
    const std::shared_ptr<const SymbolInfo>& symbol = record.symbol;
    if (!symbol || !symbol->lotSize() || (needsInstrument && !symbol->instrument())) {
        return 1;
    }
    const double lot = symbol->lotSizeDoubleValue();
    // The result is a divisor, so a zero or negative lot counts as 1: with a lot of 100, 500 units
    // give 5; with a lot of 0 they stay 500.
    return lot > 0 ? lot : 1;
}

std::string tapeSizeInUnit(const TimeSales& record, double units, bool needsInstrument) {
    // Both sizes of a quote come through here in units, and the division happens before rounding:
    // 250 units at a lot of 100 are formatted from 2.5, with the record's own decimals.
    const double size = record.showInLots ? units / tapeLotSize(record, needsInstrument) : units;
    return NumberFormatting::formatFixed(size, record.sizePrecision);
}

// The column's text of a record; an empty text for a row without one.
std::function<TapeText(const RowItem&)> tapeText(std::function<std::string(const TimeSales&)> text) {
    return [text = std::move(text)](const RowItem& row) -> TapeText {
        // Looked up at each call, not captured, so the column keeps no record alive and reads
        // whichever one the row holds now.
        const TimeSales* record = TimeSalesRowItem::timeSalesOf(row);
        return record != nullptr ? text(*record) : std::string();
    };
}

std::function<TapeValue(const RowItem&)> tapeValue(std::function<double(const TimeSales&)> value) {
    return [value = std::move(value)](const RowItem& row) -> TapeValue {
        const TimeSales* record = TimeSalesRowItem::timeSalesOf(row);
        // A row without a record sorts by -1, below any price or size of zero or more.
        return record != nullptr ? value(*record) : kTapeNoValue;
    };
}

} // namespace

TimeSalesTableAdapter::TimeSalesTableAdapter(std::vector<TimeSalesInfoData> forbiddenColumns)
    : forbiddenColumns_(std::move(forbiddenColumns)) {}

bool TimeSalesTableAdapter::allowed(TimeSalesInfoData field) const {
    // An empty list forbids nothing, so every column passes.
    return std::find(forbiddenColumns_.begin(), forbiddenColumns_.end(), field) == forbiddenColumns_.end();
}

std::string TimeSalesTableAdapter::priceText(const TimeSales& record, double price) {
    if (!record.symbol) {
        return {};
    }
    return record.symbol->formatPrice(price, true, true, NumberFormatting::numberLocale(), true,
                                      CurrencySymbolFormat::full);
}

double TimeSalesTableAdapter::displaySize(const TimeSales& record) {
    // Serves both the size text and the size column's sort value, so the two agree: a record of
    // 300 with a lot of 100 shows and sorts as 3 in lots, and as 300 in units.
    return record.showInLots ? record.size / tapeLotSize(record, true) : record.size;
}

std::string TimeSalesTableAdapter::sizeText(const TimeSales& record) {
    if (!record.symbol) {
        return {};
    }
    return NumberFormatting::formatFixed(displaySize(record), record.sizePrecision);
}

std::string TimeSalesTableAdapter::bidAskText(const TimeSales& record) {
    return tapeSizeInUnit(record, record.bidSize, false) + "x" +
           tapeSizeInUnit(record, record.askSize, false);
}

std::shared_ptr<TimeSalesRowItem>
TimeSalesTableAdapter::makeRow(std::shared_ptr<const TimeSales> record) const {
    auto row = RowItem::make<TimeSalesRowItem>(nullptr, std::move(record));
    // weak_from_this gives a usable pointer only while a shared_ptr owns the adapter; otherwise it
    // is empty and refreshCells would never make the cells. Being weak, it also lets rows outlive
    // the adapter without holding it.
    row->makeCellsWhenRead(weak_from_this());
    return row;
}

void TimeSalesTableAdapter::makeCells(TimeSalesRowItem& row) const {
    // Uses the same flag as TimeSalesRowItem::refreshCells, so whichever of the two comes first
    // makes the cells and the other does nothing.
    if (!row.cellsMade) {
        row.cellsMade = true;
        row.makeCells(columnsDictionary);
    }
}

void TimeSalesTableAdapter::createColumns() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    using F = TimeSalesInfoData;
    using CF = ColumnFilterType;
    // Builds one column of the given kind and files it under the field's caption key, the
    // identifier by which the panel finds it again. The order of the calls below is the order in
    // which columns are appended.
    const auto add = [&](F field, TapeColumnKind kind, bool hidden, CF filter,
                         std::function<TapeText(const RowItem&)> text,
                         std::function<TapeValue(const RowItem&)> value = nullptr) {
        const std::string identifier(captionKey(field));
        std::shared_ptr<ColumnItem> column;
        switch (kind) {
        case TapeColumnKind::simpleDecimal:
            column =
                std::make_shared<SimpleDecimalColumnItem>(identifier, hidden, true, right, filter, false);
            break;
        case TapeColumnKind::decimal:
            column = std::make_shared<DecimalColumnItem>(identifier, hidden, true, right, filter, false);
            break;
        case TapeColumnKind::side: {
            auto side = std::make_shared<SideTotalColumnItem>(identifier, hidden, true, right, filter, false);
            side->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
            side->showTotal = false;
            side->qtyNetTotal = false;
            side->totalAlignment = Qt::AlignRight;
            side->count = 0;
            column = side;
            break;
        }
        case TapeColumnKind::colorFor:
            column = std::make_shared<ColorForColumnItem>(identifier, hidden, true, right, filter, false);
            break;
        }
        column->width = kTapeColumnWidth;
        column->stringValue = std::move(text);
        // Without a value function the column keeps the realValue its own class gave it, as the
        // time, source and MPID columns do.
        if (value) {
            column->realValue = std::move(value);
        }
        // A forbidden column is built and then dropped, so a later lookup by its key finds
        // nothing; callers have to check for that.
        if (allowed(field)) {
            columnsDictionary.append(column);
        }
    };

    add(F::time, TapeColumnKind::simpleDecimal, false, CF::time,
        tapeText([](const TimeSales& r) { return r.time.value_or(std::string()); }));
    add(F::price, TapeColumnKind::decimal, false, CF::value,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? priceText(r, r.price) : std::string(); }),
        tapeValue([](const TimeSales& r) { return isTradeRecord(r) ? r.price : kTapeNoValue; }));
    add(F::side, TapeColumnKind::side, false, CF::simple, tapeText([](const TimeSales& r) {
            return isTradeRecord(r) ? LocalizationUtils::tradeOperationText(r.side) : std::string();
        }),
        tapeValue([](const TimeSales& r) {
            // Sorts by the number behind the side, not by its translated text, so the order does
            // not change with the language.
            return isTradeRecord(r) ? static_cast<double>(r.side) : kTapeNoValue;
        }));
    // The value asks for an instrument just as sizeText does: a print without one has an empty
    // text and sorts by -1 instead of by a size nobody sees.
    add(F::size, TapeColumnKind::colorFor, false, CF::value,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? sizeText(r) : std::string(); }),
        tapeValue(
            [](const TimeSales& r) { return isTradeRecord(r) && r.symbol ? displaySize(r) : kTapeNoValue; }));
    add(F::source, TapeColumnKind::side, false, CF::simple,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? r.source : std::string(); }));
    // Appended directly, not through add, so it is there whichever columns are forbidden.
    columnsDictionary.append(std::make_shared<ColumnItemSeparator>());
    add(F::buyer, TapeColumnKind::simpleDecimal, false, CF::simple,
        tapeText([](const TimeSales& r) { return r.buyer; }));
    add(F::seller, TapeColumnKind::simpleDecimal, false, CF::simple,
        tapeText([](const TimeSales& r) { return r.seller; }));
    // From here on the columns start hidden. Bid and ask leave prints blank with a value of -1,
    // the reverse of the price column.
    add(F::bid, TapeColumnKind::simpleDecimal, true, CF::simple,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? std::string() : priceText(r, r.bid); }),
        tapeValue([](const TimeSales& r) { return isTradeRecord(r) ? kTapeNoValue : r.bid; }));
    add(F::ask, TapeColumnKind::simpleDecimal, true, CF::simple,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? std::string() : priceText(r, r.ask); }),
        tapeValue([](const TimeSales& r) { return isTradeRecord(r) ? kTapeNoValue : r.ask; }));
    // Two sizes in one text, such as 5x12, have no single number, so the column gets no value
    // function and no filter.
    add(F::bidxAsk, TapeColumnKind::simpleDecimal, true, CF::none,
        tapeText([](const TimeSales& r) { return isTradeRecord(r) ? std::string() : bidAskText(r); }));
    add(F::bidMPID, TapeColumnKind::simpleDecimal, true, CF::value,
        tapeText([](const TimeSales& r) { return r.bidsMPID.value_or(std::string()); }));
    add(F::askMPID, TapeColumnKind::simpleDecimal, true, CF::value,
        tapeText([](const TimeSales& r) { return r.asksMPID.value_or(std::string()); }));
}

} // namespace quantelo
