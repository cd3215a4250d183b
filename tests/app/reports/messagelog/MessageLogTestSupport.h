#pragma once

// What the message log's tests share: an English string table, the light
// palette, a main queue drained by hand, a data cache with two routes, and
// a panel context whose message-log members stand for the session's switch,
// listener and cache.

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "platform/AppFolders.h"
#include "session/connection/SessionLoggingDelegate.h"
#include "support/ManualMainQueue.h"
#include "workspace/PanelContext.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

// The session's side of the message log, as the panel context reaches it.
struct FakeMessageLogSession {
    bool enabled = false;
    std::vector<bool> switches;
    std::weak_ptr<SessionLoggingDelegate> listener;
    std::vector<std::vector<std::shared_ptr<KXMessageWrapper>>> handedOver;
    SessionStatus status = SessionStatus::ready;

    // Delivers a record as the session does: to the listener while logging is on.
    void log(std::shared_ptr<KXMessageWrapper> record);
    void install(PanelContext& context);
};

// A message of the type with the fields, received (or sent) over demo:443.
std::shared_ptr<KXMessageWrapper>
loggedMessage(std::int16_t type, const std::function<void(Message&)>& fill = {},
              KXMessageWrapperDirection direction = KXMessageWrapperDirection::input,
              std::string host = "demo.example", std::uint16_t port = 443);

class MessageLogWorld {
public:
    MessageLogWorld();
    ~MessageLogWorld();
    MessageLogWorld(const MessageLogWorld&) = delete;
    MessageLogWorld& operator=(const MessageLogWorld&) = delete;

    // Drains the main queue until the condition holds (5 s at most).
    bool drainUntil(const std::function<bool()>& condition);
    void drain();

    ScopedManualMainQueue main;
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeMessageLogSession> session = std::make_shared<FakeMessageLogSession>();
    PanelContext context;

private:
    std::filesystem::path folder_;
    std::unique_ptr<ScopedDataFolder> dataFolder_;
};

} // namespace quantelo::test
