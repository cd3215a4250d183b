/*
 * Builds the column list in two passes. createColumns first lets the base class fill
 * columnsDictionary, indexes those columns by identifier, then empties the dictionary and refills
 * it in the order of a static list. An entry is served either by a column made here, whose cell
 * rules pass through setHistoryRules, or by the base's column of the same caption. The override of
 * allowed shares a flag with createColumns, so the forbidden list is ignored in the first pass and
 * applied in the second. The rules made here keep no adapter state and read the order from the row
 * at each call.
 */
#include "trading/orders/OrdersHistoryTableAdapter.h"

#include "foundation/dates/DateUtils.h"
#include "instruments/SymbolInfo.h"
#include "protocol/LocalizationUtils.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "trading/Order.h"

#include <algorithm>
#include <unordered_map>

namespace quantelo {

namespace {

using Value = std::optional<double>;
using Text = std::optional<std::string>;

// The columns of the table in their order: a base column by its case, a
// separator (none), and whether it shows at first.
struct HistoryColumn {
    std::optional<OrderInfoData> data;
    bool shown = true;
};

// createColumns walks this list from top to bottom, so moving an entry moves its column. An entry
// that yields no column is passed over, while separators are appended whatever becomes of their
// neighbours.
const HistoryColumn kHistoryColumns[] = {
    {OrderInfoData::accountName, true},
    {OrderInfoData::login, false},
    {std::nullopt, true},
    {OrderInfoData::fullSymbolName, true},
    {OrderInfoData::instrumentType, true},
    {std::nullopt, true},
    {OrderInfoData::orderID, true},
    {OrderInfoData::dateHistory, true},
    {OrderInfoData::event, true},
    {OrderInfoData::price, true},
    {OrderInfoData::stopPrice, false},
    {OrderInfoData::quantity, true},
    {OrderInfoData::disclosedQty, true},
    {OrderInfoData::side, true},
    {OrderInfoData::tif, true},
    {OrderInfoData::orderType, true},
    {OrderInfoData::productType, false},
    {std::nullopt, true},
    {OrderInfoData::bought, false},
    {OrderInfoData::sold, false},
    {OrderInfoData::expirationDate, false},
    {OrderInfoData::strikePrice, false},
    {OrderInfoData::tradingExchange, true},
    {OrderInfoData::extOrderID, true},
    {OrderInfoData::overview, false},
    {OrderInfoData::leverage, false},
};

const Order* historyOrder(const RowItem& row) { return row.order(); }

// The rules of a column of this table's own: no order gives the empty-row
// texts; an order without its account or instrument empty cells.
void setHistoryRules(ColumnItem& column, std::string noOrderText, std::function<Value(const Order&)> value,
                     std::function<Text(const Order&)> text) {
    // A column that passes no value function, as the overview does, keeps the realValue it was
    // made with.
    if (value) {
        column.realValue = [value](const RowItem& row) -> Value {
            const Order* order = historyOrder(row);
            if (order == nullptr) {
                return -1.0;
            }
            // The value function runs only once account and symbol are known to exist, so the
            // rules passed in may use both without testing them again.
            return order->account && order->symbol() ? value(*order) : std::nullopt;
        };
    }
    // The functions are captured by value because the column outlives this call. For example, the
    // overview column passes the "nothing" text and shows it on a row without an order, while the
    // date column passes an empty string and shows a blank cell there.
    column.stringValue = [noOrderText = std::move(noOrderText), text](const RowItem& row) -> Text {
        const Order* order = historyOrder(row);
        if (order == nullptr) {
            return noOrderText;
        }
        return order->account && order->symbol() ? text(*order) : std::string();
    };
}

} // namespace

OrdersHistoryTableAdapter::OrdersHistoryTableAdapter(TradingTableContext context, bool isSecondary)
    : WorkingOrdersTableAdapter(std::move(context), isSecondary) {}

double OrdersHistoryTableAdapter::eventCode(const std::optional<OrderStatus>& status) {
    return status ? static_cast<double>(static_cast<std::int64_t>(*status)) : -1.0;
}

// Outside the base's pass a column is allowed when a linear search of the context's forbidden list
// does not find it.
bool OrdersHistoryTableAdapter::allowed(OrderInfoData column) const {
    if (takingBaseColumns_) {
        return true;
    }
    const auto& forbidden = context_->forbiddenOrderColumns;
    return std::find(forbidden.begin(), forbidden.end(), column) == forbidden.end();
}

void OrdersHistoryTableAdapter::createColumns() {
    // The base's columns, each with its value rules, to pick from by
    // identifier.
    takingBaseColumns_ = true;
    WorkingOrdersTableAdapter::createColumns();
    // The flag must be down again before the loop below: left up, allowed would answer true there
    // for forbidden columns too.
    takingBaseColumns_ = false;
    std::unordered_map<std::string, std::shared_ptr<ColumnItem>> base;
    for (const auto& column : columnsDictionary.orderedColumns()) {
        // emplace keeps the first column if two share an identifier. The map also shares
        // ownership, which keeps the base's columns alive when the dictionary is replaced.
        base.emplace(column->identifier, column);
    }
    // Without this reset the base's columns would stay in the dictionary ahead of the ones
    // appended below.
    columnsDictionary = ColumnsDictionary();

    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const std::string none = nothing;
    // Gives the column for one entry: a new one for the cases made here, the base's own object for
    // the rest, or null when the base has none. It captures by reference and is used only inside
    // this function, whereas the cell rules inside it capture by value.
    auto own = [&](OrderInfoData data) -> std::shared_ptr<ColumnItem> {
        switch (data) {
        // The sort value and the text come from the same millisecond count, so rows order by time
        // and not by the written date.
        case OrderInfoData::dateHistory: {
            auto column = std::make_shared<SimpleDecimalColumnItem>(caption(data), false, true, right,
                                                                    ColumnFilterType::date, false);
            setHistoryRules(
                *column, std::string(),
                [](const Order& o) -> Value {
                    return static_cast<double>(millisecondsSince1970(o.timestamp));
                },
                [](const Order& o) -> Text {
                    return TradingTableContext::dateText(millisecondsSince1970(o.timestamp));
                });
            return column;
        }
        // An order without an execution type sorts as -1 and shows the text of OrderStatus::none.
        case OrderInfoData::event: {
            auto column = std::make_shared<SimpleDecimalColumnItem>(caption(data), false, true, right,
                                                                    ColumnFilterType::simple, false);
            setHistoryRules(
                *column, std::string(), [](const Order& o) -> Value { return eventCode(o.executionType); },
                [](const Order& o) -> Text {
                    return LocalizationUtils::orderStatusText(o.executionType.value_or(OrderStatus::none));
                });
            return column;
        }
        case OrderInfoData::bought:
        // Both amounts share this block; the flag is copied into the rules, which pick the bought
        // or the sold side at each call.
        case OrderInfoData::sold: {
            const bool bought = data == OrderInfoData::bought;
            auto column = std::make_shared<TotalDecimalColumnItem>(caption(data), false, true, right,
                                                                   ColumnFilterType::value, false);
            column->showTotal = true;
            column->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
            setHistoryRules(
                *column, std::string(),
                [bought](const Order& o) -> Value { return bought ? o.boughtRealValue : o.soldRealValue; },
                [bought](const Order& o) -> Text { return bought ? o.bought() : o.sold(); });
            return column;
        }
        case OrderInfoData::overview: {
            auto column = std::make_shared<ColumnItem>(caption(data), false, true, right,
                                                       ColumnFilterType::simple, true);
            // This column has text only. The symbol is dereferenced without a test because
            // setHistoryRules has checked it, and a missing overview becomes an empty cell.
            setHistoryRules(*column, none, nullptr, [](const Order& o) -> Text {
                return o.symbol()->overview().value_or(std::string());
            });
            return column;
        }
        default: {
            // The map is keyed by the base columns' identifiers, so a pick works only while an
            // identifier equals the caption of its case.
            const auto found = base.find(caption(data));
            return found == base.end() ? nullptr : found->second;
        }
        }
    };
    for (const HistoryColumn& entry : kHistoryColumns) {
        if (!entry.data) {
            columnsDictionary.append(std::make_shared<ColumnItemSeparator>());
            continue;
        }
        // The conditional columns are absent from the base's list when off.
        std::shared_ptr<ColumnItem> column = own(*entry.data);
        // The column is fetched before the forbidden list is asked, so a forbidden one made here
        // is simply dropped.
        if (!column || !allowed(*entry.data)) {
            continue;
        }
        // This replaces the visibility the base gave. The stop price, listed with false, starts
        // hidden but stays in the dictionary.
        column->hidden = !entry.shown;
        // The columns made here start as wide as the base's of their kind.
        if (base.find(column->identifier) == base.end()) {
            // A column picked from the base is found in the map and keeps the width it came with.
            column->width = defaultColumnWidth(*entry.data);
        }
        columnsDictionary.append(column);
    }
    // The reference filters as the other texts here, and shows at first.
    if (const auto reference = columnsDictionary.column(caption(OrderInfoData::orderID))) {
        reference->filterType = ColumnFilterType::simple;
    }
}

} // namespace quantelo
