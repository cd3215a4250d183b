/*
 * Builds the columns of the news table, where a column finds its text through a closure holding a
 * pointer to a string member of RssItem. A closure unwraps the row with RssRowItem::itemOf and
 * falls back to the adapter's "nothing" text.
 */
#include "messages/news/RssTableAdapter.h"

#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssItem.h"
#include "messages/news/RssRowItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"
#include "theme/ThemedColor.h"

#include <memory>

namespace quantelo {

RssTableAdapter::RssTableAdapter(bool isSecondary)
    : QuickTableAdapter(isSecondary), nothing(localized("nothing")) {}

void RssTableAdapter::createColumns() {
    // The columns are stored in the adapter's own dictionary, so a shared pointer in their
    // closures would keep the adapter alive for good. A shared pointer must already own the
    // adapter here, or the weak one is empty.
    std::weak_ptr<QuickTableAdapter> adapter = weak_from_this();
    const auto valueOf = [adapter](std::string RssItem::*field) {
        return [adapter, field](const RowItem& row) -> std::optional<std::string> {
            if (const RssItem* item = RssRowItem::itemOf(row)) {
                return item->*field;
            }
            // Read at the time of the call, so a later change of the text shows. Once the adapter
            // is gone the cell text is empty.
            const auto held = std::static_pointer_cast<RssTableAdapter>(adapter.lock());
            return held ? held->nothing : std::string();
        };
    };
    struct Text {
        const char* identifier;
        bool hidden;
        std::string RssItem::*field;
    };
    const Text texts[] = {
        {receivedColumn, false, &RssItem::received}, {feedColumn, true, &RssItem::rssFeed},
        {sourceColumn, false, &RssItem::source},     {subjectColumn, false, &RssItem::subject},
        {contentColumn, true, &RssItem::content},    {categoryColumn, true, &RssItem::category},
    };
    for (const Text& text : texts) {
        auto column = std::make_shared<ColumnItem>(text.identifier, text.hidden, true, Qt::AlignLeft,
                                                   ColumnFilterType::simple, false);
        column->stringValue = valueOf(text.field);
        columnsDictionary.append(column);
    }
    auto link = std::make_shared<InformativeColumnItem>(linkColumn, false, true, Qt::AlignLeft,
                                                        ColumnFilterType::simple, true);
    link->type = [](const RowItem&) { return InformativeColumnType::link; };
    link->changeTextColor = themedColor(ColorEntry::hyperlinkTextColor);
    link->stringValue = valueOf(&RssItem::link);
    columnsDictionary.append(link);
}

} // namespace quantelo
