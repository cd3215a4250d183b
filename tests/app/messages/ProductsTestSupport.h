/*
 * Turns compact specs into real Product objects and gives tests a session to show them in.
 * makeProduct passes a spec through a Product's own update and answer calls; ProductsWorld keeps
 * the results by id, publishes them to the data cache and serves them through its context.
 * Requests made through the context land in public members, where their completions wait for the
 * test, except for manage, which answers at once. The context's callbacks point back at the world,
 * so it must stay in place while the context is used.
 */
#pragma once

// A products world for the products panel's tests: a data cache with a
// dollar and a euro asset, a main account of a subscriber status, products
// made from their messages, and a context whose product services record what
// goes out.

#include "support/TestApplication.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "codec/requests/ProductDocument.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "platform/BundleResources.h"
#include "stores/ProductBox.h"
#include "trading/Product.h"
#include "workspace/PanelContext.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

constexpr auto kSubscribe = ProductRequestType::subscribe;
constexpr auto kUnsubscribe = ProductRequestType::unsubscribe;
constexpr auto kProcessing = ProductRequestStatus::processing;
constexpr auto kApproved = ProductRequestStatus::approved;

// Tests name only the fields they care about, and designated initializers must follow the order of
// declaration here. Leaving type, status and time empty means a product nobody has asked for. The
// currency is an asset id and should be one the world stores: 1, 2 or 3.
struct ProductSpec {
    std::int32_t id = 1;
    std::string name = "Product";
    std::string category = "Market data";
    std::optional<ProductRequestType> type{};
    std::optional<ProductRequestStatus> status{};
    std::optional<std::int64_t> time{};
    bool isDefault = false;
    bool hasDocuments = false;
    std::string overview{};
    std::optional<double> nonPro{};
    std::optional<double> pro{};
    std::int32_t currency = 2;
    std::optional<std::string> svg{};
};

// Sets the description first and the request's state after it, as two messages would.
inline std::shared_ptr<const Product> makeProduct(const ProductSpec& spec) {
    auto product = std::make_shared<Product>(spec.id);
    ProductMessage message;
    message.productID = spec.id;
    message.name = spec.name;
    message.productCategory = spec.category;
    message.isDefault = spec.isDefault;
    message.productHasDocuments = spec.hasDocuments;
    message.overview = spec.overview;
    message.productNonProPrice = spec.nonPro;
    message.productProPrice = spec.pro;
    message.currencyID = spec.currency;
    // Without an image the message's field is left unset, which is how a card comes to show the
    // default logo. An empty string would still count as an image.
    if (spec.svg) {
        message.productImage = Bytes(spec.svg->begin(), spec.svg->end());
    }
    product->update(message);
    // One set field is enough to apply an answer, and the others then go in empty. A time of 0
    // counts as set.
    if (spec.type || spec.status || spec.time) {
        ProductSubscriptionManagementResponseMessage answer;
        answer.productRequestType = spec.type;
        answer.productRequestStatus = spec.status;
        answer.productRequestTime = spec.time;
        product->applySubscriptionResponse(answer);
    }
    return product;
}

// Width, height and view box agree and the rectangle fills them, so the drawing has exactly the
// proportions asked for: 100 and 50 give two to one.
inline std::string svgOfSize(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"#3366cc\"/></svg>";
}

// One call to manage. Documents that were not passed stay apart from an empty list of them.
struct ManageCall {
    std::int32_t productID = 0;
    ProductRequestType type = ProductRequestType::subscribe;
    std::optional<std::vector<ProductDocument>> documents;
};

// Copying or moving a world would leave the callbacks in its context pointing at the old one, so
// tests keep it as a member or a local.
class ProductsWorld {
public:
    explicit ProductsWorld(std::optional<std::int64_t> subscriberStatus = 0) {
        testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AssetType dollar("USD");
        dollar.assetID = 1;
        // The key must equal the asset's own id, since products refer to their currency by that
        // number.
        cache->assetTypeDictionary.setValue(dollar, 1);
        AssetType euro("EUR");
        euro.assetID = 2;
        cache->assetTypeDictionary.setValue(euro, 2);
        AssetType yen("JPY");
        yen.assetID = 3;
        // Yen prices have no decimals, so 1250.0 reads 1250 JPY, while the euro's defaults give
        // 12.50 EUR.
        yen.precision = 0;
        yen.minChange = 1;
        cache->assetTypeDictionary.setValue(yen, 3);
        setSubscriberStatus(subscriberStatus);
        context.lookups = SessionLookups::over(cache);
        context.products.productCategories = [this](ProductCategoriesType type) { return categories(type); };
        context.products.isRequestCancelable = [this](ProductRequestType type, std::int32_t id,
                                                      std::int64_t time) {
            // The product's own rule, as the store asks it.
            const auto found = products.find(id);
            // An id the world does not hold is never cancelable.
            return found != products.end() && found->second->isRequestCancelable(type, time);
        };
        context.products.requestSubscriptionHistory = [this](std::int64_t from, std::int64_t to,
                                                             PanelContext::Products::HistoryCompletion done) {
            // Not answered here: the test calls the completion when it wants the answer to arrive.
            // Both vectors grow together, so a request and its completion share an index.
            historyRequests.emplace_back(from, to);
            historyCompletions.push_back(std::move(done));
        };
        context.products.requestDocuments = [this](std::int32_t id,
                                                   PanelContext::Products::DocumentsCompletion done) {
            documentRequests.push_back(id);
            // Only the latest completion is kept; a second request replaces the first one's,
            // though both ids stay recorded.
            documentsCompletion = std::move(done);
        };
        context.products.manage = [this](std::int32_t id, ProductRequestType type,
                                         const std::optional<std::vector<ProductDocument>>& documents,
                                         std::function<void(bool)> done) {
            // Recorded before the answer, so a completion that looks at sent already finds its own
            // call there. The answer comes within the call and uses sendsSucceed as it is at that
            // moment.
            sent.push_back({id, type, documents});
            if (done) {
                done(sendsSucceed);
            }
        };
    }

    // Replaces the main account with a new one each time. Without a status the account's rule
    // stays unset, which makes the price text empty.
    void setSubscriberStatus(std::optional<std::int64_t> status) {
        auto account = std::make_shared<Account>();
        if (status) {
            account->rules.marketDataSubscriberStatus = {*status};
        }
        cache->setMainUsersAccount(account);
    }

    // Drops what was held before; of two specs with the same id the later one wins. The cache is
    // told once, after all products are made.
    void store(const std::vector<ProductSpec>& specs) {
        products.clear();
        for (const ProductSpec& spec : specs) {
            products[spec.id] = makeProduct(spec);
        }
        publish();
    }
    // Adds the product or swaps in a new object for its id. Anyone still holding the old pointer
    // keeps seeing the old state.
    void replace(const ProductSpec& spec) {
        products[spec.id] = makeProduct(spec);
        publish();
    }

    // The store's filtering, over the products held here.
    std::vector<ProductsCategory> categories(ProductCategoriesType type) const {
        std::map<std::string, std::vector<std::shared_ptr<const Product>>> byCategory;
        for (const auto& [id, product] : products) {
            const bool take =
                type == ProductCategoriesType::all ||
                (type == ProductCategoriesType::subscribed && product->isSubscribed()) ||
                (type == ProductCategoriesType::availableForSubscription && !product->isSubscribed()) ||
                (type == ProductCategoriesType::processing && product->isProcessing());
            if (take) {
                byCategory[product->productCategory()].push_back(product);
            }
        }
        std::vector<ProductsCategory> result;
        for (auto& [name, list] : byCategory) {
            ProductsCategory category(name);
            std::sort(list.begin(), list.end(),
                      [](const auto& a, const auto& b) { return a->name() < b->name(); });
            category.products = list;
            result.push_back(std::move(category));
        }
        return result;
    }

    // The context's lookups are built over this cache in the constructor, so later changes go into
    // it and the pointer itself is left alone.
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    // Read directly by the callbacks, while the cache sees a change only after publish(), so tests
    // change it through store() or replace().
    std::map<std::int32_t, std::shared_ptr<const Product>> products;
    PanelContext context;
    std::vector<ManageCall> sent;
    bool sendsSucceed = true;
    std::vector<std::pair<std::int64_t, std::int64_t>> historyRequests;
    std::vector<PanelContext::Products::HistoryCompletion> historyCompletions;
    std::vector<std::int32_t> documentRequests;
    PanelContext::Products::DocumentsCompletion documentsCompletion;

private:
    // Hands over the whole set each time, so a product dropped by store() disappears from the
    // cache too. The products themselves are shared, not copied.
    void publish() {
        std::unordered_map<std::int32_t, std::shared_ptr<const Product>> byID(products.begin(),
                                                                              products.end());
        cache->productByID.set(std::move(byID));
    }
};

} // namespace quantelo::test
