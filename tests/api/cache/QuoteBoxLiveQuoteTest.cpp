// The live quotes the quote store writes into the symbols' slots: what the
// readers of SymbolInfo::quote() see once quotes arrive, and what survives the
// trade-session store republishing a symbol.

#include "QuoteBoxFixture.h"

#include "accounts/Account.h"
#include "cache/TradeSessionBox.h"
#include "messages/RouteMessages.h"
#include "stores/OrderBox.h"
#include "support/ManualMainQueue.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace quantelo::test {
namespace {

constexpr std::int64_t kTradable = 500;
constexpr std::int32_t kSession = 9;
constexpr std::int64_t kAccount = 21;
const SymbolID kSymbol(1, kTradable);

class QuoteBoxLiveQuote : public QuoteBoxFixture {
protected:
    void SetUp() override {
        QuoteBoxFixture::SetUp();
        account_->accountID = kAccount;
    }

    // A symbol of tick 0.01 whose bars come from the bid, filed as the
    // trade-session store finds it; its build-time quote carries `built` as
    // its date.
    void addTradedSymbol(std::int64_t built = 1'000) {
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::bid;
        instrument->type = KXInstrumentType::equities;
        instrument->priceTypeForRisk = PriceForRiskType::latestBidAsk;
        SymbolInfo::Fields fields;
        fields.symbolID = kSymbol;
        fields.instrument = instrument;
        VariableTickGroup tick;
        tick.setTickSize(0.01);
        tick.setTickCost(0.01);
        fields.defaultTickGroup = tick;
        auto quote = std::make_shared<Quote>();
        quote->date = dateFromMilliseconds(built);
        fields.quote = std::move(quote);
        auto symbol = std::make_shared<const SymbolInfo>(std::move(fields));
        env_->data->symbolsDictionary.get()->setValue(symbol, kSymbol);
        env_->data->symbolsByTradeSessionID.modify([&](auto& index) { index[kSession] = {symbol}; });
    }

    std::shared_ptr<const SymbolInfo> published() const {
        return env_->data->symbolsDictionary.get()->valueForKey(kSymbol).value_or(nullptr);
    }

    void applyQuote(std::optional<double> bid, std::optional<double> ask,
                    std::optional<std::int64_t> date = 1'700'000'000'000) {
        auto message = quote(kTradable, bid, ask);
        message->date = date;
        onTradeQueue([&] { box_->applyQuoteMessage(*message); });
    }

    // The trade-session store switches the symbol's session: a new record of
    // the symbol replaces the one the test started with.
    void republishBySessionSwitch() {
        TradeSessionSwitchMessage message;
        message.tradeSessionID = kSession;
        message.tradeSessionStatusID = 4;
        onTradeQueue([&] { TradeSessionBox(env_->data).applyTradeSessionSwitch(message); });
        mainQueue_->drain();
    }

    void addBuyOrder(std::int64_t id, double price) {
        Order order;
        order.orderID = id;
        order.symbolID = kSymbol;
        order.accountID = kAccount;
        order.operationType = MarketOperationType::buy;
        order.setPrice(Decimal::fromDouble(price));
        env_->data->ordersDictionary.setValue(std::make_shared<const Order>(order), id);
    }

    ScopedManualMainQueue mainQueue_;
    std::shared_ptr<Account> account_ = std::make_shared<Account>();
};

TEST_F(QuoteBoxLiveQuote, OrdersNearestTheLastPriceAreFoundOnceQuotesArrive) {
    addTradedSymbol();
    for (const auto& [id, price] : {std::pair{1, 97.0}, {2, 99.0}, {3, 101.0}, {4, 104.0}}) {
        addBuyOrder(id, price);
    }
    // Bars from the bid: the last price follows the bid.
    applyQuote(100.0, 100.2);
    const auto nearest = OrderBox::ordersNearestLastPrice(*env_->data, MarketOperationType::buy,
                                                          published().get(), account_.get());
    std::vector<std::int64_t> ids;
    for (const auto& order : nearest) {
        ids.push_back(order->orderID);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{2, 3}));
}

TEST_F(QuoteBoxLiveQuote, ATrailingStopAndAClosePriceFollowTheLiveQuote) {
    addTradedSymbol();
    Order trailing;
    trailing.orderType = OrderType::trailingStop;
    trailing.operationType = MarketOperationType::buy;
    trailing.trailingOffset = Decimal(5);
    trailing.account = account_;
    trailing.setSymbol(published());
    trailing.setPrice(Decimal::fromDouble(100.05));

    for (const auto& [bid, ask] : {std::pair{99.9, 100.0}, {100.4, 100.5}}) {
        applyQuote(bid, ask);
        const auto symbol = published();
        // Five ticks above the live ask.
        const auto stop = Order::trailingStopPrice(kAccount, symbol.get(), trailing.trailingOffset,
                                                   OrderType::trailingStop, MarketOperationType::buy);
        ASSERT_TRUE(stop) << ask;
        EXPECT_NEAR(stop->doubleValue(), ask + 0.05, 1e-9);
        // A buy position closes at the live bid.
        const auto closing = Position::closePriceInfo(*symbol, account_.get(), MarketOperationType::buy);
        EXPECT_DOUBLE_EQ(closing.price, bid);
    }
    // The order placed at 100.05 is now 45 ticks from the ask of 100.50.
    ASSERT_TRUE(trailing.currentTrailingOffset());
    EXPECT_NEAR(trailing.currentTrailingOffset()->doubleValue(), 45, 1e-9);
}

TEST_F(QuoteBoxLiveQuote, ABookBuiltFromLevel1KeepsMovingAfterItsSymbolIsRepublished) {
    addTradedSymbol();
    auto listener = std::make_shared<RecordingListener>();
    box_->subscribeLevel2(kSymbol, listener);
    box_->changeSubscription(kSymbol, std::nullopt, false, KXSubscriptionType::quoteLevel1, listener, true);
    settle();
    settle();
    applyQuote(10.0, 11.0);
    const SymbolInfo* first = published().get();

    republishBySessionSwitch();
    ASSERT_NE(published().get(), first);
    EXPECT_EQ(published()->fields().tradeSessionStatusID, 4);
    // The new record reads the quote the old one had.
    EXPECT_DOUBLE_EQ(published()->quote()->realAsk(), 11.0);
    // ... and that quote knows its symbol again.
    ASSERT_NE(published()->quote()->symbol(), nullptr);

    applyQuote(12.0, 13.0);
    const auto book = box_->level2Book(kSymbol);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->asks.size(), 1u);
    ASSERT_EQ(book->bids.size(), 1u);
    EXPECT_DOUBLE_EQ(book->asks[0]->price, 13.0);
    EXPECT_DOUBLE_EQ(book->bids[0]->price, 12.0);
    // The delivered quote points at the republished record and prices by it.
    ASSERT_FALSE(listener->newQuotes.empty());
    const auto delivered = listener->newQuotes.back();
    EXPECT_EQ(delivered->symbol(), published());
    EXPECT_DOUBLE_EQ(delivered->currentPrice(kAccount), 12.0);
    EXPECT_DOUBLE_EQ(published()->quote()->realBid(), 12.0);
}

// A level 1 entry takes the quote's date; a quote no dated message reached
// still has the symbol's build time there, and its entries take the time its
// last message arrived.
TEST_F(QuoteBoxLiveQuote, ALevel1EntryWithoutADateTakesTheTimeOfTheLastUpdate) {
    addTradedSymbol(1'000);
    auto listener = std::make_shared<RecordingListener>();
    box_->subscribeLevel2(kSymbol, listener);
    settle();
    settle();
    applyQuote(10.0, 11.0, std::nullopt);
    const auto live = box_->quote(kSymbol);
    ASSERT_TRUE(live && live->lastUpdate);
    auto book = box_->level2Book(kSymbol);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->asks.size(), 1u);
    EXPECT_EQ(book->asks[0]->date, millisecondsSince1970(*live->lastUpdate));
    EXPECT_NE(book->asks[0]->date, 1'000);

    applyQuote(10.0, 12.0, 1'700'000'000'000);
    book = box_->level2Book(kSymbol);
    ASSERT_EQ(book->asks.size(), 1u);
    EXPECT_EQ(book->asks[0]->date, 1'700'000'000'000);
}

// Readers on other threads take whole snapshots while the store writes.
TEST_F(QuoteBoxLiveQuote, ReadersOnOtherThreadsSeeWholeSnapshots) {
    addTradedSymbol();
    const auto symbol = published();
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto quote = symbol->quote();
            // Every message below moves both sides together, one apart.
            if (!std::isnan(quote->realBid()) &&
                std::fabs(quote->realAsk() - quote->realBid() - 1.0) > 1e-9) {
                torn.fetch_add(1);
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        applyQuote(10.0 + i, 11.0 + i);
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_DOUBLE_EQ(symbol->quote()->realBid(), 209.0);
}

} // namespace
} // namespace quantelo::test
