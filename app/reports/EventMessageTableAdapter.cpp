/*
 * Turns one event's detail rows into two-column table rows, and the built rows back into plain
 * text. The columns must exist and eventItem must be set before loadRows runs, since the rows are
 * made from both. copyText reads the built rows and not the event, so it gives what the last load
 * left.
 */
#include "reports/EventMessageTableAdapter.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "services/EventItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRow.h"
#include "tables/engine/model/DualRowItem.h"

#include <utility>

namespace quantelo {

EventMessageTableAdapter::EventMessageTableAdapter() : QuickTableAdapter(false) {}

void EventMessageTableAdapter::createColumns() {
    auto name = DualRowItem::makeNameColumn(120);
    name->alignment = Qt::AlignRight | Qt::AlignVCenter;
    columnsDictionary.append(name);
    auto value = DualRowItem::makeValueColumn(220);
    value->alignment = Qt::AlignLeft | Qt::AlignVCenter;
    columnsDictionary.append(value);
}

void EventMessageTableAdapter::loadRows() {
    std::vector<RowItemPtr> rows;
    // Without an entry, or with one that has no detail rows, the list comes out empty and still
    // replaces what an earlier load left.
    if (eventItem && eventItem->rows) {
        for (const EventKeyValue& row : *eventItem->rows) {
            if (!row.value || row.value->empty()) {
                continue;
            }
            std::string text = *row.value;
            // The emptiness test above comes first, so the date row needs some stored value to
            // appear at all, though that value is then replaced.
            if (row.key == kDateTimeKey) {
                text = FormatType::stringFromDate(eventItem->date, std::nullopt, std::nullopt,
                                                  FormatType::Style::medium, FormatType::Style::short_,
                                                  FormatType::currentLocale(), FormatType::globalTimeZone());
            }
            const std::string name = localized(row.key);
            auto line = std::make_shared<DualRow>(name, name, name);
            line->value = std::move(text);
            rows.push_back(DualRowItem::create(std::move(line), columnsDictionary));
        }
    }
    arrayRowItems = std::move(rows);
    applyFilter();
}

std::string EventMessageTableAdapter::copyText() const {
    std::string text;
    bool first = true;
    for (const RowItemPtr& row : arrayRowItems) {
        const auto* dual = dynamic_cast<const DualRowItem*>(row.get());
        if (dual == nullptr) {
            continue;
        }
        std::string line;
        const std::optional<std::string> name = dual->name() ? dual->name()->stringValue() : std::nullopt;
        const std::optional<std::string> value = dual->value() ? dual->value()->stringValue() : std::nullopt;
        if (name && value) {
            line = *name + ": " + *value;
        }
        // A flag rather than text.empty(): a row lacking its name or value gives an empty line,
        // and if that were the first, the next row would lose its line feed.
        if (!first) {
            text += '\n';
        }
        text += line;
        first = false;
    }
    return text;
}

} // namespace quantelo
