#include "services/TradingCentralLoader.h"

#include "cache/DataCache.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "platform/HttpClient.h"
#include "platform/QueueAffinity.h"
#include "services/BrandingToolLinkGenerator.h"
#include "services/ExternalLinkBox.h"
#include "services/LinkTool.h"
#include "services/TradingCentralDelegate.h"
#include "services/TradingCentralParsers.h"

#include <atomic>

namespace quantelo {

namespace {

bool isHttpsAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.size() < scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c = address[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) {
            return false;
        }
    }
    return true;
}

std::string queueLabel() {
    static std::atomic<int> counter{0};
    return "quantelo.tradingCentral." + std::to_string(counter.fetch_add(1) + 1);
}

// An HTTP GET through the client, the body kept whole unless the transfer failed.
TradingCentralLoader::Transport httpTransport(const std::shared_ptr<HttpClient>& client) {
    return [weakClient = std::weak_ptr<HttpClient>(client)](const std::string& url,
                                                            TradingCentralLoader::Completion completion) {
        const auto http = weakClient.lock();
        if (!http) {
            completion(std::nullopt);
            return;
        }
        auto body = std::make_shared<std::string>();
        HttpHandlers handlers;
        handlers.onData = [body](std::string_view bytes) { body->append(bytes); };
        handlers.onComplete = [body, completion = std::move(completion)](long,
                                                                         std::optional<HttpError> error) {
            completion(error ? std::nullopt : std::optional<std::string>(std::move(*body)));
        };
        http->dataTask(HttpRequest(url, TradingCentralLoader::maxReplyBytes), std::move(handlers))->resume();
    };
}

} // namespace

std::shared_ptr<TradingCentralLoader>
TradingCentralLoader::make(std::weak_ptr<TradingCentralDelegate> delegate,
                           std::shared_ptr<const ExternalLinkBox> box, CacheSource cache,
                           Transport transport) {
    return std::make_shared<TradingCentralLoader>(Tag{}, std::move(delegate), std::move(box),
                                                  std::move(cache), std::move(transport));
}

TradingCentralLoader::TradingCentralLoader(Tag, std::weak_ptr<TradingCentralDelegate> delegate,
                                           std::shared_ptr<const ExternalLinkBox> box, CacheSource cache,
                                           Transport transport)
    : delegate_(std::move(delegate)), box_(std::move(box)), cache_(std::move(cache)),
      queue_(std::make_shared<SerialQueue>(queueLabel())) {
    if (transport) {
        transport_ = std::move(transport);
    } else {
        http_ = std::make_shared<HttpClient>("quantelo.http.tradingCentral");
        transport_ = httpTransport(http_);
    }
}

std::optional<std::string> TradingCentralLoader::requestURL(Request request, const SymbolID& symbol,
                                                            std::optional<TradingCentralTerm> term,
                                                            std::int64_t days, bool lastOnly) const {
    const auto tool = box_ ? box_->tradingCentralTool() : nullptr;
    if (!tool) {
        return std::nullopt;
    }
    const std::string& base = request == Request::technicalAnalysis ? tool->tradingCentralTAAddress
                              : request == Request::alerts          ? tool->tradingCentralAlertAddress
                                                                    : tool->tradingCentralCandlestickAddress;
    // The partner's token goes in the query: never over plain text.
    if (!isHttpsAddress(base)) {
        return std::nullopt;
    }
    const auto cache = cache_ ? cache_() : nullptr;
    const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
    const auto info = symbols ? symbols->valueForKey(symbol).value_or(nullptr) : nullptr;
    if (!info) {
        return std::nullopt;
    }
    const auto ticker =
        externalFieldText(info->fields().extendedFields, InstrumentExternalFieldType::tickerForTC);
    if (!ticker) {
        return std::nullopt;
    }
    BrandingToolLinkGenerator::QueryItems items{
        {"culture", "en-US"}, {"type_product", "null"}, {"product", *ticker}};
    if (term) {
        items.emplace_back("term", std::string(tradingCentralTermRequestValue(*term)));
    }
    items.emplace_back("days", std::to_string(days));
    items.emplace_back(request == Request::technicalAnalysis ? "last_ta" : "last_only",
                       lastOnly ? "true" : "false");
    items.emplace_back("partner", tool->tradingCentralPartner);
    items.emplace_back("token", tool->tradingCentralToken);
    auto url = BrandingToolLinkGenerator::appendingQueryItems(base, items);
    if (!url || !isHttpsAddress(*url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<std::string> TradingCentralLoader::technicalAnalysisURL(const SymbolID& symbol,
                                                                      TradingCentralTerm term,
                                                                      std::int64_t days,
                                                                      bool lastOnly) const {
    return requestURL(Request::technicalAnalysis, symbol, term, days, lastOnly);
}

std::optional<std::string> TradingCentralLoader::alertsURL(const SymbolID& symbol, std::int64_t days,
                                                           bool lastOnly) const {
    return requestURL(Request::alerts, symbol, std::nullopt, days, lastOnly);
}

std::optional<std::string> TradingCentralLoader::candlesticksURL(const SymbolID& symbol, std::int64_t days,
                                                                 bool lastOnly) const {
    return requestURL(Request::candlesticks, symbol, std::nullopt, days, lastOnly);
}

void TradingCentralLoader::load(const SymbolID& symbol, TradingCentralTerm term,
                                std::int64_t technicalAnalysisDays, bool technicalAnalysisLastOnly,
                                std::int64_t alertDays, bool alertsLastOnly, std::int64_t candlestickDays,
                                bool candlesticksLastOnly) {
    // The addresses read the link store and the cache on the caller's thread;
    // the fields change on the queue only.
    auto taURL = technicalAnalysisURL(symbol, term, technicalAnalysisDays, technicalAnalysisLastOnly);
    auto alertURL = alertsURL(symbol, alertDays, alertsLastOnly);
    auto candleURL = candlesticksURL(symbol, candlestickDays, candlesticksLastOnly);
    queue_->async([self = shared_from_this(), taURL = std::move(taURL), alertURL = std::move(alertURL),
                   candleURL = std::move(candleURL)]() mutable {
        self->technicalAnalisys_.reset();
        self->alerts_.reset();
        self->candlesticks_.reset();
        const std::uint64_t number = ++self->loadNumber_;
        self->send(Request::technicalAnalysis, std::move(taURL), number);
        self->send(Request::alerts, std::move(alertURL), number);
        self->send(Request::candlesticks, std::move(candleURL), number);
    });
}

void TradingCentralLoader::send(Request request, std::optional<std::string> url, std::uint64_t loadNumber) {
    assertOnQueue(*queue_);
    if (!url) {
        replied(request, std::nullopt, loadNumber);
        return;
    }
    // The reply holds the loader until it has been read.
    transport_(*url, [self = shared_from_this(), request, loadNumber](std::optional<std::string> body) {
        self->queue_->async([self, request, loadNumber, body = std::move(body)] {
            self->replied(request, body, loadNumber);
        });
    });
}

void TradingCentralLoader::replied(Request request, const std::optional<std::string>& body,
                                   std::uint64_t loadNumber) {
    assertOnQueue(*queue_);
    // A reply of an earlier load: the instrument asked for now is another.
    if (loadNumber != loadNumber_) {
        return;
    }
    std::shared_ptr<TradingCentralError> error;
    switch (request) {
    case Request::technicalAnalysis: {
        auto [items, failure] =
            body ? TCTechnicalAnalysisParser::parse(*body) : TCParseResult<TCTechnicalAnalysis>{};
        technicalAnalisys_ = std::move(items);
        error = std::move(failure);
        break;
    }
    case Request::alerts: {
        auto [items, failure] = body ? TCAlertsParser::parse(*body) : TCParseResult<TCAlert>{};
        alerts_ = std::move(items);
        error = std::move(failure);
        break;
    }
    case Request::candlesticks: {
        auto [items, failure] = body ? TCCandlestickParser::parse(*body) : TCParseResult<TCCandlestick>{};
        candlesticks_ = std::move(items);
        error = std::move(failure);
        break;
    }
    }
    if (error) {
        errors_.push_back(std::move(error));
    }
    notifyIfComplete();
}

void TradingCentralLoader::notifyIfComplete() {
    if (!technicalAnalisys_ || !alerts_ || !candlesticks_) {
        return;
    }
    if (const auto delegate = delegate_.lock()) {
        delegate->didLoad(*technicalAnalisys_, *alerts_, *candlesticks_, errors_);
    }
}

} // namespace quantelo
