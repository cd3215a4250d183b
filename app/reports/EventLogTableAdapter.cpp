/*
 * Turns event entries into table rows and says how each column reads its value from a row.
 * createColumns fills columnsDictionary with the columns that are not forbidden, and makeRows
 * builds each row against that dictionary, so the columns have to be there before the rows. The
 * column callbacks go from a row to its entry and then to the static text helpers. loadRows asks
 * for the session's cache afresh, replaces the rows and filters them.
 */
#include "reports/EventLogTableAdapter.h"

#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "reports/EventLogRowItem.h"
#include "services/EventItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/InformativeColumnItem.h"
#include "theme/branding/KXBrandingSettings.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quantelo {

namespace {

// The cast is unchecked, so these columns may only be used with rows whose object is an EventItem.
// A row without an object gives null, which the callbacks below answer with a placeholder value.
const EventItem* eventLogEventOf(const RowItem& row) {
    return static_cast<const EventItem*>(row.object.get());
}

} // namespace

EventLogTableAdapter::EventLogTableAdapter(std::function<std::shared_ptr<DataCache>()> cache,
                                           std::vector<EventLogInfoData> forbidden, bool isSecondary)
    : QuickTableAdapter(isSecondary), cache_(std::move(cache)), forbidden_(std::move(forbidden)) {}

const char* EventLogTableAdapter::identifier(EventLogInfoData column) {
    switch (column) {
    case EventLogInfoData::eventType: return "panel.EventLog.Type";
    case EventLogInfoData::date: return "panel.EventLog.Date";
    case EventLogInfoData::event: return "panel.EventLog.Action";
    case EventLogInfoData::message: return "panel.EventLog.Message";
    }
    return "";
}

std::vector<EventLogInfoData> EventLogTableAdapter::brandingForbiddenColumns() {
    return KXBrandingSettings::shared().forbiddenEventLogColumns;
}

std::string EventLogTableAdapter::categoryText(const EventItem& event) {
    // Only the system type reads as system; every other type, a reject or a margin call for
    // instance, counts as trading.
    return localized(event.eventType == EventType::system ? "panel.EventLog.eventType.system"
                                                          : "panel.EventLog.eventType.trading");
}

std::string EventLogTableAdapter::dateTimeText(const EventItem& event) {
    // The zone is fetched once and used for both halves, so the day and the time of day cannot
    // come from two different zones.
    const std::string zone = FormatType::globalTimeZone();
    return FormatType::stringFromDateCurrentLocale(zone, event.date) + " " +
           FormatType::stringFromDate(event.date, FormatType::DateFormat::HHmmssSSS, std::nullopt,
                                      FormatType::Style::none, FormatType::Style::none,
                                      FormatType::currentLocale(), zone);
}

double EventLogTableAdapter::dateMilliseconds(const EventItem& event) {
    // A double holds whole numbers exactly up to 2^53, far above today's millisecond counts, so no
    // precision is lost here.
    return static_cast<double>(event.date.time_since_epoch().count());
}

void EventLogTableAdapter::createColumns() {
    // A forbidden column is left out of the dictionary altogether. With only date forbidden, the
    // table gets type, event and message, in that order.
    const auto allowed = [this](EventLogInfoData column) {
        return std::find(forbidden_.begin(), forbidden_.end(), column) == forbidden_.end();
    };
    const auto make = [](EventLogInfoData column, ColumnFilterType filter) {
        return std::make_shared<ColumnItem>(identifier(column), false, true, Qt::AlignRight, filter, true);
    };
    if (allowed(EventLogInfoData::eventType)) {
        auto type = make(EventLogInfoData::eventType, ColumnFilterType::simple);
        type->stringValue = [](const RowItem& row) -> std::optional<std::string> {
            const EventItem* event = eventLogEventOf(row);
            return event != nullptr ? categoryText(*event) : std::string();
        };
        columnsDictionary.append(type);
    }
    if (allowed(EventLogInfoData::date)) {
        auto date = make(EventLogInfoData::date, ColumnFilterType::date);
        date->realValue = [](const RowItem& row) -> std::optional<double> {
            const EventItem* event = eventLogEventOf(row);
            // A row without an entry gives -1, one below the value of an entry dated at the very
            // start of 1970.
            return event != nullptr ? dateMilliseconds(*event) : -1.0;
        };
        date->stringValue = [](const RowItem& row) -> std::optional<std::string> {
            const EventItem* event = eventLogEventOf(row);
            return event != nullptr ? dateTimeText(*event) : std::string();
        };
        columnsDictionary.append(date);
    }
    if (allowed(EventLogInfoData::event)) {
        auto action = make(EventLogInfoData::event, ColumnFilterType::simple);
        action->stringValue = [](const RowItem& row) -> std::optional<std::string> {
            const EventItem* event = eventLogEventOf(row);
            return event != nullptr ? event->title : std::string();
        };
        columnsDictionary.append(action);
    }
    if (allowed(EventLogInfoData::message)) {
        auto message =
            std::make_shared<InformativeColumnItem>(identifier(EventLogInfoData::message), false, true,
                                                    Qt::AlignRight, ColumnFilterType::quick, true);
        // The message column has no text of its own: it answers an empty string for every row and
        // marks its cells as details.
        message->stringValue = [](const RowItem&) -> std::optional<std::string> { return std::string(); };
        message->type = [](const RowItem&) { return InformativeColumnType::details; };
        columnsDictionary.append(message);
    }
}

std::vector<RowItemPtr> EventLogTableAdapter::makeRows(const Events& events) const {
    std::vector<RowItemPtr> rows;
    rows.reserve(events.size());
    for (const auto& event : events) {
        // Null entries are skipped, so the result can be shorter than the input.
        if (event) {
            rows.push_back(EventLogRowItem::make(event, columnsDictionary));
        }
    }
    return rows;
}

void EventLogTableAdapter::loadRows() {
    // Without a cache function or a session the table ends up empty. The local pointer keeps the
    // cache alive while its list is read.
    const std::shared_ptr<DataCache> cache = cache_ ? cache_() : nullptr;
    arrayRowItems = makeRows(cache ? cache->eventItems.get() : Events{});
    applyFilter();
}

} // namespace quantelo
