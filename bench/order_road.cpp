// The order store applying one live order message while 10,000 orders work,
// next to its anchor (the same message found in a plain hash map, copied,
// updated and put back), and the cost of one common trading check and one
// Bool place check.

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "messages/LogonMessage.h"
#include "messages/MarketOperationMessages.h"
#include "platform/MainQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "stores/OrderBox.h"
#include "trading/Order.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quantelo {
namespace {

// The bench's own queues, as a session's owner would make them.
const quantelo::SessionQueues& benchQueues() {
    static const auto queues = quantelo::SessionQueues::create();
    return *queues;
}

constexpr std::int32_t kAccountID = 21;
constexpr int kWorkingOrders = 10'000;
constexpr int kBurst = 100;
const SymbolID kSymbolID(7, 1001);

std::shared_ptr<const SymbolInfo> makeSymbol() {
    auto instrument = std::make_shared<Instrument>();
    instrument->name = "ACME";
    instrument->tradeMode = TradeMode::tradingAllowed;
    instrument->tradeRouteIDs = {7};
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    route->tradeMode = Route::kTradingFlag;
    route->validitiesForOrderTypes[OrderType::limit] = {OrderValidity::day};
    SymbolInfo::Fields fields;
    fields.symbolID = kSymbolID;
    fields.name = "ACME";
    fields.instrument = instrument;
    fields.route = route;
    VariableTickGroup group;
    group.setTickSize(0.01);
    group.setTickCost(0.01);
    fields.defaultTickGroup = group;
    return std::make_shared<SymbolInfo>(std::move(fields));
}

std::shared_ptr<Account> makeAccount() {
    auto account = std::make_shared<Account>();
    account->accountID = kAccountID;
    account->name = "ACC-21";
    account->tradingStatus = AccountTradingStatus::active;
    account->rules.allowTrading = true;
    account->rules.allowTradingOutOfSession = true;
    account->rules.visibilityInstrumentGroup = {-1};
    account->rules.visibilityRoutes = {-1};
    return account;
}

std::shared_ptr<OrderMessage> orderMessage(std::int64_t id, OrderStatus status) {
    auto m = std::make_shared<OrderMessage>();
    m->orderId = id;
    m->symbolId = kSymbolID;
    m->accountId = kAccountID;
    m->orderType = OrderType::limit;
    m->operationType = MarketOperationType::buy;
    m->amount = 1;
    m->price = 100.0 + static_cast<double>(id % 100) * 0.01;
    m->status = status;
    m->executionType = status;
    return m;
}

// The order store with 10,000 working orders of one symbol and account.
struct StoreWithWorkingOrders {
    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    OrderBox box{dependencies(cache)};

    // The store runs on the trade queue, as in the session.
    StoreWithWorkingOrders() {
        benchQueues().tradeQueue().sync([this] {
            for (int id = 1; id <= kWorkingOrders; ++id) {
                box.applyOrderMessage(orderMessage(id, OrderStatus::accepted), false);
            }
        });
    }

    static OrderBox::Dependencies dependencies(const std::shared_ptr<DataCache>& cache) {
        cache->symbolsDictionary.get()->setValue(makeSymbol(), kSymbolID);
        cache->accountsDictionary.setValue(makeAccount(), kAccountID);
        OrderBox::Dependencies deps;
        deps.setupCache = cache;
        return deps;
    }
};

// The bench's thread lends itself to the idle trade queue: no hop is timed.
void BM_ApplyOrderMessageAmongWorkingOrders(benchmark::State& state) {
    StoreWithWorkingOrders store;
    benchQueues().tradeQueue().syncHereIfIdle([&] {
        std::int64_t id = 1;
        for (auto _ : state) {
            store.box.applyOrderMessage(orderMessage(id, OrderStatus::replaced), true);
            id = id % kWorkingOrders + 1;
        }
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyOrderMessageAmongWorkingOrders);

// A main queue whose thread is the bench's: like the application's event
// loop, the thread sleeps until the library posts and then runs what it got.
class BenchMainQueue final : public IMainQueue {
public:
    void post(Task task) override {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        posted_.notify_one();
    }
    bool isMainThread() const override { return std::this_thread::get_id() == thread_; }

    // Sleeps until something is posted, then runs everything posted so far.
    void runNextWakeUp() {
        std::vector<Task> tasks;
        {
            std::unique_lock lock(mutex_);
            posted_.wait(lock, [this] { return !tasks_.empty(); });
            tasks.swap(tasks_);
        }
        for (auto& task : tasks)
            task();
    }

private:
    const std::thread::id thread_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<Task> tasks_;
};

// The same, counted by wall time over every thread that does the work: each
// iteration hands 100 messages to "trade_queue" as one item (as a connection
// hands over what one read brought: posted, not waited for), and the bench's
// thread, standing for the main thread, sleeps until the main queue is woken
// and runs what the item posted (the store's notifications). The item's last
// post is the bench's own mark; posts run in order, so when the mark has run
// everything before it has too. The figure is the whole road from the
// hand-over to the views' notifications, both queue hops included.
void BM_ApplyOrderMessagesUntilTheMainQueueHasRun(benchmark::State& state) {
    auto mainQueue = std::make_shared<BenchMainQueue>();
    const auto previous = MainQueue::install(mainQueue);
    {
        StoreWithWorkingOrders store;
        std::int64_t id = 1;
        bool marked = false; // the main thread's own
        const auto runUntilMarked = [&] {
            while (!marked)
                mainQueue->runNextWakeUp();
            marked = false;
        };
        MainQueue::async([&marked] { marked = true; });
        runUntilMarked();
        for (auto _ : state) {
            benchQueues().tradeQueue().async([&store, &id, &marked] {
                for (int i = 0; i < kBurst; ++i) {
                    store.box.applyOrderMessage(orderMessage(id, OrderStatus::replaced), true);
                    id = id % kWorkingOrders + 1;
                }
                MainQueue::async([&marked] { marked = true; });
            });
            runUntilMarked();
        }
        state.SetItemsProcessed(state.iterations() * kBurst);
    }
    MainQueue::install(previous);
}
BENCHMARK(BM_ApplyOrderMessagesUntilTheMainQueueHasRun)->UseRealTime();

// The anchors' orders: a plain hash map of working orders. Holding their
// symbol and account, as the store's records do, a copy counts those
// references too.
using AnchorOrders = std::unordered_map<std::int64_t, std::shared_ptr<const Order>>;

AnchorOrders anchorOrders(bool holdSymbolAndAccount) {
    const auto symbol = holdSymbolAndAccount ? makeSymbol() : nullptr;
    const std::shared_ptr<const Account> account = holdSymbolAndAccount ? makeAccount() : nullptr;
    AnchorOrders orders;
    for (int id = 1; id <= kWorkingOrders; ++id) {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        if (holdSymbolAndAccount) {
            order->setSymbol(symbol);
            order->account = account;
        } else {
            order->symbolID = kSymbolID;
        }
        order->accountID = kAccountID;
        order->status = OrderStatus::accepted;
        orders.emplace(id, std::move(order));
    }
    return orders;
}

// The least the store must do per message: find the order, update a copy
// from the message and publish it in place of the old one. Moves `id` on.
void anchorReplace(AnchorOrders& orders, std::int64_t& id) {
    const auto message = orderMessage(id, OrderStatus::replaced);
    auto& slot = orders.find(message->orderId)->second;
    auto updated = std::make_shared<Order>(*slot);
    updated->status = *message->status;
    updated->setPrice(Decimal::fromDouble(*message->price));
    updated->setAmount(Decimal::fromDouble(*message->amount));
    slot = std::move(updated);
    benchmark::DoNotOptimize(slot);
    id = id % kWorkingOrders + 1;
}

// Wall-time anchors: 100 replaces per iteration, as the store's bursts.
void runAnchorBursts(benchmark::State& state, bool holdSymbolAndAccount) {
    AnchorOrders orders = anchorOrders(holdSymbolAndAccount);
    std::int64_t id = 1;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            anchorReplace(orders, id);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}

void BM_AnchorReplaceOrderInHashMap(benchmark::State& state) {
    AnchorOrders orders = anchorOrders(false);
    std::int64_t id = 1;
    for (auto _ : state) {
        anchorReplace(orders, id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnchorReplaceOrderInHashMap);

// The anchor of the wall-time figure.
void BM_AnchorReplaceOrdersInHashMapByWallTime(benchmark::State& state) { runAnchorBursts(state, false); }
BENCHMARK(BM_AnchorReplaceOrdersInHashMapByWallTime)->UseRealTime();

// The same over orders that hold their symbol and account. Not in a ratio; it
// shows how much of the gap is the records' own weight.
void BM_AnchorReplaceOrdersHoldingSymbolAndAccountByWallTime(benchmark::State& state) {
    runAnchorBursts(state, true);
}
BENCHMARK(BM_AnchorReplaceOrdersHoldingSymbolAndAccountByWallTime)->UseRealTime();

// A session of the bench's own, ready and unlocked: its trading context is
// what the checks read.
std::unique_ptr<Session> readySession() {
    auto session = std::make_unique<Session>();
    session->setSessionStatus(SessionStatus::ready);
    session->setIsTradingUnlocked(true);
    auto user = std::make_shared<UserMessage>();
    user->userId = 1;
    session->dataCache()->user.set(user);
    return session;
}

void BM_CheckTrading(benchmark::State& state) {
    const auto session = readySession();
    const auto symbol = makeSymbol();
    const auto account = makeAccount();
    const auto trading = session->tradingContext();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Validator::checkTrading(*trading, symbol.get(), account.get(), true, true));
    }
}
BENCHMARK(BM_CheckTrading);

void BM_CanPlaceOrder(benchmark::State& state) {
    const auto session = readySession();
    const auto symbol = makeSymbol();
    const auto account = makeAccount();
    const auto trading = session->tradingContext();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Validator::canPlaceOrder(*trading, symbol.get(), account.get(), true, false,
                                                          ProductType::general));
    }
}
BENCHMARK(BM_CanPlaceOrder);

const std::vector<bench::RatioPair> kOrderRoadRatios = {
    {"BM_ApplyOrderMessageAmongWorkingOrders", "BM_AnchorReplaceOrderInHashMap"},
    // Both by wall time (UseRealTime); the printed ratio is of CPU time, so
    // read this pair's ratio from the Time column.
    {"BM_ApplyOrderMessagesUntilTheMainQueueHasRun/real_time",
     "BM_AnchorReplaceOrdersInHashMapByWallTime/real_time"},
};

} // namespace
} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kOrderRoadRatios)
