// The account store's merge of one account message, as after every fill: an
// account with 5 asset accounts and 50 asset balances takes a message that
// changes one asset account's money fields and one balance. The anchor copies
// the same Account whole and replaces it in a plain map, the least a store
// that publishes immutable records must do.

#include "BenchRatios.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "platform/SerialQueue.h"
#include "stores/AccountBox.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace quantelo {
namespace {

constexpr int kAssets = 5;
constexpr int kBalances = 50;

std::shared_ptr<AccountMessage> fullMessage() {
    auto message = std::make_shared<AccountMessage>();
    message->accountId = 10;
    message->userId = 1;
    message->name = "ACC-10";
    std::vector<AssetAccountGroup> assets;
    for (int i = 0; i < kAssets; ++i) {
        AssetAccountGroup asset;
        asset.assetId = i + 1;
        asset.balance = 1000.0 * (i + 1);
        asset.availableMargin = 900.0;
        asset.initMargin = 100.0;
        assets.push_back(asset);
    }
    message->assetAccounts = assets;
    std::vector<AssetBalanceGroup> balances;
    for (int i = 0; i < kBalances; ++i) {
        AssetBalanceGroup balance;
        balance.name = "SHARE" + std::to_string(i);
        balance.totalQty = 100;
        balances.push_back(balance);
    }
    message->assetBalances = balances;
    return message;
}

// What follows a fill: one asset account's money and one balance.
std::shared_ptr<AccountMessage> fillMessage() {
    auto message = std::make_shared<AccountMessage>();
    message->accountId = 10;
    AssetAccountGroup asset;
    asset.assetId = 1;
    asset.balance = 995.5;
    asset.availableMargin = 880.0;
    message->assetAccounts = std::vector<AssetAccountGroup>{asset};
    AssetBalanceGroup balance;
    balance.name = "SHARE7";
    balance.totalQty = 100;
    balance.todayTradedQty = 5;
    message->assetBalances = std::vector<AssetBalanceGroup>{balance};
    return message;
}

SerialQueue& benchTradeQueue() {
    static const auto queue = std::make_shared<SerialQueue>("trade_queue");
    return *queue;
}

void BM_ApplyAccountMessage(benchmark::State& state) {
    auto cache = std::make_shared<DataCache>();
    auto user = std::make_shared<UserMessage>();
    user->userId = 1;
    cache->user.set(user);
    AccountBox box(
        cache, [] { return true; }, [] { return std::map<std::string, std::string>{}; });
    // The store runs on the trade queue; the bench's thread lends itself to
    // the idle queue, so no hop is timed.
    benchTradeQueue().syncHereIfIdle([&] {
        box.applyAccountMessage(fullMessage());
        const auto fill = fillMessage();
        for (auto _ : state) {
            benchmark::DoNotOptimize(box.applyAccountMessage(fill));
        }
    });
}
BENCHMARK(BM_ApplyAccountMessage);

void BM_CopyAccountAnchor(benchmark::State& state) {
    auto cache = std::make_shared<DataCache>();
    AccountBox box(
        cache, [] { return true; }, [] { return std::map<std::string, std::string>{}; });
    std::shared_ptr<const Account> published;
    benchTradeQueue().sync([&] { published = box.applyAccountMessage(fullMessage()); });
    std::map<std::int64_t, std::shared_ptr<const Account>> accounts{{published->accountID, published}};
    for (auto _ : state) {
        auto copy = std::make_shared<Account>(*accounts.at(10));
        copy->leverage += 1;
        accounts[10] = std::move(copy);
        benchmark::DoNotOptimize(accounts);
    }
}
BENCHMARK(BM_CopyAccountAnchor);

} // namespace

const std::vector<bench::RatioPair> kAccountStoreRatios = {
    {"BM_ApplyAccountMessage", "BM_CopyAccountAnchor"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kAccountStoreRatios)
