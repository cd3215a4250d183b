#pragma once

// Internal to the simulator: includes asio, so it is included by the
// simulator's own sources (and their tests) only.

#include "sim/Scenario.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quantelo::sim {

// The scenario's news feed as an RSS 2.0 document: the channel's title and
// link, then one item per news item in the scenario's order, each dated
// `minutesAgo` before `now` (RFC 822, in UTC). Texts are escaped for XML.
std::string renderNewsFeed(const NewsFeedSettings& feed, std::chrono::system_clock::time_point now);

// A stand-in of a news service: plain HTTP/1.1 on a loopback address, one
// request per connection. "GET /news.rss" answers the scenario's feed as it
// stands at that moment; another path answers 404, another method 405, a
// request whose head is not whole within 8 KiB or 10 seconds 400 or nothing.
// The listener is bound when the object is made (std::runtime_error when it
// cannot be); everything else runs on the context's thread.
class NewsFeedServer {
public:
    static constexpr const char* kPath = "/news.rss";
    static constexpr std::size_t kMaxRequestHead = 8 * 1024;
    static constexpr std::chrono::seconds kRequestTimeout{10};

    using Log = std::function<void(const std::string& line)>;

    NewsFeedServer(asio::io_context& io, const asio::ip::tcp::endpoint& at, NewsFeedSettings feed, Log log);
    NewsFeedServer(const NewsFeedServer&) = delete;
    NewsFeedServer& operator=(const NewsFeedServer&) = delete;

    uint16_t port() const { return port_; }
    // "http://host:port/news.rss".
    std::string address(const std::string& host) const;

    // Starts taking connections; on the context's thread, or before it runs.
    void start();
    // Takes no more connections; those in flight end by themselves.
    void stop();

private:
    void accept();

    asio::ip::tcp::acceptor acceptor_;
    // Shared with the exchanges in flight.
    const std::shared_ptr<const NewsFeedSettings> feed_;
    const Log log_;
    uint16_t port_ = 0;
};

} // namespace quantelo::sim
