// End to end over the accounts scenario: after a logon to the simulated
// platform the account lookup shows the scenario's group tree.

#include "LookupTestSupport.h"

#include "cache/DataCache.h"
#include "lookup/accounts/AccountLookupViewController.h"
#include "session/Session.h"
#include "support/SimulatorFixture.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// The rows under an index, "name{children}" each.
std::string rows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
    std::string text;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        text += (text.empty() ? "" : " ") + index.data().toString().toStdString();
        if (model.rowCount(index) > 0) {
            text += "{" + rows(model, index) + "}";
        }
    }
    return text;
}

class LookupSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::lookupApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("accounts.json"));
        ASSERT_NO_FATAL_FAILURE(logOn("accounts", "lookup-test"));
    }
};

TEST_F(LookupSimulatorTest, TheAccountLookupShowsTheScenariosGroupTree) {
    const auto cache = SessionShared().dataCache();
    ASSERT_TRUE(waitFor([&] { return cache->accountsDictionary.count() == 9; }, 10s));
    AccountLookupViewController lookup([cache] { return cache; });
    lookup.type = AccountLookupType::multiSelect;
    lookup.load();
    EXPECT_TRUE(lookup.showCurrency()) << "USD and EUR accounts";
    EXPECT_EQ(rows(*lookup.outlineView->model()),
              "Brokerage{Pro{P-Fund [USD] P-MAM [USD]} Retail{retail1{R-USD [USD]} retail2{R-EUR [EUR]}}} "
              "Desk{desk1{D-One [USD]} desk2{D-Two [USD]}} Solo{DEMO-1001 DEMO-1002 [EUR]} "
              "Linked accounts{D-Linked [USD]}");
}

} // namespace
} // namespace quantelo
