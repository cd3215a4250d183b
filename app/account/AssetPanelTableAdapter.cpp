/*
 * Feeds the assets table: lays out its columns, builds one row per asset balance of the selected
 * accounts, asks for the instruments of asset types whose trade symbols are not yet known, and
 * sums the rows into a totals row. loadRows records its requests in lastRequestParams before it
 * sends them; each answer hops to the main thread, is matched there by request id and raises the
 * count that ends the loading state. Columns are created first, because rows file their cells by
 * them and the totals look them up by the same identifiers. The totals take sale values from the
 * rows' cells, so those rows must be refreshed before they are summed.
 */
#include "account/AssetPanelTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "stores/AssetBalanceBox.h"
#include "tables/cells/ColumnItemSeparator.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/PanelContext.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <typeinfo>

namespace quantelo {

namespace {

// Points into the row itself, so the result must not outlive the row. Null stands both for a row
// of another kind and for an asset row without a balance, which spares callers a second check.
const std::shared_ptr<const AssetBalance>* balanceOf(const RowItem& row) {
    const auto* asset = dynamic_cast<const AssetPanelRowItem*>(&row);
    return asset != nullptr && asset->balance() ? &asset->balance() : nullptr;
}

// The name of the account's currency; empty when a link is missing. Valid
// while the account lives.
const std::string& assetAccountCurrencyName(const Account& account) {
    // Being static, the empty name can be returned by reference, and all accounts without a
    // currency share its address, which the pointer comparison in fillTotalRow relies on.
    static const std::string none;
    return account.currentAsset && account.currentAsset->assetType ? account.currentAsset->assetType->name
                                                                   : none;
}

// A load's number: the low 32 bits of a random draw, shifted right by one.
std::int32_t assetLoadNumber() {
    // One source per thread, so concurrent draws need no lock. The shift clears the sign bit: the
    // result lies between 0 and 2147483647 and cannot equal the -1 that stands for a missing
    // request id.
    static thread_local std::random_device source;
    const std::uint64_t draw = (std::uint64_t(source()) << 32) | source();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(draw) >> 1);
}

} // namespace

AssetPanelTableAdapter::Services AssetPanelTableAdapter::Services::of(const PanelContext& context) {
    Services services;
    services.lookups = context.lookups;
    services.crossRate = context.trading.crossRate;
    services.setAssetTradeSymbols = context.accounts.setAssetTradeSymbols;
    return services;
}

AssetPanelTableAdapter::AssetPanelTableAdapter(Services services, std::vector<AssetsInfoData> forbidden)
    : services_(std::move(services)), forbidden_(std::move(forbidden)) {
    // Filled while still mutable, then kept as const and shared by all rows. The lambda captures a
    // copy of the lookups instead of this, so a row that outlives the adapter can still refresh.
    // It reads services_ because the parameter has already been moved from.
    auto context = std::make_shared<AssetPanelRowContext>();
    context->dataCache = [lookups = services_.lookups]() -> std::shared_ptr<const DataCache> {
        return lookups.dataCache();
    };
    context->crossRate = services_.crossRate;
    rowContext_ = std::move(context);
}

std::vector<AssetsInfoData> AssetPanelTableAdapter::brandingForbidden() {
    // As the constructor's default argument this is evaluated once per adapter, so a later change
    // of branding does not reach an existing table.
    return KXBrandingSettings::shared().forbiddenAssetsColumns;
}

const char* AssetPanelTableAdapter::identifier(AssetsInfoData column) {
    // These strings are both text keys and column keys: createColumns files the columns under them
    // and fillTotalRow finds them again, so two cases must not share one. There is no default
    // case, which lets the compiler warn of a case left out; the return below covers values
    // outside the enum.
    switch (column) {
    case AssetsInfoData::assetName: return "panel.assets.assetName";
    case AssetsInfoData::defaultSymbol: return "panel.assets.defaultSymbol";
    case AssetsInfoData::exchange: return "common.trading.exchange";
    case AssetsInfoData::account: return "panel.assets.account";
    case AssetsInfoData::startDayQty: return "panel.assets.startDayQty";
    case AssetsInfoData::startDayQtyForMarginAvailable: return "panel.assets.startDayQtyForMargin";
    case AssetsInfoData::liquidityRate: return "panel.assets.liquidityRate";
    case AssetsInfoData::todayTradedQty: return "panel.assets.todayTradedQty";
    case AssetsInfoData::availableQtyForSell: return "panel.assets.availableQtyForSell";
    case AssetsInfoData::currentQty: return "panel.assets.currentQty";
    case AssetsInfoData::currentPrice: return "panel.assets.currentPrice";
    case AssetsInfoData::currentValue: return "panel.assets.currentValue";
    case AssetsInfoData::currentValueForSell: return "panel.assets.currentValueForSell";
    case AssetsInfoData::sellExchange: return "panel.assets.sellExchange";
    case AssetsInfoData::sellAsset: return "panel.assets.sellAsset";
    }
    return "";
}

std::string AssetPanelTableAdapter::description(AssetsInfoData column) {
    return localized(identifier(column));
}

namespace {

// A column's width before the user sizes it: room for its title, a sort
// arrow beside it, and its usual texts (the table shares its width among the
// shown columns in these proportions, so that a title longer than another's
// has the larger share).
double defaultAssetsWidth(AssetsInfoData column) {
    using A = AssetsInfoData;
    // Only the ratios matter once the width is shared out: a column of 176 gets twice the share of
    // one of 88. Cases not named here, such as startDayQty or currentPrice, take 112.
    switch (column) {
    case A::assetName: return 64;
    case A::exchange:
    case A::sellAsset: return 88;
    case A::account: return 96;
    case A::defaultSymbol: return 120;
    case A::todayTradedQty: return 136;
    case A::availableQtyForSell: return 160;
    case A::startDayQtyForMarginAvailable: return 176;
    default: return 112;
    }
}

} // namespace

void AssetPanelTableAdapter::createColumns() {
    using A = AssetsInfoData;
    // Both decimal and totals build a TotalDecimalColumnItem, but only totals shows its sum and
    // colours it by sign. The five columns added as totals are the five that fillTotalRow
    // computes, so a new one needs a change in both places.
    enum class Kind { text, decimal, totals };
    const auto add = [this](A column, Kind kind, ColumnFilterType filter) {
        // A forbidden column is left out of the dictionary altogether rather than hidden, so later
        // lookups by its identifier must cope with finding nothing.
        if (std::find(forbidden_.begin(), forbidden_.end(), column) != forbidden_.end()) {
            return;
        }
        if (kind == Kind::text) {
            auto text =
                std::make_shared<ColumnItem>(identifier(column), false, true, Qt::AlignRight, filter, false);
            text->width = defaultAssetsWidth(column);
            columnsDictionary.append(text);
            return;
        }
        auto decimal = std::make_shared<TotalDecimalColumnItem>(identifier(column), false, true,
                                                                Qt::AlignRight, filter, false);
        decimal->increaseTextColor = themedColor(ColorEntry::bidTextColor);
        decimal->decreaseTextColor = themedColor(ColorEntry::askTextColor);
        // fillTotalRow reads this method back from the column to decide how each value enters the
        // total.
        decimal->calculationMethod = TotalDecimalColumnItem::CalculationMethod::sum;
        decimal->showTotal = kind == Kind::totals;
        decimal->coloringMode = kind == Kind::totals ? ColoringMode::sign : ColoringMode::none;
        decimal->width = defaultAssetsWidth(column);
        columnsDictionary.append(decimal);
    };
    const auto separator = [this] { columnsDictionary.append(std::make_shared<ColumnItemSeparator>()); };
    // The order of these calls is the order in which the columns enter the dictionary.
    add(A::account, Kind::text, ColumnFilterType::simple);
    separator();
    add(A::assetName, Kind::text, ColumnFilterType::simple);
    add(A::defaultSymbol, Kind::text, ColumnFilterType::simple);
    add(A::exchange, Kind::text, ColumnFilterType::simple);
    separator();
    add(A::startDayQty, Kind::totals, ColumnFilterType::value);
    add(A::startDayQtyForMarginAvailable, Kind::totals, ColumnFilterType::value);
    add(A::liquidityRate, Kind::text, ColumnFilterType::value);
    add(A::todayTradedQty, Kind::totals, ColumnFilterType::value);
    add(A::availableQtyForSell, Kind::totals, ColumnFilterType::value);
    add(A::currentQty, Kind::decimal, ColumnFilterType::value);
    add(A::currentPrice, Kind::text, ColumnFilterType::value);
    add(A::currentValue, Kind::decimal, ColumnFilterType::value);
    add(A::currentValueForSell, Kind::totals, ColumnFilterType::value);
    add(A::sellExchange, Kind::decimal, ColumnFilterType::value);
    add(A::sellAsset, Kind::text, ColumnFilterType::value);
}

void AssetPanelTableAdapter::loadRows() {
    const AssetBalanceBox box(
        [lookups = services_.lookups]() -> std::shared_ptr<const DataCache> { return lookups.dataCache(); });
    const auto balances = box.assetBalancesForAccounts(selectedAccountIDs);
    // With nothing to list no request is made, and lastRequestParams and isLoading stay as they
    // were: answers still due from the load before keep counting toward its end.
    if (balances.empty()) {
        arrayRowItems.clear();
        applyFilter();
        return;
    }
    // All requests of this load carry this one number, so comparing the first of them is enough to
    // recognise an answer's load.
    const std::int32_t requestID = assetLoadNumber();
    const InstrumentSearchSettings search = services_.lookups.selector.searchSettings
                                                ? services_.lookups.selector.searchSettings()
                                                : InstrumentSearchSettings();
    std::set<KXInstrumentType> types;
    for (const std::int8_t code : InstrumentListRequestParams::allInstrumentTypeCodes()) {
        types.insert(static_cast<KXInstrumentType>(code));
    }
    // Read once, so that all balances are judged against the same cache. Without a cache no asset
    // type is found, and every balance counts as answered.
    const std::shared_ptr<const DataCache> cache = services_.lookups.dataCache();
    std::vector<InstrumentListRequestParams> requests;
    // The requests to send; an asset type that knows its trade symbols
    // already needs none (its answer could change nothing), nor a balance
    // whose asset type is not known yet (the answer would have nowhere to go;
    // the type's arrival loads the rows again): counted as answered.
    std::vector<InstrumentListRequestParams> toSend;
    // For example, of five balances two have types with known symbols and one has no type yet:
    // this reaches 3, two requests are sent, and their answers bring the count to 5.
    int answeredAlready = 0;
    std::vector<RowItemPtr> rows;
    rows.reserve(balances.size());
    for (const auto& balance : balances) {
        // The asset name and the load's number travel in the parameters, and the callback reads
        // both back from the parameters handed over with the answer.
        InstrumentListRequestParams params("", types, std::nullopt, search.seriesFormat, false,
                                           search.separator, true, false, balance->assetName,
                                           RequestIdentifier(requestID, {}), false);
        const auto type = cache ? balance->assetType(*cache) : nullptr;
        if (!type || type->tradeSymbolsID) {
            ++answeredAlready;
        } else {
            // Copied, because the same parameters are moved into requests just below. That list
            // gets an entry for every balance, sent or not, since its size is the count that ends
            // the load.
            toSend.push_back(params);
        }
        requests.push_back(std::move(params));
        rows.push_back(AssetPanelRowItem::make(balance, columnsDictionary, false, rowContext_));
    }
    // The rows are shown before any request goes out, so the table does not wait for the answers.
    arrayRowItems = std::move(rows);
    applyFilter();
    // Must be set before the first request is sent, since an answer is accepted only if its id
    // matches this list. Replacing the list is also what makes answers to the previous load stale.
    lastRequestParams = {std::move(requests), answeredAlready};
    isLoading = lastRequestParams.second < static_cast<int>(lastRequestParams.first.size());
    // Also called with false when every balance was counted in advance, so a listener hears at
    // once that nothing is awaited.
    if (loadingAction) {
        loadingAction(isLoading);
    }
    const auto& request = services_.lookups.requests.requestInstrumentList;
    if (!request) {
        return;
    }
    // An adapter held by no shared pointer takes no answers.
    const std::weak_ptr<AssetPanelTableAdapter> weak =
        std::static_pointer_cast<AssetPanelTableAdapter>(weak_from_this().lock());
    for (const auto& params : toSend) {
        // The weak pointer lets the adapter go while requests are pending. The captured balances
        // are shared pointers, so the ones this load asked about stay alive until its answers are
        // handled, even if the rows have been replaced.
        request(params, [weak, balances](const SessionLookups::SymbolRequests::Symbols& symbols,
                                         const InstrumentListRequestParams& answeredParams,
                                         const std::optional<std::string>&) {
            // The ids are drawn out before the hop, so the symbol objects need not outlive this
            // callback. Null symbols are dropped, and an answer without symbols still goes on with
            // an empty list, so that it is counted.
            std::vector<SymbolID> ids;
            ids.reserve(symbols.size());
            for (const auto& symbol : symbols) {
                if (symbol) {
                    ids.push_back(symbol->symbolID());
                }
            }
            // An answer without an identifier gets -1, which no load number can equal, and is
            // therefore dropped.
            const std::int32_t id =
                answeredParams.requestIdentifier ? answeredParams.requestIdentifier->requestId : -1;
            // The adapter is locked only inside the queued task; locking it out here could leave
            // this thread holding the last reference and destroying the adapter off the main
            // thread.
            MainQueue::async([weak, id, name = answeredParams.assetName, ids = std::move(ids), balances] {
                if (const auto adapter = weak.lock()) {
                    adapter->answered(id, name, ids, balances);
                }
            });
        });
    }
}

void AssetPanelTableAdapter::answered(std::int32_t requestID, const std::optional<std::string>& assetName,
                                      const std::vector<SymbolID>& ids,
                                      const std::vector<std::shared_ptr<const AssetBalance>>& balances) {
    const auto& current = lastRequestParams.first;
    const std::int32_t currentID = !current.empty() && current.front().requestIdentifier
                                       ? current.front().requestIdentifier->requestId
                                       : -1;
    // A stale answer leaves without being counted; otherwise it would end the current load too
    // early.
    if (current.empty() || currentID != requestID) {
        return;
    }
    if (assetName && services_.setAssetTradeSymbols) {
        const auto cache = services_.lookups.dataCache();
        // Searches the balances of the load that asked, not the rows shown now. The first match
        // will do, because the symbols are stored by asset name, not by account.
        const auto found = std::find_if(balances.begin(), balances.end(), [&](const auto& balance) {
            return balance && balance->assetName == assetName;
        });
        // The cache is read anew and may differ from the one at the time of the request, so the
        // type is looked up again before anything is stored for it.
        if (found != balances.end() && cache && (*found)->assetType(*cache)) {
            services_.setAssetTradeSymbols(*assetName, ids);
        }
    }
    // Counted even when nothing was stored, or the loading state would not end.
    answerCounted();
}

void AssetPanelTableAdapter::answerCounted() {
    ++lastRequestParams.second;
    // Tested for equality, so the end is reported only at the step that reaches the total: with
    // five requests and three counted in advance, the first answer makes 4 and stays silent, the
    // second makes 5 and reports.
    if (lastRequestParams.second == static_cast<int>(lastRequestParams.first.size())) {
        isLoading = false;
        if (loadingAction) {
            loadingAction(false);
        }
    }
}

RowItemPtr AssetPanelTableAdapter::makeTotalRow(const RowItemPtr& sample) {
    const auto* balance = sample ? balanceOf(*sample) : nullptr;
    // The balance holds its account weakly; once the account is gone there is nothing to build the
    // sums on, and no totals row is made.
    const auto account = balance ? (*balance)->account.lock() : nullptr;
    if (!account) {
        return nullptr;
    }
    auto sums = std::make_shared<AssetBalance>((*balance)->assetName.value_or(std::string()), account,
                                               (*balance)->calculationMethod, (*balance)->tradingMode);
    // The row and its sums field share one object: the row reads it as const through balance(),
    // while fillTotalRow writes through sums. The move must therefore come after make.
    auto row = AssetPanelRowItem::make(sums, columnsDictionary, true, rowContext_);
    row->sums = std::move(sums);
    return row;
}

void AssetPanelTableAdapter::calculateTotals(std::span<const RowItemPtr> rows, RowItem& totalRow) {
    if (auto* total = dynamic_cast<AssetPanelRowItem*>(&totalRow)) {
        fillTotalRow(rows, *total);
    }
}

void AssetPanelTableAdapter::fillTotalRow(std::span<const RowItemPtr> rows, AssetPanelRowItem& totalRow) {
    // Only a totals row has sums; this keeps an ordinary row's balance from being written to.
    if (!totalRow.sums) {
        return;
    }
    // Null when the branding hides the column, since the cast passes a null pointer through; such
    // a column's total stays 0.
    const auto totalColumn = [this](AssetsInfoData column) -> TotalDecimalColumnItem* {
        return dynamic_cast<TotalDecimalColumnItem*>(columnsDictionary.column(identifier(column)).get());
    };
    TotalDecimalColumnItem* startColumn = totalColumn(AssetsInfoData::startDayQty);
    TotalDecimalColumnItem* marginColumn = totalColumn(AssetsInfoData::startDayQtyForMarginAvailable);
    TotalDecimalColumnItem* tradedColumn = totalColumn(AssetsInfoData::todayTradedQty);
    TotalDecimalColumnItem* availableColumn = totalColumn(AssetsInfoData::availableQtyForSell);
    TotalDecimalColumnItem* forSaleColumn = totalColumn(AssetsInfoData::currentValueForSell);

    AssetBalance& sums = *totalRow.sums;
    // The same object is filled again on each pass, so every total starts from zero.
    sums.startDayQty = 0;
    sums.startDayQtyForMarginAvailable = 0;
    sums.todayTradedQty = 0;
    sums.availableQtyForSellTotal = 0;
    sums.currVolumeForSellTotal = 0;
    // Each pass counts afresh (a count left by sums would skew a later
    // average). A value into a column's total as its method says, counted (the
    // column's totalValue, read once per pass rather than called per row).
    using Method = TotalDecimalColumnItem::CalculationMethod;
    struct Running {
        TotalDecimalColumnItem* column;
        Method method;
        double counted = 0;
    };
    // The sum given for a missing column is only a placeholder; add returns before it reads the
    // method.
    const auto running = [](TotalDecimalColumnItem* column) {
        return Running{column, column != nullptr ? column->calculationMethod : Method::sum};
    };
    Running start = running(startColumn), margin = running(marginColumn), traded = running(tradedColumn),
            available = running(availableColumn), forSale = running(forSaleColumn);
    const auto add = [](Running& to, double& total, double value) {
        if (to.column == nullptr) {
            return;
        }
        // The values 3 and -5 give -2 as a sum, 8 as an absolute sum and 2 as a count. Any other
        // method adds the plain value and relies on the count handed to the column afterwards.
        to.counted += 1;
        total += to.method == Method::count         ? 1.0
                 : to.method == Method::absoluteSum ? std::fabs(value)
                                                    : value;
    };
    // The two sale totals go together: a quantity is added only for rows whose sale value cell has
    // a value, so with either column hidden both stay 0.
    const bool saleTotals = availableColumn != nullptr && forSaleColumn != nullptr;
    // The rows' currency (the last row's), or the server's when two
    // successive rows differ; the last account keeps its name alive.
    std::shared_ptr<const Account> lastAccount;
    const std::string* currency = nullptr;
    bool mixed = false;
    for (const auto& row : rows) {
        // The rows are final: a type check is a comparison, not a search.
        const RowItem* item = row.get();
        const auto* asset = item != nullptr && typeid(*item) == typeid(AssetPanelRowItem)
                                ? static_cast<const AssetPanelRowItem*>(item)
                                : nullptr;
        if (asset == nullptr || !asset->balance()) {
            continue;
        }
        const AssetBalance& balance = *asset->balance();
        // A row whose account is gone has no say in the currency, but its quantities are still
        // added.
        if (auto account = balance.account.lock()) {
            const std::string& next = assetAccountCurrencyName(*account);
            // The rows of one account name the same string: only another
            // account's name is compared.
            mixed = mixed || (currency != nullptr && currency != &next && *currency != next);
            currency = &next;
            // Must follow the comparison: this assignment may release the previous account, and
            // with it the string that currency pointed to until the line above.
            lastAccount = std::move(account);
        }
        add(start, sums.startDayQty, balance.startDayQty);
        add(margin, sums.startDayQtyForMarginAvailable, balance.startDayQtyForMarginAvailable);
        add(traded, sums.todayTradedQty, balance.todayTradedQty);
        if (saleTotals) {
            // The value comes from the cell as last refreshed, not from the balance. A missing
            // cell or value keeps the row out of both sale totals.
            const CellItem* cell = row->cellFor(*forSaleColumn);
            const std::optional<double> value = cell != nullptr ? cell->realValue() : std::nullopt;
            if (value) {
                const double quantity = balance.availableQty();
                // One NaN would turn the whole sum into NaN, so it is neither added nor counted.
                // The two checks are separate: a row with quantity 10 and a NaN value adds 10 to
                // the quantity and nothing to the value.
                if (!std::isnan(quantity)) {
                    add(available, sums.availableQtyForSellTotal, quantity);
                }
                if (!std::isnan(*value)) {
                    add(forSale, sums.currVolumeForSellTotal, *value);
                }
            }
        }
    }
    std::optional<std::string> chosen =
        currency != nullptr ? std::optional<std::string>(*currency) : std::nullopt;
    // Without a cache or a main account the last row's currency stands, even though the rows
    // differ.
    if (mixed) {
        const auto cache = services_.lookups.dataCache();
        if (const auto main = cache ? cache->mainUsersAccount() : nullptr) {
            chosen = main->rules.serverCurrency;
        }
    }
    sums.totalCurrency = chosen.value_or(std::string());
    const std::pair<const Running*, double*> finished[] = {
        {&start, &sums.startDayQty},
        {&margin, &sums.startDayQtyForMarginAvailable},
        {&traded, &sums.todayTradedQty},
        {&available, &sums.availableQtyForSellTotal},
        {&forSale, &sums.currVolumeForSellTotal},
    };
    for (const auto& [total, value] : finished) {
        if (total->column != nullptr) {
            // Set before finishTotal, so that the column already holds this pass's count when the
            // total is finished.
            total->column->count = total->counted;
            total->column->finishTotal(*value);
        }
    }
    // Comes last, because the cells are computed from the sums and the currency written above.
    totalRow.refreshCells();
}

} // namespace quantelo
