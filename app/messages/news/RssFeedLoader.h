#pragma once

// Fetches feeds for the news panel: an HTTP GET of an http or https address
// (redirects only to those), a body of at most 4 MiB within 30 seconds, read
// on the HTTP client's thread into news items, which reach the main queue.
// Anything else (another scheme, a failed or over-long transfer, a status
// other than 2xx, a body that is not RSS) delivers nothing. Destroying the
// loader drops the transfers in flight unreported. Main thread.

#include "messages/news/RssFeedParser.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class HttpClient;

class RssFeedLoader {
public:
    static constexpr std::size_t maxBodyBytes = 4 * 1024 * 1024;
    static constexpr std::chrono::seconds timeout{30};

    using Delivery = std::function<void(std::vector<RssItem> items)>;

    RssFeedLoader();
    virtual ~RssFeedLoader();
    RssFeedLoader(const RssFeedLoader&) = delete;
    RssFeedLoader& operator=(const RssFeedLoader&) = delete;

    // Requests the address as given; `deliver` runs on the main queue with the
    // items of a good answer (at most once, never for a failed one).
    virtual void load(const std::string& address, RssFeedParser parser, Delivery deliver);

private:
    std::unique_ptr<HttpClient> client_;
};

} // namespace quantelo
