#pragma once

#include "platform/QueueChecker.h"
#include "protocol/AlortEnums.h"
#include "session/requests/ServerRequests.h"
#include "session/stores/SessionStores.h"
#include "trading/AlortModel.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace quantelo {

class NotificationCenter;

class AlortMessage;
class DataCache;

// The price-alert store: keeps the user's alerts in the alerts map of the
// cache it was made with, current from the server's alert messages, and sends
// the alert panels' create, replace and command requests.
//
// An alert is published whole: a message fills a copy of the stored model,
// which then replaces it. "ALORT_REMOVE", "ALORT_ADD" and "ALORT_CHANGE" carry
// the model as published and are posted on the main queue.
//
// Messages come on "trade_queue" (the session holds back those of the initial
// transfer and hands them over when it ends, without event-log entries); the
// requests may be made from any thread.
class AlortBox final : public IAlortBox {
public:
    struct Dependencies {
        // The centre its notifications go to (the session's); none: it posts nothing.
        std::shared_ptr<NotificationCenter> notifications;
        // The cache the alerts are written to (the setup cache of the logon).
        std::shared_ptr<DataCache> setupCache;
        // The request senders; nullptr (or no source) sends nothing.
        std::function<std::shared_ptr<ServerRequests>()> server;
        // The event log store of the moment; nullptr (or no source) logs nothing.
        std::function<std::shared_ptr<IEventLogBox>()> eventLog;
    };

    explicit AlortBox(Dependencies dependencies);

    // A stored alert takes what the message carries; a new one is stored when
    // its symbol is known. A message for a symbol the cache does not know, and
    // a deletion of an alert the store does not hold, store nothing; the
    // deletion still reaches the event log.
    void applyAlortMessage(const std::shared_ptr<const AlortMessage>& message, bool notify) override;

    // Copies the message into the model: each value the message carries, the
    // model's own otherwise; the order parameters always (an absent order
    // clears the model's). The symbol id is that of `symbol` (none without).
    static AlortModel fillAlortModel(AlortModel model, const AlortMessage& message,
                                     const std::shared_ptr<const SymbolInfo>& symbol);

    // Each sends its request on the trade connection of the main account. The
    // completion learns whether it left: without a server or without that
    // connection it gets the error, as for a model that cannot be written.
    void createAlort(const AlortModel& alort, RequestCompletion completion = {}) const;
    void replaceAlort(const AlortModel& alort, RequestCompletion completion = {}) const;
    void commandAlort(std::int64_t alortID, AlortCommand command, RequestCompletion completion = {}) const;

private:
    void send(ServerRequest request,
              const std::function<std::shared_ptr<Message>(const ServerRequests&)>& build,
              const RequestCompletion& completion) const;

    const Dependencies deps_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
