/*
 * Defines the columns of the feed settings table: two button columns around two text columns, with
 * closures that work out a cell's content from its row. A text column reads its feed through a
 * member pointer and falls back to the adapter's `nothing` for a row without one.
 */
#include "messages/news/RssPropertiesTableAdapter.h"

#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssPropertyItem.h"
#include "messages/news/RssPropertyRowItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"

#include <memory>

namespace quantelo {

RssPropertiesTableAdapter::RssPropertiesTableAdapter(bool isSecondary)
    : QuickTableAdapter(isSecondary), nothing(localized("nothing")) {}

// The adapter must already be held by a shared_ptr when this runs: in a constructor
// weak_from_this() would be empty, and rows without a feed would show blank text instead of
// `nothing`.
void RssPropertiesTableAdapter::createColumns() {
    const auto button = [](const char* identifier, InformativeColumnType type) {
        auto column = std::make_shared<InformativeColumnItem>(identifier, false, true, Qt::AlignRight,
                                                              ColumnFilterType::none, false);
        column->allowSorting = false;
        column->stringValue = [](const RowItem&) -> std::optional<std::string> { return std::string(); };
        column->type = [type](const RowItem&) { return type; };
        return column;
    };
    const auto text = [this](const char* identifier, std::string RssPropertyItem::*field) {
        auto column = std::make_shared<ColumnItem>(identifier, false, true, Qt::AlignLeft,
                                                   ColumnFilterType::simple, true);
        // Held weakly because the adapter owns the columns through columnsDictionary; a shared
        // pointer here would form a cycle and keep both alive.
        std::weak_ptr<QuickTableAdapter> adapter = weak_from_this();
        column->stringValue = [adapter, field](const RowItem& row) -> std::optional<std::string> {
            if (const RssPropertyItem* feed = RssPropertyRowItem::itemOf(row)) {
                return feed->*field;
            }
            const auto held = std::static_pointer_cast<RssPropertiesTableAdapter>(adapter.lock());
            return held ? held->nothing : std::string();
        };
        return column;
    };
    columnsDictionary.append(button(activeColumn, InformativeColumnType::checkbox));
    columnsDictionary.append(text(nameColumn, &RssPropertyItem::name));
    columnsDictionary.append(text(urlColumn, &RssPropertyItem::url));
    columnsDictionary.append(button(removeColumn, InformativeColumnType::close));
}

} // namespace quantelo
