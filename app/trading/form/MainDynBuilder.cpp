#include "trading/form/MainDynBuilder.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "settings/Settings.h"
#include "trading/OrderSideRow.h"
#include "trading/model/MarketOperationsBuilder.h"

namespace quantelo {

namespace {

AccountTradingRules formTradingRules(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

bool listHas(const std::vector<OrderType>& list, OrderType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

void appendPresent(MainDynBuilder::RowList& list, const MainDynBuilder::RowDictionary& rows,
                   std::initializer_list<PropertyType> keys) {
    for (const PropertyType key : keys) {
        if (const auto found = rows.find(key); found != rows.end() && found->second) {
            list.push_back(found->second);
        }
    }
}

bool hasAny(const MainDynBuilder::RowDictionary& rows, std::initializer_list<PropertyType> keys) {
    for (const PropertyType key : keys) {
        if (rows.count(key) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// The host while both it and the form builder live.
std::shared_ptr<MainDynBuilderDelegate> MainDynBuilder::delegateOf(const std::weak_ptr<State>& state) {
    const auto held = state.lock();
    return held ? held->delegate.lock() : nullptr;
}

MainDynBuilder::MainDynBuilder(std::shared_ptr<MarketOperationsBuilder> marketOperationsBuilder,
                               Qt::Orientation orientation, MainDynBuilderPanel panel)
    : builder_(std::move(marketOperationsBuilder)), orientation_(orientation), panel_(panel) {}

MainDynBuilder::~MainDynBuilder() = default;

MainDynBuilder::RowDictionary MainDynBuilder::buildDynProperties(bool compact, bool allOrderTypes) {
    assertOnMainThread();
    (void)allOrderTypes; // read by the validity rows
    RowDictionary rows;
    if (!builder_) {
        return rows;
    }
    if (!compact && builder_->orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
        addAccountRow(rows);
    }
    if (!compact) {
        addSymbolRow(rows);
    }
    const auto account = builder_->account();
    const auto symbol = builder_->symbolInfo();
    if (!account || !builder_->symbolID || !symbol) {
        return rows;
    }
    addSideRow(rows);
    // The quantity row comes with its own build; until then the disclosed
    // quantity follows the quantity.
    if (!builder_->isDisclosedQuantityAvailable()) {
        builder_->discAmount = builder_->amount;
    }
    addOrderTypeRows(rows, *symbol, *account);
    return rows;
}

void MainDynBuilder::addAccountRow(RowDictionary& rows) {
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = std::make_shared<SelectAccountDynProperty>(
        builder_->accountID, "panel.newOrderEntry.accountLabel", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::noMam,
        [weakBuilder, weakState](std::int64_t accountID) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            builder->accountID = accountID;
            builder->clearSlTp();
            builder->calculatorIsOpened = false;
            if (const auto owner = delegateOf(weakState)) {
                owner->updateMarginInfo();
                owner->rebuildProperties(true);
                owner->validate(ValidationLevel::level1);
            }
        });
    const auto cache = builder_->environment().dataCache();
    const auto mainAccount = cache ? cache->mainUsersAccount() : nullptr;
    row->setEnable(!(mainAccount && mainAccount->rules.allowAccountLinkedWorkspace));
    // The accounts the selector offers: the user's accounts that are no MAM.
    std::vector<std::shared_ptr<const Account>> offered;
    if (cache) {
        for (const auto& account : cache->allAccounts()) {
            if (account && !account->hasVisibilityFlag3()) {
                offered.push_back(account);
            }
        }
    }
    if (offered.size() == 1) {
        // A user with a single account never sees the selector.
        builder_->accountID = offered.front()->accountID;
        return;
    }
    rows[PropertyType::account] = std::move(row);
}

void MainDynBuilder::addSymbolRow(RowDictionary& rows) {
    if (!symbolDP) {
        std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
        std::weak_ptr<State> weakState = state_;
        symbolDP = std::make_shared<SelectSymbolDynProperty>(
            builder_->symbolID, "panel.newOrderEntry.instrumentLabel", "", "", EPropertyGroupID::general,
            EPropertySubGroupID::view, PropertyType::symbol,
            [weakBuilder, weakState](const std::optional<SymbolID>& symbolID) {
                const auto builder = weakBuilder.lock();
                if (!builder) {
                    return;
                }
                const auto state = weakState.lock();
                if (state) {
                    state->needCalculateRisks = true;
                }
                builder->symbolID = symbolID;
                builder->resetOrderParameters();
                if (const auto owner = delegateOf(weakState)) {
                    owner->rebuildProperties(true);
                    owner->validate(ValidationLevel::level1);
                }
            });
    } else if (builder_->symbolID) {
        symbolDP->symbolSelected(builder_->symbolID);
    }
    if (!builder_->symbolID && symbolDP->value()) {
        builder_->symbolID = symbolDP->value();
    }
    rows[PropertyType::symbol] = symbolDP;
}

void MainDynBuilder::addSideRow(RowDictionary& rows) {
    const bool reversed =
        builder_->environment().settings && builder_->environment().settings->reversButtonsOrders;
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = makeOrderSideRow(builder_->side, reversed, [weakBuilder, weakState](MarketOperationType side) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        builder->side = side;
        if (const auto owner = delegateOf(weakState)) {
            owner->updateMarginInfo();
            owner->rebuildProperties(true);
        }
    });
    rows[PropertyType::side] = std::move(row);
}

void MainDynBuilder::addOrderTypeRows(RowDictionary& rows, const SymbolInfo& symbol, const Account& account) {
    availableOrderTypes = symbol.availableOrderTypes(formTradingRules(account));
    if (!availableOrderTypes.empty() && !listHas(availableOrderTypes, builder_->orderType)) {
        builder_->orderType = availableOrderTypes.front();
    }
    std::vector<IntPopUpDynProperty::Item> items;
    items.reserve(availableOrderTypes.size());
    for (const OrderType type : availableOrderTypes) {
        items.emplace_back(static_cast<int>(type), LocalizationUtils::orderTypeText(type, false, -1, false));
    }
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = std::make_shared<OrderTypeDynProperty>(
        std::move(items), static_cast<int>(builder_->orderType),
        DynProperty::localizedInit("panel.newOrderEntry.typePanel", ""), [weakBuilder, weakState](int raw) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            const auto chosen = EnumTraits<OrderType>::fromRaw(raw);
            if (builder->orderType == OrderType::market) {
                // The next build fills the limit or stop price from the market.
                builder->price.reset();
            }
            if (chosen) {
                builder->orderType = *chosen;
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->rebuildProperties(true);
                owner->updateMarginInfo();
                owner->validate(ValidationLevel::level1);
            }
        });
    row->allowResizeContentWidth = true;
    rows[PropertyType::orderType] = std::move(row);
}

MainDynBuilder::OrderEntryRows MainDynBuilder::orderEntryProperties() {
    OrderEntryRows result;
    result.dictionary = buildDynProperties(false, false);
    const RowDictionary& rows = result.dictionary;
    RowList& list = result.list;
    appendPresent(list, rows,
                  {PropertyType::account, PropertyType::symbol, PropertyType::side, PropertyType::quantity,
                   PropertyType::discQuantity});
    list.push_back(std::make_shared<FreeSpaceProperty>());
    appendPresent(
        list, rows,
        {PropertyType::orderType, PropertyType::tif, PropertyType::goodTilDate, PropertyType::productType});
    if (hasAny(rows, {PropertyType::price, PropertyType::price2, PropertyType::trStop})) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    appendPresent(list, rows, {PropertyType::price2, PropertyType::price, PropertyType::trStop});
    if (hasAny(rows, {PropertyType::slPrice, PropertyType::tpPrice})) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    appendPresent(list, rows,
                  {PropertyType::accountRisk, PropertyType::accountRiskConverted, PropertyType::leverage,
                   PropertyType::slPrice, PropertyType::slLimitPrice, PropertyType::slInfo,
                   PropertyType::tpPrice, PropertyType::tpInfo});
    return result;
}

MainDynBuilder::RowList MainDynBuilder::modifyOrderProperties() {
    assertOnMainThread();
    RowList list;
    const auto symbol = builder_ ? builder_->symbolInfo() : nullptr;
    const auto account = builder_ ? builder_->account() : nullptr;
    if (!symbol || !account) {
        return list;
    }
    // The quantity, disclosed quantity, product type and current price rows
    // come with their own builds.
    const bool tifModifiable = symbol->route() && symbol->route()->allowsTifModification;
    for (auto& row : makeValidityProperties(*symbol)) {
        if (!tifModifiable) {
            row->setEnable(false);
        }
        list.push_back(std::move(row));
    }
    for (auto& row : makePriceProperties(*symbol, *account)) {
        list.push_back(std::move(row));
    }
    RowList protective = makeSlTpProperties(*symbol, *account);
    if (!protective.empty()) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
        list.insert(list.end(), protective.begin(), protective.end());
    }
    return list;
}

MainDynBuilder::RowList MainDynBuilder::modifyPositionProperties() {
    assertOnMainThread();
    const auto symbol = builder_ ? builder_->symbolInfo() : nullptr;
    const auto account = builder_ ? builder_->account() : nullptr;
    if (!symbol || !account) {
        return {};
    }
    RowList list = makeSlTpProperties(*symbol, *account);
    if (list.size() < 2) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    return list;
}

MainDynBuilder::RowList MainDynBuilder::makeValidityProperties(const SymbolInfo&) { return {}; }

MainDynBuilder::RowList MainDynBuilder::makePriceProperties(const SymbolInfo&, const Account&) { return {}; }

MainDynBuilder::RowList MainDynBuilder::makeSlTpProperties(const SymbolInfo&, const Account&) { return {}; }

void MainDynBuilder::setRowError(const std::optional<std::string>& message, PropertyType row,
                                 ValidationLevel level) {
    if (builder_) {
        if (message) {
            builder_->errors[row] = *message;
        } else {
            builder_->errors.erase(row);
        }
    }
    if (const auto owner = delegate()) {
        owner->validate(level);
    }
}

} // namespace quantelo
