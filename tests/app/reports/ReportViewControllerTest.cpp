// The reports panel over a fake report road: the parameter rows a report
// kind and the user's accounts give, the criteria the choices write, the
// reload after a reconnection and the export pull-down.

#include "EventLogTestSupport.h"

#include "accounts/Account.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/LockView.h"
#include "messages/ReportMessages.h"
#include "properties/kinds/DatePeriodControlDynProperty.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "protocol/SearchCriteria.h"
#include "reports/ReportViewController.h"
#include "session/connection/SessionNotification.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// The two booleans cover more than one field: `dated` opens both ends of the period together, and
// the types are allowed exactly when the map holds an entry, so a kind built without a map offers
// none.
ReportItem reportKind(std::int64_t id, std::string name, bool accounts, bool dated,
                      std::map<std::string, std::string> types = {}) {
    ReportItem item;
    // Copies the name, so it has to run before the next statement moves the string away; swapped,
    // the type would carry a moved-from name.
    item.reportsType = ReportsType{id, name};
    item.name = std::move(name);
    item.allowAccountSelect = accounts;
    item.allowFrom = dated;
    item.allowTo = dated;
    // Read before the map is moved on the next line, for the same reason.
    item.allowTypes = !types.empty();
    item.availableTypes = std::move(types);
    return item;
}

// Lists the class names in the order the panel holds its rows, so one comparison checks which rows
// exist, how many there are and how they are ordered.
std::vector<std::string> rowKinds(const ReportViewController& panel) {
    std::vector<std::string> kinds;
    for (const auto& row : panel.dynProperties) {
        kinds.emplace_back(row->className());
    }
    return kinds;
}

// Wires the panel's report hooks to the members below. The hooks capture the fixture and read it
// when called, so a test can change `offered` or the accounts between two openings. Panels are
// locals of the test bodies and are destroyed before the world they were built on.
class ReportViewControllerTest : public ::testing::Test {
protected:
    ReportViewControllerTest() {
        world.context.reports.availableReports = [this] { return offered; };
        world.context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        world.context.reports.mainAccount = [this] { return world.cache->mainUsersAccount(); };
        // Records the criteria and keeps the completion without calling it. The request stays open
        // until a test replies through `completions`, which makes the waiting state as long as the
        // test needs.
        world.context.reports.requestReport = [this](std::int64_t, const SearchCriteria& criteria, bool,
                                                     PanelContext::Reports::Completion completion) {
            sent.push_back(criteria);
            completions.push_back(std::move(completion));
        };
        addAccount(1001, "DEMO-1001");
    }
    void addAccount(std::int64_t id, std::string name) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->name = std::move(name);
        world.cache->accountsDictionary.setValue(account, id);
        // The main account is set just while the cache has none, so adding 1002 later leaves the
        // earlier main account in place.
        if (!world.cache->mainUsersAccount()) {
            world.cache->setMainUsersAccount(account);
        }
    }
    // Fill `offered` before calling this: the rows and the first criteria are read straight after
    // it returns, with no event loop run in between.
    std::unique_ptr<ReportViewController> openPanel() {
        auto panel = std::make_unique<ReportViewController>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        return panel;
    }

    // Declared first and so destroyed last: the kept completions go before the world does.
    test::EventLogWorld world;
    std::vector<ReportItem> offered;
    std::vector<SearchCriteria> sent;
    std::vector<PanelContext::Reports::Completion> completions;
};

TEST_F(ReportViewControllerTest, TheRowsFollowTheReportKindAndTheAccounts) {
    offered = {reportKind(117, "Trades Report", true, true), reportKind(119, "Statement", true, false),
               reportKind(117, "Trades Report (copy)", false, true)};
    // One account: no accounts row; the later of two reports of one id is selected.
    {
        auto panel = openPanel();
        EXPECT_EQ(rowKinds(*panel),
                  (std::vector<std::string>{"PopUpDynProperty", "DatePeriodControlDynProperty"}));
        // The value is an index into `offered`, not a report id. Id 117 stands at 0 and at 2, and
        // 2 is selected.
        EXPECT_EQ(std::static_pointer_cast<PopUpDynProperty>(panel->dynProperties.front())->value(), 2);
        // The expected bounds are worked out with the row's own daily interval in the display
        // zone, then converted through milliseconds as the criteria hold them.
        const auto [from, to] =
            DatePeriodControlDynProperty::dailyInterval(QDateTime::currentDateTime(), displayTimeZone());
        EXPECT_EQ(panel->searchCriteria.fromDateLocal(), dateFromMilliseconds(from.toMSecsSinceEpoch()));
        EXPECT_EQ(panel->searchCriteria.toDateLocal(), dateFromMilliseconds(to.toMSecsSinceEpoch()));
    }
    // Two accounts: both chosen, no accounts criterion until the user chooses.
    addAccount(1002, "DEMO-1002");
    auto panel = openPanel();
    // `offered` is unchanged since the first block, so the second account is what brings the
    // accounts row in, between the report and the period.
    ASSERT_EQ(rowKinds(*panel), (std::vector<std::string>{"PopUpDynProperty", "MultiSelectAccountDynProperty",
                                                          "DatePeriodControlDynProperty"}));
    auto accounts = std::static_pointer_cast<MultiSelectAccountDynProperty>(panel->dynProperties[1]);
    EXPECT_EQ(accounts->value(), (std::vector<std::int64_t>{1001, 1002}));
    EXPECT_EQ(panel->searchCriteria.criteria().count("login"), 0u);
    // Id 77 belongs to no account in the cache and drops out. The others become account names in
    // the order chosen, not in the order of the ids: 1002, 77, 1001 gives "DEMO-1002,DEMO-1001".
    accounts->accountsSelected(std::vector<std::int64_t>{1002, 77, 1001});
    EXPECT_EQ(panel->searchCriteria.login(), "DEMO-1002,DEMO-1001");

    // A report without dates: no period row, and the new criteria hold none.
    std::static_pointer_cast<PopUpDynProperty>(panel->dynProperties.front())->userChose(1);
    EXPECT_EQ(rowKinds(*panel),
              (std::vector<std::string>{"PopUpDynProperty", "MultiSelectAccountDynProperty"}));
    EXPECT_FALSE(panel->searchCriteria.fromDateLocal());
    // The accounts row stays, but the login written above is gone: another kind starts with new
    // criteria, and the row writes to them at the next choice.
    EXPECT_EQ(panel->searchCriteria.criteria().count("login"), 0u);
    EXPECT_EQ(panel->searchCriteria.reportsType.id, 119);
}

TEST_F(ReportViewControllerTest, TypesAreJoinedAndAReconnectionKeepsTheKind) {
    // With one account there is no accounts row, so the report is the front row and the period the
    // back one, as the casts below rely on.
    offered = {
        reportKind(117, "Trades Report", false, true),
        reportKind(119, "Statement", false, true, {{"deposit", "Deposits"}, {"dividend", "Dividends"}})};
    auto panel = openPanel();
    // The kind selected at first is asked without types.
    EXPECT_TRUE(panel->searchCriteria.types().empty());
    auto kinds = std::static_pointer_cast<PopUpDynProperty>(panel->dynProperties.front());
    kinds->userChose(1);
    // The map's keys are joined, not its labels, and a std::map gives them sorted: "deposit"
    // before "dividend".
    EXPECT_EQ(panel->searchCriteria.types(), "deposit,dividend");

    // The period changed, then a reconnection: the kind stays, the period starts afresh.
    auto period = std::static_pointer_cast<DatePeriodControlDynProperty>(panel->dynProperties.back());
    const QDateTime from(QDate(2026, 12, 1), QTime(0, 0), QTimeZone::utc());
    period->periodChosen(DatePeriodControl::PeriodType::range, from, from.addDays(3));
    // The choice reaches the criteria at once, without an export being asked for.
    EXPECT_EQ(panel->searchCriteria.fromDateLocal(), dateFromMilliseconds(from.toMSecsSinceEpoch()));
    // The same two kinds change places: 119 moves from index 1 to 0, so a panel that kept the
    // index instead of the id would now show 117.
    offered = {
        reportKind(119, "Statement", false, true, {{"deposit", "Deposits"}, {"dividend", "Dividends"}}),
        reportKind(117, "Trades Report", false, true)};
    // The checks follow without a drain, so the reload has to finish inside this call.
    world.context.notifications->post(Notification(SessionNotification::didFinishTransfer()));
    ASSERT_EQ(panel->selectedReportItem->reportsType.id, 119);
    EXPECT_EQ(std::static_pointer_cast<PopUpDynProperty>(panel->dynProperties.front())->value(), 0);
    // The row is fetched from the panel again, since `period` was taken before the reload and need
    // not be the row now shown.
    const auto [today, end] =
        std::static_pointer_cast<DatePeriodControlDynProperty>(panel->dynProperties.back())
            ->currentInterval();
    EXPECT_EQ(panel->searchCriteria.fromDateLocal(), dateFromMilliseconds(today.toMSecsSinceEpoch()));
    // Fresh criteria for a kind with types get the joined types again, though nobody chose the
    // kind anew.
    EXPECT_EQ(panel->searchCriteria.types(), "deposit,dividend");
}

TEST_F(ReportViewControllerTest, TheExportPullDownLocksTheDialogUntilTheFileDialog) {
    offered = {reportKind(117, "Trades Report", false, true)};
    auto panel = openPanel();
    // The title counts as an entry: index 0 is "Export to", and the commands start at 1.
    ASSERT_EQ(panel->processReport->count(), 4);
    EXPECT_EQ(panel->processReport->arrowType, KXPopUpButtonArrowType::pullDown);
    std::vector<std::string> titles;
    for (int index = 0; index < panel->processReport->count(); ++index) {
        titles.push_back(panel->processReport->itemText(index).toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Export to", "HTML", "CSV", "Print"}));

    std::vector<std::string> proposed;
    // Notes the proposed name and answers at once with no path, so the test needs neither a real
    // dialog nor a file.
    panel->chooseFile = [&](const QString& name, std::function<void(std::optional<QString>)> chosen) {
        proposed.push_back(name.toStdString());
        chosen(std::nullopt);
    };
    // Index 2 is "CSV" in the list checked above. The signal is emitted directly, as a pick in the
    // open list would do it.
    Q_EMIT panel->processReport->activated(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().reportsType.id, 117);
    // The completion is still uncalled here, so the panel has to count as processing and stay
    // locked.
    EXPECT_TRUE(panel->isReportProcessing());
    EXPECT_FALSE(panel->lockView->isHidden());
    // Back on the title entry, so the button reads "Export to" again and not the command picked.
    EXPECT_EQ(panel->processReport->currentIndex(), 0);

    auto table = std::make_shared<ReportTableMessage>();
    // One header and no rows are enough for the export to reach the file dialog.
    table->headerRow = {"a"};
    completions.front()(table, std::nullopt);
    // The reply is handled through queued work and posted events, not inside the completion call,
    // so both are run until the file name is proposed.
    ASSERT_TRUE(world.drainUntil([&] {
        QCoreApplication::sendPostedEvents();
        return !proposed.empty();
    }));
    EXPECT_EQ(proposed, (std::vector<std::string>{"report.csv"}));
    EXPECT_TRUE(panel->lockView->isHidden());
    EXPECT_FALSE(panel->isReportProcessing());

    // A reply without a table shows the error line until another kind is chosen.
    panel->toHTMLAction();
    // The last completion belongs to the HTML request just made; the first one was used up by the
    // CSV export.
    completions.back()(nullptr, std::string("no report"));
    world.main.queue().drain();
    EXPECT_TRUE(panel->showError());
    EXPECT_FALSE(panel->errorLine->isHidden());
    // There is one kind, so this picks the one already selected; even that clears the error.
    std::static_pointer_cast<PopUpDynProperty>(panel->dynProperties.front())->userChose(0);
    EXPECT_FALSE(panel->showError());
    EXPECT_TRUE(panel->errorLine->isHidden());
}

} // namespace
} // namespace quantelo
