#pragma once

#include "foundation/concurrency/Mutex.h"
#include "instruments/CountryExchange.h"
#include "messages/ProductDefinitionGroups.h"
#include "platform/QueueChecker.h"
#include "protocol/PortfolioEnums.h"
#include "session/requests/ServerRequests.h"
#include "session/stores/SessionStores.h"
#include "trading/Product.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quantelo {

struct AlgorithmInfo;
class DataCache;
class Instrument;
class StoreContext;
class SymbolInfo;

// The filters of the products panel, in this order.
enum class ProductCategoriesType : std::uint8_t {
    all,
    subscribed,
    availableForSubscription,
    processing,
};

// Every filter, in order.
const std::vector<ProductCategoriesType>& allProductCategoriesTypes();
// The localization key of the filter's title ("products.popup.item.…").
std::string_view productCategoriesTypeKey(ProductCategoriesType type);
// The filter's title in the current language.
std::string description(ProductCategoriesType type);

// The store of market-data products. It writes the products the server sends
// into the setup cache, applies the answers to the user's subscription
// requests, collects the request history a caller asks for, and answers the
// application's questions from the cache the application reads: the products
// panel's content, the notification products of the settings, whether a
// request may still be cancelled and what the subscribed products grant for
// an instrument.
//
// Threads: the handlers run on "trade_queue"; the questions and
// requestSubscriptionHistory on any thread. The pending history requests are
// kept under one lock and the answers of definitionGroup under another;
// completions run outside both: on "trade_queue" for an answer or a time-out,
// on the caller's thread when the request could not be sent.
class ProductBox final : public IProductBox {
public:
    using Answer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
    // Every answer of the history in arrival order, or the error that ended it.
    using HistoryCompletion =
        std::function<void(const std::vector<Answer>& messages, const std::optional<RequestError>& error)>;
    // Sends the held quote subscriptions again, for the symbols the predicate accepts.
    using ResendQuoteSubscriptions = std::function<void(std::function<bool(const SymbolInfo&)> applies)>;

    struct Dependencies {
        // The session's caches, transfer state and requests.
        std::shared_ptr<const StoreContext> context;
        ResendQuoteSubscriptions resendQuoteSubscriptions;
        // The session's error report (one line per dropped answer).
        std::function<void(const std::string&)> reportError;
        // How long a history request waits for its last answer.
        std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};
        // The counter request numbers are drawn from; the library's request
        // counter when not given.
        std::function<std::int64_t()> requestCounter;
    };

    explicit ProductBox(Dependencies dependencies);
    ~ProductBox() override;
    ProductBox(const ProductBox&) = delete;
    ProductBox& operator=(const ProductBox&) = delete;

    // --- messages (on "trade_queue")

    // Stores or updates the product and posts "PRODUCT_UPDATE" (object: the
    // message); a message without product id changes nothing.
    void handleProduct(const std::shared_ptr<const ProductMessage>& message) override;
    // An answer of a pending history request is collected (when it names a
    // stored product) and the last one ends the history; any other answer
    // is applied to its product and, after the initial transfer, posts
    // "PRODUCT_STATUS_UPDATE" and, when approved, sends the quote
    // subscriptions of the symbols the product covers again.
    void handleSubscriptionResponse(const Answer& message) override;

    // --- requests

    // Asks for the user's subscription requests between two protocol times;
    // answers the request number. Without a server or connection, and when
    // no last answer comes in time, the completion gets an error.
    std::int32_t requestSubscriptionHistory(std::int64_t from, std::int64_t to, HistoryCompletion completion);

    // --- questions (any thread; they read the cache the application reads)

    // The products panel under the filter: enabled products not shown in the
    // settings, one category per distinct text, categories and products
    // sorted by text.
    std::vector<ProductsCategory> productCategories(ProductCategoriesType type) const;
    // Enabled notification products shown in the settings, sorted by name.
    std::vector<std::shared_ptr<const Product>> notificationProducts() const;
    // Whether a row of the request history may be cancelled: the product's
    // own current request, a subscribe or an unsubscribe still processing,
    // of an enabled product (Product::isRequestCancelable, which its card
    // asks too).
    bool isRequestCancelable(ProductRequestType type, std::int32_t productID, std::int64_t requestTime) const;
    // What the subscribed products grant for the instrument: the union of
    // the grants of the covering definitions, of the most specific level
    // that has any when mostSpecificOnly, of all levels otherwise; nullptr
    // when none covers it. Answers are kept until the next product message
    // or subscription answer.
    std::shared_ptr<const ProductDefinitionGroup> definitionGroup(std::int32_t instrumentID,
                                                                  std::int32_t instrumentGroupID,
                                                                  const std::string& tradingExchange,
                                                                  bool mostSpecificOnly) const;
    // Whether a market scanner row may be shown: real-time rows need level 3,
    // delayed rows need the delay grant and are refused under level 3.
    bool isAlgorithmAllowed(const AlgorithmInfo& algorithm) const;
    // Whether the subscribed products grant the instrument's data-source data.
    bool isDataSource(const Instrument& instrument) const;
    // The calendar exchanges by country of the kind (dividend when set, IPO
    // otherwise) over every subscribed product, a later product's country
    // replacing an earlier one's.
    std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash>
    fundamentalDefinitions(bool dividend) const;

    // Requests still waiting for their last answer.
    std::size_t pendingHistoryRequests() const;

private:
    struct ProductSubscriptionResult {
        std::vector<Answer> messages;
        HistoryCompletion complition;
    };
    struct Shared;

    void clearDefinitionCache();
    static void failHistory(Shared& shared, std::int32_t requestID, const RequestError& error);

    Dependencies deps_;
    const std::shared_ptr<Shared> shared_;
    mutable Mutex definitionMutex_;
    // Grows with every emptying of the definition cache, so that an answer
    // computed before one is not stored after it.
    std::atomic<std::uint64_t> definitionGeneration_{0};
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
