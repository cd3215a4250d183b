#pragma once

#include "history/cache/HistoryFilesSavingMaster.h"
#include "history/loader/HistoryConnection.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/SymbolID.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class IEventLogBox;
class SerialQueue;

// What history loaders read of their session. Every function may be empty:
// the loader then goes without (no user or no quote connection fails the
// load; no event log or error report drops the entry).
struct HistoryLoaderEnvironment {
    // The logged-in user's id; nothing before the logon.
    std::function<std::optional<std::int64_t>()> userID;
    // The quote route of a route; nothing when the route is unknown.
    std::function<std::optional<std::int32_t>(std::int32_t routeID)> quoteRouteID;
    // The stem of the disk cache's file names.
    std::function<std::string()> connectionAlias;
    // The answer of a history change check: whether an answer came, and the
    // number it carries.
    using ChangeAnswer = std::function<void(bool answered, std::optional<std::int64_t> number)>;
    // Sends the history change check (437) on the quote connection of the
    // symbol's route; the answer may come on any queue.
    std::function<void(const SymbolID& quoteSymbol, QuoteBarType historyType, std::int64_t accountID,
                       std::int64_t historyPeriodType, std::int64_t lastNumber, ChangeAnswer answer)>
        checkHistoryChanged;
    std::function<std::shared_ptr<IEventLogBox>()> eventLog;
    // A line of the session's error report.
    std::function<void(const std::string& text)> reportError;
    HistoryConnectionFactory connections;
    // The History folder; the shared one when empty.
    std::shared_ptr<HistoryFilesSavingMaster> savingMaster;
    // The queue of the loaders and their connections: the session's
    // "historyRequestQueue". Required.
    SerialQueue* queue = nullptr;
    // A node whose answers stay away this long fails.
    std::chrono::milliseconds answerTimeout{60000};
    // The present time in ms since 1970; the system clock when empty.
    std::function<std::int64_t()> now;
};

} // namespace quantelo
