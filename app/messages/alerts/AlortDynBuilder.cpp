/*
 * Turns the values of an AlortBuilder into the rows of the alert form and writes the user's
 * changes back. A build has two steps: fill creates the rows and files them by property type, then
 * ordered lists them in display order with gaps between the groups. Row callbacks write straight
 * into the shared AlortBuilder. Where a change affects which rows exist or how they look they ask
 * the form to reload, which calls for a new build; where it affects only the wording they call
 * updateMessage. Callbacks hold this object weakly, so a row that outlives it does nothing.
 */
#include "messages/alerts/AlortDynBuilder.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "lookup/accounts/AccountLookupTree.h"
#include "messages/alerts/AlortBuilder.h"
#include "properties/editors/InputFieldControl.h"
#include "properties/editors/PopUpControl.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/kinds/DateTimePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/InputFieldDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "services/AlortNotifyTypes.h"
#include "services/AlortUtils.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QComboBox>
#include <QPalette>

#include <algorithm>
#include <charconv>

namespace quantelo {

namespace {

// Set on the importance pop-up once it follows the theme.
constexpr const char* kFollowsTheme = "quanteloImportanceFollowsTheme";

// The gaps between the groups of rows: 3 points lower than a row.
std::shared_ptr<DynProperty> spacer() { return std::make_shared<FreeSpaceProperty>(); }

DynProperty::Init popUpInit(const std::string& key) { return DynProperty::localizedInit(key, key); }

// None, an empty string and a string of spaces, tabs and line ends count as blank. Bytes outside
// those four are text, so a non-breaking space is not blank.
bool isBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    });
}

// Null without a cache or a main account; callers test for it or pass it on as null.
const Account* mainAccountOf(const DataCache* cache) {
    return cache ? cache->mainUsersAccount().get() : nullptr;
}

} // namespace

// The rows take weak_from_this(), which is empty until a shared_ptr owns the object. Creating it
// here guarantees that before any row is built.
std::shared_ptr<AlortDynBuilder> AlortDynBuilder::make(std::shared_ptr<AlortBuilder> builder,
                                                       OrderEntryOpener openOrderEntry) {
    return std::shared_ptr<AlortDynBuilder>(
        new AlortDynBuilder(std::move(builder), std::move(openOrderEntry)));
}

AlortDynBuilder::AlortDynBuilder(std::shared_ptr<AlortBuilder> builder, OrderEntryOpener openOrderEntry)
    : alortBuilder_(std::move(builder)), openOrderEntry_(std::move(openOrderEntry)) {
    // The list is taken once, so accounts that reach the cache later are not in it. The builder
    // must not be null, since it is used right away.
    if (const auto cache = alortBuilder_->environment().dataCache()) {
        for (const auto& account : cache->accountsDictionary.allValues()) {
            if (account) {
                sortedAccounts_.push_back(account);
            }
        }
    }
    // Plain code-point order of the names, stable for equal names.
    std::stable_sort(sortedAccounts_.begin(), sortedAccounts_.end(),
                     [](const auto& a, const auto& b) { return a->name < b->name; });
}

QColor AlortDynBuilder::importanceColor(AlortImportance importance) {
    const Colors& colors = Colors::shared();
    switch (importance) {
    case AlortImportance::low: return colors.chart_AlortImportanceLowBkg();
    case AlortImportance::medium: return colors.chart_AlortImportanceMediumBkg();
    case AlortImportance::high: return colors.chart_AlortImportanceHighBkg();
    }
    // Reached only by a value outside the enumeration; the result is then an invalid QColor.
    return {};
}

void AlortDynBuilder::fill(bool withAccountAndSymbol) {
    // Old rows go first, so that updateMessage and colourImportancePopUp, which run during the
    // build, cannot reach a row of the previous one.
    dynDyctionary_.clear();
    const SessionLookups& lookups = alortBuilder_->environment().lookups;
    const auto put = [this](PropertyType key, std::shared_ptr<DynProperty> row) {
        // Row makers return null for a row that does not apply, and such a row gets no entry.
        if (row) {
            // Every row is titled beside its editor.
            const std::optional<std::string> label = row->label();
            // A title the row already has is kept, and an empty label gives none. The account and
            // symbol rows clear their label for this reason.
            if (!row->title && label && !label->empty()) {
                row->title = label;
            }
            dynDyctionary_[key] = std::move(row);
        }
    };
    // With an unknown account no row is made at all, not even the account selector.
    if (!lookups.account(alortBuilder_->accountID)) {
        return;
    }
    if (withAccountAndSymbol) {
        put(PropertyType::account, accountProperty());
        put(PropertyType::symbol, symbolProperty());
    }
    put(PropertyType::al_action, actionProperty());
    put(PropertyType::al_notify, notifyProperty());
    put(PropertyType::al_order, orderProperty());
    put(PropertyType::al_type, typeProperty());
    put(PropertyType::al_condition, conditionProperty());
    const auto symbol = alortBuilder_->symbolID ? lookups.symbol(*alortBuilder_->symbolID) : nullptr;
    // The account row may have moved the alert to another account.
    const auto account = lookups.account(alortBuilder_->accountID);
    // Without a known symbol the form ends after the condition row. With a symbol but no account
    // only the value row is left out.
    if (!symbol) {
        return;
    }
    if (account) {
        put(PropertyType::al_value, valueProperty(symbol, *account));
    }
    put(PropertyType::al_importance, importanceProperty());
    // Must follow the put above, because the pop-up is found through the row's entry in the
    // dictionary.
    colourImportancePopUp();
    put(PropertyType::al_expiration, expirationProperty());
    put(PropertyType::al_afterEx, afterExProperty());
    DynProperty::Init title;
    title.label = localized("alort.title.message");
    title.descrip = localized("alort.title.message");
    put(PropertyType::al_titleMessage, std::make_shared<EmptyDynProperty>(std::move(title)));
    // Comes after the value row, which may set the amount: a generated message describes the alert
    // with that amount.
    put(PropertyType::al_message, messageProperty());
}

DynPropertyList AlortDynBuilder::ordered(bool withAccountAndSymbol) const {
    DynPropertyList list;
    const auto append = [this, &list](PropertyType key) {
        const auto found = dynDyctionary_.find(key);
        if (found != dynDyctionary_.end()) {
            list.push_back(found->second);
        }
    };
    // Missing rows are skipped, but most gaps are added regardless. If neither the action nor the
    // order row exists, an edit form starts with a gap, followed by notify, type and condition
    // without another gap between them.
    if (withAccountAndSymbol) {
        append(PropertyType::account);
        append(PropertyType::symbol);
    }
    append(PropertyType::al_action);
    list.push_back(spacer());
    append(PropertyType::al_order);
    append(PropertyType::al_notify);
    // This gap belongs to the order row. Without that row, notify joins the type and condition
    // group.
    if (dynDyctionary_.count(PropertyType::al_order) != 0) {
        list.push_back(spacer());
    }
    append(PropertyType::al_type);
    append(PropertyType::al_condition);
    list.push_back(spacer());
    append(PropertyType::al_value);
    append(PropertyType::al_importance);
    list.push_back(spacer());
    append(PropertyType::al_expiration);
    append(PropertyType::al_afterEx);
    list.push_back(spacer());
    append(PropertyType::al_titleMessage);
    append(PropertyType::al_message);
    append(PropertyType::al_button);
    return list;
}

DynPropertyList AlortDynBuilder::buildDynProperties() {
    fill(true);
    return ordered(true);
}

DynPropertyList AlortDynBuilder::buildEditDynProperties() {
    // Leaving out the account row also means accountProperty does not run, so editing a stored
    // alert does not move it to another account.
    fill(false);
    return ordered(false);
}

std::shared_ptr<DynProperty> AlortDynBuilder::accountProperty() {
    AlortBuilder& builder = *alortBuilder_;
    const SessionLookups& lookups = builder.environment().lookups;
    const auto cache = lookups.dataCache();
    const Account* main = mainAccountOf(cache.get());
    // An account that fails the check is replaced by the first one in name order that passes. If
    // Beta (7) and Alpha (3) both pass, the alert goes to 3. If none passes, the ID stays 0, which
    // is why fill looks the account up again afterwards.
    if (!AlortUtils::isOwnLinkedAccount(lookups.account(builder.accountID).get(), main)) {
        builder.accountID = 0;
        for (const auto& account : sortedAccounts_) {
            if (AlortUtils::isOwnLinkedAccount(lookups.account(account->accountID).get(), main)) {
                builder.accountID = account->accountID;
                break;
            }
        }
    }
    const bool linked = main && main->rules.allowAccountLinkedWorkspace;
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    auto row = std::make_shared<SelectAccountDynProperty>(
        builder.accountID, "panel.newOrderEntry.accountLabel", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::account,
        linked ? AccountLookupSubType::own : AccountLookupSubType::all, [weak](std::int64_t accountID) {
            // The locked pointer keeps this object alive to the end of the callback, even if the
            // form drops it while reloading.
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            AlortBuilder& alort = *self->alortBuilder_;
            alort.accountID = accountID;
            // The order must be placed on the same account as the alert, so both move together.
            if (alort.action == AlortAction::notifyWithPO && alort.orderParametrs) {
                alort.orderParametrs->accountID = accountID;
            }
            self->updateMessage();
            if (auto* form = self->delegate()) {
                form->reloadForm();
                form->validateAlort();
            }
        });
    row->setLabel(std::string{});
    row->lookups = lookups;
    const auto toolbar =
        builder.environment().toolbarAccount
            ? builder.environment().toolbarAccount({LocalAccountType::link, LocalAccountType::widget})
            : nullptr;
    row->setEnable(
        AlortUtils::canChangeAccount(toolbar.get(), lookups.account(builder.accountID).get(), main));
    // The one account the selector offers is the alert's.
    if (cache) {
        // This walks the cache again rather than sortedAccounts_, using the row's own filter, so
        // it counts accounts known now. If the filter admits only account 12 while the alert is on
        // 7, the alert moves to 12 and its message is rebuilt. With two or more admitted accounts,
        // or none, it stays on 7.
        const auto investors = cache->portfolioInvestors.get();
        std::vector<std::int64_t> offered;
        for (const auto& account : cache->accountsDictionary.allValues()) {
            if (account && AccountLookupTree::admits(row->subtype, *account, investors)) {
                offered.push_back(account->accountID);
            }
        }
        if (offered.size() == 1 && offered.front() != builder.accountID) {
            builder.accountID = offered.front();
            updateMessage();
        }
    }
    return row;
}

std::shared_ptr<DynProperty> AlortDynBuilder::symbolProperty() {
    if (!alortBuilder_->symbolID) {
        return nullptr;
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    auto row = std::make_shared<SelectSymbolDynProperty>(
        alortBuilder_->symbolID, "alort.symbol.title", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::symbol, [weak](const std::optional<SymbolID>& symbolID) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->alortBuilder_->symbolID = symbolID;
            // The old threshold belongs to the old instrument. With no amount, the next
            // valueProperty takes the new symbol's current value and rebuilds the message, so
            // neither is done here. The callback may also deliver no symbol; the next build then
            // stops after the condition row.
            self->alortBuilder_->amount.reset();
            if (auto* form = self->delegate()) {
                form->reloadForm();
                form->validateAlort();
            }
        });
    row->setLabel(std::string{});
    row->lookups = alortBuilder_->environment().lookups;
    return row;
}

std::shared_ptr<DynProperty> AlortDynBuilder::actionProperty() {
    const auto cache = alortBuilder_->environment().dataCache();
    const Account* main = mainAccountOf(cache.get());
    // Without the right to place orders there is nothing to choose, so the row is left out and the
    // action stays as it is.
    if (!main || !main->rules.allowAlortsPlaceOrder) {
        return nullptr;
    }
    std::vector<IntPopUpDynProperty::Item> items;
    for (const AlortAction action : allCases<AlortAction>()) {
        items.emplace_back(rawValue(action), std::string(key(action)));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    return std::make_shared<OrderTypeDynProperty>(std::move(items), rawValue(alortBuilder_->action),
                                                  popUpInit("alort.title.action"), [weak](int tag) {
                                                      const auto self = weak.lock();
                                                      if (!self) {
                                                          return;
                                                      }
                                                      AlortBuilder& alort = *self->alortBuilder_;
                                                      // A tag other than 0 or 1 leaves the action
                                                      // unchanged.
                                                      if (tag == 0) {
                                                          alort.action = AlortAction::notifyWithPO;
                                                      } else if (tag == 1) {
                                                          alort.action = AlortAction::notify;
                                                      }
                                                      if (alort.action == AlortAction::notify) {
                                                          // A plain notification carries no order, so
                                                          // parameters entered earlier are dropped and have to
                                                          // be entered again if the user switches back.
                                                          alort.orderParametrs.reset();
                                                          self->updateMessage();
                                                      }
                                                      if (auto* form = self->delegate()) {
                                                          // The order row exists only for an action that
                                                          // places an order, so the set of rows has to be
                                                          // rebuilt.
                                                          form->reloadForm();
                                                      }
                                                  });
}

std::shared_ptr<DynProperty> AlortDynBuilder::notifyProperty() {
    const auto cache = alortBuilder_->environment().dataCache();
    const auto mask = static_cast<std::int64_t>(alortBuilder_->notifyTypes.rawValue());
    SelectorObjects items;
    for (const std::int64_t raw : AlortNotifyTypes::allCases(cache.get())) {
        auto item = std::make_shared<SelectorObject>();
        item->key = std::to_string(raw);
        item->title = AlortNotifyTypes::localizedName(raw);
        // A type counts as chosen only when all of its bits are in the mask. With mask 3, a type
        // of value 1 is selected and one of value 4 is not.
        item->selected = (mask & raw) == raw;
        items.push_back(std::move(item));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    auto row = std::make_shared<MultiselectDynProperty>(
        std::move(items), "alort.title.notify", std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::general, CheckBoxTableViewType::atLeastOne,
        [weak](const std::vector<std::string>& keys) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The mask is built from zero out of the keys passed in: "1" and "4" give 5. Bits that
            // no key stands for are lost with the first change.
            std::int64_t value = 0;
            for (const std::string& text : keys) {
                std::int64_t raw = 0;
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), raw);
                // The whole key has to be a number. "4x" parses as 4 but stops before the end, so
                // it is ignored.
                if (!text.empty() && error == std::errc{} && end == text.data() + text.size()) {
                    value |= raw;
                }
            }
            self->alortBuilder_->notifyTypes = AlortNotifyType(static_cast<AlortNotifyType::RawValue>(value));
        });
    return row;
}

std::shared_ptr<DynProperty> AlortDynBuilder::orderProperty() {
    if (alortBuilder_->action == AlortAction::notify) {
        return nullptr;
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    // The description is none until an order with a known symbol and account exists. Of the two
    // callbacks only the second does something: it opens the order entry.
    return std::make_shared<ButtonsDynProperty>(
        "alort.title.parametrs", true, "alort.title.parametrs", alortBuilder_->orderDescription(),
        std::string{}, std::string("alort.btn.orderEntry"), EPropertyGroupID::general,
        EPropertySubGroupID::general, std::function<void()>{}, [weak] {
            if (const auto self = weak.lock()) {
                self->openOrderEntry();
            }
        });
}

void AlortDynBuilder::openOrderEntry() {
    if (!openOrderEntry_) {
        return;
    }
    const AlortBuilder& alort = *alortBuilder_;
    // An order entered before is opened again with its values; otherwise the entry starts with the
    // alert's symbol and account.
    std::optional<MarketOperationsBuilder> order = alort.makeOrderBuilder();
    if (!order) {
        order.emplace(alort.environment().orders);
        order->symbolID = alort.symbolID;
        order->accountID = alort.accountID;
    }
    // Set for both cases, so the order entry can tell that the order belongs to an alert.
    order->orderEntryType = MarketOperationsBuilder::OrderEntryType::alort;
    // The builder is moved out, so changes made to it there do not reach orderParametrs by
    // themselves.
    openOrderEntry_(std::move(*order));
}

std::shared_ptr<DynProperty> AlortDynBuilder::typeProperty() {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const AlortType type : allCases<AlortType>()) {
        items.emplace_back(rawValue(type), std::string(key(type)));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    return std::make_shared<OrderTypeDynProperty>(
        std::move(items), rawValue(alortBuilder_->type), popUpInit("alort.title.type"), [weak](int tag) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // Only 0 to 4 are cast; another tag falls back to ask, unlike the condition row, which
            // keeps its old value.
            self->alortBuilder_->type = tag >= 0 && tag < 5 ? static_cast<AlortType>(tag) : AlortType::ask;
            // A threshold does not carry over between types: a price of 1.25 would otherwise be
            // taken as a volume of 1.25. The next build finds a new start value and rebuilds the
            // message.
            self->alortBuilder_->amount.reset();
            if (auto* form = self->delegate()) {
                // Price types use a different editor from change and volume, so the value row has
                // to be made anew.
                form->reloadForm();
            }
        });
}

std::shared_ptr<DynProperty> AlortDynBuilder::conditionProperty() {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const AlortCondition condition : allCases<AlortCondition>()) {
        items.emplace_back(rawValue(condition), std::string(key(condition)));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    return std::make_shared<OrderTypeDynProperty>(std::move(items), rawValue(alortBuilder_->condition),
                                                  popUpInit("alort.title.condition"), [weak](int tag) {
                                                      const auto self = weak.lock();
                                                      if (!self) {
                                                          return;
                                                      }
                                                      if (tag >= 0 && tag < 4) {
                                                          self->alortBuilder_->condition =
                                                              static_cast<AlortCondition>(tag);
                                                      }
                                                      // No other row depends on the condition, so new
                                                      // wording is enough and the form is not reloaded.
                                                      self->updateMessage();
                                                  });
}

std::shared_ptr<DynProperty> AlortDynBuilder::valueProperty(const std::shared_ptr<const SymbolInfo>& symbol,
                                                            const Account& account) {
    AlortBuilder& alort = *alortBuilder_;
    // The market is asked when there is no amount yet or when the amount is only a placeholder
    // from an earlier build. A threshold from a stored alert is therefore left alone.
    if (!alort.amount || alort.needUpdatePriceToCurrentPrice) {
        const std::optional<Decimal> current =
            AlortUtils::currentValue(alort.type, *symbol, account.accountID);
        if (current) {
            alort.amount = current;
        } else {
            // No value to start from yet: one step of the kind, and the next
            // build tries the market again.
            alort.needUpdatePriceToCurrentPrice = true;
            switch (alort.type) {
            case AlortType::ask:
            case AlortType::bid:
            case AlortType::last:
                alort.amount = symbol->defaultTickGroup()
                                   ? std::optional<Decimal>(symbol->defaultTickGroup()->tickSizeDN())
                                   : std::nullopt;
                break;
            case AlortType::change: alort.amount = Decimal::fromString("0.01"); break;
            case AlortType::volume:
                // With a lot step of 0.1 and a lot size of 100 the placeholder volume is 10. If
                // either is unknown the amount stays none.
                alort.amount = symbol->lotStep() && symbol->lotSize()
                                   ? std::optional<Decimal>(*symbol->lotStep() * *symbol->lotSize())
                                   : std::nullopt;
                break;
            }
        }
        // During a build the message row does not exist yet, so this changes only the stored text,
        // which messageProperty then shows. It also makes the form validate in the middle of the
        // build.
        updateMessage();
    }
    const Decimal shown = alort.amount.value_or(Decimal());
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    if (alort.type == AlortType::ask || alort.type == AlortType::bid || alort.type == AlortType::last) {
        return std::make_shared<PriceDynProperty>(
            shown, symbol, PriceControlType::price, "alort.title.value", "alort.title.value", std::nullopt,
            std::nullopt, PropertyType::price, false, false, [weak](const Decimal& value) {
                const auto self = weak.lock();
                if (!self) {
                    return;
                }
                // A value entered by the user ends the placeholder state, so a later build does
                // not replace it with the market's.
                self->alortBuilder_->needUpdatePriceToCurrentPrice = false;
                self->alortBuilder_->amount = value;
                self->updateMessage();
            });
    }
    const std::optional<Decimal> lotStep = symbol->lotStep();
    const std::optional<Decimal> lotSize = symbol->lotSize();
    const auto settings = alort.environment().orders.settings;
    // A missing or zero lot size rules out lots, since the amount is divided by it below.
    const bool inLots = alort.type == AlortType::volume && settings && settings->showQuantityInLots &&
                        lotSize && !lotSize->isZero();
    std::optional<Decimal> minimum;
    std::optional<Decimal> step = Decimal::fromString("0.01");
    Decimal value = shown;
    // The amount is kept in units, whatever the row shows. With a lot size of 100 and a lot step
    // of 0.1, an amount of 500 appears as 5 with step 0.1 in lots, or as 500 with step 10 in
    // units. Volume cannot go below zero; a change has no minimum, so it can be negative.
    if (alort.type == AlortType::volume) {
        minimum = Decimal();
        if (inLots) {
            value = shown / *lotSize;
            step = lotStep;
        } else {
            step = lotStep && lotSize ? std::optional<Decimal>(*lotStep * *lotSize) : lotStep;
        }
    }
    DynProperty::Init init = DynProperty::localizedInit("alort.title.value", "alort.title.value");
    return std::make_shared<DecimalNumberDynProperty>(
        value, std::move(init), minimum, std::nullopt, step, [weak, inLots, lotSize](const Decimal& entered) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->alortBuilder_->needUpdatePriceToCurrentPrice = false;
            // Reverses the division above: 7 lots of 100 are stored as 700. The lambda has its own
            // copies of inLots and lotSize, so the conversion matches what the row was built with
            // even if the setting changes meanwhile.
            self->alortBuilder_->amount = inLots ? entered * *lotSize : entered;
            self->updateMessage();
        });
}

std::shared_ptr<DynProperty> AlortDynBuilder::importanceProperty() {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const AlortImportance importance : allCases<AlortImportance>()) {
        items.emplace_back(rawValue(importance), std::string(key(importance)));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    auto row = std::make_shared<OrderTypeDynProperty>(
        std::move(items), rawValue(alortBuilder_->importance), popUpInit("alort.title.importance"),
        [weak](int tag) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            // The tags are the raw values of the importance levels, which are not consecutive, so
            // each is checked by itself. Another tag leaves the importance as it was.
            if (tag == 10 || tag == 5 || tag == 1) {
                self->alortBuilder_->importance = static_cast<AlortImportance>(tag);
            }
            self->colourImportancePopUp();
            if (auto* form = self->delegate()) {
                form->importanceChanged(self->alortBuilder_->importance);
            }
        });
    // The form is told during the build too, so it shows the right importance before the user
    // touches the pop-up.
    if (auto* form = delegate()) {
        form->importanceChanged(alortBuilder_->importance);
    }
    return row;
}

void AlortDynBuilder::colourImportancePopUp() {
    const auto found = dynDyctionary_.find(PropertyType::al_importance);
    // Nothing to colour before the row is filed, or in a build that stopped before it.
    if (found == dynDyctionary_.end()) {
        return;
    }
    QWidget* view = found->second->presentationView();
    auto* control = view ? view->findChild<QComboBox*>() : nullptr;
    if (!control) {
        return;
    }
    // The importance's colour fills the pop-up; its title keeps the theme's
    // field text, which reads on the light and the dark importance fills.
    QPalette palette = control->palette();
    const QColor fill = importanceColor(alortBuilder_->importance);
    const QColor ink = Colors::shared().color(ColorEntry::textFieldTextColor);
    // Styles differ in which role they use to draw a combo box, so fill and text are each set for
    // both the button and the field role.
    palette.setColor(QPalette::Button, fill);
    palette.setColor(QPalette::Base, fill);
    palette.setColor(QPalette::ButtonText, ink);
    palette.setColor(QPalette::Text, ink);
    control->setPalette(palette);
    // The mark sits on the control itself: recolouring the same pop-up does not register it again,
    // while the new pop-up of a later build gets its own registration. It is set before follow is
    // called, so a callback from within follow could not register a second time.
    if (!control->property(kFollowsTheme).toBool()) {
        control->setProperty(kFollowsTheme, true);
        const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
        ThemeFollower::follow(*control, [weak] {
            if (const auto self = weak.lock()) {
                self->colourImportancePopUp();
            }
        });
    }
}

std::shared_ptr<DynProperty> AlortDynBuilder::expirationProperty() {
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    // The date passes through milliseconds since 1970 both ways. QDateTime shows it in local time,
    // but the stored instant does not depend on the time zone.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(alortBuilder_->expDate));
    return std::make_shared<DateTimePickerDynProperty>(
        date, true, "alort.title.expiration", "alort.title.expiration",
        localized("alort.tooltip.expiration") + ".", [weak](const QDateTime& chosen) {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            self->alortBuilder_->expDate = dateFromMilliseconds(chosen.toMSecsSinceEpoch());
            if (auto* form = self->delegate()) {
                // A new date can change whether the alert is valid, but it alters no other row,
                // and the message is left alone.
                form->validateAlort();
            }
        });
}

std::shared_ptr<DynProperty> AlortDynBuilder::afterExProperty() {
    std::vector<IntPopUpDynProperty::Item> items;
    for (const AlortAfterEx value : allCases<AlortAfterEx>()) {
        items.emplace_back(rawValue(value), std::string(key(value)));
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    return std::make_shared<OrderTypeDynProperty>(std::move(items), rawValue(alortBuilder_->afterEx),
                                                  popUpInit("alort.title.afterEx"), [weak](int tag) {
                                                      const auto self = weak.lock();
                                                      if (!self) {
                                                          return;
                                                      }
                                                      // Another tag keeps the current choice. Nothing else
                                                      // is refreshed, as no other row is built from this
                                                      // value.
                                                      if (tag == 0) {
                                                          self->alortBuilder_->afterEx = AlortAfterEx::stop;
                                                      } else if (tag == 1) {
                                                          self->alortBuilder_->afterEx = AlortAfterEx::remove;
                                                      }
                                                  });
}

std::shared_ptr<DynProperty> AlortDynBuilder::messageProperty() {
    AlortBuilder& alort = *alortBuilder_;
    // Only a blank message is replaced, so text from a stored alert or typed by the user survives
    // a rebuild that does not call updateMessage.
    if (isBlank(alort.message)) {
        alort.message = alort.orderMessage();
    }
    const std::weak_ptr<AlortDynBuilder> weak = weak_from_this();
    return std::make_shared<InputFieldDynProperty>("alort.title.message", true, "alort.title.message",
                                                   alort.message.value_or(std::string()), std::nullopt,
                                                   EPropertyGroupID::general, EPropertySubGroupID::general,
                                                   100, true, [weak](const std::string& text) {
                                                       const auto self = weak.lock();
                                                       if (!self) {
                                                           return;
                                                       }
                                                       // The text is stored as typed, even when blank; a
                                                       // blank one is filled in again by the next build.
                                                       self->alortBuilder_->message = text;
                                                       if (auto* form = self->delegate()) {
                                                           form->validateAlort();
                                                       }
                                                   });
}

void AlortDynBuilder::updateMessage() {
    // Replaces the current message, including wording the user typed, because the old text may
    // describe values that no longer hold. Without a known symbol the result is an empty string,
    // not none, so the dereference below is valid.
    alortBuilder_->message = alortBuilder_->orderMessage();
    const auto found = dynDyctionary_.find(PropertyType::al_message);
    // The open field is updated in place, without a reload. If the row does not exist, or its view
    // is not an InputFieldControl, only the stored text changes.
    if (found != dynDyctionary_.end()) {
        if (auto row = std::dynamic_pointer_cast<InputFieldDynProperty>(found->second)) {
            QWidget* view = row->presentationView();
            auto* control = qobject_cast<InputFieldControl*>(view);
            if (control) {
                control->setText(QString::fromStdString(*alortBuilder_->message));
            }
        }
    }
    // Validation runs whether or not a field was updated, so callers that need nothing more from
    // the form can rely on this call.
    if (auto* form = delegate()) {
        form->validateAlort();
    }
}

} // namespace quantelo
