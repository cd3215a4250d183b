/*
 * Fills a data cache through short helper calls and wires a panel context to it with lambdas that
 * record into the world's own members. Code under test works through that context, and a test then
 * reads what it did from sent, filed and the quote log. An instrument request waits in sent until
 * answer() calls its completion, and drain() runs the work queued on the way. An account has to
 * exist before balance() can attach anything to it. The lambdas hold a bare pointer to the world,
 * so none may be called after it is gone.
 */
#include "AssetsTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace quantelo::test {

namespace {

// Only the tradable ID enters the text, so two IDs that share it but differ in route log the same.
std::string assetQuoteCall(char sign, KXSubscriptionType kind, const SymbolID& symbolID) {
    return sign + std::to_string(static_cast<int>(kind)) + "@" + std::to_string(symbolID.tradableID());
}

} // namespace

void AssetQuoteLog::subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                              const std::shared_ptr<IQuoteListener>& /*listener*/) {
    // The listener is dropped, so the log neither keeps it alive nor sends it quotes. A repeated
    // subscription is logged again, in call order.
    calls.push_back(assetQuoteCall('+', kind, symbolID));
}

void AssetQuoteLog::unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                const std::shared_ptr<IQuoteListener>& /*listener*/) {
    calls.push_back(assetQuoteCall('-', kind, symbolID));
}

AssetsWorld::AssetsWorld() {
    testApplication();
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    ColorManager::applyTheme(ColorTheme::light);
    // symbol() writes to this dictionary directly, so the cache has to hold the same one to find
    // what a test adds later.
    cache->symbolsDictionary.set(symbols);
    // Assigns the whole lookups object, so it has to come before requestInstrumentList is replaced
    // below, or the recording lambda would be lost.
    context.lookups = SessionLookups::over(cache);
    context.settings = Settings::makeForTesting();
    context.quotes = quotes;
    auto workspaces = std::make_shared<WorkspaceManager>();
    workspaces->workspaces = {std::make_shared<Workspace>()};
    context.workspaces = workspaces;
    context.lookups.requests.requestInstrumentList =
        [this](const InstrumentListRequestParams& params,
               SessionLookups::SymbolRequests::ListCompletion done) {
            sent.push_back({params, std::move(done)});
        };
    // Rates are one-way: with only {EUR, USD} filed at 1.1, EUR to USD gives 1.1 and USD to EUR
    // gives NaN. Equal currencies give 1 without a lookup.
    context.trading.crossRate = [this](const std::string& from, const std::string& to) {
        if (from == to) {
            return 1.0;
        }
        const auto found = rates.find({from, to});
        return found != rates.end() ? found->second : std::numeric_limits<double>::quiet_NaN();
    };
    context.accounts.setAssetTradeSymbols = [this](const std::string& name,
                                                   const std::vector<SymbolID>& ids) {
        // Logged even when the type is unknown or already has its symbols; in those cases nothing
        // else changes.
        filed.emplace_back(name, ids);
        const auto type = cache->assetTypeNamed(name);
        if (type && !type->tradeSymbolsID) {
            // A changed copy replaces the cached type, so holders of the old pointer still see it
            // without symbols. The balances are therefore told to reset their type once the copy
            // is filed.
            auto copy = std::make_shared<AssetType>(*type);
            copy->tradeSymbolsID = ids;
            cache->assetTypeByNameDictionary.setValue(copy, name);
            for (const auto& account : cache->accountsDictionary.allValues()) {
                for (const auto& [asset, balance] : account->assetBalances) {
                    balance->resetAssetType();
                }
            }
        }
    };
}

AssetsWorld::~AssetsWorld() {
    // Queued work may still reach the members, so it runs while they are alive. Emptying the
    // context then drops its lambdas before sent and filed, declared after it, are destroyed.
    drain();
    context = PanelContext();
}

std::shared_ptr<Account> AssetsWorld::account(std::int64_t accountID, const std::string& currency) {
    auto account = std::make_shared<Account>();
    account->accountID = accountID;
    account->name = "ACC-" + std::to_string(accountID);
    auto asset = std::make_shared<AssetAccount>();
    // Account 1001 gets asset ID 1901. A currency type that is already cached keeps its own ID:
    // accounts 1 and 2 in USD have asset accounts 901 and 902, while the type made by the first
    // stays 901.
    asset->assetID = 900 + accountID;
    auto type = cache->assetTypeNamed(currency);
    if (!type) {
        auto made = std::make_shared<AssetType>(currency);
        made->assetID = asset->assetID;
        made->setType(KXAssetType::currency);
        cache->assetTypeByNameDictionary.setValue(made, currency);
        type = made;
    }
    asset->assetType = type;
    account->assetAccounts[asset->assetID] = asset;
    account->currentAsset = asset;
    cache->accountsDictionary.setValue(account, accountID);
    return account;
}

std::shared_ptr<AssetType> AssetsWorld::assetType(const std::string& name, std::optional<SymbolID> pricing,
                                                  double liquidityRate) {
    auto type = std::make_shared<AssetType>(name);
    // The count is taken before the type is filed, so the first type gets 500 and the second 501.
    // Types made by account() count too.
    type->assetID = 500 + static_cast<std::int64_t>(cache->assetTypeByNameDictionary.count());
    type->pricingSymbolID = pricing;
    type->liquidityRate = liquidityRate;
    cache->assetTypeByNameDictionary.setValue(type, name);
    return type;
}

std::shared_ptr<const SymbolInfo> AssetsWorld::symbol(std::int64_t tradable, const std::string& exchange,
                                                      const std::string& quoteCurrency, double lastPrice,
                                                      int qtyPrecision, double lotSize) {
    auto instrument = std::make_shared<Instrument>();
    instrument->tradingEx = exchange;
    instrument->exp2 = quoteCurrency;
    Quote quote;
    quote.setLastPrice(lastPrice);
    quote.tradePrice = lastPrice;
    // Pass whole lot sizes: the Decimal form goes through an integer, while lotSizeValue keeps the
    // double.
    auto symbol =
        SymbolBuilder()
            .id(SymbolID(1, tradable))
            .name("S" + std::to_string(tradable))
            .instrument(instrument)
            .tickSize(0.01, 2)
            .quote(quote)
            .lotSize(Decimal::fromSigned(static_cast<std::int64_t>(lotSize)))
            .lotSizeValue(lotSize)
            .with([qtyPrecision](SymbolInfo::Fields& fields) { fields.qtyStepPrecision = qtyPrecision; })
            .shared();
    symbol->setDefaultSymbol("S" + std::to_string(tradable));
    symbols->setValue(symbol, symbol->symbolID());
    return symbol;
}

std::shared_ptr<AssetBalance> AssetsWorld::balance(const std::shared_ptr<Account>& account,
                                                   const std::string& asset, double startDay, double traded) {
    auto balance =
        std::make_shared<AssetBalance>(asset, account, CalculationMethod::last, AssetTradingMode::general);
    balance->startDayQty = startDay;
    balance->todayTradedQty = traded;
    // Call this once per account and asset, since the map holds one balance per name but the name
    // list grows with each call.
    account->assetBalances[asset] = balance;
    account->assetSharesNames.push_back(asset);
    return balance;
}

std::shared_ptr<AssetPanelTableAdapter> AssetsWorld::adapter(std::vector<AssetsInfoData> forbidden) {
    auto adapter = std::make_shared<AssetPanelTableAdapter>(AssetPanelTableAdapter::Services::of(context),
                                                            std::move(forbidden));
    adapter->setUp();
    return adapter;
}

void AssetsWorld::drain() {
    // Work in one queue can post to the other: an event posted by the main queue's work in the
    // first pass runs in the second. The fixed count also ends the loop if work keeps reposting
    // itself.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        main.queue().drain();
    }
}

void AssetsWorld::answer(std::size_t index, const std::vector<std::shared_ptr<const SymbolInfo>>& answered) {
    // The entry stays in sent, so the indexes of other requests don't shift. An index without a
    // request throws from at().
    sent.at(index).completion(answered, sent.at(index).params, std::nullopt);
}

} // namespace quantelo::test
