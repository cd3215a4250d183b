// End to end over the demo scenario: the quote block follows the quote
// node's random walk, the stop-loss information row's profit moves with the
// prices through the session's profit estimate, and an instrument quoted by
// snapshot only gets a snapshot from the button until the login's requests
// are used up, after which the button is disabled and the platform refuses.

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "cache/SnapshotBox.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/PriceMessages.h"
#include "messages/ReplyMessages.h"
#include "platform/BundleResources.h"
#include "platform/SessionQueues.h"
#include "session/Scheduler.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "settings/Settings.h"
#include "support/DecimalLiteral.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/quote/OEInfoView.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// An account number, while the equal 1001 below is a tradable id. The two are looked up in
// different places, so changing one leaves the other alone.
constexpr std::int64_t kBlockAccount = 1001;
constexpr std::int64_t kBlockEurUsd = 1001;
// Quoted by snapshot only in this test's platform.
constexpr std::int64_t kBlockGbpUsd = 1002;
// Sets the simulator's limit and also the expected counts, so both move together. Kept small
// because the second test spends every request one by one.
constexpr int kBlockSnapshotLimit = 2;

// The session's snapshot store, seen by the session through the store set's
// interface and by the test (and the quote block) as itself.
class BlockSnapshotStore final : public ISnapshotBox {
public:
    // Shares the box with the fixture's snapshots_. Every call passes straight through, so what
    // the session applies here is what the test and the block read there.
    explicit BlockSnapshotStore(std::shared_ptr<SnapshotBox> box) : box_(std::move(box)) {}
    void applyProperty(const std::string& name, const std::string& value) override {
        box_->applyProperty(name, value);
    }
    void applySnapshot(const SnapshotMessage& message) override { box_->applySnapshot(message); }
    // The box's own answer goes back to the caller; swallowing it would hide whether the reject
    // was taken.
    bool applyReject(const RejectMessage& reject) override { return box_->applyReject(reject); }

private:
    const std::shared_ptr<SnapshotBox> box_;
};

// Overrides nothing, as the tests poll the symbols instead of waiting for callbacks. The object
// only gives subscribe and unsubscribe a listener to name.
class BlockQuoteListener final : public IQuoteListener {};

class OEInfoViewSimulatorTest : public test::SimulatorFixture {
protected:
    // The order matters: the application and string table come first, then the base fixture, then
    // the simulator with its edited scenario, and last the session's stores. Logging on is left to
    // each test.
    void SetUp() override {
        test::testApplication();
        // The shipped string table: the texts the user reads.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kBlockAccount);
            // At a step each 100 milliseconds, a wait of 10 seconds spans about 100 steps, enough
            // for a price to differ from the first one seen.
            json["quotes"]["randomWalkMilliseconds"] = 100;
            json["quotes"]["snapshotLimit"] = kBlockSnapshotLimit;
            // EUR/USD counts its profits in dollars, a dollar a tick.
            for (auto& message : json["transfer"]) {
                // The type is tested first, so the fields are read on instrument messages only. An
                // instrument without a name gives an empty string and is passed over.
                if (message["type"] == "instrument" && message["fields"].value("name", "") == "EUR/USD") {
                    message["fields"]["nameExp2"] = "USD";
                    // One group from price 0.0 upwards. A move of 0.00100 is 100 ticks of 0.00001,
                    // so it is worth 100 dollars before the quantity is counted.
                    message["groups"].push_back(
                        {{"type", "variableTickGroup"},
                         {"fields", {{"priceLowLimit", 0.0}, {"pointSize", 0.00001}, {"tickCost", 1.0}}}});
                }
            }
            for (auto& instrument : json["quotes"]["instruments"]) {
                if (instrument["tradableId"] == kBlockGbpUsd) {
                    instrument["snapshotOnly"] = true;
                }
            }
        }));
        SessionParts parts;
        // Each call builds a new snapshot box on the cache it is given and replaces snapshots_, so
        // the test holds the box that belongs to the stores made last.
        parts.stores = [this](const std::shared_ptr<DataCache>& setupCache) {
            SessionStores stores = makeSessionStores(test::session(), setupCache, nullptr);
            snapshots_ = std::make_shared<SnapshotBox>(setupCache, test::session().storeContext());
            // Replaces only the snapshot store; the others stay as makeSessionStores built them.
            stores.snapshotBox = std::make_shared<BlockSnapshotStore>(snapshots_);
            return stores;
        };
        composeSession(test::session(), std::move(parts));
    }

    // Subscriptions are dropped while the session still stands, then the base fixture closes down,
    // and the main queue is drained last to run what the closing left there.
    void TearDown() override {
        for (const auto& id : subscribed_) {
            test::session().quoteBox().unsubscribeQuotes(id, std::nullopt, listener_);
        }
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Reads the cache anew on each call, so a caller sees the latest prices by asking again.
    // Before the log on there may be no cache, dictionary or match; null is then a normal answer
    // that waitFor polls past.
    static std::shared_ptr<const SymbolInfo> symbolOf(std::int64_t tradableID) {
        const auto cache = test::session().dataCache();
        const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
        if (!symbols) {
            return nullptr;
        }
        for (const auto& symbol : symbols->allValues()) {
            // The tradable id alone could also match a continuous symbol, which is not the
            // instrument the tests want.
            if (symbol && symbol->symbolID().tradableID() == tradableID &&
                !symbol->symbolID().isContinuous()) {
                return symbol;
            }
        }
        return nullptr;
    }

    static std::shared_ptr<const Account> account() {
        const auto cache = test::session().dataCache();
        return cache ? cache->accountWithID(kBlockAccount) : nullptr;
    }

    // Remembers the id so that TearDown can undo the subscription with the same empty option and
    // the same listener.
    void subscribe(const SymbolID& id) {
        test::session().quoteBox().subscribeQuotes(id, std::nullopt, listener_);
        subscribed_.push_back(id);
    }

    // Logs on and waits for both instruments and the account.
    void logOnAndWait() {
        // A failed ASSERT leaves only the function it is in, so callers wrap this helper in
        // ASSERT_NO_FATAL_FAILURE too. Once it passes, they dereference the symbols and the
        // account without a null check.
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "quote-block-test"));
        ASSERT_TRUE(waitFor([] { return symbolOf(kBlockEurUsd) && symbolOf(kBlockGbpUsd) && account(); }));
    }

    OEInfoView::Services services() {
        OEInfoView::Services given;
        // Read at the time of the call, so the block gets whichever box the fixture holds then.
        given.snapshots = [this] { return snapshots_; };
        given.settings = settings_;
        // The pointer is built on an empty owner: it points at the session's quote box without
        // keeping it alive or deleting it. The session must therefore outlast the block.
        given.quoteDelay = OEInfoView::Services::delayOf(
            std::shared_ptr<QuoteBox>(std::shared_ptr<QuoteBox>{}, &test::session().quoteBox()));
        // Results are kept in order of arrival, so the size tells how many requests were answered
        // and back() is the latest.
        given.showSnapshot = [this](const SnapshotResult& result) { shown_.push_back(result); };
        return given;
    }

    std::shared_ptr<SnapshotBox> snapshots_;
    // One settings object serves both the quote block and the order form.
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
    std::shared_ptr<BlockQuoteListener> listener_ = std::make_shared<BlockQuoteListener>();
    std::vector<SymbolID> subscribed_;
    std::vector<SnapshotResult> shown_;
};

TEST_F(OEInfoViewSimulatorTest, TheBlockAndTheStopLossProfitFollowTheWalk) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    const auto eurUsd = symbolOf(kBlockEurUsd);
    subscribe(eurUsd->symbolID());
    OEInfoView block(services());

    // Nothing pushes prices into the block here: each call hands it the present symbol and
    // account, then reads the text back.
    auto shownBid = [&] {
        block.showInstrument(*symbolOf(kBlockEurUsd), *account());
        return block.bidText().text.toStdString();
    };
    // Waits past the placeholder, so that firstBid is a real price. Otherwise the arrival of the
    // first quote would pass for a step of the walk.
    ASSERT_TRUE(
        waitFor([&] { return shownBid() != "nothing" && !shownBid().empty(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(block.snapshotView->isVisibleTo(&block)) << "a live instrument shows no snapshot strip";
    const std::string firstBid = shownBid();
    ASSERT_TRUE(waitFor([&] { return shownBid() != firstBid; }, std::chrono::seconds(10)))
        << "the bid follows the random walk";

    // A buy limit whose price follows the market, with a stop loss fixed
    // below it: the profit of the stop moves as the price does.
    OrderEntryEnvironment environment;
    environment.cache = [] { return std::shared_ptr<const DataCache>(test::session().dataCache()); };
    environment.settings = settings_;
    // Passes the estimate on to the live session, so the profit checked below is the session's
    // figure and not one made up by the test.
    environment.profitForClose = [](const SymbolInfo& symbol, const Account& account,
                                    MarketOperationType side, double quantity, double open, double close) {
        return test::session().scheduler()->profitForClose(symbol, account, side, quantity, open, close);
    };
    auto order = std::make_shared<MarketOperationsBuilder>(environment);
    order->accountID = kBlockAccount;
    order->symbolID = eurUsd->symbolID();
    order->side = MarketOperationType::buy;
    order->orderType = OrderType::limit;
    order->amount = dec("1");
    order->slControlEnabled = true;
    // Fixed while the limit price moves. With the buy at 1.08000 the stop would lie 0.01000 below
    // it, which is 1000 ticks; one tick up makes the loss one tick larger.
    order->slPrice = dec("1.07");
    MainDynBuilder form(order, Qt::Horizontal, MainDynBuilderPanel::marketOperation);
    auto profit = [&] {
        // Set again before every build, so that the limit price is taken from the market each
        // time. With a price left standing, the distance to the stop would not change and the wait
        // below would time out.
        order->needUpdatePriceToCurrentPrice = true;
        const auto symbol = symbolOf(kBlockEurUsd);
        form.buildPriceProperties(*symbol, *account());
        return form.slTpProfitText(*symbol, *account(), ControlType::sl);
    };
    const auto first = profit();
    ASSERT_FALSE(first.first.empty()) << "the session estimates the stop's profit";
    EXPECT_LT(first.second, 0) << "a stop below a buy's price loses";
    // The wait compares the number and the check after it the text, so a text that stayed behind
    // the number would be noticed.
    ASSERT_TRUE(waitFor([&] { return profit().second != first.second; }, std::chrono::seconds(10)))
        << "the profit text follows the prices";
    EXPECT_NE(profit().first, first.first);
    // Runs what is still queued while the block and the form exist; both are destroyed when the
    // test returns.
    main_->drain();
}

TEST_F(OEInfoViewSimulatorTest, ASnapshotOnTheButtonUntilTheLimit) {
    ASSERT_NO_FATAL_FAILURE(logOnAndWait());
    const auto gbpUsd = symbolOf(kBlockGbpUsd);
    subscribe(gbpUsd->symbolID());
    ASSERT_TRUE(waitFor([&] { return snapshots_->isSnapshotMode(gbpUsd->symbolID()); }))
        << "level 1 refused with snapshots allowed";
    ASSERT_TRUE(waitFor([&] { return snapshots_->availableQuantity() == kBlockSnapshotLimit; }))
        << "the quote logon tells the requests left";

    OEInfoView block(services());
    block.showInstrument(*gbpUsd, *account());
    ASSERT_TRUE(block.snapshotView->isVisibleTo(&block));
    ASSERT_FALSE(block.snapshotBtn->cannotActReason().has_value());

    // Gives the instrument known prices before the first request, so the answers can be compared
    // exactly with the same literals.
    sim_->setQuote(1, kBlockGbpUsd, 1.2701, 1.2704);
    for (int asked = 1; asked <= kBlockSnapshotLimit; ++asked) {
        block.snapshotBtn->click();
        // Each answer is awaited before the next click, so the requests do not overlap and shown_
        // grows by one a round.
        ASSERT_TRUE(waitFor([&] { return shown_.size() == static_cast<std::size_t>(asked); }))
            << "snapshot " << asked;
        const SnapshotResult& result = shown_.back();
        ASSERT_TRUE(result.quote) << result.error.value_or("");
        EXPECT_EQ(result.quote->realBid, 1.2701);
        EXPECT_EQ(result.quote->realAsk, 1.2704);
        // With a limit of 2, one request is left after the first round and none after the second.
        // The count is waited for on its own, as it need not change together with the answer.
        ASSERT_TRUE(waitFor([&] { return snapshots_->availableQuantity() == kBlockSnapshotLimit - asked; }));
    }

    // The button's state is worked out again when the instrument is shown, now with a count of
    // zero.
    block.showInstrument(*gbpUsd, *account());
    EXPECT_TRUE(block.snapshotBtn->cannotActReason().has_value()) << "no request left";
    EXPECT_EQ(block.snapshotBtn->toolTip().toStdString(), "You have used all your snapshot requests");
    // Calls the block directly, past the button, to prove that the block itself also checks the
    // limit. The simulator should have received just the two requests from the clicks.
    block.requestSnapshot();
    const std::size_t sent = receivedCount(MessageID::snapshotRequest);
    EXPECT_EQ(sent, static_cast<std::size_t>(kBlockSnapshotLimit)) << "the block asks no more";

    // Asked past the block's check all the same, the platform refuses.
    std::atomic<bool> refused{false};
    std::optional<std::string> error;
    snapshots_->requestSnapshot(gbpUsd->symbolID(), [&](const SnapshotResult& result) {
        // The error is stored before the atomic flag. If the callback runs on another thread, a
        // reader that sees the flag set can also read the text.
        error = result.error;
        refused = !result.quote.has_value();
    });
    ASSERT_TRUE(waitFor([&] { return refused.load(); }));
    EXPECT_EQ(error, std::optional<std::string>("The snapshot request limit is reached"));
    // A refusal must also take the request off the pending list, as an answer does.
    EXPECT_EQ(snapshots_->pendingCount(), 0u);
    main_->drain();
}

} // namespace
} // namespace quantelo
