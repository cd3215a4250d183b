// The account details panel's refresh, run once per profit notification:
// updateValues over the 63 fixed rows of a multi-asset account with its
// limits set, then the texts of the rows' value cells as the table draws
// them. Against a hand-written loop that formats the same 63 numbers with the
// same formats (money cut to the asset's step with its currency, percent with
// two decimals, counts, volume up to eight decimals). The refresh must stay
// within 1.5 times the loop and under 1 ms.

#include "BenchRatios.h"

#include "account/AccountDetailsTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "foundation/numbers/NumberFormatting.h"
#include "platform/MainQueue.h"
#include "platform/QtMainQueue.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"

#include <QApplication>
#include <QObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// QApplication keeps references to argc and argv, so they are static and outlive the call. argc
// counts the three strings before the closing null. The offscreen platform lets the bench run
// without a display. The application is created on the first call and never deleted.
QApplication& accountDetailsBenchApplication() {
    static int argc = 3;
    static char name[] = "bench_account_details";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Serves as both the QObject and the row delegate that the adapter asks for; changes of row
// visibility are ignored.
class BenchRowOwner : public QObject, public DualRowDelegate {
public:
    void dualRowVisibilityChanged(DualRow&) override {}
};

// The fixture both benchmarks share. Its constructor works in a fixed order: application, main
// queue, account data, adapter with its rows, one refresh, and last the formats read from the
// refreshed cells. Moving the format step ahead of the refresh would read cells before
// updateValues has run on these rows.
struct AccountDetailsBench {
    AccountDetailsBench() {
        accountDetailsBenchApplication();
        // What the adapter posts to the main queue runs on this thread, as in
        // the terminal: without it the library's stand-in queue would run it
        // on a thread of its own, beside the timed refresh.
        mainQueue = std::make_unique<ScopedQtMainQueue>();
        auto type = std::make_shared<AssetType>("USD");
        // The same ID is used for the type, the asset account and the key in acc->assetAccounts
        // below, so the three refer to one asset.
        type->assetID = 1;
        auto made = std::make_shared<AssetAccount>();
        made->assetID = 1;
        made->assetType = type;
        double value = 1234.56;
        for (double* field : {&made->balance,
                              &made->projectedBalance,
                              &made->balancePlusAllRisks,
                              &made->availableFunds,
                              &made->blockedSum,
                              &made->unsettledCash,
                              &made->unsettledDeposit,
                              &made->withdrawalAvaiable,
                              &made->creditBalance,
                              &made->stockValue,
                              &made->casheBalance,
                              &made->optionValue,
                              &made->collateral,
                              &made->initialMarginReq,
                              &made->marginAvailable,
                              &made->marginWarning,
                              &made->warnMarginReq,
                              &made->maintanceMargin,
                              &made->blockedForStocks,
                              &made->stocksOrderReq,
                              &made->optionPremiumReq,
                              &made->beforeWarnMarginReq,
                              &made->initMarginWithoutWaived,
                              &made->stopOutValue,
                              &made->grossPL,
                              &made->netPL,
                              &made->todayFee,
                              &made->dailyPnL,
                              &made->todayRebates,
                              &made->dailyLoss,
                              &made->weeklyLoss,
                              &made->trailingDrawdownLevel,
                              &made->tradeAmount}) {
            *field = value;
            // Gives each field a number of its own and a growing length: 1234.56 is followed by
            // 1234.56 * 1.37 + 11.11 = 1702.4572, and the last of the 33 fields gets about 30
            // million. The formats are so tried on whole parts of four to eight digits.
            value = value * 1.37 + 11.11;
        }
        made->initialMarginReqPercents = 12.5;
        made->maintMarginReqPercent = 7.25;
        made->warnMarginReqPercent = 9.5;
        made->positions = 12;
        made->orders = 4;
        made->tradesToday = 31;
        auto acc = std::make_shared<Account>();
        acc->accountID = 1001;
        acc->accountType = AccountType::multiAsset;
        acc->assetAccounts[1] = made;
        // The current asset is the very object stored in the map, not a copy.
        acc->currentAsset = made;
        acc->warningLevel = 50;
        acc->stopOutLevel = 25;
        acc->waivedMargin = 100;
        acc->dailyLossLimit = 2000;
        acc->weeklyLossLimit = 5000;
        acc->maxTrailingDrawdown = 300;
        acc->maxPositions = 50;
        acc->maxPendingOrders = 40;
        acc->maxOrderCapital = 100000;
        acc->totalMaxPositionQty = 900;
        acc->maxUnrealizedLossLimit = 700;
        acc->maxOrderAmount = 1000;
        acc->maxOrdersPerDay = 200;
        acc->maxRelativeDrawdownLevel = 20;
        acc->lossLimitPerTrade = 10;
        acc->dayTraderPattern = true;
        acc->availableDayTrades = 3;
        acc->rules.dailyProfitTarget = {1500};
        acc->accountStatistics[0] = AccountStatistic{0, 99000, {}};
        // From here on the account and asset are held as const; each timed refresh passes these
        // same two objects.
        account = acc;
        asset = made;
        // The owner is passed twice, once for each of its two base classes.
        adapter = AccountDetailsTableAdapter::initWithRowDelegate(&owner, &owner, {},
                                                                  AccountDetailsTableAdapter::Branding());
        adapter->setAccount(account, asset);
        adapter->rebuildRows();
        // A catalogue entry holds a pointer to a member of the adapter, and `.*` picks that row
        // out of this adapter. The row pointers are taken after rebuildRows() and shared with the
        // adapter, so a later updateValues() is seen through `rows` without collecting them again.
        for (const auto& entry : AccountDetailsTableAdapter::catalogue()) {
            rows.push_back((*adapter).*entry.field);
        }
        // The anchor's numbers and formats: what the rows show, in the same order.
        adapter->updateValues(account, asset);
        for (const auto& row : rows) {
            const CellItem& cell = *row->value();
            // Cells that hold no number, or that carry a formatter string, get no entry in
            // `formats`; the refresh benchmark still walks their rows.
            if (!cell.realValue() || cell.formatterString()) {
                continue;
            }
            const CellOwnFormat& format = cell.ownFormat();
            // Value, suffix and precisions are copied, so the anchor's loop touches neither cells
            // nor adapter. The order of the initialisers must follow the order of Format's
            // members.
            formats.push_back(Format{*cell.realValue(), cell.type, format.minPrecision, format.maxPrecision,
                                     format.suffix, format.alwaysPositiveValue, cell.tickSize});
        }
    }

    // What the anchor needs to format one cell: the number and the arguments for the
    // NumberFormatting call that its type selects.
    struct Format {
        double value;
        CellItemType type;
        std::optional<int> minPrecision;
        std::optional<int> maxPrecision;
        std::optional<std::string> suffix;
        bool alwaysPositive;
        double tickSize;
    };

    std::unique_ptr<ScopedQtMainQueue> mainQueue;
    BenchRowOwner owner;
    std::shared_ptr<const Account> account;
    std::shared_ptr<const AssetAccount> asset;
    std::shared_ptr<AccountDetailsTableAdapter> adapter;
    std::vector<std::shared_ptr<DualRowItem>> rows;
    std::vector<Format> formats;
};

// Built on the first call, which both benchmarks make before their timed loop. It is never
// deleted, so no Qt object in it is torn down during static destruction at exit.
AccountDetailsBench& bench() {
    static AccountDetailsBench* made = new AccountDetailsBench();
    return *made;
}

void BM_AccountDetailsRefresh(benchmark::State& state) {
    AccountDetailsBench& b = bench();
    std::size_t characters = 0;
    for (auto _ : state) {
        b.adapter->updateValues(b.account, b.asset);
        for (const auto& row : b.rows) {
            // The cell is updated before its text is read, so the length counted belongs to the
            // values just set. A cell without text adds nothing.
            row->value()->update();
            if (const auto& text = row->value()->stringValue()) {
                characters += text->size();
            }
        }
    }
    // Using the sum after the loop keeps the compiler from dropping the text work as unused.
    benchmark::DoNotOptimize(characters);
}
BENCHMARK(BM_AccountDetailsRefresh);

// The same numbers through the formats their rows use, by hand.
void BM_AccountDetailsHandWrittenFormats(benchmark::State& state) {
    AccountDetailsBench& b = bench();
    std::size_t characters = 0;
    for (auto _ : state) {
        for (const AccountDetailsBench::Format& format : b.formats) {
            // The view points into the suffix stored in `formats`, which outlives the call, so no
            // string is copied per number.
            const std::optional<std::string_view> unit =
                format.suffix ? std::optional<std::string_view>(*format.suffix) : std::nullopt;
            std::string text;
            // There is no default branch: a type outside these three would leave the text empty
            // and add no characters.
            switch (format.type) {
            case CellItemType::cut:
                text = NumberFormatting::formatFloorToStep(format.value, format.minPrecision,
                                                           format.maxPrecision, unit, format.alwaysPositive,
                                                           format.tickSize);
                break;
            case CellItemType::rounding:
                // Unlike the other two branches, this one passes no precisions, even if the cell
                // had some; the step is what it hands over.
                text = NumberFormatting::formatRoundToStep(format.value, std::nullopt, std::nullopt, unit,
                                                           format.alwaysPositive, format.tickSize);
                break;
            case CellItemType::base:
                text = NumberFormatting::formatAmount(format.value, format.minPrecision, format.maxPrecision,
                                                      unit, true, std::nullopt, format.alwaysPositive);
                break;
            }
            characters += text.size();
        }
    }
    benchmark::DoNotOptimize(characters);
}
BENCHMARK(BM_AccountDetailsHandWrittenFormats);

} // namespace
} // namespace quantelo

// The names must match the registered functions, measured one first, anchor second, then the
// highest ratio allowed. The outer parentheses keep the commas inside the braces from splitting
// the macro's argument.
QUANTELO_BENCH_MAIN_WITH_RATIOS((std::vector<quantelo::bench::RatioPair>{
    {"BM_AccountDetailsRefresh", "BM_AccountDetailsHandWrittenFormats", 1.5}}))
