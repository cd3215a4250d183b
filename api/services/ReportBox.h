#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/QueueChecker.h"
#include "services/ReportItem.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

class ReportTableMessage;
class SearchCriteria;
class StoreContext;

// The reports the user may run, and the requests for one report's table: a
// request gets a fresh number, the reply's parts are collected under it, and
// the whole table goes to the request's completion once its last part is in.
// The session makes a new box at every data reset; pending completions are
// dropped with the old one.
//
// Threads: requests and the lists from any thread; the parts and the
// completions on "trade_queue", except the completion of a request that
// could not be sent, which runs at once on the caller's thread. The pending
// completions and the collected parts sit under one lock; completions run
// outside it. A finished table is handed out whole and not changed again.
class ReportBox final : public IReportBox {
public:
    // The finished table (nullptr on an error) and the error's text.
    using Completion = std::function<void(const std::shared_ptr<const ReportTableMessage>& table,
                                          const std::optional<std::string>& error)>;

    explicit ReportBox(std::shared_ptr<const StoreContext> context);
    ReportBox(const ReportBox&) = delete;
    ReportBox& operator=(const ReportBox&) = delete;

    // The reports the user may run, sorted by wire name: without the server's
    // report list, the allowed built-in reports; with it, the server's runnable
    // reports (lowest bit of the type set) except "Summary Report".
    std::vector<ReportItem> availableReports() const;
    // Whether the user may run the report of that wire name.
    bool isReportAllowed(const std::string& name) const;

    // Sends a report request on the trade connection of the account. A request
    // that cannot be sent (no server, no trade connection, a report id wider
    // than the protocol's field) ends at once: the completion gets no table
    // and the error's text.
    void requestReport(std::int64_t accountID, const SearchCriteria& criteria, bool technical,
                       Completion completion = {});

    // One part of a reply (on "trade_queue"). The last part of a request with
    // a completion hands the whole table over; a last part without one stays
    // collected.
    void processReportTableMessage(const std::shared_ptr<const ReportTableMessage>& part) override;

    // Requests still waiting for their last part, and replies being collected.
    std::size_t pendingCompletions() const;
    std::size_t collectedReplies() const;

private:
    struct Pending {
        Mutex mutex;
        std::unordered_map<std::int32_t, Completion> reportDoneDictionary GUARDED_BY(mutex);
        std::unordered_map<std::int32_t, std::shared_ptr<ReportTableMessage>>
            reportDictionary GUARDED_BY(mutex);
    };

    // Takes the completion of the number out; an empty one when there is none.
    static Completion takeCompletion(Pending& pending, std::int32_t requestID);

    const std::shared_ptr<const StoreContext> context_;
    const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
    // The queue the parts arrive on: the one the first part came on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
