/*
 * Runs the account lookup's controller with its real widgets over a cache of five accounts, and
 * records what it hands to its delegate. The fixture fills the cache, open() configures and loads
 * a controller, and row() finds a tree row by its text. The tests then act through double clicks,
 * the selection model, the button action or keys in the search field, and read the result from the
 * host or the widgets. The host belongs to the fixture, so its answers add up over the controllers
 * opened within one test.
 */
#include "../LookupTestSupport.h"
#include "AccountTestWorld.h"

#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/accounts/AccountLookupViewController.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

using test::AccountSpec;
using test::makeAccount;
using test::makeGroup;

// Stands in for the owner of the lookup. A call adds one entry to both lists, so answers[i] and
// flags[i] belong to the same call.
class RecordingLookupHost final : public QObject, public AccountLookupViewControllerDelegate {
public:
    void didSelectAccounts(const std::vector<std::int64_t>& ids, bool flag) override {
        answers.push_back(ids);
        flags.push_back(flag);
    }
    std::vector<std::vector<std::int64_t>> answers;
    std::vector<bool> flags;
};

// Group "Desk" with users 2 (b1, a2) and 3 (c3); group "Solo" with user 1 (d1, EUR, and m1 multi-asset).
class AccountLookupViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        // The mix is chosen for the checks: Desk has two users and so gets user rows, d1 in EUR
        // among USD accounts makes the currencies show, and m1 has no currency at all.
        for (const AccountSpec& spec :
             std::vector<AccountSpec>{{21, "b1", 2, 2},
                                      {22, "a2", 2, 2},
                                      {31, "c3", 2, 3},
                                      {11, "d1", 1, 1, "EUR"},
                                      {12, "m1", 1, 1, "", 1, AccountType::multiAsset}}) {
            cache->accountsDictionary.setValue(makeAccount(spec), spec.id);
        }
        cache->userGroupDictionary.setValue(makeGroup(1, "Solo"), 1);
        cache->userGroupDictionary.setValue(makeGroup(2, "Desk"), 2);
    }

    // Type, advised accounts and delegate are set before load(), which is the last step; an
    // advised list left out stays nullopt. The controller gets the cache through a closure over
    // the fixture, so it must not outlive the test.
    std::unique_ptr<AccountLookupViewController> open(AccountLookupType type,
                                                      std::optional<std::vector<std::int64_t>> advised = {}) {
        auto lookup = std::make_unique<AccountLookupViewController>([this] { return cache; });
        lookup->type = type;
        lookup->advisedAccountIDs = std::move(advised);
        lookup->setDelegate(&host);
        lookup->load();
        return lookup;
    }

    // The row whose text is `text`.
    static QModelIndex row(const AccountLookupViewController& lookup, const QString& text) {
        const auto* model = lookup.outlineView->model();
        // The search goes through the nested rows and stops at the first hit. The text has to
        // match in full, including a currency suffix such as [USD]; without a hit the index is
        // invalid.
        const auto found =
            model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.front();
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    RecordingLookupHost host;
};

TEST_F(AccountLookupViewControllerTest, DoubleClicksHandOverARowsAccounts) {
    {
        const auto lookup = open(AccountLookupType::singleSelect);
        EXPECT_FALSE(lookup->selectButton->isVisibleTo(lookup.get()));
        // Desk holds 22, 21 and 31 in row order. Single selection passes on just the first, 22,
        // still wrapped in a list.
        lookup->doubleClicked(row(*lookup, "Desk"));
        ASSERT_EQ(host.answers.size(), 1U);
        EXPECT_EQ(host.answers[0], std::vector<std::int64_t>{22})
            << "one id: the first of the group's (a2 of user2)";
        EXPECT_EQ(host.flags[0], true);
    }
    {
        const auto lookup = open(AccountLookupType::multiSelect);
        // User rows show the login, which makeAccount forms from the user id. The host still has
        // the answer of the block above, so this one is at index 1.
        lookup->doubleClicked(row(*lookup, "user2"));
        ASSERT_EQ(host.answers.size(), 2U);
        EXPECT_EQ(host.answers[1], (std::vector<std::int64_t>{22, 21})) << "the user's rows, in row order";
    }
}

TEST_F(AccountLookupViewControllerTest, SelectCountsDistinctAccountsAndEscapeAnswersNothing) {
    const auto lookup = open(AccountLookupType::multiSelect);
    EXPECT_TRUE(lookup->selectButton->isVisibleTo(lookup.get()));
    EXPECT_EQ(lookup->selectButton->text(), "Select");
    EXPECT_FALSE(lookup->selectButton->isEnabled());
    auto* selection = lookup->outlineView->selectionModel();
    selection->select(row(*lookup, "Desk"), QItemSelectionModel::Select);
    selection->select(row(*lookup, "a2"), QItemSelectionModel::Select);
    EXPECT_EQ(lookup->selectButton->text(), "Select [3]") << "a2 counts once";
    EXPECT_TRUE(lookup->selectButton->isEnabled());
    lookup->selectBtnAction();
    ASSERT_EQ(host.answers.size(), 1U);
    auto ids = host.answers[0];
    // Sorted first, so the check does not depend on the order in which the ids are handed over.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::int64_t>{21, 22, 31}));

    // Escape is tried with the search field and with the lookup itself as receiver, since the key
    // can arrive at either; the one answer from the button stays the last.
    QTest::keyClick(lookup->filterView->searchField(), Qt::Key_Escape);
    QTest::keyClick(lookup.get(), Qt::Key_Escape);
    EXPECT_EQ(host.answers.size(), 1U) << "Escape never calls the delegate";
}

TEST_F(AccountLookupViewControllerTest, TheFilterRebuildsAtEveryKeyAndCurrenciesShow) {
    const auto lookup = open(AccountLookupType::multiSelect);
    EXPECT_TRUE(lookup->showCurrency()) << "USD and EUR accounts";
    EXPECT_TRUE(row(*lookup, "d1 [EUR]").isValid());
    EXPECT_TRUE(row(*lookup, "m1").isValid()) << "a multi-asset row shows its bare name";
    EXPECT_TRUE(row(*lookup, "b1 [USD]").isValid());

    lookup->outlineView->selectionModel()->select(row(*lookup, "Desk"), QItemSelectionModel::Select);
    QTest::keyClick(lookup->filterView->searchField(), 'a');
    EXPECT_EQ(lookup->selectButton->text(), "Select") << "a rebuild empties the selection";
    EXPECT_TRUE(row(*lookup, "a2 [USD]").isValid());
    EXPECT_FALSE(row(*lookup, "b1 [USD]").isValid());
    // The field now reads "aq", as the key is added to the a typed before. No name contains that,
    // so the tree is empty and the label takes its place.
    QTest::keyClick(lookup->filterView->searchField(), 'q');
    EXPECT_EQ(lookup->entryPoint()->sortedArray.size(), 0U);
    EXPECT_TRUE(lookup->emptyLabel->isVisibleTo(lookup.get()));
    EXPECT_EQ(lookup->emptyLabel->text(), "No accounts to display");
    lookup->filterView->searchField()->clear();
    EXPECT_FALSE(lookup->emptyLabel->isVisibleTo(lookup.get()));
    const QModelIndex c3 = row(*lookup, "c3 [USD]");
    ASSERT_TRUE(c3.isValid());
    // With the filter gone, c3 sits under user3 and that under Desk; both levels must be open
    // again after the rebuild.
    EXPECT_TRUE(lookup->outlineView->isExpanded(c3.parent())) << "the full tree, fully expanded";
    EXPECT_TRUE(lookup->outlineView->isExpanded(c3.parent().parent()));
}

TEST_F(AccountLookupViewControllerTest, AdvisedAccountsUnderUserRowsAreSelected) {
    // 22 and 31 lie under different users of Desk, and 999 is not in the cache. The unknown id is
    // passed over without disturbing the two others.
    const auto lookup = open(AccountLookupType::multiSelect, std::vector<std::int64_t>{22, 31, 999});
    const auto selected = lookup->outlineView->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(lookup->selectAccountIDs(), (std::set<std::int64_t>{22, 31}));
    EXPECT_EQ(lookup->selectButton->text(), "Select [2]");
    // Just the first two characters are compared, because the row's text goes on with its
    // currency.
    EXPECT_EQ(lookup->outlineView->model()->data(selected[0]).toString().left(2), "a2");
}

} // namespace
} // namespace quantelo
