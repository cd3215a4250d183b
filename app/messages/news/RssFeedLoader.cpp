#include "messages/news/RssFeedLoader.h"

#include "platform/HttpClient.h"
#include "platform/MainQueue.h"

#include <optional>
#include <string_view>
#include <utility>

namespace quantelo {

RssFeedLoader::RssFeedLoader() : client_(std::make_unique<HttpClient>("quantelo.news")) {}

RssFeedLoader::~RssFeedLoader() = default;

void RssFeedLoader::load(const std::string& address, RssFeedParser parser, Delivery deliver) {
    if (!HttpClient::isAllowedScheme(address)) {
        return;
    }
    HttpRequest request(address, maxBodyBytes);
    request.timeout = timeout;
    // Touched on the client's thread only, one call at a time.
    auto body = std::make_shared<std::string>();
    HttpHandlers handlers;
    handlers.onData = [body](std::string_view bytes) { body->append(bytes); };
    handlers.onComplete = [body, parser = std::move(parser), deliver = std::move(deliver)](
                              long status, std::optional<HttpError> error) mutable {
        if (error || status < 200 || status > 299 || body->empty()) {
            return;
        }
        std::vector<RssItem> items = parser.parse(*body);
        body->clear();
        if (items.empty()) {
            return;
        }
        MainQueue::async([deliver = std::move(deliver), items = std::move(items)]() mutable {
            deliver(std::move(items));
        });
    };
    client_->dataTask(std::move(request), std::move(handlers))->resume();
}

} // namespace quantelo
