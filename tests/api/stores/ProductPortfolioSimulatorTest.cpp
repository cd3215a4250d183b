// The product and portfolio stores end to end against the simulated
// platform: the transfer's products answer what they grant, an approved
// subscription sends the held quote subscriptions again, and a statistics
// request ends with the platform's scripted reply.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "messages/PortfolioMessages.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "session/requests/ServerRequests.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/PortfolioBox.h"
#include "stores/ProductBox.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/PortfolioRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace quantelo {
namespace {

using sim::SimRole;

// The pair forms the SymbolID that the test subscribes. The product definitions name the same euro
// by instrument ID 101 instead, so these two values and that ID have to stay in agreement with the
// demo scenario.
constexpr std::int32_t kProductRoute = 1;
constexpr std::int64_t kProductEurUsd = 1001;

// Wraps a type and its fields in the shape that the transfer and the scripted replies share. The
// groups key is left out for an empty array, so a flat message carries no groups entry at all.
nlohmann::ordered_json productSimMessage(const std::string& type, nlohmann::ordered_json fields,
                                         nlohmann::ordered_json groups = nlohmann::ordered_json::array()) {
    nlohmann::ordered_json message;
    message["type"] = type;
    message["fields"] = std::move(fields);
    if (!groups.empty()) {
        message["groups"] = std::move(groups);
    }
    return message;
}

// The demo platform with two products on the euro's instrument (one
// subscribed in the transfer), a portfolio system with a model and an
// investor, and scripted answers to statistics and subscription requests.
sim::Scenario productScenario() {
    return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        json["quotes"].erase("randomWalkMilliseconds");
        auto& transfer = json["transfer"];
        test::withoutGbpUsdScannerRight(json);
        // Both products get a definition for instrument 101 that differs in isDelay alone. That
        // flag therefore tells the test which product a definition group came from: true for 501,
        // false for 502.
        const auto definition = [](bool delay) {
            return nlohmann::ordered_json::array({{{"type", "productDefinitionGroup"},
                                                   {"fields",
                                                    {{"productBasisType", 2},
                                                     {"instrumentIDs", {101}},
                                                     {"isL1", true},
                                                     {"isDelay", delay}}}}});
        };
        transfer.push_back(productSimMessage(
            "productMessage", {{"productID", 501}, {"name", "FX Basic"}, {"productCategory", "FX"}},
            definition(true)));
        transfer.push_back(productSimMessage(
            "productMessage", {{"productID", 502}, {"name", "FX Pro"}, {"productCategory", "FX"}},
            definition(false)));
        // Product 501 is the one with a subscription answer in the transfer. Product 502 is known
        // from the start but grants nothing until the scripted approval further down arrives.
        transfer.push_back(
            productSimMessage("productSubscriptionManagementResponse",
                              {{"productID", 501}, {"productRequestStatus", 1}, {"productRequestType", 0}}));
        // The next three messages form a chain by ID: system 3 owns model 4, and the investor ties
        // account 1001 to both. The account number equals kProductEurUsd by value, but the two are
        // unrelated.
        transfer.push_back(productSimMessage(
            "portfolioSystem", {{"portfolioSystemId", 3}, {"name", "Balanced"}, {"login", "manager"}}));
        transfer.push_back(productSimMessage(
            "portfolioModel", {{"portfolioModelId", 4}, {"portfolioSystemId", 3}, {"name", "Income"}}));
        transfer.push_back(productSimMessage(
            "portfolioInvestor", {{"accountId", 1001}, {"portfolioModelId", 4}, {"portfolioSystemId", 3}}));
        auto& replies = json["replies"];
        // One entry of 2.5 percent is scripted, so the callback of the statistics request must see
        // exactly one group with that value.
        replies.push_back(
            {{"request", "portfolioStatisticRequest"},
             {"reply", productSimMessage("portfolioStatisticResponse", nlohmann::ordered_json::object(),
                                         nlohmann::ordered_json::array(
                                             {{{"type", "percentDayEntry"},
                                               {"fields", {{"percent", 2.5}, {"date", 1700000000000}}}}}))}});
        // The answer names product 502 with the same status and request type that the transfer
        // used for 501, which is what makes it count as an approval.
        replies.push_back(
            {{"request", "productSubscriptionManagementRequest"},
             {"reply", productSimMessage(
                           "productSubscriptionManagementResponse",
                           {{"productID", 502}, {"productRequestStatus", 1}, {"productRequestType", 0}})}});
        // Three parts answer a single request, and the end flag is set when part is 2, the last
        // one. A store that completed on the first part would report 1 message instead of 3.
        nlohmann::ordered_json history = nlohmann::ordered_json::array();
        for (int part = 0; part < 3; ++part) {
            nlohmann::ordered_json fields = {
                {"productID", 501}, {"productRequestStatus", 1}, {"productRequestType", 0}};
            if (part == 2) {
                fields["responceEnd"] = true;
            }
            history.push_back(productSimMessage("productSubscriptionManagementResponse", fields));
        }
        // A list of answers goes under the key replies, while the single answers above use reply.
        replies.push_back({{"request", "productSubscriptionHistoryRequest"}, {"replies", history}});
    });
}

// Inherits every callback unchanged, because the test counts the messages sent to the platform and
// never looks at delivered quotes.
class ProductQuoteListener final : public IQuoteListener {};

class ProductPortfolioSimulatorTest : public test::SimulatorFixture {
protected:
    // The order matters: the simulator must be running and the session composed with the store
    // factory before the log-on, since the transfer that fills the stores follows from it.
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(productScenario());
        // The library's store sets, with the stores of each kept for the test.
        PortfolioBox::Dependencies portfolioDeps;
        portfolioDeps.context = test::session().storeContext();
        portfolios_ = std::make_shared<PortfolioBox>(std::move(portfolioDeps));
        SessionParts parts;
        // Builds the usual stores for the cache it is handed, then swaps in the portfolio box made
        // above so that the test holds the instance the session feeds. The executor lives in the
        // capture, so repeated calls of the factory share one.
        parts.stores = [this, executor = std::make_shared<MarketOperationExecutor>()](
                           const std::shared_ptr<DataCache>& setupCache) {
            SessionStores stores = makeSessionStores(test::session(), setupCache, executor);
            stores.portfolioBox = portfolios_;
            std::lock_guard lock(mutex_);
            // The cast yields null if the product store is of another class; the test's first
            // assertion on products() would stop it there.
            products_ = std::dynamic_pointer_cast<ProductBox>(stores.productBox);
            return stores;
        };
        composeSession(test::session(), std::move(parts));
        SimulatorFixture::logOn("demo", "product-store-test");
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        // Draining comes after the base teardown, so that callbacks queued while the session shut
        // down still run before the members they may touch are destroyed.
        main_->drain();
    }

    // Returns a copy of the pointer taken under the lock, so the caller keeps the box alive
    // without holding the mutex.
    std::shared_ptr<ProductBox> products() {
        std::lock_guard lock(mutex_);
        return products_;
    }
    // Counts over everything the simulator has received so far, so the number grows through the
    // test and callers compare two readings. Entries without a message are skipped.
    std::size_t receivedOfType(MessageID type) const {
        std::size_t count = 0;
        for (const auto& received : sim_->received()) {
            if (received.message && received.message->type() == static_cast<std::int16_t>(rawValue(type))) {
                ++count;
            }
        }
        return count;
    }

    // Guards products_, which the store factory writes and the test reads. portfolios_ needs no
    // lock here because it is set before the session is composed and not reassigned.
    std::mutex mutex_;
    std::shared_ptr<ProductBox> products_;
    std::shared_ptr<PortfolioBox> portfolios_;
};

TEST_F(ProductPortfolioSimulatorTest, ProductsGrantSubscriptionsResendAndStatisticsAnswer) {
    const auto box = products();
    ASSERT_TRUE(box);
    // The transfer arrives asynchronously. Waiting for both products in the cache keeps the
    // lookups below from running against a half-filled store.
    ASSERT_TRUE(waitFor([&] {
        const auto products = test::session().dataCache()->productByID.get();
        return products.count(501) == 1 && products.count(502) == 1;
    }));
    // The transfer subscribed the delayed product only.
    const auto granted = box->definitionGroup(101, 1, "", true);
    ASSERT_TRUE(granted);
    EXPECT_TRUE(granted->isL1);
    EXPECT_TRUE(granted->isDelay);
    // Instrument 102 appears in neither product's definition, so there is nothing to grant.
    EXPECT_FALSE(box->definitionGroup(102, 1, "", true));
    ASSERT_TRUE(test::session().dataCache()->portfolioModel.get().count(4));
    ASSERT_TRUE(test::session().dataCache()->portfolioInvestorByAccountID.get().count(1001));

    // A held quote subscription of the euro, sent once.
    const auto listener = std::make_shared<ProductQuoteListener>();
    const SymbolID eurUsd(kProductRoute, kProductEurUsd);
    // The subscription is made on the trade queue, and sync returns after it has run, so the
    // lambda's references to locals stay valid.
    test::session().queues().tradeQueue().sync(
        [&] { test::session().quoteBox().subscribeQuotes(eurUsd, std::nullopt, listener); });
    ASSERT_TRUE(waitFor([&] { return receivedOfType(MessageID::subscribe) > 0; }));
    // The first subscribe message may be followed by more. The pause lets them arrive before the
    // count is taken; a late one would otherwise be mistaken for part of the resend.
    std::this_thread::sleep_for(test::patience(std::chrono::milliseconds(200)));
    const std::size_t before = receivedOfType(MessageID::subscribe);

    // Subscribing to the second product: approved, so the subscriptions go again.
    std::atomic<bool> answered{false};
    test::session().requests()->manageProductSubscription(502, 0, std::nullopt,
                                                          [&](const auto&, const auto&) { answered = true; });
    ASSERT_TRUE(waitFor([&] { return answered.load(); }));
    // An approval alone does not show that the resend has begun, so the count is awaited too. The
    // pause after it lets the whole burst arrive, which the exact difference below depends on.
    ASSERT_TRUE(waitFor([&] { return receivedOfType(MessageID::subscribe) > before; }));
    std::this_thread::sleep_for(test::patience(std::chrono::milliseconds(300)));
    const std::size_t after = receivedOfType(MessageID::subscribe);
    // One resend: the euro's three held subscriptions (level 1 and day prices
    // of the listener, trades of the working orders), each sent again as an
    // unsubscribe and a subscribe.
    EXPECT_EQ(after - before, 6u);
    // Both products now cover instrument 101. With the last argument false the delayed definition
    // of 501 is still the expected answer, although 502 offers one without delay.
    const auto now = box->definitionGroup(101, 1, "", false);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->isDelay);

    // The history: three scripted parts, one completion.
    std::atomic<int> historyParts{-1};
    box->requestSubscriptionHistory(0, 1, [&](const auto& messages, const auto& error) {
        EXPECT_FALSE(error);
        historyParts = static_cast<int>(messages.size());
    });
    ASSERT_TRUE(waitFor([&] { return historyParts.load() >= 0; }));
    EXPECT_EQ(historyParts.load(), 3);

    // A statistics request ends with the scripted reply.
    std::atomic<bool> done{false};
    // A plain double is enough: the callback writes it before storing done, and the test reads it
    // after seeing done true, so the atomic orders the two accesses.
    double percent = 0;
    // The 9 is the caller's own number for the request and must come back in the callback
    // unchanged.
    portfolios_->requestMaxDrawdown(1001, 9, [&](const auto& groups, std::int32_t number, const auto& error) {
        EXPECT_FALSE(error);
        EXPECT_EQ(number, 9);
        // With any other group count percent stays 0, so the final comparison fails without an
        // out-of-range read.
        if (groups.size() == 1) {
            percent = groups[0].percent;
        }
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_DOUBLE_EQ(percent, 2.5);
}

} // namespace
} // namespace quantelo
