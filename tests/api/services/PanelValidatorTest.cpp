/*
 * Checks two validations that return a text when something is not allowed and an empty optional
 * when it is. The price check depends on the session's status, on the symbol's link to that
 * session and on the quote, while the snapshot check reads the number of requests left from a
 * SnapshotBox. Expected texts go through the same localisation call with fixed keys, so the tests
 * do not depend on the wording of a language.
 */
#include "services/PanelValidator.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/SnapshotBox.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quantelo {
namespace {

class PanelValidatorTest : public ::testing::Test {
protected:
    // A member of the fixture, so each test gets its own queue, in place before the body runs and
    // released after it.
    test::ScopedManualMainQueue mainQueue_;
};

TEST_F(PanelValidatorTest, AlortPriceNeedsTheSessionAndAValueOfItsKind) {
    Quote quote;
    // The quote gets a last price and nothing else, so the same symbol can pass the check for one
    // kind and fail it for another.
    quote.setLastPrice(101.5);
    // A symbol of the session: it reads the session's state through its environment.
    const auto symbol = test::SymbolBuilder()
                            .id(SymbolID(7, 1001))
                            .name("ACME")
                            .quote(quote)
                            .environment(test::session().symbolEnvironment())
                            .shared();
    Account account;
    account.accountID = 21;
    const std::string disconnected = localized("alert_function_is_not_allowed_in_disconnect");
    const std::string noPrice = localized("alort.type.noPrice.error");

    test::session().setSessionStatus(SessionStatus::connecting);
    // The quote has a last price already, so the refusal comes from the session status alone.
    EXPECT_EQ(PanelValidator::checkAlortPrice(AlortType::last, *symbol, &account), disconnected);
    test::session().setSessionStatus(SessionStatus::ready);
    EXPECT_EQ(PanelValidator::checkAlortPrice(AlortType::last, *symbol, &account), std::nullopt);
    // A missing account does not block the check.
    EXPECT_EQ(PanelValidator::checkAlortPrice(AlortType::last, *symbol, nullptr), std::nullopt);
    EXPECT_EQ(PanelValidator::checkAlortPrice(AlortType::bid, *symbol, &account), noPrice)
        << "no bid in the quote";
    // Same id, name and quote as before, but no environment. The session is ready at this point,
    // so the refusal comes from the missing link to it.
    const auto elsewhere = test::SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").quote(quote).shared();
    EXPECT_EQ(PanelValidator::checkAlortPrice(AlortType::last, *elsewhere, &account), disconnected)
        << "a symbol of no session";
}

TEST_F(PanelValidatorTest, SnapshotLimitTextOnceNoRequestIsLeft) {
    // The box gets callbacks that do nothing, apart from the one that takes a piece of work, which
    // runs it at once.
    SnapshotBox box(
        std::make_shared<DataCache>(), [](std::int32_t, const SymbolID&) {},
        [](std::function<void()> work) { work(); }, [](const std::string&, bool) {});
    const struct {
        const char* available;
        // Zero is the one value here that limits; -1 does not, so a test for "not positive" would
        // be wrong.
        bool limited;
    } cases[] = {{"0", true}, {"3", false}, {"-1", false}};
    for (const auto& c : cases) {
        // The property is applied on the trade queue and has to be in place before the next line
        // reads the box.
        test::runOnTradeQueue([&] { box.applyProperty(SnapshotBox::kAvailableNumberProperty, c.available); });
        EXPECT_EQ(PanelValidator::snapshotLimitText(box),
                  c.limited ? std::optional<std::string>(localized("snapshot.btn.maxLimit")) : std::nullopt)
            << c.available;
    }
}

} // namespace
} // namespace quantelo
