// The sink's table: one handler per exact message class, a catch-all for the
// rest, and a whole table replaced by the next store set's.

#include "session/connection/MessageSink.h"

#include "messages/ConnectionMessages.h"
#include "messages/LogonMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace quantelo {
namespace {

TEST(MessageSinkTest, EachClassReachesItsOwnHandlerAndTheNextTableReplacesTheLast) {
    MessageSink sink;
    std::vector<std::string> seen;
    MessageSink::Table first;
    first.on<ClosePositionMessage>(
        [&](const auto& message) { seen.push_back("close " + std::to_string(message->positionId)); });
    // A derived class is not its base: LogonMessage has no handler here.
    first.on<UserMessage>([&](const auto&) { seen.push_back("user"); });
    sink.install(std::move(first));

    auto close = std::make_shared<ClosePositionMessage>();
    close->positionId = 9;
    EXPECT_TRUE(sink.deliver(close));
    EXPECT_FALSE(sink.deliver(std::make_shared<LogonMessage>()));
    EXPECT_FALSE(sink.deliver(nullptr));
    EXPECT_EQ(seen, std::vector<std::string>{"close 9"});

    MessageSink::Table second;
    second.otherwise([&](const auto&) { seen.push_back("other"); });
    sink.install(std::move(second));
    EXPECT_TRUE(sink.deliver(close));
    EXPECT_EQ(seen, (std::vector<std::string>{"close 9", "other"}));
}

// The table a new store set replaces goes after the sink's lock: a handler's
// capture that delivers once more as it goes (the last hold on a store of the
// former set) reaches the new table instead of waiting for ever.
TEST(MessageSinkDeathTest, TheReplacedTableGoesAfterTheSinksLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct DeliversAsItGoes {
        MessageSink* sink = nullptr;
        ~DeliversAsItGoes() { sink->deliver(std::make_shared<ClosePositionMessage>()); }
    };
    EXPECT_EXIT(
        {
            alarm(30); // an install that waits for itself fails as SIGALRM
            MessageSink sink;
            auto held = std::make_shared<DeliversAsItGoes>();
            held->sink = &sink;
            MessageSink::Table first;
            first.on<UserMessage>([held = std::move(held)](const auto&) {});
            sink.install(std::move(first));
            int reached = 0;
            MessageSink::Table second;
            second.on<ClosePositionMessage>([&reached](const auto&) { ++reached; });
            sink.install(std::move(second));
            std::_Exit(reached == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
