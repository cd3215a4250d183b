/*
 * Checks the helpers that write a price alert as text, read its current value from a quote, pick
 * its default type, compute its expiry and compare accounts under the main account's rules. The
 * fixture builds the symbols and accounts that the tests pass in. Some results also depend on
 * settings outside the arguments, namely the string table root, the number format and the system
 * time zone, so these must be in place before a helper is called.
 */
#include "services/AlortUtils.h"

#include "accounts/Account.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "support/FixedFormatting.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace quantelo {
namespace {

// A temporary English string table and the regional number format off for
// each test.
class AlortUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::makeTempDir("quantelo-alort-strings");
        std::filesystem::create_directories(root_ / "en.lproj");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the resource root points at it.
        std::ofstream(root_ / "en.lproj" / "Localizable.strings")
            << "\"alort.type.ask\" = \"Ask\";\n\"alort.condition.greatEq\" = \">=\";\n"
               "\"alort.account.for\" = \"for %@\";\n";
        LanguageSwitch::setResourceRoot(root_);
    }

    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // The name is built from the id, so account 7 is "Acc7" in the description test.
    // linkedWorkspaces matters only for an account that is passed as the main account.
    static std::shared_ptr<const Account> makeAccount(std::int64_t id, bool own,
                                                      bool linkedWorkspaces = false) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->name = "Acc" + std::to_string(id);
        account->accountVisibilityFlag = own ? Account::kOwnAccountFlag : 0;
        account->rules.allowAccountLinkedWorkspace = linkedWorkspaces;
        return account;
    }

    // The two precisions show up in the expected texts: prices get four decimals from the tick
    // group, volumes one from the lot step. barType goes into chartBarType, the field the default
    // alert type follows, not into the instrument's own barType.
    static SymbolInfo symbol(Quote quote = {}, QuoteBarType barType = QuoteBarType::null) {
        auto instrument = std::make_shared<Instrument>();
        instrument->chartBarType = barType;
        VariableTickGroup tick{};
        tick.setPrecision(4);
        return test::SymbolBuilder()
            .name("EURUSD")
            .instrument(instrument)
            .tickGroup(tick)
            .lotStepPrecision(1)
            .quote(quote)
            .build();
    }

    // The pattern has a fixed width and runs from year to second, so two results can be compared
    // as strings to see which time is later.
    static std::string inZone(Date date, const std::string& zone) {
        return FormatType::stringFromDate(date, std::nullopt, std::string("yyyy-MM-dd HH:mm:ss"),
                                          FormatType::Style::none, FormatType::Style::none,
                                          FormatType::posixLocale, zone);
    }

private:
    std::filesystem::path root_;
    // Held as a member, so it stays in force for the whole test, including TearDown.
    const test::ScopedFormatting formatting_{true, false};
};

TEST_F(AlortUtilsTest, ExpirationIsTheEndOfTheDayInTheChosenZone) {
    // The zones lie on both sides of UTC. One has a half-hour offset, and Kiritimati is 14 hours
    // ahead, so its calendar day often differs from the UTC day.
    for (const char* zone : {"Asia/Kolkata", "America/New_York", "Pacific/Kiritimati", "UTC"}) {
        SCOPED_TRACE(zone);
        ASSERT_TRUE(setSystemTimeZone(zone));
        const std::string today = inZone(dateNow(), zone).substr(0, 10);
        const Date expiry = AlortUtils::expirationDate(0);
        EXPECT_EQ(inZone(expiry, zone), today + " 23:59:59");
        // The expiry is a whole second: 23:59:59 with no milliseconds after it.
        EXPECT_EQ(millisecondsSince1970(expiry) % 1000, 0);
        EXPECT_GE(expiry, dateNow());

        const std::string threeDays = inZone(AlortUtils::expirationDate(3), zone);
        // The date and the blank after it take 11 characters, so the rest is the time.
        EXPECT_EQ(threeDays.substr(11), "23:59:59");
        EXPECT_GT(threeDays, inZone(expiry, zone));
    }
}

TEST_F(AlortUtilsTest, ValueTextByType) {
    const auto info = symbol();
    AlortModel alort;
    alort.value = Decimal::fromString("1.23456");
    alort.type = AlortType::ask;
    // Without a symbol there is no precision to write the value with, and the text is empty.
    EXPECT_EQ(AlortUtils::valueText(alort, nullptr), "");
    // Cut, not rounded: 1.23456 at four decimals gives 1.2345, not 1.2346.
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "1.2345");
    alort.type = AlortType::change;
    // A change is written with two decimals, whatever the symbol's price precision.
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "1.23");
    alort.value = Decimal::fromString("-0.005");
    // Cutting -0.005 to two decimals leaves zero, but the minus sign stays.
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "-0.00");
    alort.value = Decimal::notANumber();
    // A value that is not a number is written as a bare 0 without decimals, for a change and for a
    // volume alike.
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "0");
    alort.type = AlortType::volume;
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "0");
    alort.value = Decimal(1500);
    EXPECT_EQ(AlortUtils::valueText(alort, &info), "1500.0");
}

TEST_F(AlortUtilsTest, CurrentValueFromTheQuote) {
    Quote quote;
    quote.setRealAsk(1.10001);
    quote.setLastPrice(1.1);
    quote.volumeTotal = 2500;
    const auto info = symbol(quote);
    EXPECT_EQ(AlortUtils::currentValue(AlortType::ask, info), Decimal::fromString("1.10001"));
    // A price the quote lacks gives no value at all, not zero.
    EXPECT_FALSE(AlortUtils::currentValue(AlortType::bid, info)) << "no bid price";
    EXPECT_EQ(AlortUtils::currentValue(AlortType::last, info), Decimal::fromString("1.1"));
    EXPECT_EQ(AlortUtils::currentValue(AlortType::volume, info), Decimal(2500));
    EXPECT_FALSE(AlortUtils::currentValue(AlortType::change, info)) << "no change value";

    quote.setRealAsk(0.123456789012345);
    // The result is limited to nine decimals. The symbol is built anew because info got its copy
    // of the quote before this ask price was set.
    EXPECT_EQ(AlortUtils::currentValue(AlortType::ask, symbol(quote)), Decimal::fromString("0.123456789"));
}

// The change is the last price against the previous close that the
// instrument's bar type selects, so the quote must know its symbol.
TEST_F(AlortUtilsTest, CurrentChangeNeedsTheQuotesSymbol) {
    auto instrument = std::make_shared<Instrument>();
    // Selects prevCloseTrade as the previous close, the only one this quote has set.
    instrument->barType = QuoteBarType::trade;
    auto info = test::SymbolBuilder().instrument(instrument).shared();
    Quote quote(info);
    quote.prevCloseTrade = 10;
    quote.setLastPrice(11.2351);
    // Publishes a snapshot of the quote. Later changes to the local quote do not reach the symbol
    // until it is published again, as happens below.
    info->liveQuote()->publish(std::make_shared<const Quote>(quote));
    // 11.2351 - 10 = 1.2351, which is rounded to 1.24; cutting it, as valueText does, would give
    // 1.23. The fall further down mirrors this: 8.7649 - 10 = -1.2351 becomes -1.24.
    EXPECT_EQ(AlortUtils::currentValue(AlortType::change, *info), Decimal::fromString("1.24"));
    quote.setLastPrice(8.7649);
    info->liveQuote()->publish(std::make_shared<const Quote>(quote));
    EXPECT_EQ(AlortUtils::currentValue(AlortType::change, *info), Decimal::fromString("-1.24"));
}

TEST_F(AlortUtilsTest, DefaultTypeFollowsTheChartBarType) {
    EXPECT_EQ(AlortUtils::defaultAlortType(symbol({}, QuoteBarType::bid)), AlortType::bid);
    EXPECT_EQ(AlortUtils::defaultAlortType(symbol({}, QuoteBarType::ask)), AlortType::ask);
    EXPECT_EQ(AlortUtils::defaultAlortType(symbol({}, QuoteBarType::trade)), AlortType::last);
    // Only bid and ask have a default type of their own. The combined askBid, null and a symbol
    // built without naming an instrument all fall back to last.
    EXPECT_EQ(AlortUtils::defaultAlortType(symbol({}, QuoteBarType::askBid)), AlortType::last);
    EXPECT_EQ(AlortUtils::defaultAlortType(symbol({}, QuoteBarType::null)), AlortType::last);
    EXPECT_EQ(AlortUtils::defaultAlortType(test::SymbolBuilder().build()), AlortType::last);
}

TEST_F(AlortUtilsTest, DescriptionNamesTheAccount) {
    const auto account = makeAccount(7, true);
    const auto info = symbol();
    AlortModel alort;
    alort.type = AlortType::ask;
    alort.condition = AlortCondition::equalOrMore;
    alort.value = Decimal::fromString("1.5");
    alort.accountID = 7;
    // The value is padded to the symbol's four decimals, so 1.5 becomes 1.5000.
    EXPECT_EQ(AlortUtils::alortDescription(alort, info, account.get()), "EURUSD Ask >= 1.5000 for Acc7");
    // The name comes from the account passed in, not from the alert's accountID. Without that
    // account the text ends after "for ".
    EXPECT_EQ(AlortUtils::alortDescription(alort, info, nullptr), "EURUSD Ask >= 1.5000 for ");

    std::string built = "x ";
    // Appends to the string it is given, so the "x " stays in front. This condition has no entry
    // in the test table and shows as its key.
    AlortUtils::conditionText(AlortCondition::less, built);
    EXPECT_EQ(built, "x alort.condition.less");
}

TEST_F(AlortUtilsTest, AccountChecks) {
    const auto own = makeAccount(1, true);
    const auto other = makeAccount(2, false);
    // Unknown accounts never qualify, even with linked workspaces off.
    EXPECT_FALSE(AlortUtils::isOwnLinkedAccount(nullptr, nullptr));
    // There is no main account here either, which alone would allow the change. The unknown second
    // account still has to win over that.
    EXPECT_FALSE(AlortUtils::canChangeAccount(own.get(), nullptr, nullptr));

    // Without a main account every known account qualifies.
    EXPECT_TRUE(AlortUtils::isOwnLinkedAccount(other.get(), nullptr));
    EXPECT_TRUE(AlortUtils::canChangeAccount(own.get(), other.get(), nullptr));

    // Main account whose rules do not link workspaces.
    const auto unlinked = makeAccount(10, true, false);
    // The account is not the user's own, yet it qualifies: the own flag counts only while the main
    // account's rules link workspaces.
    EXPECT_TRUE(AlortUtils::isOwnLinkedAccount(other.get(), unlinked.get()));
    EXPECT_TRUE(AlortUtils::canChangeAccount(own.get(), other.get(), unlinked.get()));

    // Linked workspaces on: only own accounts are linked.
    const auto linked = makeAccount(10, true, true);
    EXPECT_TRUE(AlortUtils::isOwnLinkedAccount(own.get(), linked.get()));
    EXPECT_FALSE(AlortUtils::isOwnLinkedAccount(other.get(), linked.get()));
    // With linking on and both accounts known, the change is refused only when both are the user's
    // own. Other to own and own to other are allowed.
    EXPECT_TRUE(AlortUtils::canChangeAccount(other.get(), own.get(), linked.get()))
        << "first account is not the user's own";
    EXPECT_FALSE(AlortUtils::canChangeAccount(own.get(), own.get(), linked.get())) << "own to own";
    EXPECT_TRUE(AlortUtils::canChangeAccount(own.get(), other.get(), linked.get()));
    EXPECT_FALSE(AlortUtils::canChangeAccount(nullptr, own.get(), linked.get()))
        << "without the first: the own-flag of the second decides";
    EXPECT_FALSE(AlortUtils::canChangeAccount(own.get(), nullptr, linked.get())) << "unknown second account";
}

} // namespace
} // namespace quantelo
