#include "foundation/services/IPDetectManager.h"

#include "support/LoopbackHttpServer.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Waits until the manager's address is the expected one (or gives up).
bool eventually(const IPDetectManager& manager, const std::string& expected,
                std::chrono::milliseconds limit = 5s) {
    auto deadline = test::deadlineAfter(limit);
    while (std::chrono::steady_clock::now() < deadline) {
        if (manager.ip() == expected) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return manager.ip() == expected;
}

TEST(IPDetectManagerTest, AddressInText) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Your address is 203.0.113.7 today", "203.0.113.7"},
        {"203.0.113.7", "203.0.113.7"},
        {"ip=10-1-2-3", "10-1-2-3"}, // the dots match any character
        {"version 1.2.3 only", std::nullopt},
        {"no address", std::nullopt},
        {"", std::nullopt},
        {"1234.5.6.7", "1234.5.6"}, // loose by design: "4" stands for a dot
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IPDetectManager::addressIn(c.text), c.expected) << c.text;
    }
}

TEST(IPDetectManagerTest, DetectsFromALoopbackServiceAndIgnoresFailures) {
    test::LoopbackHttpServer server;
    server.setResponse("/ip", {200, "text/plain", "Current IP Address: 203.0.113.7\n", 0ms, false, ""});
    server.setResponse("/words", {200, "text/plain", "nothing here", 0ms, false, ""});
    auto manager = IPDetectManager::create(1000ms);
    EXPECT_EQ(manager->ip(), "");

    manager->detect(";;" + server.url("/words") + ";" + server.url("/ip") + ";");
    EXPECT_TRUE(eventually(*manager, "203.0.113.7"));
    EXPECT_TRUE(server.waitForRequests("/words", 1));

    // Failing services, a 404 page without an address and refused schemes
    // leave the address as it was.
    manager->detect(server.url("/missing") + ";file:///etc/hosts;::bad::");
    EXPECT_TRUE(server.waitForRequests("/missing", 1));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(manager->ip(), "203.0.113.7");
}

// A service that answers only after the manager's time-out is not listened to:
// its late reply, sent once the time-out has passed, changes nothing.
TEST(IPDetectManagerTest, AServiceSlowerThanTheTimeOutIsAbandoned) {
    test::LoopbackHttpServer server;
    server.setResponse("/slow", {200, "text/plain", "198.51.100.1", 0ms, true, ""});
    auto manager = IPDetectManager::create(300ms);
    manager->detect(server.url("/slow"));
    ASSERT_TRUE(server.waitForRequests("/slow", 1));
    std::this_thread::sleep_for(900ms); // well past the time-out
    server.release("/slow");
    EXPECT_FALSE(eventually(*manager, "198.51.100.1", 1000ms));
    EXPECT_EQ(manager->ip(), "");
}

TEST(IPDetectManagerTest, OnlySeparatorsStartNothingAndTheLastReplyWins) {
    test::LoopbackHttpServer server;
    auto manager = IPDetectManager::create(2000ms);
    manager->detect(";;;");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(manager->ip(), "");

    server.setResponse("/first", {200, "text/plain", "192.0.2.1", 0ms, false, ""});
    server.setResponse("/second", {200, "text/plain", "192.0.2.2", 300ms, false, ""});
    manager->detect(server.url("/first") + ";" + server.url("/second"));
    EXPECT_TRUE(eventually(*manager, "192.0.2.1"));
    EXPECT_TRUE(eventually(*manager, "192.0.2.2"));
}

// The answer is a short text: the client reads no more than the first few KB
// of a reply, however far a compressed body would inflate.
TEST(IPDetectManagerTest, OnlyTheFirstBytesOfAReplyAreRead) {
    test::LoopbackHttpServer server;
    test::LoopbackHttpServer::Response huge{200, "text/plain", std::string(8 << 20, ' ') + "203.0.113.9\n",
                                            0ms, false,        ""};
    huge.gzip = true;
    server.setResponse("/huge", huge);
    server.setResponse("/short", {200, "text/plain", std::string(2000, ' ') + "203.0.113.8", 0ms, false, ""});
    auto manager = IPDetectManager::create(2000ms);
    manager->detect(server.url("/short"));
    EXPECT_TRUE(eventually(*manager, "203.0.113.8"));
    manager->detect(server.url("/huge"));
    EXPECT_TRUE(server.waitForRequests("/huge", 1));
    EXPECT_FALSE(eventually(*manager, "203.0.113.9", 2s));
}

TEST(IPDetectManagerTest, AManagerGoneBeforeTheReplyIsNotTouched) {
    test::LoopbackHttpServer server;
    server.setResponse("/ip", {200, "text/plain", "192.0.2.9", 200ms, false, ""});
    {
        auto manager = IPDetectManager::create(2000ms);
        manager->detect(server.url("/ip"));
    }
    std::this_thread::sleep_for(300ms); // nothing to assert: ASan/TSan watch this
    SUCCEED();
}

} // namespace
} // namespace quantelo
