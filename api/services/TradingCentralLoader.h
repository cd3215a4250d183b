#pragma once

#include "platform/SerialQueue.h"
#include "protocol/SymbolID.h"
#include "services/TradingCentralEnums.h"
#include "services/TradingCentralItems.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DataCache;
class ExternalLinkBox;
class HttpClient;
class TradingCentralDelegate;

// The client of the Trading Central analysis service: for one instrument,
// three requests (technical analysis, alerts, candlestick patterns) whose XML
// replies are read and handed to the delegate in one call once all three are
// in. The service's addresses, partner and token come from the broker's
// Trading Central tool in the link store; the instrument is named by its
// Trading Central ticker.
//
// The token travels in the query, so a request is sent only to an https
// address. A request that cannot be made (no tool, an address that is not
// https, an unknown instrument, no ticker) or whose transfer fails gives an
// empty list. The fields live on a queue of the loader's own, where the
// replies are read and the delegate is called. A new load drops the replies
// of earlier ones still on the way; the errors of earlier loads are kept.
class TradingCentralLoader : public std::enable_shared_from_this<TradingCentralLoader> {
public:
    // An HTTP GET of the address; the completion gets the body, none when the
    // transfer failed, on any thread.
    using Completion = std::function<void(std::optional<std::string> body)>;
    using Transport = std::function<void(const std::string& url, Completion completion)>;
    using CacheSource = std::function<std::shared_ptr<const DataCache>()>;

    static constexpr std::size_t maxReplyBytes = 4 * 1024 * 1024;

    // Requests go through an HTTP client of the loader's own unless a
    // transport is handed.
    static std::shared_ptr<TradingCentralLoader> make(std::weak_ptr<TradingCentralDelegate> delegate,
                                                      std::shared_ptr<const ExternalLinkBox> box,
                                                      CacheSource cache, Transport transport = nullptr);

    void load(const SymbolID& symbol, TradingCentralTerm term, std::int64_t technicalAnalysisDays,
              bool technicalAnalysisLastOnly, std::int64_t alertDays, bool alertsLastOnly,
              std::int64_t candlestickDays, bool candlesticksLastOnly);

    // The request addresses, none when a request cannot be made.
    std::optional<std::string> technicalAnalysisURL(const SymbolID& symbol, TradingCentralTerm term,
                                                    std::int64_t days, bool lastOnly) const;
    std::optional<std::string> alertsURL(const SymbolID& symbol, std::int64_t days, bool lastOnly) const;
    std::optional<std::string> candlesticksURL(const SymbolID& symbol, std::int64_t days,
                                               bool lastOnly) const;

    // The loader's queue, where the delegate is called.
    SerialQueue& queue() const { return *queue_; }

private:
    struct Tag {};

public:
    TradingCentralLoader(Tag, std::weak_ptr<TradingCentralDelegate> delegate,
                         std::shared_ptr<const ExternalLinkBox> box, CacheSource cache, Transport transport);

private:
    enum class Request { technicalAnalysis, alerts, candlesticks };

    std::optional<std::string> requestURL(Request request, const SymbolID& symbol,
                                          std::optional<TradingCentralTerm> term, std::int64_t days,
                                          bool lastOnly) const;
    void send(Request request, std::optional<std::string> url, std::uint64_t loadNumber);
    void replied(Request request, const std::optional<std::string>& body, std::uint64_t loadNumber);
    void notifyIfComplete();

    const std::weak_ptr<TradingCentralDelegate> delegate_;
    const std::shared_ptr<const ExternalLinkBox> box_;
    const CacheSource cache_;
    std::shared_ptr<HttpClient> http_;
    Transport transport_;
    const std::shared_ptr<SerialQueue> queue_;

    // On the queue only.
    std::uint64_t loadNumber_ = 0;
    std::optional<std::vector<std::shared_ptr<TCTechnicalAnalysis>>> technicalAnalisys_;
    std::optional<std::vector<std::shared_ptr<TCAlert>>> alerts_;
    std::optional<std::vector<std::shared_ptr<TCCandlestick>>> candlesticks_;
    std::vector<std::shared_ptr<TradingCentralError>> errors_;
};

} // namespace quantelo
