#pragma once

#include "history/TimeFrameInfo.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One history load of a bar series: the instrument, the range [fromTime,
// toTime] in milliseconds since 1970, the time frame and the switches of the
// load. The series stamps requestID when it starts the load and drops answers
// that carry an older one.
class ReloadHistoryParams {
public:
    // Ask whether the server's history changed since the disk cache was
    // written, and reload when it did.
    bool needCheckSequenceNum = false;
    std::int64_t requestID = 0;
    std::optional<SymbolID> symbolID;
    std::int64_t fromTime = 0;
    std::int64_t toTime = 0;
    // Clear the disk cache and load the whole range from the server.
    bool forceReload = false;
    bool useDefaultInstrumentHistoryType = false;
    std::optional<TimeFrameInfo> timeFrameInfo;
    // -1 when the load is for no account.
    std::int64_t accountId = -1;
    std::optional<std::string> userId;
    bool forbideHistoryMerge = false;
    // Load the other price side as well and combine both.
    bool requestBothBidAndAsk = false;
    std::optional<bool> extendedSession;
    // The period the server builds bars in, when it differs from the time frame's.
    std::optional<std::int64_t> realPeriod;

    // "symbolID: …; fromTime: …; toTime: …; forceReload: …; …" for logs.
    std::string description() const;
};

} // namespace quantelo
