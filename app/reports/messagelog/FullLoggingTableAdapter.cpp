/*
 * Builds the message log's columns by pairing each key with the function at the same index that
 * makes its text. A column's stringValue goes from the row to its record and hands that to the
 * function, so the column needs nothing else to produce a cell.
 */
#include "reports/messagelog/FullLoggingTableAdapter.h"

#include "codec/wire/KXMessageWrapper.h"
#include "reports/messagelog/FullLoggingRowItem.h"
#include "tables/engine/model/ColumnItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

FullLoggingTableAdapter::FullLoggingTableAdapter() : QuickTableAdapter(false) {}

void FullLoggingTableAdapter::createColumns() {
    using Text = std::function<std::string(const KXMessageWrapper&)>;
    // The index alone ties a text to its heading, so a new column needs its key and its function
    // at the same position; index 3 is "Server" and serverText.
    const Text texts[] = {
        [](const KXMessageWrapper& wrapper) { return FullLoggingRowItem::timeText(wrapper.creationTime()); },
        [](const KXMessageWrapper& wrapper) { return FullLoggingRowItem::nameText(wrapper); },
        [](const KXMessageWrapper& wrapper) { return wrapper.description(); },
        [](const KXMessageWrapper& wrapper) { return FullLoggingRowItem::serverText(wrapper); },
        [](const KXMessageWrapper& wrapper) { return wrapper.sessionId(); },
        [](const KXMessageWrapper& wrapper) { return FullLoggingRowItem::directionText(wrapper); },
        [](const KXMessageWrapper& wrapper) { return wrapper.fullDescription(); },
    };
    for (std::size_t i = 0; i < kColumnKeys.size(); ++i) {
        // Constant: the text is made at its first reading and kept.
        auto column = std::make_shared<ColumnItem>(kColumnKeys[i], false, true, Qt::AlignLeft,
                                                   ColumnFilterType::none, true);
        // texts ends with this call, so each column keeps its own copy of its function.
        column->stringValue = [text = texts[i]](const RowItem& row) -> std::optional<std::string> {
            const auto* logged = dynamic_cast<const FullLoggingRowItem*>(&row);
            const KXMessageWrapper* wrapper = logged != nullptr ? logged->wrapper() : nullptr;
            if (wrapper == nullptr) {
                return std::nullopt;
            }
            return text(*wrapper);
        };
        columnsDictionary.append(column);
    }
}

} // namespace quantelo
