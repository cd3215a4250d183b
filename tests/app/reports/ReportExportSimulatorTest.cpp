// Report export end to end against the simulated platform: the export asks
// the session's report store, the trade node answers in three parts, and the
// files the user saves hold the joined table.

#include "reports/ReportExporter.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "services/ReportBox.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Reads a saved report as UTF-16 text. The file must begin with the byte order mark FF FE; without
// it, or when the file can't be opened, the result is empty and the comparison in the test fails.
// The two mark bytes are skipped and the rest is counted in units of two bytes, so a file of 6
// bytes gives 2 characters.
QString reportExportSimulatorText(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith("\xFF\xFE")) {
        return {};
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 2), (data.size() - 2) / 2);
}

// Runs the exporter on a composed session that is logged on to the simulator. Only the file dialog
// and the console are replaced: proposed names are collected in proposed_ and the files land in
// folder_.
class ReportExportSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        folder_ = test::makeTempDir("reportsim");
        // The base fixture has to be up before the simulator starts, and the simulator has to run
        // before the session is composed and logs on to it.
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo.json"));
        composeSession(test::session());
        SimulatorFixture::logOn("demo", "report-export-test");
    }

    void TearDown() override {
        // The base goes down first, then the queue is drained, so callbacks left over from the
        // shutdown run while folder_ still exists. The folder is deleted last, and a failure to do
        // so is ignored.
        SimulatorFixture::TearDown();
        main_->drain();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::shared_ptr<ReportExporter> makeExporter() {
        ReportExporter::Dependencies dependencies;
        // Looked up anew on each call, since the account only arrives some time after the log-on.
        // Until then there is no ID to ask a report for.
        dependencies.mainAccountID = []() -> std::optional<std::int64_t> {
            const auto account = test::session().dataCache()->mainUsersAccount();
            return account ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
        };
        dependencies.requestReport = [](std::int64_t account, const SearchCriteria& criteria,
                                        ReportExporter::ReplyCompletion completion) {
            test::session().reportBox()->requestReport(account, criteria, false, std::move(completion));
        };
        dependencies.ownerLogin = [] { return std::optional<std::string>("demo"); };
        // Answers at once, as if the user had accepted the proposed name. The name is recorded
        // before chosen() runs, and the test opens the file as soon as it has seen the name, so it
        // relies on the file being written before chosen() returns.
        dependencies.chooseFile = [this](const QString& name,
                                         std::function<void(std::optional<QString>)> chosen) {
            proposed_.push_back(name.toStdString());
            chosen(QString::fromStdString((folder_ / name.toStdString()).string()));
        };
        dependencies.console = [](const std::string&) {};
        return ReportExporter::make(std::move(dependencies));
    }

    std::filesystem::path folder_;
    std::vector<std::string> proposed_;
};

TEST_F(ReportExportSimulatorTest, SavedFilesHoldTheRowsOfADaysTrades) {
    // The main account comes in asynchronously. An export started before it is there would have no
    // account ID and would send no request.
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    // The demo's trades are of the run's day, in the platform's zone.
    SearchCriteria criteria("Europe/Berlin");
    criteria.reportsType = ReportsType{117, "Trades Report"};
    const auto at = [this](const char* name) { return std::to_string(sim_->runDayMoment(name).value()); };
    const Date day = dateFromMilliseconds(std::stoll(at("time.day")));
    // The period runs from the start of the day to one second before 24 hours later, so it doesn't
    // touch the next day.
    criteria.setFromDate(day);
    criteria.setToDate(day + std::chrono::hours(24) - std::chrono::seconds(1));
    const auto exporter = makeExporter();

    exporter->exportReport(ReportExportFormat::csv, criteria, "Trades Report");
    ASSERT_TRUE(waitFor([&] { return proposed_.size() == 1; }, 10s));
    // The whole file is compared, so rows that are lost, doubled or out of order when the parts
    // are joined all show up. Times are printed as milliseconds since 1970, and prices keep their
    // digits: 231.20 doesn't become 231.2.
    EXPECT_EQ(reportExportSimulatorText(folder_ / "report.csv").toStdString(),
              "tradeid, time, account, instrumentname, tradableinstrumentid, routename, operation, type, "
              "amount, price, orderid, executionfee, profit, rebates\n"
              "5001, " +
                  at("time.day@10:00") +
                  ", DEMO-1001, EUR/USD, 1001, SIMDEMO, Buy, Market, 1, 1.0841, 6001, -2.8, 0, -0.3\n"
                  "5002, " +
                  at("time.day@11:00") +
                  ", DEMO-1001, GBP/USD, 1002, SIMDEMO, Sell, Limit, 0.5, 1.2649, 6002, -1.15, 0, 0.1\n"
                  "5003, " +
                  at("time.day@12:00") +
                  ", DEMO-1001, AAPL, 4001, SIMDEMO, Buy, Market, 10, 231.20, 6003, -1, 0, 0\n"
                  "5004, " +
                  at("time.day@13:00") +
                  ", DEMO-1001, EUR/USD, 1001, SIMDEMO, Sell, Limit, 1, 1.0846, 6004, -2.3, 50, 0.2\n"
                  "5005, " +
                  at("time.day@14:00") +
                  ", DEMO-1001, AAPL, 4001, SIMDEMO, Sell, Market, 10, 231.40, 6005, -1, 2, 0\n");

    exporter->exportReport(ReportExportFormat::html, criteria, "Trades Report");
    // proposed_ grows over the three exports, so each wait looks for one more name. Waiting also
    // matters for the exporter, where a newer command takes the place of one still running.
    ASSERT_TRUE(waitFor([&] { return proposed_.size() == 2; }, 10s));
    const QString html = reportExportSimulatorText(folder_ / "report.html");
    // One such table row for each of the five trades.
    EXPECT_EQ(html.count(QStringLiteral("<tr class='alternateRow'>")), 5);
    EXPECT_TRUE(html.contains(QStringLiteral("<td class='string_cell'> DEMO-1001 </td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Trades Report")));
    // The heading of the period, which appears because the criteria carry a from date.
    EXPECT_TRUE(html.contains(QStringLiteral("From:")));

    exporter->exportReport(ReportExportFormat::pdf, criteria, "Trades Report");
    ASSERT_TRUE(waitFor([&] { return proposed_.size() == 3; }, 10s));
    QFile pdf(QString::fromStdString((folder_ / "rep.pdf").string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfData = pdf.readAll();
    // Checks the signature at the start of a PDF and a page entry in the raw bytes, not the text
    // on the page.
    EXPECT_TRUE(pdfData.startsWith("%PDF"));
    EXPECT_TRUE(pdfData.contains("/Type /Page"));
    EXPECT_EQ(proposed_, (std::vector<std::string>{"report.csv", "report.html", "rep.pdf"}));
}

} // namespace
} // namespace quantelo
