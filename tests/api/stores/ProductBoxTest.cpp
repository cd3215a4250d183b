/*
 * Drives the product store with hand-made product and answer messages and checks its listings,
 * grants, request numbers, notices and request endings. The fixture's makeBox wires a store to one
 * cache, a context whose loading flag the test flips, and callbacks that record resends and
 * errors. Messages go in through feed, which runs the handler on the trade queue; results are read
 * from the store, from the shared cache, or through notices(), which first drains the manual main
 * queue. The last test calls the request number functions directly, without the fixture.
 */
#include "stores/ProductBox.h"

#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "cache/StoreContext.h"
#include "codec/wire/MessageID.h"
#include "instruments/AlgorithmInfo.h"
#include "instruments/Instrument.h"
#include "messages/ProductMessages.h"
#include "platform/NotificationCenter.h"
#include "session/connection/SessionNotification.h"
#include "stores/StoreRequestNumbers.h"
#include "support/ManualMainQueue.h"
#include "support/SessionFakes.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <utility>

namespace quantelo {
namespace {

using test::runOnTradeQueue;
using Names = std::vector<std::string>;
using ProductAnswer = ProductBox::Answer;

// A session as the product store sees it: one cache, a transfer that ends
// when the test says, and requests when the test gives a server.
class ProductStoreTestContext final : public StoreContext {
public:
    explicit ProductStoreTestContext(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}
    bool finishLoading() const override { return finished.load(); }
    // Both cache getters return the same object, so a product fed while loading is still
    // unfinished can be looked up at once, with no handover from a setup cache.
    std::shared_ptr<DataCache> dataCache() const override { return cache_; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache_; }
    // Null unless makeBox was asked for a server; the store must then end a history request with
    // an error instead of sending it.
    std::shared_ptr<ServerRequests> requests() const override { return requests_; }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    // Atomic because the test thread flips it while handlers run on the trade queue. It starts
    // false, so every test begins as if the transfer were still under way.
    std::atomic<bool> finished{false};
    // Set by makeBox before it builds the store, and shared by all stores made in one test, since
    // they hold the same context.
    std::shared_ptr<ServerRequests> requests_;

private:
    std::shared_ptr<DataCache> cache_;
};

// Takes the grants by value, so the caller's group stays as it was and only the returned copy
// carries the basis. The basis has to agree with the filled set: instrument with instrumentIDs,
// tradingExchange with tradingExchanges.
ProductDefinitionGroup productTestGroup(ProductBasisType basis, ProductDefinitionGroup grants) {
    grants.productBasisType = basis;
    return grants;
}

class ProductBoxTest : public ::testing::Test {
protected:
    // The member initialisers have already made the server and the cache when this body runs. The
    // requests object is built for each test, but a store sees it only after makeBox(true).
    ProductBoxTest() {
        server_->tradeApis[1] = test::RecordingApi::make("trade");
        requests_ = std::make_shared<ServerRequests>(server_, requestAccountsOf([this] { return cache_; }),
                                                     [](const std::string&) {});
    }
    // Runs before any member is destroyed, so tasks still waiting on the manual main queue find
    // the log and the cache alive.
    ~ProductBoxTest() override { mainQueue_->drain(); }

    // The 60 second default keeps the timeout out of tests that don't wait for it; the timeout
    // test passes 30 ms. An empty counter is handed on as it is, and a test that needs known
    // request numbers supplies its own.
    std::unique_ptr<ProductBox> makeBox(bool withServer,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(60),
                                        std::function<std::int64_t()> counter = {}) {
        context_->requests_ = withServer ? requests_ : nullptr;
        ProductBox::Dependencies deps;
        deps.context = context_;
        // Stores the predicate instead of applying it, so a test can count the resends and later
        // ask which symbols each one would cover.
        deps.resendQuoteSubscriptions = [this](std::function<bool(const SymbolInfo&)> applies) {
            resends_.push_back(std::move(applies));
        };
        deps.reportError = [this](const std::string& text) { errors_.push_back(text); };
        deps.requestTimeout = timeout;
        deps.requestCounter = std::move(counter);
        return std::make_unique<ProductBox>(std::move(deps));
    }

    // Fills just the id, name and category. Flags and definition groups stay at the message's
    // defaults until a test sets them, which it must do before feeding the message.
    static std::shared_ptr<ProductMessage> product(std::int32_t id, const std::string& name,
                                                   const std::string& category) {
        auto message = std::make_shared<ProductMessage>();
        message->productID = id;
        message->name = name;
        message->productCategory = category;
        return message;
    }

    // Without a requestID the answer concerns the product itself; with the number of a pending
    // history request it belongs to that history. Only the answer marked as the end completes the
    // request.
    static ProductAnswer answer(std::int32_t productID, ProductRequestType type, ProductRequestStatus status,
                                std::optional<std::int32_t> requestID = std::nullopt, bool end = false) {
        auto message = std::make_shared<ProductSubscriptionManagementResponseMessage>();
        message->productID = productID;
        message->productRequestType = type;
        message->productRequestStatus = status;
        // Gives each product a predictable request time, for example 1003 for product 3, which the
        // cancel checks compare against.
        message->productRequestTime = 1000 + productID;
        message->requestID = requestID;
        if (end) {
            message->responseEnd = true;
        }
        return message;
    }

    // The handler runs on the trade queue, as the store's state is handled there. The tests assert
    // right after feeding, so the call has to be over when feed returns.
    void feed(ProductBox& box, const std::shared_ptr<ProductMessage>& message) {
        runOnTradeQueue([&] { box.handleProduct(message); });
    }
    void feed(ProductBox& box, const ProductAnswer& message) {
        runOnTradeQueue([&] { box.handleSubscriptionResponse(message); });
    }

    // Draining comes first because notices reach the log through the main queue. The log is then
    // cleared, so each call returns only what came since the one before, and calling it without
    // using the result discards earlier notices.
    Names notices() {
        mainQueue_->drain();
        auto names = log_.names();
        log_.clear();
        return names;
    }

    // First member, hence destroyed last: the manual queue stays in place while the log, cache and
    // context go away.
    test::ScopedManualMainQueue mainQueue_;
    test::NotificationLog log_{
        {SessionNotification::productUpdate(), SessionNotification::productStatusUpdate()}};
    // Must stay above the context, whose initialiser copies this pointer; members are initialised
    // in the order of their declaration.
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<ProductStoreTestContext> context_ = std::make_shared<ProductStoreTestContext>(cache_);
    std::shared_ptr<test::FakeServer> server_ = std::make_shared<test::FakeServer>();
    std::shared_ptr<ServerRequests> requests_;
    std::vector<std::function<bool(const SymbolInfo&)>> resends_;
    std::vector<std::string> errors_;
};

// Each product stands for one request state. Beta, with its unsubscribe in progress, counts as
// subscribed and as processing; Gamma, with its subscribe in progress, as available and as
// processing; Delta has had no answer and is just available. The store works without a server
// here, as listing needs only the cache.
TEST_F(ProductBoxTest, PanelFiltersListByRequestStateSortedAndGrouped) {
    auto box = makeBox(false);
    const auto S = ProductRequestType::subscribe;
    const auto U = ProductRequestType::unsubscribe;
    feed(*box, product(1, "Alpha", "Stocks"));
    feed(*box, answer(1, S, ProductRequestStatus::approved));
    feed(*box, product(2, "Beta", "Stocks"));
    feed(*box, answer(2, U, ProductRequestStatus::processing)); // still subscribed
    feed(*box, product(3, "Gamma", "Futures"));
    feed(*box, answer(3, S, ProductRequestStatus::processing)); // not yet subscribed
    feed(*box, product(4, "Delta", "Stocks"));
    auto inSettings = product(5, "Epsilon", "Stocks");
    // Being shown in the settings keeps Epsilon out of every panel listing, even though its
    // subscription is approved.
    inSettings->showInSettings = true;
    feed(*box, inSettings);
    feed(*box, answer(5, S, ProductRequestStatus::approved));
    auto disabled = product(6, "Zeta", "Stocks");
    // A disabled product is missing from all four listings, including the one of type all.
    disabled->isEnabled = false;
    feed(*box, disabled);

    using Listing = std::vector<std::pair<std::string, Names>>;
    // Futures comes before Stocks although a Stocks product was fed first, so categories are
    // sorted by name and not by arrival.
    const std::vector<std::pair<ProductCategoriesType, Listing>> cases = {
        {ProductCategoriesType::all, {{"Futures", {"Gamma"}}, {"Stocks", {"Alpha", "Beta", "Delta"}}}},
        {ProductCategoriesType::subscribed, {{"Stocks", {"Alpha", "Beta"}}}},
        {ProductCategoriesType::availableForSubscription, {{"Futures", {"Gamma"}}, {"Stocks", {"Delta"}}}},
        {ProductCategoriesType::processing, {{"Futures", {"Gamma"}}, {"Stocks", {"Beta"}}}},
    };
    for (const auto& [type, expected] : cases) {
        Listing listed;
        for (const auto& category : box->productCategories(type)) {
            Names names;
            for (const auto& p : category.products) {
                names.push_back(p->name());
            }
            listed.emplace_back(category.category(), names);
        }
        EXPECT_EQ(listed, expected) << productCategoriesTypeKey(type);
    }
    // Answers during the transfer post no status update.
    EXPECT_EQ(notices(), Names(6, SessionNotification::productUpdate()));
}

TEST_F(ProductBoxTest, NotificationProductsSortedAndCancelableRequests) {
    auto box = makeBox(false);
    for (const auto& [id, name] :
         std::vector<std::pair<int, std::string>>{{1, "News"}, {2, "Alerts"}, {3, "Calls"}}) {
        auto message = product(id, name, "");
        message->productDataType = 2;
        // Calls is the one product of the three left out of the settings, so it must be absent
        // from the notification list. The other two arrive as News, Alerts and are expected back
        // in order of name.
        message->showInSettings = id != 3;
        feed(*box, message);
    }
    Names names;
    for (const auto& p : box->notificationProducts()) {
        names.push_back(p->name());
    }
    EXPECT_EQ(names, (Names{"Alerts", "News"}));

    feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::processing));   // time 1001
    feed(*box, answer(2, ProductRequestType::subscribe, ProductRequestStatus::approved));     // time 1002
    feed(*box, answer(3, ProductRequestType::unsubscribe, ProductRequestStatus::processing)); // time 1003
    // A product the platform has disabled, its request still processing.
    auto disabled = product(4, "Signals", "");
    disabled->isEnabled = false;
    feed(*box, disabled);
    feed(*box, answer(4, ProductRequestType::subscribe, ProductRequestStatus::processing)); // time 1004
    struct Case {
        ProductRequestType type;
        std::int32_t productID;
        std::int64_t time;
        bool cancelable;
    };
    // A request can be cancelled only if type, product and time all match the product's current
    // request, that request is still processing and the product is enabled. Most refused rows
    // break one of these conditions; for subscribe, 1, 999 only the time is wrong, as product 1
    // holds 1001.
    for (const Case& c : std::vector<Case>{
             {ProductRequestType::subscribe, 1, 1001, true},
             {ProductRequestType::unsubscribe, 1, 1001, false}, // not the product's own request
             {ProductRequestType::cancel, 1, 1001, false},
             {ProductRequestType::subscribe, 1, 999, false},  // an earlier request of the product
             {ProductRequestType::subscribe, 2, 1002, false}, // no longer processing
             {ProductRequestType::subscribe, 9, 1001, false}, // not stored
             {ProductRequestType::unsubscribe, 3, 1003,
              true}, // an unsubscribe on its way, as the platform takes
             {ProductRequestType::subscribe, 3, 1003, false}, // not its request
             {ProductRequestType::subscribe, 4, 1004, false}, // a disabled product's
         }) {
        EXPECT_EQ(box->isRequestCancelable(c.type, c.productID, c.time), c.cancelable)
            << static_cast<int>(c.type) << " " << c.productID << " " << c.time;
    }
    // The card's offer is the product's own: that of its current request.
    const auto cardOffers = [&](std::int32_t id) {
        // The lambda returns the map by value, so the search below runs on a copy, outside the
        // cache's read access. An id that isn't stored gives false.
        const auto products = cache_->productByID.read([](const auto& all) { return all; });
        const auto found = products.find(id);
        return found != products.end() && found->second->isOwnRequestCancelable();
    };
    // Products 1 and 3 have enabled, processing requests, one to subscribe and one to unsubscribe.
    // Product 2 is already approved and product 4 is disabled, so neither offers a cancel.
    EXPECT_TRUE(cardOffers(1));
    EXPECT_FALSE(cardOffers(2));
    EXPECT_TRUE(cardOffers(3));
    EXPECT_FALSE(cardOffers(4));
}

// One approved product grants level 1 for instrument 10 and market data flags for the whole XNAS
// exchange. The lookups show when the two levels are combined and how long an empty result is
// remembered.
TEST_F(ProductBoxTest, DefinitionGroupByMostSpecificLevelAndCachedNone) {
    auto box = makeBox(false);
    ProductDefinitionGroup l1;
    l1.isL1 = true;
    l1.instrumentIDs = std::set<std::int32_t>{10};
    ProductDefinitionGroup md;
    md.isMD = true;
    md.isDataSource = true;
    md.tradingExchanges = std::set<std::string>{"XNAS"};
    auto message = product(1, "Nasdaq", "Stocks");
    message->productDefinitionGroups =
        std::vector<ProductDefinitionGroup>{productTestGroup(ProductBasisType::instrument, l1),
                                            productTestGroup(ProductBasisType::tradingExchange, md)};
    feed(*box, message);
    feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::approved));

    struct Case {
        std::int32_t instrumentID;
        bool mostSpecificOnly;
        bool l1;
        bool md;
    };
    // Instrument 10 matches both groups: with mostSpecificOnly the exchange's isMD is dropped,
    // without it both flags are set. Instrument 11 matches the exchange alone, so the switch
    // changes nothing. Instrument group 5 is named by no group and plays no part.
    for (const Case& c : std::vector<Case>{
             {10, true, true, false}, // the instrument level alone
             {10, false, true, true}, // with the exchange level
             {11, true, false, true}, // covered only by the exchange: the same both ways
             {11, false, false, true},
         }) {
        const auto group = box->definitionGroup(c.instrumentID, 5, "XNAS", c.mostSpecificOnly);
        ASSERT_TRUE(group) << c.instrumentID << " " << c.mostSpecificOnly;
        EXPECT_EQ(group->isL1, c.l1) << c.instrumentID << " " << c.mostSpecificOnly;
        EXPECT_EQ(group->isMD, c.md) << c.instrumentID << " " << c.mostSpecificOnly;
        EXPECT_FALSE(group->notFilled);
    }
    Instrument onNasdaq;
    onNasdaq.instrumentID = 11;
    onNasdaq.instrumentGroupID = 5;
    onNasdaq.tradingEx = "XNAS";
    // The flag comes from the exchange group, which covers instrument 11 through its tradingEx;
    // the instrument group lists only 10.
    EXPECT_TRUE(box->isDataSource(onNasdaq));

    // Not covered: none, and the same from the cache while the products
    // change behind the store's back, until the next product message.
    EXPECT_FALSE(box->definitionGroup(12, 5, "XLON", true));
    // Writes to the cache directly, so the store receives no message and has no cause to drop its
    // remembered result. The product is copied, updated and put back, which leaves holders of the
    // old shared pointer with an unchanged object.
    cache_->productByID.modify([](auto& products) {
        auto changed = std::make_shared<Product>(*products.at(1));
        ProductMessage more;
        ProductDefinitionGroup london;
        london.isL1 = true;
        london.tradingExchanges = std::set<std::string>{"XLON"};
        more.productDefinitionGroups =
            std::vector<ProductDefinitionGroup>{productTestGroup(ProductBasisType::tradingExchange, london)};
        changed->update(more);
        products[1] = changed;
    });
    // Product 1 now grants XLON, yet the result is still none, which shows that the earlier miss
    // was cached and not looked up again.
    EXPECT_FALSE(box->definitionGroup(12, 5, "XLON", true));
    // The message is about another product and grants nothing itself. It is enough to drop
    // remembered results for all products, so the next lookup finds the XLON grant of product 1.
    feed(*box, product(2, "Other", "Stocks"));
    const auto now = box->definitionGroup(12, 5, "XLON", true);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isL1);
}

TEST_F(ProductBoxTest, ScannerRowsNeedLevel3OrDelayWithoutLevel3) {
    struct Case {
        bool groupL3;
        bool groupDelay;
        bool rowDelayed;
        bool allowed;
    };
    // Level 3 admits only rows that aren't delayed, even when the group also grants delay. Without
    // level 3, a delay grant admits only delayed rows.
    for (const Case& c : std::vector<Case>{
             {true, false, false, true},
             {true, true, true, false}, // a delayed row under level 3 is refused
             {false, true, true, true},
             {false, true, false, false},
         }) {
        // The fixture's cache outlives each pass of the loop, so the products of the previous case
        // are removed. The new store also starts without remembered definition groups.
        cache_->productByID.set({});
        auto box = makeBox(false);
        ProductDefinitionGroup grants;
        grants.isL3 = c.groupL3;
        grants.isDelay = c.groupDelay;
        grants.instrumentIDs = std::set<std::int32_t>{10};
        auto message = product(1, "Scanner", "Stocks");
        message->productDefinitionGroups =
            std::vector<ProductDefinitionGroup>{productTestGroup(ProductBasisType::instrument, grants)};
        feed(*box, message);
        feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::approved));
        AlgorithmInfo row;
        row.instrumentID = 10;
        row.instrumentGroupID = 5;
        row.tradingExchange = "XNAS";
        row.isDelay = c.rowDelayed;
        EXPECT_EQ(box->isAlgorithmAllowed(row), c.allowed) << c.groupL3 << c.groupDelay << c.rowDelayed;
        // The group lists instrument 10 and no exchange, so instrument 11 is uncovered and refused
        // in all four cases, whatever the flags.
        row.instrumentID = 11;
        EXPECT_FALSE(box->isAlgorithmAllowed(row));
    }
}

// History answers are gathered under the request's number and handed over together once the end
// arrives. They must not touch the stored products, while an answer with any other number must.
TEST_F(ProductBoxTest, HistoryCollectsUntilTheLastAnswerAndOtherNumbersApply) {
    auto box = makeBox(true);
    feed(*box, product(1, "Alpha", "Stocks"));
    feed(*box, product(2, "Beta", "Stocks"));
    std::vector<std::vector<ProductAnswer>> completions;
    const std::int32_t number = box->requestSubscriptionHistory(
        100, 200, [&](const std::vector<ProductAnswer>& messages, const auto& error) {
            EXPECT_FALSE(error);
            completions.push_back(messages);
        });
    EXPECT_GT(number, 0);
    EXPECT_EQ(server_->tradeApis[1]->sentTypes(), (std::vector<std::int16_t>{130}));
    // The number is kept in the shared cache while the request is pending; this is how an answer
    // can be told apart as history.
    EXPECT_EQ(cache_->productHistoryRequestIDs.get(), (std::set<std::int32_t>{number}));

    const auto S = ProductRequestType::subscribe;
    feed(*box, answer(1, S, ProductRequestStatus::approved, number));
    feed(*box, answer(9, S, ProductRequestStatus::approved, number)); // unknown product: not collected
    feed(*box, answer(2, S, ProductRequestStatus::rejected, number));
    // Another number is an answer about the product itself.
    feed(*box, answer(2, S, ProductRequestStatus::approved, number + 1));
    // Two answers have been collected by now, but without the end mark the completion must not
    // run.
    EXPECT_TRUE(completions.empty());
    feed(*box, answer(1, ProductRequestType::unsubscribe, ProductRequestStatus::processing, number, true));
    ASSERT_EQ(completions.size(), 1u);
    // The closing answer counts too: products 1 and 2, then product 1 again, make three. The
    // answer for unknown product 9 and the one numbered number + 1 are not among them.
    EXPECT_EQ(completions[0].size(), 3u);
    EXPECT_EQ(box->pendingHistoryRequests(), 0u);
    // History answers leave the products alone.
    EXPECT_FALSE(cache_->productByID.get().at(1)->productRequestStatus());
    EXPECT_EQ(cache_->productByID.get().at(2)->productRequestStatus(), ProductRequestStatus::approved);
}

TEST_F(ProductBoxTest, ApprovalResendsQuoteSubscriptionsOnlyAfterTheTransfer) {
    auto box = makeBox(false);
    ProductDefinitionGroup grants;
    grants.isL1 = true;
    grants.tradingExchanges = std::set<std::string>{"XNAS"};
    auto message = product(1, "Nasdaq", "Stocks");
    message->productDefinitionGroups =
        std::vector<ProductDefinitionGroup>{productTestGroup(ProductBasisType::tradingExchange, grants)};
    feed(*box, message);
    // Discards the update notice of the product message, so the checks below see only what the
    // answers cause.
    notices();

    feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::approved));
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(resends_.empty());

    context_->finished = true;
    // The same approval as before, now with loading finished. The status was approved already, so
    // the resend follows from each approval that arrives and not from a change of status.
    feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::approved));
    EXPECT_EQ(notices(), (Names{SessionNotification::productStatusUpdate()}));
    ASSERT_EQ(resends_.size(), 1u);
    auto covered = std::make_shared<Instrument>();
    covered->instrumentID = 3;
    covered->tradingEx = "XNAS";
    auto elsewhere = std::make_shared<Instrument>(*covered);
    elsewhere->tradingEx = "XLON";
    // The predicate follows the product's grants: the two instruments differ only in their
    // exchange, and just the one on XNAS is to be subscribed again.
    EXPECT_TRUE(resends_[0](*test::SymbolBuilder().instrument(covered).shared()));
    EXPECT_FALSE(resends_[0](*test::SymbolBuilder().instrument(elsewhere).shared()));

    // Not approved: posted, nothing sent again.
    feed(*box, answer(1, ProductRequestType::unsubscribe, ProductRequestStatus::processing));
    EXPECT_EQ(notices(), (Names{SessionNotification::productStatusUpdate()}));
    EXPECT_EQ(resends_.size(), 1u);
}

TEST_F(ProductBoxTest, HistoryWithoutServerOrAnswerEndsOnceWithAnError) {
    std::vector<std::optional<RequestError>> ends;
    const auto record = [&](const std::vector<ProductAnswer>& messages,
                            const std::optional<RequestError>& error) {
        EXPECT_TRUE(messages.empty());
        ends.push_back(error);
    };
    {
        auto box = makeBox(false);
        box->requestSubscriptionHistory(1, 2, record);
        // No waiting here: without a server the completion has run by the time the request call
        // returns, and nothing stays pending.
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->kind, RequestError::Kind::noConnection);
        EXPECT_EQ(box->pendingHistoryRequests(), 0u);
    }
    ends.clear();
    auto box = makeBox(true, std::chrono::milliseconds(30));
    const std::int32_t number = box->requestSubscriptionHistory(1, 2, record);
    // Waits for the 30 ms timeout for at most 200 rounds of 10 ms, about two seconds. The size is
    // read on the trade queue, since the completion may be writing the vector there.
    for (int i = 0; i < 200 && runOnTradeQueue([&] { return ends.size(); }) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    runOnTradeQueue([&] { ASSERT_EQ(ends.size(), 1u); });
    // A timeout is reported as connection, distinct from noConnection, which means that there was
    // nothing to send through.
    EXPECT_EQ(ends[0]->kind, RequestError::Kind::connection);
    // The late last answer is dropped and reported.
    feed(*box, answer(1, ProductRequestType::subscribe, ProductRequestStatus::approved, number, true));
    EXPECT_EQ(ends.size(), 1u);
    EXPECT_EQ(errors_.size(), 1u);
}

// A counter that comes round to a pending request's number (after 2^31 - 1
// draws) must not hand it out again: its answers would end the earlier request.
TEST_F(ProductBoxTest, APendingNumberDrawnAgainIsSkipped) {
    // Numbers fold as (drawn - 1) % 2147483647 + 1, so the second draw gives 6 + 1 = 7 again. As 7
    // is pending, the store draws once more and takes 8. The at() call throws if it ever draws a
    // fourth time.
    std::vector<std::int64_t> draws = {7, 7 + 2147483647LL, 8};
    std::size_t next = 0;
    auto box = makeBox(true, std::chrono::seconds(60), [&] { return draws.at(next++); });
    feed(*box, product(1, "Alpha", "Stocks"));
    std::vector<std::string> ended;
    const auto ending = [&](const char* name) {
        return [&ended, name](const std::vector<ProductAnswer>&, const auto&) { ended.push_back(name); };
    };
    const std::int32_t first = box->requestSubscriptionHistory(1, 2, ending("first"));
    const std::int32_t second = box->requestSubscriptionHistory(3, 4, ending("second"));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 8);
    EXPECT_EQ(box->pendingHistoryRequests(), 2u);
    const auto S = ProductRequestType::subscribe;
    // Ends the later request first. Had both shared the number 7, this answer could not have been
    // matched to the right completion.
    feed(*box, answer(1, S, ProductRequestStatus::approved, second, true));
    EXPECT_EQ(ended, (std::vector<std::string>{"second"}));
    feed(*box, answer(1, S, ProductRequestStatus::approved, first, true));
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

TEST(StoreRequestNumbers, FoldIntoThePositive32BitRangeAndSkipPending) {
    // The range runs from 1 to 2147483647 and zero is never produced: one past the maximum wraps
    // to 1. For 2^40 the remainder of 2^40 - 1 is 511, so the result is 512.
    for (const auto& [drawn, folded] : std::vector<std::pair<std::int64_t, std::int32_t>>{
             {1, 1},
             {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
             {std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1, 1},
             {std::int64_t{1} << 40,
              static_cast<std::int32_t>(((std::int64_t{1} << 40) - 1) % 2147483647 + 1)},
         }) {
        EXPECT_EQ(foldStoreRequestNumber(drawn), folded) << drawn;
    }
    std::vector<std::int32_t> refused;
    // The callback returns true for a number that is still pending. It refuses the first three
    // candidates and accepts the fourth, which must differ from all those refused. No counter is
    // supplied, so the test checks the sign and not an exact value.
    const std::int32_t number = nextStoreRequestNumber([&](std::int32_t candidate) {
        if (refused.size() < 3) {
            refused.push_back(candidate);
            return true;
        }
        return false;
    });
    EXPECT_GT(number, 0);
    EXPECT_EQ(refused.size(), 3u) << "every pending number is passed over";
    EXPECT_EQ(std::count(refused.begin(), refused.end(), number), 0);
}

} // namespace
} // namespace quantelo
