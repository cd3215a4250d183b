// The scenario's news feed as the simulator serves it over HTTP on the
// loopback interface: the RSS document of its items, and plain refusals of
// what is not a request for it.

#include "sim/NewsFeedServer.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quantelo::sim {
namespace {

// The first item has characters that XML must escape and an age to subtract; the second has
// neither a description nor a category, to show what is left out.
const char* const kNewsScenario = R"({
  "news": {"title": "Desk & Co <news>", "link": "http://127.0.0.1/",
           "items": [{"title": "Rates \"on hold\"", "description": "EUR/USD < 1.10", "category": "Forex",
                      "minutesAgo": 90},
                     {"title": "Second", "minutesAgo": 0}]}
})";

// The whole answer of one request written as it stands.
std::string exchange(uint16_t port, const std::string& request) {
    // Everything here blocks. Connecting and writing throw on failure, which fails the calling
    // test.
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(socket, asio::buffer(request));
    std::string answer;
    std::error_code error;
    // Reads until the stream ends, so it returns only once the server closes the connection. The
    // end of the stream is reported as an error; taking it in a variable keeps it from throwing,
    // and what arrived before it is still returned.
    asio::read(socket, asio::dynamic_buffer(answer), error);
    return answer;
}

TEST(NewsFeedServerTest, TheFeedIsTheScenariosItemsDatedBeforeNowAndEscaped) {
    const Scenario scenario = parseScenario(kNewsScenario, "news.json");
    ASSERT_TRUE(scenario.news);
    // 31 Dec 2026 23:41:38 UTC.
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1798760498));
    // The time is passed in, so the dates below can be compared as fixed text.
    const std::string rss = renderNewsFeed(*scenario.news, now);
    EXPECT_NE(rss.find("<title>Desk &amp; Co &lt;news&gt;</title>"), std::string::npos) << rss;
    EXPECT_NE(rss.find("<title>Rates &quot;on hold&quot;</title>"), std::string::npos);
    EXPECT_NE(rss.find("<description>EUR/USD &lt; 1.10</description>"), std::string::npos);
    // 90 minutes before 23:41:38 is 22:11:38; the item with minutesAgo 0 gets the time itself.
    EXPECT_NE(rss.find("<pubDate>Thu, 31 Dec 2026 22:11:38 +0000</pubDate>"), std::string::npos) << rss;
    EXPECT_NE(rss.find("<pubDate>Thu, 31 Dec 2026 23:41:38 +0000</pubDate>"), std::string::npos);
    // An item without a description has no such element, not an empty one.
    EXPECT_EQ(rss.find("<description></description>"), std::string::npos);
    // Items keep the scenario's order, which here is also oldest first, so they are not sorted
    // newest first.
    EXPECT_LT(rss.find("Rates"), rss.find("Second"));
}

TEST(NewsFeedServerTest, ServesTheFeedOnLoopbackAndRefusesTheRest) {
    Simulator simulator(parseScenario(kNewsScenario, "news.json"));
    const std::string address = simulator.newsFeedAddress();
    const std::string prefix = "http://127.0.0.1:";
    // rfind with position 0 can match only at the start, so this tests for a prefix. It must hold
    // before the port is cut out behind it.
    ASSERT_EQ(address.rfind(prefix, 0), 0u) << address;
    // stoi stops at the slash after the digits, so the path does not disturb the port.
    const auto port = static_cast<uint16_t>(std::stoi(address.substr(prefix.size())));
    EXPECT_EQ(address.substr(address.size() - 9), "/news.rss");

    // The status is compared as a prefix of the answer, so a case may leave the reason phrase
    // open, as "HTTP/1.1 405 " does. The feed flag tells whether the RSS document must be in the
    // answer or must be missing from it.
    struct Case {
        const char* what;
        std::string request;
        const char* status;
        bool feed;
    };
    const Case cases[] = {
        {"the feed", "GET /news.rss HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n", "HTTP/1.1 200 OK",
         true},
        {"with a query", "GET /news.rss?x=1 HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 200 OK", true},
        {"another path", "GET /other HTTP/1.1\r\nHost: a\r\n\r\n", "HTTP/1.1 404 Not Found", false},
        {"another method", "POST /news.rss HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 ", false},
        {"not HTTP", "GET /news.rss\r\n\r\n", "HTTP/1.1 400 ", false},
        {"an endless head", "GET /news.rss HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n",
         "HTTP/1.1 400 ", false},
    };
    // Each request goes over a connection of its own to the same simulator, so the server has to
    // keep accepting after a refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = exchange(port, c.request);
        EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 200);
        EXPECT_EQ(answer.find("<rss version=\"2.0\">") != std::string::npos, c.feed);
        if (c.feed) {
            EXPECT_NE(answer.find("Content-Type: application/rss+xml"), std::string::npos);
            // The body starts behind the blank line that ends the head, four characters after the
            // match. Its real size must equal the announced Content-Length, counted in bytes after
            // escaping.
            const auto body = answer.find("\r\n\r\n") + 4;
            EXPECT_NE(answer.find("Content-Length: " + std::to_string(answer.size() - body) + "\r\n"),
                      std::string::npos);
        }
    }
}

TEST(NewsFeedServerTest, AScenarioWithoutNewsServesNoFeed) {
    Simulator simulator(parseScenario("{}", "empty.json"));
    // An empty address is how the simulator tells that no feed is served.
    EXPECT_TRUE(simulator.newsFeedAddress().empty());
    // An item needs a title, and its age may not be negative; either mistake already fails in
    // parsing, before a simulator exists.
    EXPECT_THROW(parseScenario(R"({"news": {"items": [{"category": "x"}]}})", "bad.json"), ScenarioError);
    EXPECT_THROW(parseScenario(R"({"news": {"items": [{"title": "x", "minutesAgo": -1}]}})", "bad.json"),
                 ScenarioError);
}

} // namespace
} // namespace quantelo::sim
