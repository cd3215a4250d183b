#pragma once

// The event log's table: the Type, Date, Action and Message columns (less
// those the branding forbids, "forbidden_eventLog_columns"), and one row per
// entry. loadRows shows every entry of the session's list; the panel sets
// the rows of a period itself. Main thread only.

#include "tables/engine/view/QuickTableAdapter.h"
#include "theme/branding/EventLogInfoData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class EventItem;

class EventLogTableAdapter : public QuickTableAdapter {
public:
    using Events = std::vector<std::shared_ptr<const EventItem>>;

    // `cache` is asked at each loadRows; `forbidden` is read once, when the
    // columns are made (by default the branding's list).
    explicit EventLogTableAdapter(std::function<std::shared_ptr<DataCache>()> cache,
                                  std::vector<EventLogInfoData> forbidden = brandingForbiddenColumns(),
                                  bool isSecondary = false);

    void createColumns() override;
    // Every entry of the session's list, in its order.
    void loadRows() override;

    // One row per entry, with the adapter's columns.
    std::vector<RowItemPtr> makeRows(const Events& events) const;

    // The column identifier (and header key) of a column case.
    static const char* identifier(EventLogInfoData column);
    static std::vector<EventLogInfoData> brandingForbiddenColumns();

    // The column texts of an entry: its category, its date and time, the
    // date in milliseconds since 1970 (cut toward zero).
    static std::string categoryText(const EventItem& event);
    static std::string dateTimeText(const EventItem& event);
    static double dateMilliseconds(const EventItem& event);

private:
    std::function<std::shared_ptr<DataCache>()> cache_;
    std::vector<EventLogInfoData> forbidden_;
};

} // namespace quantelo
