/*
 * Checks the account field against a small in-memory cache: which accounts it offers, how it sums
 * up a selection, and when it tells its host. The fixture fills the cache, builds a view over it
 * and attaches a host that writes down each report, so a test compares the host's lists with what
 * it expects. Order counts throughout: accounts go into the cache before the view is built, unless
 * the test is about a refresh, and the host is attached last. Reports after stepping come with a
 * delay, so those tests wait in real time.
 */
#include "LookupTestSupport.h"
#include "accounts/AccountTestWorld.h"

#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/SelectAccountView.h"
#include "session/connection/SessionNotification.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::AccountSpec;
using test::makeAccount;

class RecordingAccountHost final : public QObject, public SelectAccountViewDelegate {
public:
    void accountSelected(const std::shared_ptr<const Account>& account, bool) override {
        single.push_back(account ? account->name : "<none>");
    }
    // The optional is stored as it comes, so a missing list of ids and an empty one stay
    // distinguishable.
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& ids) override {
        multi.push_back(ids);
    }
    std::vector<std::string> single;
    std::vector<std::optional<std::vector<std::int64_t>>> multi;
};

class SelectAccountViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::lookupApplication(); }

    // Enters the same account object by id and by name, so both ways of finding it agree. A view
    // that already exists does not gain the new accounts from this alone; its list has to be
    // rebuilt first.
    void add(const std::vector<AccountSpec>& specs) {
        cache->accountsByNameDictionary.modify([&](auto& byName) {
            for (const auto& spec : specs) {
                const auto account = makeAccount(spec);
                cache->accountsDictionary.setValue(account, spec.id);
                byName[spec.name] = account;
            }
        });
    }

    std::unique_ptr<SelectAccountView> makeView(AccountLookupType type = AccountLookupType::singleSelect,
                                                AccountLookupSubType subtype = AccountLookupSubType::all) {
        // The trading account is read through the fixture each time it is asked for, so a test can
        // change the member after the view has been built.
        AccountSelectorServices services{SessionLookups::over(cache), center,
                                         [this] { return tradingAccount; }};
        auto view = std::make_unique<SelectAccountView>(services);
        view->resize(200, 22);
        // Type and subtype come before makeAccountItems, which builds the list for them. The host
        // is attached only afterwards, so nothing said during construction reaches its lists.
        view->type = type;
        view->subtype = subtype;
        view->makeAccountItems();
        view->setDelegate(&host);
        return view;
    }

    static std::vector<std::string> items(const SelectAccountView& view) {
        std::vector<std::string> texts;
        for (const auto& item : view.allAvailableObjects()) {
            texts.push_back(item->string().toStdString());
        }
        return texts;
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<NotificationCenter> center = std::make_shared<NotificationCenter>();
    // No test enters an account with the id -1, so by default there is no known trading account to
    // fall back on.
    std::int64_t tradingAccount = -1;
    // Views hold a plain pointer to this host. They are locals of the test bodies and so are
    // destroyed before the fixture.
    RecordingAccountHost host;
};

// Each row has its own accounts and subtype, and the expected items are in name order, not id
// order: Gamma has id 1 in the first row and still comes last. A spec without a currency counts as
// USD, as "Alpha [USD]" shows.
TEST_F(SelectAccountViewTest, ItemsBySubtypeWithCurrencySuffixesWhenMixed) {
    struct Case {
        const char* what;
        std::vector<AccountSpec> accounts;
        AccountLookupSubType subtype;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases{
        {"mixed currencies",
         {{1, "Gamma", 1, 1, "EUR"}, {2, "Alpha"}, {3, "Beta"}},
         AccountLookupSubType::all,
         {"Alpha [USD]", "Beta [USD]", "Gamma [EUR]"}},
        {"one currency", {{1, "Beta"}, {2, "Alpha"}}, AccountLookupSubType::all, {"Alpha", "Beta"}},
        {"a multi-asset account neither mixes nor gets a suffix",
         {{1, "Alpha"}, {2, "Multi", 1, 1, "EUR", 1, AccountType::multiAsset}, {3, "Beta"}},
         AccountLookupSubType::all,
         {"Alpha", "Beta", "Multi"}},
        {"an account without a currency mixes and gets no suffix",
         {{1, "Alpha"}, {2, "Bare", 1, 1, ""}},
         AccountLookupSubType::all,
         {"Alpha [USD]", "Bare"}},
        {"noMam", {{1, "Mine"}, {2, "Mam", 1, 1, "USD", 8}}, AccountLookupSubType::noMam, {"Mine"}},
        {"mam", {{1, "Mine"}, {2, "Mam", 1, 1, "USD", 8}}, AccountLookupSubType::mam, {"Mam"}},
        {"own", {{1, "Mine"}, {2, "Theirs", 1, 1, "USD", 0}}, AccountLookupSubType::own, {"Mine"}},
        {"withdrawal",
         {{1, "Free"}, {2, "Fund", 1, 1, "USD", 1, AccountType::closedFund}, {3, "Linked", 1, 1, "USD", 5}},
         AccountLookupSubType::withdrawal,
         {"Free"}},
    };
    for (const auto& c : cases) {
        // A fresh cache per row keeps the accounts of the row before out of the list.
        cache = std::make_shared<DataCache>();
        add(c.accounts);
        const auto view = makeView(AccountLookupType::singleSelect, c.subtype);
        EXPECT_EQ(items(*view), c.items) << c.what;
    }
    // A new field shows the first offered account, telling nobody.
    EXPECT_EQ(SelectAccountView(SessionLookups::over(cache)).textEdit->text(), "Free");
}

// The summary names accounts in the order of the ids given, not in list order: 3, 1, 5 reads "C,
// A, E". Choosing every offered account collapses it to "All".
TEST_F(SelectAccountViewTest, SummariesAndUnknownIds) {
    add({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}});
    const auto view = makeView(AccountLookupType::multiSelect);
    view->showAccount(std::vector<std::int64_t>{1, 2, 3, 4, 5}, true);
    EXPECT_EQ(view->textEdit->text(), "All");
    view->showAccount(std::vector<std::int64_t>{3, 1, 5}, true);
    EXPECT_EQ(view->textEdit->text(), "Showing 3 items (C, A, E)");
    view->showAccount(std::vector<std::int64_t>{3, 99}, true);
    EXPECT_EQ(view->textEdit->text(), "Showing 2 items (C)") << "an unknown id is counted, not named";
    EXPECT_TRUE(host.multi.empty()) << "silent";
    view->selectAccountsAndReport(std::vector<std::int64_t>{2, 4}, true);
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(host.multi.size(), 1U);
    EXPECT_EQ(host.multi[0], (std::vector<std::int64_t>{2, 4}));

    const auto single = makeView(AccountLookupType::singleSelect);
    // In single mode an unknown id leaves no account to show: the text goes empty and the host is
    // told of a null account.
    single->selectAccountsAndReport(std::vector<std::int64_t>{99}, true);
    EXPECT_EQ(single->textEdit->text(), "");
    EXPECT_EQ(host.single, std::vector<std::string>{"<none>"});
}

TEST_F(SelectAccountViewTest, SteppingReportsOnceAfterThePause) {
    add({{1, "A"}, {2, "B"}, {3, "C"}});
    struct Case {
        const char* what;
        std::optional<std::vector<std::int64_t>> start;
        int step;
        std::string lands;
    };
    // With A, B and C offered, no selection counts as standing on the first: down goes to B, while
    // up stays on A. An id that is not offered lands on C in either direction.
    const std::vector<Case> cases{
        {"down on the last keeps it", std::vector<std::int64_t>{3}, 1, "C"},
        {"down from an account not offered: the last", std::vector<std::int64_t>{99}, 1, "C"},
        {"up from an account not offered: the last", std::vector<std::int64_t>{99}, -1, "C"},
        {"down on no selection: the second", std::nullopt, 1, "B"},
        {"up on no selection: the first", std::nullopt, -1, "A"},
    };
    for (const auto& c : cases) {
        const auto view = makeView();
        // An absent start becomes an empty list, not nullopt, because showing nullopt is reported
        // even when silent.
        view->showAccount(c.start ? c.start : std::vector<std::int64_t>{}, true);
        // Drops whatever showing the start may have reported, so only the step is counted.
        host.single.clear();
        view->stepAccount(c.step);
        EXPECT_TRUE(host.single.empty()) << c.what << ": nothing before the pause";
        // 400 ms is longer than the field's pause, so the delayed report has come by the time it
        // is checked.
        QTest::qWait(400);
        EXPECT_EQ(host.single, std::vector<std::string>{c.lands}) << c.what;
        EXPECT_EQ(view->textEdit->text().toStdString(), c.lands) << c.what;
    }

    // Three Downs within the pause: one report, three places on.
    add({{4, "D"}, {5, "E"}});
    // Built after D and E were added, so its list has all five accounts and three steps from A can
    // reach D.
    const auto view = makeView();
    view->showAccount(std::vector<std::int64_t>{1}, true);
    host.single.clear();
    for (int i = 0; i < 3; ++i) {
        // Real key events are sent here, so the edit's key handling is covered as well as the
        // stepping. With 50 ms between them, no press is followed by a full pause until the last.
        QTest::keyClick(view->textEdit, Qt::Key_Down);
        QTest::qWait(50);
    }
    EXPECT_EQ(view->textEdit->text(), "A") << "the text waits for the pause";
    QTest::qWait(400);
    EXPECT_EQ(host.single, std::vector<std::string>{"D"});
}

TEST_F(SelectAccountViewTest, EnterEscapeAndLeavingTheField) {
    add({{1, "Alpha"}, {2, "Beta"}});
    const auto view = makeView();
    view->showAccount(std::vector<std::int64_t>{1}, true);

    // Enter on a typed name with no list open: selected silently, text untouched.
    view->textEdit->setText("Beta");
    // Called directly in place of an Enter key. The name alone identifies account 2, and the empty
    // host list shows that this road does not report.
    view->commitInput();
    EXPECT_EQ(view->selectedIDs(), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(host.single.empty());
    EXPECT_EQ(view->textEdit->text(), "Beta");
    // A half-typed name is thrown away by the cancel. Getting "Beta" back, not "Alpha", also
    // proves that the commit above really moved the selection.
    view->textEdit->setText("Be");
    view->cancelIntellisense();
    EXPECT_EQ(view->textEdit->text(), "Beta") << "Escape shows the selection";

    // No ids report even when silent; so does leaving the field with none.
    view->showAccount(std::nullopt, true);
    EXPECT_EQ(host.single, std::vector<std::string>{"<none>"});
    view->focusLost(*view->textEdit);
    EXPECT_EQ(host.single, (std::vector<std::string>{"<none>", "<none>"}));

    // The lookup opens with the mode, the subtype and the selection.
    view->subtype = AccountLookupSubType::own;
    view->showAccount(std::vector<std::int64_t>{2}, true);
    // The lookup is only built here, not shown, so its settings can be read without a window
    // opening.
    const auto lookup = view->makeAccountLookup();
    EXPECT_EQ(lookup->type, AccountLookupType::singleSelect);
    EXPECT_EQ(lookup->subtype, AccountLookupSubType::own);
    EXPECT_EQ(lookup->advisedAccountIDs, (std::vector<std::int64_t>{2}));
    // Plays the lookup's answer. Unlike the typed name above, it does report to the host, and the
    // text follows.
    view->didSelectAccounts({1}, true);
    EXPECT_EQ(host.single.back(), "Alpha");
    EXPECT_EQ(view->textEdit->text(), "Alpha");
}

TEST_F(SelectAccountViewTest, TheEndOfATransferRefreshesTheList) {
    add({{1, "Alpha"}});
    const auto view = makeView();
    view->showAccount(std::vector<std::int64_t>{1}, true);
    // Added after the view has built its items, so Beta can appear below only through the refresh.
    add({{2, "Beta"}});
    center->post(SessionNotification::didFinishTransfer());
    // Gives a queued delivery the chance to run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(items(*view), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(host.single, std::vector<std::string>{"Alpha"}) << "a known selection is told again";

    // A reconnect with an unknown selection takes the trading account.
    tradingAccount = 2;
    // Account 77 is not in the cache, so the selection cannot be kept; the trading account, set to
    // 2 just before, is what turns the report into "Beta".
    view->showAccount(std::vector<std::int64_t>{77}, true);
    center->post(SessionNotification::endOfReconnect());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.single.back(), "Beta");
    EXPECT_EQ(view->textEdit->text(), "Beta");

    // The prefix is joined to fixed endings with an underscore, one for the edit and one for the
    // button.
    view->setAccessibilityPrefix("chart1");
    EXPECT_EQ(view->textEdit->objectName(), "chart1_selectAccountField");
    EXPECT_EQ(view->rightBtn->objectName(), "chart1_selectAccountBtn");
}

} // namespace
} // namespace quantelo
