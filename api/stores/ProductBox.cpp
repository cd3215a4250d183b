/*
 * Applies product messages to the cached products, tracks pending subscription history requests,
 * and works out which product definitions cover an instrument. The two message handlers replace
 * product records in the setup cache, then drop the cached definition answers, and only then
 * notify. The queries read the data cache, and definitionGroup keeps its answers there until the
 * next clearing. A history request is ended by its last answer, an error or the time-out,
 * whichever takes its entry out of the shared map first.
 */
#include "stores/ProductBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/Instrument.h"
#include "messages/InstrumentMessages.h"
#include "messages/ProductMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "session/connection/SessionNotification.h"
#include "stores/StoreRequestNumbers.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quantelo {

namespace {

// An instrument group id as the product definitions name groups: -1 (the
// root, above every known group) when it leaves the 32-bit range.
std::int32_t productGroupIDOf(std::int64_t groupID) {
    // The check comes before the cast because a plain narrowing could land on an unrelated group:
    // 4294967301 would typically turn into 5. Here it gives -1, while 42 stays 42.
    if (groupID < std::numeric_limits<std::int32_t>::min() ||
        groupID > std::numeric_limits<std::int32_t>::max()) {
        return -1;
    }
    return static_cast<std::int32_t>(groupID);
}

// The parent of each group the cache knows.
InstrumentGroupParent productGroupParents(const std::shared_ptr<DataCache>& cache) {
    // The parents are copied once into a map that the returned function co-owns. The function can
    // therefore outlive this call, is cheap to copy, and does not follow later changes to the
    // cached groups.
    auto groups = std::make_shared<const std::unordered_map<std::int64_t, std::int64_t>>([&] {
        std::unordered_map<std::int64_t, std::int64_t> parents;
        for (const auto& [id, group] : cache->instrumentGroupDicitonary.get()) {
            if (group) {
                parents.emplace(id, group->superID);
            }
        }
        return parents;
    }());
    return [groups](std::int64_t id) -> std::optional<std::int64_t> {
        // An unknown group gives an empty answer, which a caller can tell from a known group whose
        // parent is 0.
        const auto found = groups->find(id);
        return found == groups->end() ? std::nullopt : std::optional<std::int64_t>(found->second);
    };
}

bool productHasBasis(const ProductDefinitionGroup& group, ProductBasisType basis) {
    return group.productBasisType == basis;
}

} // namespace

const std::vector<ProductCategoriesType>& allProductCategoriesTypes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new type has to be added here as well as to the switches in
    // productCategoriesTypeKey and productCategories.
    static const std::vector<ProductCategoriesType> all = {
        ProductCategoriesType::all, ProductCategoriesType::subscribed,
        ProductCategoriesType::availableForSubscription, ProductCategoriesType::processing};
    return all;
}

std::string_view productCategoriesTypeKey(ProductCategoriesType type) {
    switch (type) {
    case ProductCategoriesType::all: return "products.popup.item.all";
    case ProductCategoriesType::subscribed: return "products.popup.item.subscribed";
    case ProductCategoriesType::availableForSubscription:
        return "products.popup.item.availableForSubscription";
    case ProductCategoriesType::processing: return "products.popup.item.processing";
    }
    // Reached only by a value outside the listed cases, which then gets the text for all products.
    return "products.popup.item.all";
}

std::string description(ProductCategoriesType type) { return localized(productCategoriesTypeKey(type)); }

// The pending history requests, shared with the time-outs, which may outlive
// the store.
struct ProductBox::Shared {
    mutable Mutex mutex;
    // Keyed by request number. Whoever removes an entry under the mutex also runs its completion,
    // after releasing the mutex, so a completion runs at most once.
    std::unordered_map<std::int32_t, ProductSubscriptionResult> subsHistoryResponses GUARDED_BY(mutex);
};

ProductBox::ProductBox(Dependencies dependencies)
    : deps_(std::move(dependencies)), shared_(std::make_shared<Shared>()) {}

ProductBox::~ProductBox() = default;

void ProductBox::clearDefinitionCache() {
    MutexLock lock(definitionMutex_);
    // The number goes up under the mutex that definitionGroup holds while storing. An answer being
    // worked out during the clearing is either stored first and erased below, or sees the new
    // number and is not stored: it began at 7, finds 8, and is left out.
    definitionGeneration_.fetch_add(1, std::memory_order_acq_rel);
    const auto data = deps_.context->dataCache();
    const auto setup = deps_.context->setupDataCache();
    for (const auto& cache : {data, setup}) {
        if (cache) {
            cache->productDefinitionGroupByInstrumentID.set({});
            cache->productDefinitionGroupOfAllLevels.set({});
        }
    }
}

void ProductBox::handleProduct(const std::shared_ptr<const ProductMessage>& message) {
    queueChecker_.check();
    // Without a product ID there is no record to update, so the answers are dropped and nobody is
    // notified.
    if (!message || !message->productID) {
        clearDefinitionCache();
        return;
    }
    const std::int32_t productID = *message->productID;
    const auto setup = deps_.context->setupDataCache();
    setup->productByID.modify([&](auto& products) {
        const auto found = products.find(productID);
        // The update goes into a copy, so holders of the old pointer keep an unchanged product. A
        // missing or null entry starts from a new product with this ID.
        auto product = found != products.end() && found->second ? std::make_shared<Product>(*found->second)
                                                                : std::make_shared<Product>(productID);
        product->update(*message);
        products.insert_or_assign(productID, std::move(product));
    });
    // After the product changed, so that no answer about the old product is
    // kept.
    clearDefinitionCache();
    postNotificationWithObject(deps_.context->notifications(), SessionNotification::productUpdate(), message);
}

void ProductBox::handleSubscriptionResponse(const Answer& message) {
    queueChecker_.check();
    if (!message) {
        return;
    }
    const auto setup = deps_.context->setupDataCache();
    // A request number leads to one of three paths: a pending history request collects the
    // message, an ended one drops it, and any other number falls through to be handled as a status
    // change of the product.
    if (message->requestID) {
        const std::int32_t requestID = *message->requestID;
        std::optional<ProductSubscriptionResult> finished;
        bool pending = false;
        {
            MutexLock lock(shared_->mutex);
            const auto found = shared_->subsHistoryResponses.find(requestID);
            if (found != shared_->subsHistoryResponses.end()) {
                pending = true;
                const bool stored = message->productID && setup->productByID.read([&](const auto& products) {
                    return products.count(*message->productID) != 0;
                });
                // A message without a status, or for a product the setup cache does not hold, is
                // not collected. Its end mark still counts below, so such a message can finish the
                // request.
                if (message->productRequestStatus && stored) {
                    found->second.messages.push_back(message);
                }
                if (message->responseEnd.value_or(false)) {
                    // Moved out before the erase destroys the entry. With three answers and the
                    // end mark on the third, the first two leave finished empty and the third
                    // hands over everything collected.
                    finished = std::move(found->second);
                    shared_->subsHistoryResponses.erase(found);
                }
            }
        }
        if (pending) {
            clearDefinitionCache();
            // Runs after the mutex is released, because the completion may start another history
            // request, which takes the same mutex.
            if (finished && finished->complition) {
                finished->complition(finished->messages, std::nullopt);
            }
            return;
        }
        // A history answer that came after its request ended.
        const auto data = deps_.context->dataCache();
        const auto isHistory = [requestID](const auto& ids) { return ids.count(requestID) != 0; };
        // Without this check a late history answer would be applied to the product below as if it
        // were a current status change. Either cache may hold the number, so both are asked.
        if (setup->productHistoryRequestIDs.read(isHistory) ||
            (data && data->productHistoryRequestIDs.read(isHistory))) {
            if (deps_.reportError) {
                deps_.reportError("Product history answer for request " + std::to_string(requestID) +
                                  " that is no longer pending: dropped");
            }
            return;
        }
    }
    if (!message->productID) {
        clearDefinitionCache();
        return;
    }
    const std::int32_t productID = *message->productID;
    // Unlike handleProduct, this does not create a product for an unknown ID; the null result then
    // ends the method before any notification. A known product is copied, changed and swapped in.
    const auto product = setup->productByID.modify([&](auto& products) -> std::shared_ptr<const Product> {
        const auto found = products.find(productID);
        if (found == products.end() || !found->second) {
            return nullptr;
        }
        auto changed = std::make_shared<Product>(*found->second);
        changed->applySubscriptionResponse(*message);
        found->second = changed;
        return changed;
    });
    clearDefinitionCache();
    // When finishLoading() answers false, the new status is already stored, but no notification is
    // posted and no quotes are requested again.
    if (!product || !deps_.context->finishLoading()) {
        return;
    }
    postNotificationWithObject(deps_.context->notifications(), SessionNotification::productStatusUpdate(),
                               message);
    // The status is read from the updated copy, so an approval brought by this very message
    // counts. The filter owns the product and the group parents and does not depend on this call's
    // locals.
    if (product->productRequestStatus() == ProductRequestStatus::approved && deps_.resendQuoteSubscriptions) {
        deps_.resendQuoteSubscriptions(
            [product, parents = productGroupParents(setup)](const SymbolInfo& symbol) {
                return product->coversSymbol(symbol, parents);
            });
    }
}

// Shared by the time-out and the error callback. If the entry is already gone, the request has
// ended and nothing happens. Otherwise the completion gets the error and an empty list, even if
// some answers had been collected.
void ProductBox::failHistory(Shared& shared, std::int32_t requestID, const RequestError& error) {
    std::optional<ProductSubscriptionResult> failed;
    {
        MutexLock lock(shared.mutex);
        const auto found = shared.subsHistoryResponses.find(requestID);
        if (found == shared.subsHistoryResponses.end()) {
            return;
        }
        failed = std::move(found->second);
        shared.subsHistoryResponses.erase(found);
    }
    if (failed->complition) {
        failed->complition({}, error);
    }
}

std::int32_t ProductBox::requestSubscriptionHistory(std::int64_t from, std::int64_t to,
                                                    HistoryCompletion completion) {
    const auto requests = deps_.context->requests();
    std::int32_t requestID = 0;
    {
        MutexLock lock(shared_->mutex);
        // The number is chosen and its entry added under one lock, so two callers cannot take the
        // same free number. The thread analysis is switched off for the lambda because it cannot
        // see that the mutex is already held around the call.
        requestID = nextStoreRequestNumber(
            [&](std::int32_t number)
                NO_THREAD_SAFETY_ANALYSIS { return shared_->subsHistoryResponses.count(number) != 0; },
            deps_.requestCounter);
        if (requests) {
            // Registered before the request is sent, so even an immediate answer finds its entry.
            // The completion is moved only in this branch and is still intact below when there is
            // no connection.
            shared_->subsHistoryResponses.emplace(requestID,
                                                  ProductSubscriptionResult{{}, std::move(completion)});
        }
    }
    if (!requests) {
        if (completion) {
            // Runs before this method returns, so the caller gets the failure before it knows the
            // request number.
            completion({}, RequestError{RequestError::Kind::noConnection, "No server"});
        }
        return requestID;
    }
    // The time-out ends the request unless its last answer came first; a
    // newer request cannot take the number while this one is pending.
    const auto timeout = deps_.requestTimeout;
    // Only a weak pointer is captured, so a waiting timer does not keep the pending requests alive
    // after the store is gone.
    deps_.context->tradeQueue().after(timeout, [weak = std::weak_ptr<Shared>(shared_), requestID, timeout] {
        if (const auto shared = weak.lock()) {
            failHistory(
                *shared, requestID,
                RequestError{RequestError::Kind::connection, storeRequestTimeoutText(timeout.count())});
        }
    });
    requests->requestProductSubscriptionHistory(
        requestID, from, to,
        [weak = std::weak_ptr<Shared>(shared_), requestID](const std::shared_ptr<Message>&,
                                                           const std::optional<RequestError>& error) {
            const auto shared = weak.lock();
            // A call without an error leaves the entry in place; it then ends through
            // handleSubscriptionResponse or the time-out.
            if (error && shared) {
                failHistory(*shared, requestID, *error);
            }
        });
    return requestID;
}

std::size_t ProductBox::pendingHistoryRequests() const {
    MutexLock lock(shared_->mutex);
    return shared_->subsHistoryResponses.size();
}

std::vector<ProductsCategory> ProductBox::productCategories(ProductCategoriesType type) const {
    const auto products = deps_.context->dataCache()->productByID.get();
    // The map is ordered, so categories come out sorted by their key. An entry is made only when a
    // product is kept, so no category is empty.
    std::map<std::string, std::vector<std::shared_ptr<const Product>>> byCategory;
    for (const auto& [id, product] : products) {
        (void)id;
        // These exclusions apply to every type, so even the full list lacks disabled products and
        // those shown in settings.
        if (!product || !product->isEnabled() || product->showInSettings()) {
            continue;
        }
        bool keep = true;
        switch (type) {
        case ProductCategoriesType::all: break;
        case ProductCategoriesType::subscribed: keep = product->isSubscribed(); break;
        case ProductCategoriesType::availableForSubscription: keep = !product->isSubscribed(); break;
        case ProductCategoriesType::processing: keep = product->isProcessing(); break;
        }
        if (keep) {
            byCategory[product->productCategory()].push_back(product);
        }
    }
    std::vector<ProductsCategory> result;
    result.reserve(byCategory.size());
    for (auto& [category, list] : byCategory) {
        // Products with equal names keep the order in which the cache listed them.
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& a, const auto& b) { return a->name() < b->name(); });
        ProductsCategory entry(category);
        entry.products = std::move(list);
        result.push_back(std::move(entry));
    }
    return result;
}

std::vector<std::shared_ptr<const Product>> ProductBox::notificationProducts() const {
    std::vector<std::shared_ptr<const Product>> result;
    for (const auto& [id, product] : deps_.context->dataCache()->productByID.get()) {
        (void)id;
        if (product && product->isShownAsNotification()) {
            result.push_back(product);
        }
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        // The ID breaks ties between equal names, which makes the order independent of the
        // container: IDs 7 and 3 with the same name come out as 3, 7.
        return a->name() != b->name() ? a->name() < b->name() : a->productID() < b->productID();
    });
    return result;
}

bool ProductBox::isRequestCancelable(ProductRequestType type, std::int32_t productID,
                                     std::int64_t requestTime) const {
    // The lookup returns a shared pointer, so the product stays alive after the read ends and its
    // rule runs outside the cache access. An unknown product gives false.
    const auto product = deps_.context->dataCache()->productByID.read(
        [productID](const auto& products) -> std::shared_ptr<const Product> {
            const auto found = products.find(productID);
            return found == products.end() ? nullptr : found->second;
        });
    // The product's rule, as its card asks it.
    return product && product->isRequestCancelable(type, requestTime);
}

// Merges the flags of the definitions that enabled, subscribed products hold for an instrument, or
// returns null when none covers it. With mostSpecificOnly, only the first level that has a
// definition counts, in the order instrument, instrument group, exchange; otherwise the levels are
// merged together.
std::shared_ptr<const ProductDefinitionGroup> ProductBox::definitionGroup(std::int32_t instrumentID,
                                                                          std::int32_t instrumentGroupID,
                                                                          const std::string& tradingExchange,
                                                                          bool mostSpecificOnly) const {
    const auto data = deps_.context->dataCache();
    // The two kinds of answer differ for an instrument covered on several
    // levels, so each is kept apart.
    auto& answers = mostSpecificOnly ? data->productDefinitionGroupByInstrumentID
                                     : data->productDefinitionGroupOfAllLevels;
    ProductDefinitionKey key{instrumentID, instrumentGroupID, tradingExchange};
    const auto cached = answers.read(
        [&key](const auto& groups) -> std::optional<std::shared_ptr<const ProductDefinitionGroup>> {
            const auto found = groups.find(key);
            if (found == groups.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    // An empty optional means the key has no stored answer. A stored record marked notFilled means
    // the instrument is known to be uncovered, so null is returned without another search.
    if (cached) {
        return *cached && !(*cached)->notFilled ? *cached : nullptr;
    }

    // Read before the products. If it were read after them, a change in between would go
    // unnoticed, and an answer about the old products could be stored under the new number.
    const std::uint64_t generation = definitionGeneration_.load(std::memory_order_acquire);
    const auto parents = productGroupParents(data);
    std::vector<ProductDefinitionGroup> covering;
    for (const auto& [id, product] : data->productByID.get()) {
        (void)id;
        if (!product || !product->isEnabled() || !product->isSubscribed()) {
            continue;
        }
        auto groups =
            product->matchingDefinitionGroups(instrumentID, instrumentGroupID, tradingExchange, parents);
        covering.insert(covering.end(), groups.begin(), groups.end());
    }
    auto answer = std::make_shared<ProductDefinitionGroup>();
    if (covering.empty()) {
        answer->notFilled = true;
    } else {
        // These point into covering, which must not grow from here on, or they would dangle.
        std::vector<const ProductDefinitionGroup*> candidates;
        const auto addLevel = [&](ProductBasisType basis) {
            for (const auto& group : covering) {
                if (productHasBasis(group, basis)) {
                    candidates.push_back(&group);
                }
            }
        };
        addLevel(ProductBasisType::instrument);
        // Suppose there is one group definition, one exchange definition and none for the
        // instrument. With mostSpecificOnly the group level is added and the exchange level
        // skipped, leaving one candidate; without it both are added.
        if (candidates.empty() || !mostSpecificOnly) {
            addLevel(ProductBasisType::instrumentGroup);
        }
        if (candidates.empty() || !mostSpecificOnly) {
            addLevel(ProductBasisType::tradingExchange);
        }
        for (const auto* candidate : candidates) {
            answer->mergeFlags(*candidate);
        }
    }
    {
        // Not stored when the products changed while it was worked out.
        MutexLock lock(definitionMutex_);
        // The mutex keeps a clearing from slipping in between this comparison and the store. An
        // answer that is not stored is still returned, and the next call works it out again.
        if (definitionGeneration_.load(std::memory_order_acquire) == generation) {
            answers.modify([&](auto& groups) { groups.insert_or_assign(std::move(key), answer); });
        }
    }
    return answer->notFilled ? nullptr : std::shared_ptr<const ProductDefinitionGroup>(answer);
}

bool ProductBox::isAlgorithmAllowed(const AlgorithmInfo& algorithm) const {
    // Only the most specific level decides here, so a definition for the instrument itself
    // overrides those for its group or exchange.
    const auto group = definitionGroup(algorithm.instrumentID, productGroupIDOf(algorithm.instrumentGroupID),
                                       algorithm.tradingExchange, true);
    if (!group) {
        return false;
    }
    if (!algorithm.isDelay) {
        return group->isL3;
    }
    // A delayed algorithm needs isDelay without isL3. If the group has both flags, the delayed one
    // is refused and the one without delay is allowed.
    return !group->isL3 && group->isDelay;
}

bool ProductBox::isDataSource(const Instrument& instrument) const {
    // Asks for all levels, so an exchange definition takes part even when the instrument has its
    // own.
    const auto group = definitionGroup(
        instrument.instrumentID, productGroupIDOf(instrument.instrumentGroupID), instrument.tradingEx, false);
    return group && group->isDataSource;
}

std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash>
ProductBox::fundamentalDefinitions(bool dividend) const {
    std::unordered_map<CountryExchange, std::vector<std::string>, CountryExchangeHash> result;
    const auto products = deps_.context->dataCache()->productByID.get();
    // In product id order, so that "later" means the same on every call.
    std::map<std::int32_t, std::shared_ptr<const Product>> ordered(products.begin(), products.end());
    for (const auto& [id, product] : ordered) {
        (void)id;
        if (!product || !product->isEnabled() || !product->isSubscribed()) {
            continue;
        }
        for (auto& [country, exchanges] : product->exchangesByCountry(dividend)) {
            // A later product replaces the whole exchange list of a country instead of adding to
            // it. If product 3 lists two exchanges for a country and product 9 lists one, only the
            // one from product 9 remains.
            result.insert_or_assign(country, std::move(exchanges));
        }
    }
    return result;
}

} // namespace quantelo
