#pragma once

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolEnvironment.h"
#include "settings/Settings.h"
#include "support/ConnectedTradingContext.h"
#include "support/SymbolBuilder.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/model/OrderEntryEnvironment.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quantelo::test {

// A data cache with one account (7) and one instrument (ACME, tick 0.01, lots
// of 1 unit) on a route that offers every order type with day, gtc, ioc, fok
// and gtd; the settings made for tests; a clock stopped at `now`. A test
// changes what it needs before it makes its builders, and the branding's
// stop-limit switch comes back as it was.
class OrderEntryWorld {
public:
    static constexpr std::int64_t kAccountID = 7;
    static constexpr std::int64_t kNow = 1'700'000'000'000;

    OrderEntryWorld()
        : savedShowStopLimit_(KXBrandingSettings::shared().showUseStopLimitInsteadStop),
          savedDefaultStopLimit_(KXBrandingSettings::shared().defaultUseStopLimitInsteadStop) {
        settings = Settings::makeForTesting();
        route = std::make_shared<Route>();
        route->routeID = 1;
        for (OrderType type : {OrderType::market, OrderType::limit, OrderType::stop, OrderType::stopLimit,
                               OrderType::trailingStop, OrderType::OCO}) {
            route->validitiesForOrderTypes[type] = {OrderValidity::day, OrderValidity::gtc,
                                                    OrderValidity::ioc, OrderValidity::fok,
                                                    OrderValidity::gtd};
        }
        account = std::make_shared<Account>();
        account->accountID = kAccountID;
        account->rules.allowTrailing = true;
        account->rules.allowOCOOrders = true;
        quote.setRealBid(49.98);
        quote.setRealAsk(50.02);
        quote.setLastPrice(50.00);
        symbolID = SymbolID(100, 1, false, 1000);
    }
    ~OrderEntryWorld() {
        KXBrandingSettings::shared().showUseStopLimitInsteadStop = savedShowStopLimit_;
        KXBrandingSettings::shared().defaultUseStopLimitInsteadStop = savedDefaultStopLimit_;
    }
    OrderEntryWorld(const OrderEntryWorld&) = delete;
    OrderEntryWorld& operator=(const OrderEntryWorld&) = delete;

    // Settings with the stop-limit switch as given (the branding shows it).
    void useStopLimitInsteadStop(bool on) {
        KXBrandingSettings::shared().showUseStopLimitInsteadStop = true;
        KXBrandingSettings::shared().defaultUseStopLimitInsteadStop = on;
        auto fresh = Settings::makeForTesting();
        fresh->orderTypes = settings->orderTypes;
        fresh->marketTifs = settings->marketTifs;
        fresh->currentOrderTypeIndex = settings->currentOrderTypeIndex;
        fresh->currentMarketTIF = settings->currentMarketTIF;
        fresh->currentStopTIF = settings->currentStopTIF;
        fresh->currentLimitTIF = settings->currentLimitTIF;
        fresh->priceInOffset = settings->priceInOffset;
        fresh->limitOffsetTicks = settings->limitOffsetTicks;
        settings = fresh;
    }

    SymbolBuilder& symbolBuilder() { return builder_; }

    // The cache as the world stands now: the account, the instrument built
    // from symbolBuilder() with the route and quote, and the extra accounts.
    std::shared_ptr<DataCache> makeCache() {
        auto cache = std::make_shared<DataCache>();
        cache->accountsDictionary.setValue(account, account->accountID);
        for (const auto& extra : extraAccounts) {
            cache->accountsDictionary.setValue(extra, extra->accountID);
        }
        cache->setMainUsersAccount(account);
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        if (withSymbol) {
            symbol = SymbolBuilder(builder_)
                         .id(symbolID)
                         .name("ACME")
                         .route(withRoute ? route : nullptr)
                         .quote(quote)
                         .environment(symbolEnvironment)
                         .shared();
            symbols->setValue(symbol, symbolID);
        }
        cache->symbolsDictionary.set(symbols);
        cache->availableProductTypes.set(productTypes);
        return cache;
    }

    OrderEntryEnvironment environment() {
        cache = makeCache();
        OrderEntryEnvironment environment;
        std::shared_ptr<const DataCache> held = cache;
        environment.cache = [held] { return held; };
        environment.settings = settings;
        const SettingsRules current = rules;
        environment.settingsRules = [current] { return current; };
        const bool disclosed = showDisclosedQty;
        environment.showDisclosedQty = [disclosed] { return disclosed; };
        environment.nowMilliseconds = [] { return kNow; };
        return environment;
    }

    std::shared_ptr<Settings> settings;
    std::shared_ptr<Route> route;
    std::shared_ptr<Account> account;
    std::vector<std::shared_ptr<Account>> extraAccounts;
    Quote quote;
    SymbolID symbolID;
    std::shared_ptr<SymbolInfo> symbol;
    // What the symbol reads of its session: its risk plans and spread levels.
    std::shared_ptr<SymbolEnvironment> symbolEnvironment = std::make_shared<SymbolEnvironment>();
    std::shared_ptr<DataCache> cache;
    std::set<ProductType> productTypes{ProductType::general, ProductType::intraday};
    SettingsRules rules;
    bool showDisclosedQty = true;
    bool withSymbol = true;
    bool withRoute = true;

private:
    SymbolBuilder builder_ = SymbolBuilder().tickSize(0.01, 2).lotSize(Decimal::one());
    bool savedShowStopLimit_;
    bool savedDefaultStopLimit_;
};

// The session's context as the library's order warnings read it (the
// aggressive price asks for the order's account): the world's account.
class WorldTradingContext final : public ConnectedTradingContext {
public:
    explicit WorldTradingContext(std::shared_ptr<const Account> account) : account_(std::move(account)) {}
    std::shared_ptr<const Account> account(std::int64_t accountID) const override {
        return account_ && account_->accountID == accountID ? account_ : nullptr;
    }

private:
    std::shared_ptr<const Account> account_;
};

} // namespace quantelo::test
