#pragma once

#include "foundation/concurrency/Mutex.h"
#include "services/FundamentalInfo.h"
#include "session/stores/SessionStores.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quantelo {

class IPOsMessage;
class StoreContext;

// The IPO calendar: a request for the listings of a period, and its reply as
// one listing per instrument and route. The session makes a new box at every
// data reset; replies to the old box's requests still reach their own
// completions.
//
// Threads: requests from any thread; replies and completions on the thread
// that delivers the connection's messages ("trade_queue"). The completions
// waiting for their replies sit under a lock; they run outside it.
class FundamentalBox final : public IFundamentalBox {
public:
    using Completion = std::function<void(const std::vector<FundamentalInfo>& listings)>;

    explicit FundamentalBox(std::shared_ptr<const StoreContext> context);
    FundamentalBox(const FundamentalBox&) = delete;
    FundamentalBox& operator=(const FundamentalBox&) = delete;

    // Asks for the listings from start to end (milliseconds since 1970) on a
    // trade connection. The reply goes to this request's completion only. A
    // request that cannot be sent, or whose reply does not come, never calls
    // it.
    void requestIPOs(std::int32_t userID, std::int64_t start, std::int64_t end, Completion completion);

    // A reply under the number of a request of this box goes to that
    // request's completion; any other is dropped.
    void processIPOsMessage(const IPOsMessage& message) override;

    // The listings of a reply: groups without tradable id, listing date or
    // exchange are left out, as are rankings without route; a group without
    // rankings gives one listing without route.
    static std::vector<FundamentalInfo> listings(const IPOsMessage& message);

    // Requests whose reply has not come.
    std::size_t pendingCompletions() const;

private:
    struct Pending {
        Mutex mutex;
        std::unordered_map<std::int32_t, Completion> fundamentalDoneDictionary GUARDED_BY(mutex);
    };

    static Completion takeCompletion(Pending& pending, std::int32_t requestID);

    const std::shared_ptr<const StoreContext> context_;
    const std::shared_ptr<Pending> pending_ = std::make_shared<Pending>();
};

} // namespace quantelo
