/*
 * Holds the values of one alert and converts between them and AlortModel in both directions. One
 * factory copies a stored alert into the builder, the other starts from the user's defaults; the
 * fields then stay open to change until makeAlortModel packs them again. The text methods build on
 * that: orderMessage describes the model just made, and for a fired alert that places an order it
 * adds orderDescription, which goes through makeOrderBuilder. Symbols and accounts are looked up
 * at call time, so a text can come back empty now and filled later.
 */
#include "messages/alerts/AlortBuilder.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "services/AlortNotifyTypes.h"
#include "services/AlortUtils.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/texts/MarketOperationUtils.h"
#include "workspace/PanelContext.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <algorithm>
#include <cmath>

namespace quantelo {

AlortBuilder::Environment AlortBuilder::Environment::of(const PanelContext& context) {
    Environment environment;
    environment.lookups = context.lookups;
    environment.orders = OrderEntryViewController::environmentOf(context);
    const std::shared_ptr<WorkspaceManager> workspaces = context.workspaces;
    const std::shared_ptr<Settings> settings = context.settings;
    const SessionLookups lookups = context.lookups;
    // The function captures its own shared pointers and not the context, which is only a reference
    // and may be gone when the function runs. It asks for the current workspace on each call, so a
    // switch of workspace is noticed. Without a workspace manager toolbarAccount stays an empty
    // std::function, and calling that would throw, so callers test it first.
    if (workspaces) {
        environment.toolbarAccount =
            [workspaces, settings,
             lookups](const std::vector<LocalAccountType>& kinds) -> std::shared_ptr<const Account> {
            const auto workspace = workspaces->ensureLoaded().currentWorkspace();
            const auto cache = lookups.dataCache();
            if (!workspace || !cache) {
                return nullptr;
            }
            return workspace->toolbarPreferences.widgetAccount(kinds, cache.get(), settings.get());
        };
    }
    return environment;
}

AlortBuilder::AlortBuilder(Environment environment) : environment_(std::move(environment)) {
    if (environment_.toolbarAccount) {
        const auto account = environment_.toolbarAccount(
            {LocalAccountType::link, LocalAccountType::widget, LocalAccountType::primary});
        // With no toolbar account the ID is 0. A stored alert's own account replaces this value in
        // initWithAlortModel.
        accountID = account ? account->accountID : 0;
    }
}

std::shared_ptr<AlortBuilder> AlortBuilder::initWithAlortModel(Environment environment,
                                                               const AlortModel& model) {
    std::shared_ptr<AlortBuilder> builder(new AlortBuilder(std::move(environment)));
    // The stored alert is a published snapshot: the builder works on a copy.
    AlortModel copy = model;
    const auto cache = builder->environment_.dataCache();
    if (cache) {
        const auto main = cache->mainUsersAccount();
        if (main && !main->rules.allowAlortsPlaceOrder) {
            // Only the action changes; the order parameters are still copied below, so
            // makeOrderBuilder can return an order although the action is notify.
            copy.action = AlortAction::notify;
        }
    }
    builder->symbolID = copy.symbolID;
    builder->alortID = copy.alortID;
    builder->accountID = copy.accountID;
    builder->amount = copy.value;
    builder->action = copy.action;
    builder->notifyTypes =
        AlortNotifyType(static_cast<AlortNotifyType::RawValue>(AlortNotifyTypes::typesFromMask(
            static_cast<std::int64_t>(copy.notifyTypes.rawValue()), cache.get())));
    builder->type = copy.type;
    builder->condition = copy.condition;
    builder->importance = copy.importance;
    builder->expDate = dateFromMilliseconds(copy.date);
    builder->afterEx = copy.afterEx;
    builder->orderParametrs = copy.orderParametrs;
    builder->message = copy.message;
    // Moved last because the lines above still read from copy. The kept model has the adjusted
    // action but the stored notify mask, not the filtered one.
    builder->initAlortModel = std::move(copy);
    return builder;
}

std::shared_ptr<AlortBuilder> AlortBuilder::initWithSymbolAndSettings(Environment environment,
                                                                      std::optional<SymbolID> symbolID,
                                                                      const MarketAlertSettings& settings) {
    std::shared_ptr<AlortBuilder> builder(new AlortBuilder(std::move(environment)));
    // The amount, order and message stay none and alortID stays -1. The missing amount makes the
    // form's value row start from the market's current value.
    builder->symbolID = std::move(symbolID);
    builder->action = AlortAction::notify;
    builder->notifyTypes = settings.alNotifyTypes;
    builder->type = settings.alType;
    builder->condition = settings.alCondition;
    builder->importance = settings.alImportance;
    builder->expDate = AlortUtils::expirationDate(30);
    builder->afterEx = settings.alAfterEx;
    return builder;
}

std::optional<AlortModel> AlortBuilder::makeAlortModel() const {
    if (!symbolID) {
        return std::nullopt;
    }
    const std::shared_ptr<const SymbolInfo> symbol = environment_.lookups.symbol(*symbolID);
    if (!symbol) {
        return std::nullopt;
    }
    AlortModel model;
    model.setSymbol(symbol);
    model.alortID = alortID;
    // A missing amount or message becomes a default value, so the model itself does not show
    // whether the user had set one.
    model.value = amount.value_or(Decimal());
    model.action = action;
    model.notifyTypes = notifyTypes;
    model.type = type;
    model.condition = condition;
    model.importance = importance;
    model.date = millisecondsSince1970(expDate);
    model.afterEx = afterEx;
    model.orderParametrs = orderParametrs;
    model.message = message.value_or(std::string());
    model.clientPanelID = KXPanelId::mac_Alort;
    model.accountID = accountID;
    return model;
}

std::optional<MarketOperationsBuilder> AlortBuilder::makeOrderBuilder() const {
    if (!orderParametrs) {
        return std::nullopt;
    }
    MarketOperationsBuilder builder = MarketOperationsBuilder::initWithOrder(
        environment_.orders, std::make_shared<const Order>(*orderParametrs));
    // The offset is handed over only for a trailing stop; for other order types the builder keeps
    // what initWithOrder gave it.
    if (orderParametrs->orderType == OrderType::trailingStop) {
        builder.trailingOffsetInTicks = orderParametrs->trailingOffset;
    }
    return builder;
}

std::optional<std::string> AlortBuilder::orderDescription() const {
    if (!orderParametrs || !orderParametrs->symbolID) {
        return std::nullopt;
    }
    // Symbol and account come from the order itself, which may differ from those of the alert.
    const auto symbol = environment_.lookups.symbol(*orderParametrs->symbolID);
    const auto account = environment_.lookups.account(orderParametrs->accountID);
    if (!symbol || !account) {
        return std::nullopt;
    }
    std::optional<MarketOperationsBuilder> builder = makeOrderBuilder();
    if (!builder) {
        return std::nullopt;
    }
    std::string text =
        MarketOperationUtils::orderConfirmationText(*builder, *symbol, *account, OrderAction::entry, false)
            .message;
    // The confirmation is worded as a question, and here it serves as a statement: "Buy 1 lot?"
    // becomes "Buy 1 lot". Question marks go wherever they stand. In UTF-8 this byte is never part
    // of a longer character, so other letters stay whole.
    text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
    return text;
}

std::string AlortBuilder::orderMessage() const {
    if (!symbolID) {
        return {};
    }
    const auto symbol = environment_.lookups.symbol(*symbolID);
    if (!symbol) {
        return {};
    }
    const std::optional<AlortModel> model = makeAlortModel();
    if (!model) {
        return {};
    }
    // Only the stored alert can have fired, so a new one takes the description branch. The account
    // may be unknown there and is then passed as null.
    const bool executed = initAlortModel && initAlortModel->event == AlortEvent::executed;
    if (!executed) {
        const auto account = environment_.lookups.account(model->accountID);
        return AlortUtils::alortDescription(*model, *symbol, account.get());
    }
    std::string text = model->message;
    if (model->action == AlortAction::notifyWithPO) {
        // An order whose symbol or account is unknown has no description; the message then stands
        // alone.
        if (const auto order = orderDescription()) {
            text += " " + localizedFormat("alort.order.message", {*order});
        }
    }
    return text;
}

} // namespace quantelo
