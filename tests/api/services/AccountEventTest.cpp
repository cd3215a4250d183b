// The event-log entries about accounts: money booked on an account, trading
// stopped, risk-rule warnings, close-account answers and margin calls.

#include "EventLogFixture.h"

#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "accounts/CloseAccountResponse.h"
#include "messages/AccountMessages.h"

namespace quantelo {
namespace {

// Adds to the shared event-log fixture an account 3 in the cache and the texts these entries use.
// The message builders point at that account by default, so a test reaches a failure path by
// changing one id.
class AccountEventTest : public test::EventLogFixture {
protected:
    // Appended to the base table. A text without an entry shows up as its own key, which is why
    // some expected values, such as symbolInfo.ProductType.intraday, look untranslated.
    std::string strings() const override {
        return EventLogFixture::strings() +
               "\"event_acc_op_deposit\" = \"Deposit\";\n"
               "\"event_User\" = \"User\";\n"
               "\"br_user\" = \"User\";\n"
               "\"br_account\" = \"Account\";\n"
               "\"event_SOT_close_all_positions\" = \"Close all positions\";\n"
               "\"confirmation.closeAccount.response.submitted\" = \"submitted\";\n";
    }

    void SetUp() override {
        EventLogFixture::SetUp();
        // Account 3 holds EUR (asset 1, two decimals) and an asset 2 whose type is unknown.
        auto euro = std::make_shared<AssetType>("EUR");
        euro->assetID = 1;
        // A copy of the base account, so that asset accounts can be added before it is kept as
        // const.
        auto account = std::make_shared<Account>(*makeAccount());
        auto euros = std::make_shared<AssetAccount>();
        euros->assetID = 1;
        euros->assetType = euro;
        // Keyed by asset id, the same number a margin call carries in its assetID.
        account->assetAccounts[1] = euros;
        auto untyped = std::make_shared<AssetAccount>();
        untyped->assetID = 2;
        // Its assetType stays unset, so a margin call for asset 2 finds the asset account but no
        // type to write the amounts with.
        account->assetAccounts[2] = untyped;
        account_ = account;
        cache_->accountsDictionary.setValue(account_, 3);
    }

    // The default type 2 is the one titled "Deposit" in the string table above. Tests change
    // accountID or productType on the returned message to reach the other paths.
    static AccountOperationMessage operation(double amount, std::string currency, std::int16_t type = 2) {
        AccountOperationMessage message;
        message.id = 77;
        message.accountID = 3;
        message.createdDate = 1'700'000'000'000;
        message.amount = amount;
        message.operationType = type;
        message.comment = "by wire";
        message.currency = std::move(currency);
        return message;
    }

    // The defaults name the cached account and its EUR asset, so a call with only the first two
    // arguments succeeds. The failing cases replace one of the two ids.
    static std::shared_ptr<const MarginCallMessage>
    marginCall(bool isCall, std::int64_t stopOutType, std::int64_t assetID = 1, std::int64_t accountID = 3) {
        auto message = std::make_shared<MarginCallMessage>();
        message->accountID = accountID;
        message->balance = 1000;
        message->usedMargin = 250.5;
        message->assetID = assetID;
        message->isMarginCall = isCall;
        message->stopOutType = stopOutType;
        return message;
    }

    // The same object the cache holds. A test that needs another field value copies it first, as
    // the trading-disabled test does.
    std::shared_ptr<const Account> account_;
};

TEST_F(AccountEventTest, AccountOperationAmountsAreTruncatedToTheAssetOrWrittenPlain) {
    struct Case {
        double amount;
        std::string currency;
        std::string text;
    };
    // EUR is an asset of the account with two decimals, so 150.456 is cut to 150.45, where
    // rounding would give 150.46. The negative amount is cut towards zero, to -150.45. The account
    // has no GBP asset, so those amounts are written plain, with at least one decimal: 150 becomes
    // 150.0 and 0.25 stays as it is.
    for (const auto& c : {Case{150.456, "EUR", "150.45 EUR"}, Case{-150.456, "EUR", "-150.45 EUR"},
                          Case{150, "GBP", "150.0 GBP"}, Case{0.25, "GBP", "0.25 GBP"}}) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so the entry read below belongs to this case alone.
        cache_->eventItems.set({});
        box_->addAccountOperationEvent(operation(c.amount, c.currency));
        const auto item = onlyEntry();
        ASSERT_TRUE(item);
        EXPECT_EQ(values(*item, "event_Amount"), std::vector<std::string>{c.text});
        EXPECT_EQ(item->title, "Deposit");
        // rfind with position 0 only tests how the text starts, which leaves the formatted time
        // after "created at" out of the comparison.
        EXPECT_EQ(item->informationText.value_or("").rfind("Deposit " + c.text + " Main \ncreated at ", 0),
                  0u);
    }
    // The list is cleared at the start of a round, not at its end, so the entry of the last case
    // is still there.
    const auto item = list().back();
    EXPECT_EQ(item->eventType, EventType::create);
    EXPECT_EQ(item->notificationAction, NotificationAction::accountWidget_operations);
    // General product type: no product row.
    EXPECT_EQ(keys(*item), (std::vector<std::string>{"event_User", "event_Account", "event_Operation_Id",
                                                     "event_Operation_Type", "event_Amount", "event_Time",
                                                     "event_Comment"}));
    EXPECT_EQ(values(*item, "event_Operation_Id"), std::vector<std::string>{"77"});
    // Stored and shown as a pop-up, once per operation.
    const auto names = drainNames();
    // The names were not drained between the rounds, so the four cases add up here even though the
    // stored entries were cleared each time.
    EXPECT_EQ(std::count(names.begin(), names.end(), StoreNotification::userNotification()), 4);
}

TEST_F(AccountEventTest, AccountOperationProductTypes) {
    auto intraday = operation(10, "EUR");
    intraday.productType = ProductType::intraday;
    // Compared with the plain deposit above, which has no product row, a product type other than
    // general adds one.
    box_->addAccountOperationEvent(intraday);
    EXPECT_EQ(values(*list().back(), "Product type"),
              std::vector<std::string>{"symbolInfo.ProductType.intraday"});
    // A corporate action's empty text drops the row.
    auto corporate = operation(10, "EUR");
    corporate.productType = ProductType::corporateAction;
    box_->addAccountOperationEvent(corporate);
    // A missing row is seen as an empty list of values for its label.
    EXPECT_TRUE(values(*list().back(), "Product type").empty());
}

TEST_F(AccountEventTest, QuietOperationsAndUnknownAccountsMakeNoEntry) {
    // Types 12 and 18 are skipped silently. errors_ is checked before the unknown account is
    // tried, so the single error at the end can only come from account 99.
    box_->addAccountOperationEvent(operation(10, "EUR", 12));
    box_->addAccountOperationEvent(operation(10, "EUR", 18));
    EXPECT_TRUE(errors_.empty());
    auto stranger = operation(10, "EUR");
    stranger.accountID = 99;
    box_->addAccountOperationEvent(stranger);
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(drainNames().empty());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("99"), std::string::npos);
}

TEST_F(AccountEventTest, TradingDisabledNamesTheReasonWhenItHasOne) {
    // account_ is const and shared with the cache, so the reason is set on a copy. The event takes
    // the account itself rather than an id, so the copy does not have to be in the cache.
    auto stopped = std::make_shared<Account>(*account_);
    stopped->stopTradingReason = StopTradingReason::maxDayVol; // no message of its own
    box_->addTradingDisabledEvent(*stopped);
    auto item = list().back();
    EXPECT_EQ(item->eventType, EventType::tradeStop);
    // A reason without a message adds no row: there are two rows here and a third, event_Message,
    // once the reason has a text.
    EXPECT_EQ(keys(*item), (std::vector<std::string>{"event_User", "event_Account"}));
    EXPECT_EQ(item->informationText, "User:trader; Account:Main; ");

    stopped->stopTradingReason = StopTradingReason::maxDailyLossLimit;
    box_->addTradingDisabledEvent(*stopped);
    item = list().back();
    EXPECT_EQ(values(*item, "event_Message"),
              std::vector<std::string>{"event_message_daily_loss_limit_reached"});
    // Labels in the text are localized while the row keys are not: event_User is written as User.
    // event_Message has no text in this table and appears as its key.
    EXPECT_EQ(item->informationText,
              "User:trader; Account:Main; event_Message:event_message_daily_loss_limit_reached; ");
    EXPECT_EQ(item->notificationAction, NotificationAction::accountWidget_portfolio);
}

TEST_F(AccountEventTest, RiskWarnings) {
    RiskWarnMessage warning;
    warning.accountId = 3;
    warning.text = "Daily loss at 80%";
    // The type is left at its default here, which gives a warning. Type 12 further down turns the
    // same message into an event.
    box_->addRiskRuleWarningEvent(warning);
    auto item = list().back();
    EXPECT_EQ(item->eventType, EventType::warning);
    EXPECT_EQ(item->title, "br_risk_rule_warning");
    // The login and the account name come from the account found by accountId. The warning's own
    // text follows after a blank line, unchanged.
    EXPECT_EQ(item->informationText, "User: trader \nAccount: Main \n\nDaily loss at 80%");
    EXPECT_EQ(item->eventContent, "");
    EXPECT_EQ(keys(*item), (std::vector<std::string>{"br_user", "br_account", "br_message"}));

    // The loss limit per trade is an event; an unknown account still shows
    // the warning, without login and name, and is reported.
    warning.type = 12;
    warning.accountId = 99;
    box_->addRiskRuleWarningEvent(warning);
    item = list().back();
    EXPECT_EQ(item->eventType, EventType::event);
    EXPECT_EQ(keys(*item), std::vector<std::string>{"br_message"});
    // One error in total: the warning for account 3 added none, the one for account 99 added this
    // one.
    EXPECT_EQ(errors_.size(), 1u);

    // Without an account id: nothing.
    warning.accountId.reset();
    box_->addRiskRuleWarningEvent(warning);
    // Still the two entries from above, so the message without an account id added nothing.
    EXPECT_EQ(list().size(), 2u);
}

TEST_F(AccountEventTest, CloseAccountAnswersByStatus) {
    struct Case {
        std::int64_t status;
        CloseAccountStatus typed;
        std::string text;
    };
    // Statuses 1 to 3 map to approved, rejected and cancelled, and 7 is read as new_. Only the
    // "submitted" text is in this fixture's table, so the other three are expected as their keys.
    for (const auto& c :
         {Case{1, CloseAccountStatus::approved, "confirmation.closeAccount.response.accepted"},
          Case{2, CloseAccountStatus::rejected, "confirmation.closeAccount.response.rejected"},
          Case{3, CloseAccountStatus::cancelled, "confirmation.closeAccount.response.cancelled"},
          Case{7, CloseAccountStatus::new_, "submitted"}}) {
        SCOPED_TRACE(c.status);
        CloseAccountResponseMessage message;
        message.userID = 5;
        message.closeAccountRequestID = 41;
        message.status = c.status;
        box_->addCloseAccountEvent(message);
        const auto item = list().back();
        EXPECT_EQ(item->eventType, EventType::closeAccount);
        EXPECT_EQ(item->informationText, c.text);
        // Unlike the other account entries, this one carries no rows, only the text and the
        // response object.
        EXPECT_FALSE(item->rows);
        EXPECT_EQ(item->notificationAction, NotificationAction::closeAccount);
        // The pointer form of any_cast gives null when the stored type differs. It must name the
        // exact type, including the const inside shared_ptr, so storing a pointer to a non-const
        // response would fail here.
        const auto* response = std::any_cast<std::shared_ptr<const CloseAccountResponse>>(&item->eventObject);
        ASSERT_TRUE(response && *response);
        EXPECT_EQ((*response)->status, c.typed);
        EXPECT_EQ((*response)->closeAccountRequestID, 41);
    }
}

TEST_F(AccountEventTest, MarginWarningsAndCalls) {
    // The stop-out type is set to 1, but a warning shows no row for it. It has an event_Message
    // row instead.
    box_->addMarginCallEvent(marginCall(false, 1));
    auto item = list().back();
    EXPECT_EQ(item->title, "event_Margin_warning");
    EXPECT_EQ(item->eventType, EventType::marginCall);
    EXPECT_EQ(keys(*item),
              (std::vector<std::string>{"event_User", "event_Account", "event_projected_balance",
                                        "event_UsedMargin", "event_Date_Time", "event_Message"}));
    // Amounts are padded to the two decimals of the message's asset: 1000 becomes 1000.00 and
    // 250.5 becomes 250.50.
    EXPECT_EQ(values(*item, "event_projected_balance"), std::vector<std::string>{"1000.00 EUR"});
    EXPECT_EQ(values(*item, "event_UsedMargin"), std::vector<std::string>{"250.50 EUR"});
    EXPECT_EQ(
        item->informationText.value_or("").rfind("User: trader; Account: Main; \ngeneral.trading.at: ", 0),
        0u);
    // The order is part of the check: the list update is announced before the pop-up.
    EXPECT_EQ(drainNames(), (std::vector<std::string>{StoreNotification::eventsUpdated(),
                                                      StoreNotification::userNotification()}));

    // A call whose stop-out type has no text has five rows; type 1 closes all.
    box_->addMarginCallEvent(marginCall(true, 6));
    item = list().back();
    EXPECT_EQ(item->title, "event_Margin_call_reached");
    EXPECT_EQ(keys(*item).size(), 5u);
    box_->addMarginCallEvent(marginCall(true, 1));
    EXPECT_EQ(values(*list().back(), "event_Stop_out_type"), std::vector<std::string>{"Close all positions"});
    // A stop-out type without a text only loses its row. It is not reported as an error.
    EXPECT_TRUE(errors_.empty());
}

// Three lookups must succeed in turn: the account by accountID, its asset account by assetID, and
// that asset account's type. Each call below breaks a different one.
TEST_F(AccountEventTest, MarginCallsWithoutAccountOrAssetTypeMakeNoEntry) {
    box_->addMarginCallEvent(marginCall(true, 1, 2));     // asset account without a type
    box_->addMarginCallEvent(marginCall(true, 1, 9));     // no such asset account
    box_->addMarginCallEvent(marginCall(true, 1, 1, 99)); // no such account
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(drainNames().empty());
    // Each failed lookup is reported once, although nothing reaches the list or the notifications.
    EXPECT_EQ(errors_.size(), 3u);
}

} // namespace
} // namespace quantelo
