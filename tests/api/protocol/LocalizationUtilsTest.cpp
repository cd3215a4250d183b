/*
 * Checks how values from orders, instruments, accounts and login replies turn into text: first a
 * key is chosen from the value and its flags, then the key is looked up in a string table, and
 * some texts are formats filled with an id or a server's words. Most tests install a small table
 * for their own scope, while the English tests point the language code at the resources in the
 * source tree. The last tests follow the wording object of a session, which reports the
 * preferences that change the choice of key, through changes of settings and past the end of its
 * session.
 */
#include "protocol/LocalizationUtils.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtilsFormat.h"

#include "EnumTestSupport.h"

#include "session/Session.h"
#include "session/settings/PlugSettings.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "trading/Order.h"

#include <memory>
#include <string>

// With a string table that lacks a key, the text of the key is the key itself,
// so these tests read the chosen key straight from the text. Formats and
// joined texts get entries of their own.

namespace quantelo {
namespace {

// --- Localized formats ---------------------------------------------------------

TEST(LocalizedFormatTest, FillsPlaceholdersAndNeverReadsPastTheArguments) {
    struct Row {
        std::string_view format;
        std::vector<std::string_view> args;
        std::string_view expected;
    };
    // Length modifiers, flags, width and precision are accepted but have no effect, because the
    // arguments are already text: "%.2f" with "1.5" prints "1.5", not "1.50". A positional
    // placeholder does not use up an argument, so "%1$05.1f" can print the first one again after
    // two others have been read in order.
    const Row rows[] = {
        {"Stop loss for #%@", {"42"}, "Stop loss for #42"},
        {"%d of %ld, %lld%%", {"1", "2", "3"}, "1 of 2, 3%"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"%@ and %@ and %s", {"one"}, "one and  and "}, // missing arguments print nothing
        {"%9$@|%0$@", {"x"}, "|%0$@"},                  // no ninth argument; position 0 is no placeholder
        {"50% off, 100%", {}, "50% off, 100%"},         // a lone "%" stays
        {"%n%x%p", {"A"}, "%n%x%p"},                    // conversions that read memory are not placeholders
        {"no placeholders", {"unused"}, "no placeholders"},
        {"%.2f%% or %-5d|%1$05.1f", {"1.5", "7"}, "1.5% or 7|1.5"},
        {"%*d", {"1"}, "%*d"}, // a width taken from the arguments is not offered
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        std::string out;
        // A braced list has a length fixed at compile time, so the run-time size of the vector has
        // to be spread over cases. The default case passes exactly three arguments: a row with
        // more would lose the rest, and a new row of that kind needs its own case.
        switch (row.args.size()) {
        case 0: out = fillLocalizedFormat(row.format, {}); break;
        case 1: out = fillLocalizedFormat(row.format, {row.args[0]}); break;
        case 2: out = fillLocalizedFormat(row.format, {row.args[0], row.args[1]}); break;
        default: out = fillLocalizedFormat(row.format, {row.args[0], row.args[1], row.args[2]}); break;
        }
        EXPECT_EQ(out, row.expected);
    }
}

// Inserted text is not scanned again. The argument contains placeholders and "%%", and all of it
// must come out unchanged, or text from outside could act as a format.
TEST(LocalizedFormatTest, ArgumentsAreInsertedLiterally) {
    EXPECT_EQ(fillLocalizedFormat("[%@]", {"%@%s%n%%"}), "[%@%s%n%%]");
}

// --- Instruments ---------------------------------------------------------------

TEST(LocalizationUtilsInstrumentTest, ProductTypeKeysByInstrument) {
    test::ScopedStringTable strings({});
    // The raw code is a plain integer and not an enumeration, so that rows can hold codes without
    // a product type, such as -1, 4 and 99.
    struct Row {
        std::int64_t raw;
        KXInstrumentType type;
        std::string_view key;
    };
    // Only codes 2 and 3 depend on the instrument. With 2, futures, options and cfdFutures give
    // carryForward, while equities give delivery. With 3, options give intradayCarryForward and
    // forex gives intradayDelivery. A code outside 0 to 3 gives an empty key whatever the type.
    const Row rows[] = {
        {0, KXInstrumentType::futures, "symbolInfo.ProductType.general"},
        {1, KXInstrumentType::equities, "symbolInfo.ProductType.intraday"},
        {2, KXInstrumentType::futures, "symbolInfo.ProductType.carryForward"},
        {2, KXInstrumentType::options, "symbolInfo.ProductType.carryForward"},
        {2, KXInstrumentType::cfdFutures, "symbolInfo.ProductType.carryForward"},
        {2, KXInstrumentType::equities, "symbolInfo.ProductType.delivery"},
        {3, KXInstrumentType::options, "symbolInfo.ProductType.intradayCarryForward"},
        {3, KXInstrumentType::forex, "symbolInfo.ProductType.intradayDelivery"},
        {-1, KXInstrumentType::futures, ""},
        {4, KXInstrumentType::futures, ""},
        {99, KXInstrumentType::futures, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.raw << " " << caseName(row.type));
        EXPECT_EQ(LocalizationUtils::productTypeKey(row.raw, row.type), row.key);
        // The string table is empty, so the text equals the key and one column serves both checks.
        EXPECT_EQ(LocalizationUtils::productTypeText(row.raw, row.type), row.key);
    }
}

TEST(LocalizationUtilsInstrumentTest, NoTextValuesSkipTheLookup) {
    // The empty key has a text here: a value without text must not look it up.
    test::ScopedStringTable strings({{"", "EMPTY"}});
    EXPECT_EQ(LocalizationUtils::deliveryMethodText(DeliveryMethod::null), "");
    EXPECT_EQ(LocalizationUtils::dayPeriodText(TradeSessionDayPeriodType::null), "");
    // Both flags are set on purpose: a null order type must stay without text even when it is
    // asked for as a protective order.
    EXPECT_EQ(LocalizationUtils::shortOrderTypeText(OrderType::null, true, true), "");
    EXPECT_EQ(LocalizationUtils::operationText(MarketOperationType::null), "");
    EXPECT_EQ(LocalizationUtils::assetTypeText(KXAssetType::none), "");
    EXPECT_EQ(LocalizationUtils::accountModeText(AccountMode::none), "");
    // maxDayVol is a real reason and not a null marker, yet it has no text. Callers must expect an
    // empty text from ordinary values too.
    EXPECT_EQ(LocalizationUtils::stopTradingReasonText(StopTradingReason::maxDayVol), "");
}

// The third argument picks the form: 0 hands the value to the price formatter, 1 adds a percent
// sign, and 2 adds the word stored under "general.trading.pips".
TEST(LocalizationUtilsInstrumentTest, OffsetValueByMode) {
    test::ScopedStringTable strings({{"general.trading.pips", "ticks"}});
    auto settings = std::make_shared<PlugSettings>();
    // The expected "1.5%" has a decimal point, so the test asks for numbers without regional
    // formatting.
    settings->setDisableRegionalFormattingNumbers(true);
    test::session().setSettings(settings);
    const LocalizationUtils::PriceFormatter price = [](double value, int decimals, bool flag) {
        return "P" + std::to_string(static_cast<int>(value)) + "/" + std::to_string(decimals) + "/" +
               (flag ? "t" : "f");
    };
    EXPECT_EQ(LocalizationUtils::offsetValueText(12, false, 0, price), "P12/2/t");
    // Without a formatter, mode 0 gives an empty text instead of the bare number.
    EXPECT_EQ(LocalizationUtils::offsetValueText(12, false, 0, {}), "");
    EXPECT_EQ(LocalizationUtils::offsetValueText(1.5, false, 1, price), "1.5%");
    EXPECT_EQ(LocalizationUtils::offsetValueText(3, false, 2, price), "3 ticks");
    // Takes the settings off the session again, so that the formatting chosen above does not stay
    // installed after the test.
    test::session().setSettings(nullptr);
}

// --- Orders --------------------------------------------------------------------

TEST(LocalizationUtilsOrderTest, ShortOrderTypeVariants) {
    test::ScopedStringTable strings({});
    struct Row {
        OrderType type;
        bool isSLTP;
        bool stopPart;
        std::string_view key;
    };
    // The stop part matters for the two stop-limit types only. A protective stopLimit gives "SL"
    // for its stop part and "SLLimit" for the other, and an ordinary one gives "stopLimitStop" or
    // "stopLimitLimit". For stop and limit the protective flag alone decides, as SL or TP.
    // stopLimitInsteadStop shows "stop" for its stop part even when it is protective.
    const Row rows[] = {
        {OrderType::stop, false, false, "short.order.type.stop"},
        {OrderType::stop, true, false, "short.order.type.SL"},
        {OrderType::limit, false, true, "short.order.type.limit"},
        {OrderType::limit, true, true, "short.order.type.TP"},
        {OrderType::stopLimit, true, true, "short.order.type.SL"},
        {OrderType::stopLimit, true, false, "short.order.type.SLLimit"},
        {OrderType::stopLimit, false, true, "short.order.type.stopLimitStop"},
        {OrderType::stopLimit, false, false, "short.order.type.stopLimitLimit"},
        {OrderType::stopLimitInsteadStop, true, true, "short.order.type.stop"},
        {OrderType::stopLimitInsteadStop, false, false, "short.order.type.stopLimitLimit"},
        {OrderType::OCO, false, false, "general.or_type_oco"},
        {OrderType::trailingStop, true, false, "short.order.type.trailingStop"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << caseName(row.type) << " sltp=" << row.isSLTP << " stop=" << row.stopPart);
        EXPECT_EQ(LocalizationUtils::shortOrderTypeText(row.type, row.isSLTP, row.stopPart), row.key);
    }
}

TEST(LocalizationUtilsOrderTest, StopLossAndTakeProfitVariantsOfTheOrderTypeKeys) {
    // Only the three formats that take an id have entries, one of them with "%d" instead of "%@".
    // Both kinds are filled with the id as text. The keys not listed here come back as their own
    // text.
    test::ScopedStringTable strings({{"general.or_type_SL_For", "SL for %@"},
                                     {"general.or_type_TP_For", "TP for #%d"},
                                     {"general.or_type_SL_Tr_Stop_For", "TSL for %@"}});
    // Key and text are separate columns because they differ once an id is filled in: the key stays
    // "general.or_type_TP_For" while the text becomes "TP for #12".
    struct Row {
        OrderType type;
        bool isSLTP;
        std::int64_t id;
        bool asStopLimit;
        std::string_view key;
        std::string_view text;
    };
    // An id of -1 means that there is no order to name, and selects the key without "For". The id
    // and the protective flag change nothing for market, OCO and stopLimitInsteadStop. For the
    // last of these asStopLimit decides between "stoplimit" and "stop".
    const Row rows[] = {
        {OrderType::null, true, -1, false, "", ""},
        {OrderType::market, true, 7, false, "general.or_type_market", "general.or_type_market"},
        {OrderType::stop, false, 7, false, "general.or_type_stop", "general.or_type_stop"},
        {OrderType::stop, true, -1, false, "general.or_type_StopLoss", "general.or_type_StopLoss"},
        {OrderType::stop, true, 7, false, "general.or_type_SL_For", "SL for 7"},
        {OrderType::limit, false, -1, false, "general.or_type_limit", "general.or_type_limit"},
        {OrderType::limit, true, -1, false, "general.or_type_TakeProfit", "general.or_type_TakeProfit"},
        {OrderType::limit, true, 12, false, "general.or_type_TP_For", "TP for #12"},
        // A stop-limit protective order is always a stop loss, never a take profit.
        {OrderType::stopLimit, false, -1, false, "general.or_type_stoplimit", "general.or_type_stoplimit"},
        {OrderType::stopLimit, true, -1, false, "general.or_type_StopLoss", "general.or_type_StopLoss"},
        {OrderType::stopLimit, true, 3, false, "general.or_type_SL_For", "SL for 3"},
        {OrderType::trailingStop, false, 3, false, "general.or_type_trailingstop",
         "general.or_type_trailingstop"},
        {OrderType::trailingStop, true, -1, false, "general.or_type_SL_Tr_Stop",
         "general.or_type_SL_Tr_Stop"},
        {OrderType::trailingStop, true, 3, false, "general.or_type_SL_Tr_Stop_For", "TSL for 3"},
        {OrderType::stopLimitInsteadStop, true, 3, true, "general.or_type_stoplimit",
         "general.or_type_stoplimit"},
        {OrderType::stopLimitInsteadStop, true, 3, false, "general.or_type_stop", "general.or_type_stop"},
        {OrderType::OCO, true, 3, false, "general.or_type_oco", "general.or_type_oco"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << caseName(row.type) << " sltp=" << row.isSLTP << " id=" << row.id);
        const auto [key, text] =
            LocalizationUtils::orderTypeKey(row.type, row.isSLTP, row.id, row.asStopLimit);
        EXPECT_EQ(key, row.key);
        EXPECT_EQ(text, row.text);
        // plainOrderTypeKey and orderTypeText must each agree with their half of the pair from
        // orderTypeKey, so a change to one of the three has to keep the others in step.
        EXPECT_EQ(LocalizationUtils::plainOrderTypeKey(row.type, row.isSLTP, row.id, row.asStopLimit),
                  row.key);
        EXPECT_EQ(LocalizationUtils::orderTypeText(row.type, row.isSLTP, row.id, row.asStopLimit), row.text);
    }

    // The wording can switch the protective names off.
    LocalizationDefaults plain;
    // With this flag on, protectiveWording(true) answers false, and that answer is passed on as
    // the protective flag. A protective stop with id 7 then gets "general.or_type_stop" and not
    // the "For" key, so the id disappears from its text as well.
    plain.plainProtective = true;
    EXPECT_EQ(LocalizationUtils::plainOrderTypeKey(OrderType::stop, plain.protectiveWording(true), 7, false),
              "general.or_type_stop");
    EXPECT_EQ(
        LocalizationUtils::plainOrderTypeKey(OrderType::limit, plain.protectiveWording(true), -1, false),
        "general.or_type_limit");
    EXPECT_EQ(LocalizationUtils::plainOrderTypeKey(OrderType::trailingStop, plain.protectiveWording(true), 1,
                                                   false),
              "general.or_type_trailingstop");
    // By default the argument passes through unchanged, so an ordinary order is not turned into a
    // protective one.
    EXPECT_FALSE(LocalizationDefaults().protectiveWording(false));
    EXPECT_TRUE(LocalizationDefaults().protectiveWording(true));
}

TEST(LocalizationUtilsOrderTest, StatusAndSideKeys) {
    test::ScopedStringTable strings({});
    EXPECT_EQ(LocalizationUtils::orderStatusText(OrderStatus::partFilled), "Event_partialFilled");
    EXPECT_EQ(LocalizationUtils::orderStatusText(OrderStatus::offMarket), "Event_off_market");
    EXPECT_EQ(LocalizationUtils::orderStatusText(OrderStatus::new_), "Event_new");
    // The two status enumerations both have a case new_, but with different keys: "Event_new" for
    // orders and "orderStatus.new" for the external status. One cannot be used in place of the
    // other.
    EXPECT_EQ(LocalizationUtils::externalOrderStatusText(ExternalOrderStatus::new_), "orderStatus.new");
    EXPECT_EQ(LocalizationUtils::externalOrderStatusText(ExternalOrderStatus::rejected), "Event_refused");
    EXPECT_EQ(LocalizationUtils::externalOrderStatusText(ExternalOrderStatus::pendingModification),
              "Event_pending_replace");
    // Unlike most null values in these tests, this one has a key of its own.
    EXPECT_EQ(LocalizationUtils::tradeOperationText(TradeOperation::null), "nothing");
    EXPECT_EQ(LocalizationUtils::tradeOperationText(TradeOperation::RLP), "general.TradeOperation.RLP");
    // A null side does not give an empty text here but the sell-short key. A caller that wants to
    // show nothing must test for null first.
    EXPECT_EQ(LocalizationUtils::positionSideText(MarketOperationType::null),
              "general.trading.position.Sell Short");
    EXPECT_EQ(LocalizationUtils::positionSideText(MarketOperationType::buy), "general.trading.position.Buy");
}

// --- Accounts ------------------------------------------------------------------

TEST(LocalizationUtilsAccountTest, AccountOperationTextsForKnownAndUnknownCodes) {
    test::ScopedStringTable strings({{"event_unknown_account_operation_type", "Unknown operation"}});
    struct Row {
        std::int64_t code;
        std::string_view text;
    };
    // Known codes are not contiguous, so the rows test both sides of several edges: 34 and 35, 88
    // and 89, 106 and 107. A code without an operation gives the general text, a blank and the
    // code itself, sign included, as in "Unknown operation -1". The user therefore still sees
    // which code arrived.
    const Row rows[] = {
        {1, "event_acc_op_trading"},
        {15, "acc_op_accrued_interest"},
        {34, "event_acc_op_markup"},
        {40, "event_acc_op_clearing_vm_transfer"},
        {88, "acc_op_interest_on_cash"},
        {93, "acc_op_interest_on_available_funds_and_unsettled_cash"},
        {102, "event_acc_op_accured_dividends"},
        {106, "event_acc_op_funding"},
        {0, "Unknown operation 0"},
        {11, "Unknown operation 11"},
        {20, "Unknown operation 20"},
        {35, "Unknown operation 35"},
        {89, "Unknown operation 89"},
        {105, "Unknown operation 105"},
        {107, "Unknown operation 107"},
        {-1, "Unknown operation -1"},
        {32767, "Unknown operation 32767"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(LocalizationUtils::accountOperationText(row.code), row.text);
    }
}

TEST(LocalizationUtilsAccountTest, EventAndAccountKinds) {
    test::ScopedStringTable strings({});
    EXPECT_EQ(fromRaw<EventType>(16), EventType::system);
    EXPECT_EQ(fromRaw<EventType>(19), EventType::alort);
    EXPECT_FALSE(fromRaw<EventType>(21));
    EXPECT_FALSE(fromRaw<EventType>(-1));
    EXPECT_EQ(LocalizationUtils::eventTypeText(EventType::system), "panel.EventLog.eventType.system");
    // alort and systemUrgent share the trading key. Only the case named system gets the system key
    // among the three checked here, so the key cannot be worked out from the name of the case.
    EXPECT_EQ(LocalizationUtils::eventTypeText(EventType::alort), "panel.EventLog.eventType.trading");
    EXPECT_EQ(LocalizationUtils::eventTypeText(EventType::systemUrgent), "panel.EventLog.eventType.trading");
    EXPECT_EQ(LocalizationUtils::accountTypeText(AccountType::openFund), "enum.AccountType.OpenedFund");
    EXPECT_EQ(LocalizationUtils::assetTypeText(KXAssetType::cryptoCurrency), "enum.AssetType.CRYPTO_CCY");
    EXPECT_EQ(LocalizationUtils::stopTradingReasonText(StopTradingReason::maxPerDay),
              "event_message_max_number_or_orders_was_reached");
}

// --- Login failures ------------------------------------------------------------

TEST(LocalizationUtilsLoginTest, LoginFailureReplies) {
    // The first entry has no blank before "%@", because the part cut from the reply brings its
    // own. The last entry has the server's whole sentence as its key.
    test::ScopedStringTable strings({
        {"screen.login.user_password_combination_is_not_valid_attempt", "Wrong password, attempt%@."},
        {"screen.login.br_LOGIN_PASSWORD_NOT_VALID_ATTEMPT", "Attempts left:"},
        {"Session was closed by server", "Closed by the server"},
    });
    // The reply is optional because no reply and an empty reply differ: the first gives the key
    // for a failed connection, the second an empty text.
    struct Row {
        std::optional<std::string_view> reply;
        bool showAttempt;
        std::string_view text;
    };
    // Fixed replies must match completely: "Data stream failure" has a key, but with a full stop
    // added it is shown as it came. For "Attempt 3" the part " 3" fills "attempt%@." and gives
    // "attempt 3.", but only when attempts may be shown. The reply with "Attempts left: 2" does
    // not need that flag: its " 2" follows the stored "Attempts left:". A reply that nothing
    // matches is returned unchanged, placeholders included.
    const Row rows[] = {
        {std::nullopt, false, "connection.alert.unableToConnect"},
        {"Data stream failure", false, "screen.login.dataStreamFailure"},
        {"Data stream failure.", false, "Data stream failure."},
        {"terminal type error", false, "screen.login.wrong_terminal"},
        {"User/password combination is not valid. Attempt 3", true, "Wrong password, attempt 3."},
        {"User/password combination is not valid. Attempt 3", false, "br_LOGIN_PASSWORD_NOT_VALID"},
        // The server's text fills the format; it is never a format itself.
        {"User/password combination is not valid. Attempt %@%s%n", true, "Wrong password, attempt %@%s%n."},
        {"User/password combination is not valid", true, "screen.login.WRONG_LOGIN_OR_PASSWORD"},
        {"Login/password combination is not valid", false, "screen.login.WRONG_LOGIN_OR_PASSWORD"},
        {"User/password combination for user joe is not valid. Attempts left: 2", false, "Attempts left: 2"},
        {"Session was closed by server", false, "Closed by the server"},
        {"Session was closed due to user's multi-connection policy rules", false,
         "screen.login.multi.connection.policy"},
        {"Account %s blocked %@", false, "Account %s blocked %@"},
        {"", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply.value_or("<none>"));
        // A new wording for each row keeps the attempt flag of one row from reaching the next.
        LocalizationDefaults wording;
        wording.passwordAttempt = row.showAttempt;
        EXPECT_EQ(LocalizationUtils::loginFailureText(row.reply, wording), row.text);
    }
}

TEST(LocalizationUtilsLoginTest, VerificationTexts) {
    // The text is built from two lookups: first the name of the method, then the sentence around
    // it. "a2ft_token" has an entry and gives "Verify by token", while the key for SMS plus email
    // has none and so appears inside the sentence. AUTH_TYPE_NONE and the activation dialog use a
    // whole text of their own.
    test::ScopedStringTable strings({{"additional_verification", "Verify by %@"}, {"a2ft_token", "token"}});
    EXPECT_EQ(LocalizationUtils::verificationText(VerificationType::AUTH_TYPE_NONE), "VERIFICATION_TITLE");
    EXPECT_EQ(LocalizationUtils::verificationText(VerificationType::AUTH_TYPE_TOKEN), "Verify by token");
    EXPECT_EQ(LocalizationUtils::verificationText(VerificationType::AUTH_TYPE_SMS_PLUS_EMAIL_ONE_TIME_PASS),
              "Verify by a2ft_sms_email_one_time_pass");
    EXPECT_EQ(LocalizationUtils::verificationText(VerificationType::ACTIVATION_DIALOG_TYPE),
              "authentification_need_activation");
}

TEST(LocalizationUtilsLoginTest, EnglishTableHasTheTextsOfTheLoginWindow) {
    // Reads the texts from the resources in the source tree instead of a small table, so the test
    // depends on the real entries.
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    for (const char* key : {"screen.login.dataStreamFailure", "screen.login.WRONG_LOGIN_OR_PASSWORD",
                            "screen.login.user_password_combination_is_not_valid_attempt",
                            "Session was closed by server", "additional_verification"}) {
        // A missing entry gives back the key, so any difference proves that an entry exists. It
        // also means that the entry for "Session was closed by server" may not repeat that
        // sentence word for word.
        EXPECT_NE(localized(key), key);
    }
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Every value with a key has an English text: a missing entry would show the
// bare key in the terminal.
TEST(LocalizationUtilsEnglishTest, EveryKeyedValueHasAnEnglishText) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    // The fragments are searched for in the whole text and not only at its start, so a key that
    // ended up inside a longer sentence is found too. A new family of keys needs its own line
    // here, or its missing entries pass unnoticed.
    const auto expectText = [](const std::string& text, std::string_view what) {
        EXPECT_FALSE(text.empty()) << what;
        // Keys contain dots or underscores; English texts here never start like a key.
        EXPECT_EQ(text.find("Event_"), std::string::npos) << what << ": " << text;
        // find is case-sensitive, so "Event_" and "event_" need a check each.
        EXPECT_EQ(text.find("event_"), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("general."), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("short.order"), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("acc_op_"), std::string::npos) << what << ": " << text;
    };
    for (const auto& c : enumCases<OrderStatus>())
        expectText(LocalizationUtils::orderStatusText(c.value), c.name);
    for (const auto& c : enumCases<ExternalOrderStatus>())
        expectText(LocalizationUtils::externalOrderStatusText(c.value), c.name);
    for (const auto& c : enumCases<OrderType>()) {
        // The null type has an empty text by design, which expectText would report as a failure.
        if (c.value == OrderType::null)
            continue;
        for (bool sltp : {false, true}) {
            expectText(LocalizationUtils::shortOrderTypeText(c.value, sltp, true), c.name);
            expectText(LocalizationUtils::shortOrderTypeText(c.value, sltp, false), c.name);
            expectText(LocalizationUtils::orderTypeText(c.value, sltp, -1, false), c.name);
            // An id of 5 reaches the "For" formats that the call above with -1 does not.
            // asStopLimit changes along with it, so both names of stopLimitInsteadStop are
            // covered.
            expectText(LocalizationUtils::orderTypeText(c.value, sltp, 5, true), c.name);
        }
    }
    // The range includes codes without an operation, such as 0 and 11. They must pass as well,
    // which checks that the general text for unknown operations has an entry.
    for (std::int64_t code = 0; code <= 107; ++code)
        expectText(LocalizationUtils::accountOperationText(code), std::to_string(code));
    for (const auto& c : enumCases<TradeOperation>())
        expectText(LocalizationUtils::tradeOperationText(c.value), c.name);
    // The verification keys contain underscores, so one underscore in the result shows that the
    // sentence or the name of the method has no entry.
    for (const auto& c : enumCases<VerificationType>())
        EXPECT_EQ(LocalizationUtils::verificationText(c.value).find('_'), std::string::npos) << c.name;
    // For these flags the text is compared with the name of the case, so a flag that shows only
    // its bare name fails.
    for (const auto& c : enumCases<EGSMFlag>())
        EXPECT_NE(localizedText(c.value), c.name);
    for (const auto& c : enumCases<EESMFlag>())
        EXPECT_NE(localizedText(c.value), c.name);
    for (const auto& c : enumCases<ELongTermASMFlag>())
        EXPECT_NE(localizedText(c.value), c.name);
    for (const auto& c : enumCases<EShortTermASMFlag>())
        EXPECT_NE(localizedText(c.value), c.name);
}

// A session's wording answers from its settings and its own flag at every
// call, and two sessions answer apart.
TEST(LocalizationSettingsTest, ASessionsWordingFollowsItsOwnSettingsAndFlag) {
    Session other;
    const auto settings = std::make_shared<PlugSettings>();
    // Set to false explicitly, so that the later change to true is visible whatever the default
    // is.
    settings->setShowPasswordNotValidAttempt(false);
    test::session().setSettings(settings);
    // Fetched once, before the changes below. The later checks use this same object, which shows
    // that it reads the current values and holds no copy from the time it was fetched.
    const std::shared_ptr<const LocalizationSettings> wording = test::session().localizationSettings();
    // An ASSERT, because the next lines use the pointer.
    ASSERT_NE(wording, nullptr);
    EXPECT_FALSE(wording->futuresInsteadOfSpot());
    EXPECT_FALSE(wording->showPasswordNotValidAttempt());
    EXPECT_FALSE(wording->plainProtectiveOrderTypes());

    settings->setFuturesInsteadOfSpot(true);
    settings->setShowPasswordNotValidAttempt(true);
    // This preference belongs to the session itself, while the two above belong to the settings.
    // The wording has to read both places.
    test::session().setPlainProtectiveOrderTypes(true);
    EXPECT_TRUE(wording->futuresInsteadOfSpot());
    EXPECT_TRUE(wording->showPasswordNotValidAttempt());
    EXPECT_TRUE(wording->plainProtectiveOrderTypes());
    EXPECT_EQ(localizationKey(KXInstrumentType::spot, *wording), "general.instrumentType_futures");

    // The other session was given neither settings nor the flag, so its answers stay off and its
    // spot keeps the key for spot. Changes to one session must not show in another.
    const auto& theirs = *other.localizationSettings();
    EXPECT_FALSE(theirs.futuresInsteadOfSpot());
    EXPECT_FALSE(theirs.plainProtectiveOrderTypes());
    EXPECT_EQ(localizationKey(KXInstrumentType::spot, theirs), "general.instrumentType_spot");
}

// A table may name a value a moment after its session has gone.
TEST(LocalizationSettingsTest, AWordingKeptAfterItsSessionAnswersEveryPreferenceOff) {
    // Held by a unique_ptr so that the test can destroy the session while it still holds the
    // wording.
    auto session = std::make_unique<Session>();
    const auto settings = std::make_shared<PlugSettings>();
    settings->setFuturesInsteadOfSpot(true);
    settings->setShowPasswordNotValidAttempt(true);
    session->setSettings(settings);
    session->setPlainProtectiveOrderTypes(true);
    const std::shared_ptr<const LocalizationSettings> kept = session->localizationSettings();
    // Checks first that the preference was on. Without this, the false answers below would prove
    // nothing.
    ASSERT_TRUE(kept->futuresInsteadOfSpot());
    // Destroys the session, but the shared pointer keeps the wording object itself alive, so it
    // can still be called.
    session.reset();
    // The settings object is still alive here through the local pointer, and its two preferences
    // are still on. The answer is false because the session has gone, not because the settings
    // changed. A wording that held on to the settings itself would fail here.
    EXPECT_FALSE(kept->futuresInsteadOfSpot());
    EXPECT_FALSE(kept->showPasswordNotValidAttempt());
    EXPECT_FALSE(kept->plainProtectiveOrderTypes());
}

} // namespace
} // namespace quantelo
