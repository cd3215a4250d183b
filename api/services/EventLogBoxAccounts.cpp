// The event-log entries about accounts: trading stopped by a risk limit, money
// booked on an account, risk-rule warnings, close-account answers and margin
// calls. Each is stored and shown as a pop-up.
#include "services/EventLogBox.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "accounts/CloseAccountResponse.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "messages/AccountMessages.h"
#include "protocol/LocalizationUtils.h"
#include "services/EventLogTexts.h"
#include "trading/Utils.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quantelo {

namespace {

using AccountEventRows = std::vector<std::optional<EventKeyValue>>;

// A missing cache and an id the cache does not hold both give null, and callers treat both as an
// unknown account. The result shares ownership, so it stays usable after the temporary cache
// pointer the callers pass from is gone.
std::shared_ptr<const Account> accountEventAccount(const DataCache* cache, std::int64_t accountID) {
    return cache ? cache->accountsDictionary.valueForKey(accountID).value_or(nullptr) : nullptr;
}

// A double as the platform writes it: the shortest text that reads back as the
// same number, with ".0" on a whole number (150.0).
std::string accountEventPlainNumber(double value) {
    // The shortest exact text of a double needs at most 24 characters, so 64 leave ample room and
    // the error branch is only a guard.
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        return {};
    }
    std::string text(buffer.data(), end);
    // The suffix goes only on finite numbers written as bare digits: 150 becomes "150.0", 0.5
    // stays as it is, and 1e+30 must not turn into "1e+30.0". The finite test is needed because
    // "inf" and "nan" hold neither a point nor an "e" and would get the suffix too.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// An amount with exactly the asset's decimals, in the number locale, and the
// asset's name after a blank.
std::string accountEventAmount(double value, const AssetType& asset, const std::string& currency) {
    // The precision is passed as both the least and the most decimals, which keeps trailing zeros.
    // The name is a parameter of its own because callers take it from different places: the
    // message's currency for an operation, the asset's name for a margin call.
    return NumberFormatting::formatLocalized(asset.precision, asset.precision, value) + " " + currency;
}

// A corporate action gives an empty text, which still counts as a value, while a type not listed
// gives none at all.
std::optional<std::string> accountEventProductType(ProductType type) {
    switch (type) {
    case ProductType::intraday: return localized("symbolInfo.ProductType.intraday");
    case ProductType::delivery: return localized("symbolInfo.ProductType.delivery");
    case ProductType::intradayDelivery: return localized("symbolInfo.ProductType.intradayDelivery");
    case ProductType::corporateAction: return std::string();
    default: return std::nullopt;
    }
}

// Maps the number in a margin call to the key of its text. The codes are not contiguous: 6, 7 and
// anything above 8 or below 0 give none, and the margin-call entry is then made without a stop-out
// text.
std::optional<const char*> stopOutTypeKey(std::int64_t type) {
    switch (type) {
    case 0: return "event_SOT_close_position_while_not_enough_margin_fifo";
    case 1: return "event_SOT_close_all_positions";
    case 2: return "event_SOT_close_position_while_not_enough_margin_lifo";
    case 3: return "event_SOT_close_position_while_not_enough_margin_largest_first";
    case 4: return "event_SOT_do_not_close_positions";
    case 5: return "event_SOT_close_positions_by_margin_excess";
    case 8: return "event_SOT_close_positions_while_not_enough_margin_largest_loss_first";
    default: return std::nullopt;
    }
}

// Falls back to "submitted" for any status other than the three final ones, so an answer always
// has a text to show.
const char* closeAccountStatusKey(CloseAccountStatus status) {
    switch (status) {
    case CloseAccountStatus::approved: return "confirmation.closeAccount.response.accepted";
    case CloseAccountStatus::rejected: return "confirmation.closeAccount.response.rejected";
    case CloseAccountStatus::cancelled: return "confirmation.closeAccount.response.cancelled";
    default: return "confirmation.closeAccount.response.submitted";
    }
}

// Operation types that are not the user's business: adjustments and spread.
bool isQuietAccountOperation(std::int16_t type) { return type == 12 || type == 18; }

} // namespace

// Needs no cache, since the caller hands over the account itself. The summary is built from the
// same rows the entry carries, so the two cannot disagree.
void EventLogBox::addTradingDisabledEvent(const Account& account) {
    std::optional<std::string> reason = LocalizationUtils::stopTradingReasonText(account.stopTradingReason);
    // The loop below tests whether a value is present, not whether it is empty, so an empty reason
    // has to become none. Otherwise the summary would end in a label with nothing after it.
    if (reason && reason->empty()) {
        reason.reset();
    }
    AccountEventRows rows{eventRow("event_User", account.userLogin), eventRow("event_Account", account.name),
                          eventRow("event_Message", reason)};
    // Each row with a value adds "label:value; ", so a login and a name without a reason give two
    // such pairs. This must run before the rows are moved into the fields.
    std::string information;
    for (const auto& row : rows) {
        if (row && row->value) {
            information += localized(row->key) + ":" + *row->value + "; ";
        }
    }
    EventItem::Fields fields;
    fields.eventType = EventType::tradeStop;
    fields.title = localized("event_trading_disabled_title");
    fields.informationText = std::move(information);
    fields.date = dateNow();
    fields.rows = std::move(rows);
    fields.notificationAction = NotificationAction::accountWidget_portfolio;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
}

// Unlike a risk warning, an operation on an account the cache lacks makes no entry, only a line in
// the error report. The quiet types are sorted out first, so they are not reported either.
void EventLogBox::addAccountOperationEvent(const AccountOperationMessage& message) {
    if (isQuietAccountOperation(message.operationType)) {
        return;
    }
    const auto account = accountEventAccount(cache().get(), message.accountID);
    if (!account) {
        reportError("Account operation " + std::to_string(message.id) + " for unknown account " +
                    std::to_string(message.accountID) + ": no event-log entry");
        return;
    }
    const std::string typeText = LocalizationUtils::accountOperationText(message.operationType);
    // The message names its asset by text, not by id, so the lookup goes by name. It gives null
    // when the account holds no such asset, and the amount is then written without the asset's
    // step and decimals.
    const auto assetAccount = account->assetAccountByAssetName(message.currency);
    const auto asset = assetAccount ? assetAccount->assetType : nullptr;
    // The amount is brought to the asset's smallest change first and only then given its decimals.
    // Without a known asset there is no step or precision to use, so the plain number is shown:
    // 150 reads "150.0" before the currency.
    const std::string amountText =
        asset ? accountEventAmount(Utils::floorToStep(message.amount, asset->minChange), *asset,
                                   message.currency)
              : accountEventPlainNumber(message.amount) + " " + message.currency;
    const std::string dateText = EventLogTexts::dateText(dateFromMilliseconds(message.createdDate));

    EventItem::Fields fields;
    fields.eventType = EventType::create;
    fields.title = typeText;
    fields.informationText = typeText + " " + amountText + " " + account->name + " \n" +
                             localized("event_created_at") + " " + dateText;
    // The entry is dated when it is made here, while the summary and the time row tell when the
    // server created the operation. The two can differ.
    fields.date = dateNow();
    fields.rows = AccountEventRows{
        eventRow("event_User", account->userLogin),
        eventRow("event_Account", account->name),
        eventRow("event_Operation_Id", std::to_string(message.id)),
        eventRow("event_Operation_Type", typeText),
        eventRow("event_Amount", amountText),
        eventRow(localized("Event_product_type"), accountEventProductType(message.productType)),
        eventRow("event_Time", dateText),
        eventRow("event_Comment", message.comment)};
    fields.notificationAction = NotificationAction::accountWidget_operations;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
}

// Only a warning without any account id is dropped. An unknown account is reported and the entry
// is still made, with an empty login and name, so the warning text reaches the user.
void EventLogBox::addRiskRuleWarningEvent(const RiskWarnMessage& message) {
    if (!message.accountId) {
        return;
    }
    // A warning names its account; one the cache lacks is still shown, without
    // login and name.
    const auto account = accountEventAccount(cache().get(), *message.accountId);
    if (!account) {
        reportError("Risk warning for unknown account " + std::to_string(*message.accountId) +
                    ": entry without login and account name");
    }
    const std::string login = account ? account->userLogin : std::string();
    const std::string name = account ? account->name : std::string();
    const std::string text = message.text.value_or("");

    EventItem::Fields fields;
    // Only the per-trade loss limit makes a plain event. A message without a type, or with any
    // other one, stays a warning.
    const bool perTrade = message.type && fromRaw<StopTradingReason>(*message.type) ==
                                              StopTradingReason::nonstopTradingLossLimitPerTrade;
    fields.eventType = perTrade ? EventType::event : EventType::warning;
    fields.title = localized("br_risk_rule_warning");
    fields.informationText =
        localized("br_user") + ": " + login + " \n" + localized("br_account") + ": " + name + " \n\n" + text;
    fields.eventContent = std::string();
    fields.date = dateNow();
    fields.rows = AccountEventRows{eventRow("br_user", login), eventRow("br_account", name),
                                   eventRow("br_message", text)};
    fields.notificationAction = NotificationAction::accountWidget_portfolio;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
}

// The answer is shown without looking up an account, so it does not depend on the cache. The
// parsed response travels with the entry for whoever opens it.
void EventLogBox::addCloseAccountEvent(const CloseAccountResponseMessage& message) {
    auto response = std::make_shared<const CloseAccountResponse>(message);
    EventItem::Fields fields;
    fields.eventType = EventType::closeAccount;
    fields.title = localized("event_acc_close");
    // The status must be read before the response is moved into the fields on the next line, as
    // the pointer is null after that.
    fields.informationText = localized(closeAccountStatusKey(response->status));
    fields.eventObject = std::move(response);
    fields.date = dateNow();
    fields.notificationAction = NotificationAction::closeAccount;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
}

// One message type covers both the warning and the call, told apart by isMarginCall. Both need a
// known account and a known asset; if either is missing, the error report gets a line and no entry
// is made.
void EventLogBox::addMarginCallEvent(const std::shared_ptr<const MarginCallMessage>& message) {
    if (!message) {
        return;
    }
    // Opening words shared by both error lines below, for example "Margin call for account 42".
    const std::string what = std::string(message->isMarginCall ? "Margin call" : "Margin warning") +
                             " for account " + std::to_string(message->accountID);
    const auto account = accountEventAccount(cache().get(), message->accountID);
    if (!account) {
        reportError(what + ": unknown account, no event-log entry");
        return;
    }
    // The asset is found by its id among the account's own assets. No such id, an empty slot and a
    // slot without an asset type all end as null.
    const auto assetAccount = account->assetAccounts.find(message->assetID);
    const auto asset = assetAccount != account->assetAccounts.end() && assetAccount->second
                           ? assetAccount->second->assetType
                           : nullptr;
    // The balance and the used margin cannot be written without the asset's decimals and name, so
    // there is no plain-number fallback here.
    if (!asset) {
        reportError(what + ": unknown asset " + std::to_string(message->assetID) + ", no event-log entry");
        return;
    }
    const std::string dateText = EventLogTexts::dateText(dateNow());
    std::optional<std::string> messageText;
    std::optional<std::string> stopOutText;
    EventItem::Fields fields;
    // A call tells how positions are going to be closed, a warning asks for a deposit. Whichever
    // text does not apply stays none, and so does the stop-out text of a code that stopOutTypeKey
    // does not know.
    if (message->isMarginCall) {
        fields.title = localized("event_Margin_call_reached");
        if (const auto key = stopOutTypeKey(message->stopOutType)) {
            stopOutText = localized(*key);
        }
    } else {
        fields.title = localized("event_Margin_warning");
        messageText = localized("event_Please_deposit_on_your_account");
    }
    fields.eventType = EventType::marginCall;
    fields.informationText = localized("event_User") + ": " + account->userLogin + "; " +
                             localized("event_Account") + ": " + account->name + "; \n" +
                             localized("general.trading.at") + ": " + dateText;
    fields.date = dateNow();
    // The balance and the margin are formatted as received, without the step rounding that account
    // operations get.
    fields.rows = AccountEventRows{
        eventRow("event_User", account->userLogin),
        eventRow("event_Account", account->name),
        eventRow("event_projected_balance", accountEventAmount(message->balance, *asset, asset->name)),
        eventRow("event_UsedMargin", accountEventAmount(message->usedMargin, *asset, asset->name)),
        eventRow("event_Date_Time", dateText),
        eventRow("event_Message", messageText),
        eventRow("event_Stop_out_type", stopOutText)};
    fields.notificationAction = NotificationAction::accountWidget_portfolio;
    addEvent(std::make_shared<const EventItem>(std::move(fields)), true);
}

} // namespace quantelo
