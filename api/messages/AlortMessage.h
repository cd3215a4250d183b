#pragma once

#include "messages/IMessage.h"
#include "messages/OrderRecord.h"
#include "protocol/AlortEnums.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// One price alert as the server reports it: what it watches and compares,
// how it notifies, what happens once it fired, the order it may place and what
// has just happened to it.
class AlortMessage : public IMessage {
public:
    // The instrument and route the alert watches.
    std::int64_t tradableInstrumentId = -1;
    std::int32_t routeID = -1;
    // The server's id of the alert.
    std::int64_t alortID = -1;
    std::optional<AlortType> type;
    std::optional<AlortCondition> condition;
    // The threshold the watched quantity is compared with.
    std::optional<double> value;
    std::optional<AlortImportance> importance;
    // Expiry in milliseconds since 1970 (UTC), as received.
    std::optional<std::int64_t> date;
    std::optional<AlortAfterEx> afterEx;
    std::optional<AlortAction> action;
    // Every bit as received, also bits beyond the known channels.
    std::optional<AlortNotifyType> notifyTypes;
    std::optional<std::string> message;
    // The order placed by the notifyWithPO action.
    std::optional<OrderRecord> orderParametrs;
    std::optional<AlortEvent> event;
    std::optional<AlortStatus> status;
    // A decoded alert always has one (-1 when not sent).
    std::optional<std::int64_t> accountID;
};

} // namespace quantelo
