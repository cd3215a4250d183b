/*
 * Tests the exporter with dependencies that record its requests, file names, print jobs and
 * console lines. A command leaves its completion in replies; answer() then calls it from another
 * thread, and settle() runs the main queue so the result arrives. Completions are kept in the
 * order of the requests and stay there unless a test clears them, so a test's second request is
 * answered with index 1.
 */
#include "reports/ReportExporter.h"

#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReportMessages.h"
#include "platform/BundleResources.h"
#include "reports/ReportFormatter.h"
#include "support/FileSizeLimit.h"
#include "support/ManualMainQueue.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// Makes a reply that is complete in one part: isLatestPart tells the receiver that no further rows
// follow. Each row maps a header to its cell's text.
std::shared_ptr<const ReportTableMessage> reportExporterTable(std::vector<std::string> headers,
                                                              std::vector<ReportTableMessage::Row> rows) {
    auto table = std::make_shared<ReportTableMessage>();
    table->headerRow = std::move(headers);
    *table->mutableRows = std::move(rows);
    table->isLatestPart = true;
    return table;
}

// Returns an empty array when the file can't be opened, so a missing file fails a comparison with
// expected content instead of stopping the test.
QByteArray reportExporterFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The order of the members matters. The exporter is declared after the queue and the recording
// vectors, so it is destroyed before them, and its callbacks never outlive what they write to.
class ReportExporterTest : public ::testing::Test {
protected:
    ReportExporterTest() : folder(test::makeTempDir("reportexport")) {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        exporter = ReportExporter::make(dependencies());
    }
    ~ReportExporterTest() override {
        // Posted work runs while the folder and all members still exist.
        main.queue().drain();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The callbacks hold this fixture and read its members when they are called, so a test can
    // change accountID between two commands. A second call gives a new exporter that writes to the
    // same records.
    ReportExporter::Dependencies dependencies() {
        ReportExporter::Dependencies made;
        made.mainAccountID = [this] { return accountID; };
        made.requestReport = [this](std::int64_t account, const SearchCriteria& criteria,
                                    ReportExporter::ReplyCompletion completion) {
            requestedAccounts.push_back(account);
            sentCriteria.push_back(criteria);
            // Nothing is answered here. The request stays open until the test calls the
            // completion, which lets a test cancel, or start another command, in between.
            replies.push_back(std::move(completion));
        };
        made.ownerLogin = [] { return std::optional<std::string>("trader"); };
        made.chooseFile = [this](const QString& name, std::function<void(std::optional<QString>)> chosen) {
            proposed.push_back(name.toStdString());
            chosen(QString::fromStdString((folder / name.toStdString()).string()));
        };
        made.print = [this](const std::shared_ptr<ReportFormatter>& formatter) {
            printed.push_back(formatter);
        };
        made.console = [this](const std::string& line) { console.push_back(line); };
        return made;
    }

    // Answers the request from a thread of its own, as the library does.
    void answer(std::size_t index, std::shared_ptr<const ReportTableMessage> table) {
        // join() makes the reply complete before answer() returns, so the order of replies is
        // fixed though they come from another thread. The index must belong to a request already
        // made, because at() would throw inside the thread and end the process.
        std::thread([&, table] { replies.at(index)(table, std::nullopt); }).join();
    }
    // Runs the main queue until the formatter's queue has nothing more to post.
    void settle() {
        // The condition never holds, so the call takes the full 300 ms. Checks that follow it only
        // see what was posted within that time.
        main.queue().drainUntil([] { return false; }, 300ms);
    }

    test::ScopedManualMainQueue main;
    std::filesystem::path folder;
    std::optional<std::int64_t> accountID = 7;
    std::vector<std::int64_t> requestedAccounts;
    std::vector<SearchCriteria> sentCriteria;
    std::vector<ReportExporter::ReplyCompletion> replies;
    std::vector<std::string> proposed;
    std::vector<std::shared_ptr<ReportFormatter>> printed;
    std::vector<std::string> console;
    std::shared_ptr<ReportExporter> exporter;
    SearchCriteria criteria{"UTC"};
};

TEST_F(ReportExporterTest, OnlyTheLatestCommandReachesAFileDialog) {
    const auto table = reportExporterTable({"A"}, {{{"A", "1"}}});
    struct Case {
        const char* name;
        bool cancelFirst;
        ReportExportFormat second;
        // Indexes into replies: 0 is the first command's request and 1 the second's. {1, 0} lets
        // the outdated reply come last, when the newer export is already done.
        std::vector<std::size_t> replyOrder;
        std::vector<std::string> expectedPanels;
    };
    // In the first case nothing is cancelled, so the second export alone must push the first
    // aside. In the other two the formats differ, so a dialog opened by the wrong reply would show
    // as report.html.
    const std::vector<Case> cases = {
        {"two HTML exports", false, ReportExportFormat::html, {0, 1}, {"report.html"}},
        {"cancel HTML, export CSV, HTML reply first", true, ReportExportFormat::csv, {0, 1}, {"report.csv"}},
        {"CSV reply first", true, ReportExportFormat::csv, {1, 0}, {"report.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new exporter and empty records for each case, so the indexes start at 0 again and
        // nothing is left over from the case before.
        exporter = ReportExporter::make(dependencies());
        replies.clear();
        proposed.clear();
        exporter->exportReport(ReportExportFormat::html, criteria, "Trades");
        // The lock is set as soon as the command starts, not when the reply arrives.
        EXPECT_TRUE(exporter->isLocked());
        if (c.cancelFirst) {
            exporter->cancel();
            // Cancelling frees the exporter at once, although the request is still open and will
            // be answered later.
            EXPECT_FALSE(exporter->isProcessing());
            EXPECT_FALSE(exporter->isLocked());
        }
        exporter->exportReport(c.second, criteria, "Trades");
        // The first command's request has gone out too, and neither cancelling nor replacing it
        // takes it back. The loop below needs both completions.
        ASSERT_EQ(replies.size(), 2U);
        bool latestAnswered = false;
        for (const std::size_t index : c.replyOrder) {
            answer(index, table);
            settle();
            // With {0, 1} this is false after the first reply and true after the second, so the
            // lock must hold in between. With {1, 0} it is true from the first reply on, and the
            // late one must not lock the exporter again.
            latestAnswered = latestAnswered || index == 1;
            // A stale reply leaves the newer export locked and running.
            EXPECT_EQ(exporter->isLocked(), !latestAnswered) << index;
            EXPECT_EQ(exporter->isProcessing(), !latestAnswered) << index;
        }
        EXPECT_EQ(proposed, c.expectedPanels);
        EXPECT_FALSE(exporter->isProcessing());
        EXPECT_FALSE(exporter->isLocked());
    }
    // The CSV file holds the CSV, not the HTML of the first reply.
    EXPECT_EQ(reportExporterFile(folder / "report.csv"), *ReportFormatter::utf16Data("A\n1\n"));
}

// A reply that arrives after cancel() is dropped without a print job, and it doesn't count as an
// error.
TEST_F(ReportExporterTest, ACancelledPrintPrintsNothing) {
    exporter->printReport(criteria, "Trades");
    exporter->cancel();
    answer(0, reportExporterTable({"A"}, {{{"A", "1"}}}));
    settle();
    EXPECT_TRUE(printed.empty());
    EXPECT_FALSE(exporter->isProcessing());
    EXPECT_FALSE(exporter->showError());
}

TEST_F(ReportExporterTest, FailuresEndTheCommandWithTheErrorFlag) {
    // Without an account the command ends inside exportReport(): no request is sent, the error
    // flag is set, and no queue has to run for it.
    accountID.reset();
    exporter->exportReport(ReportExportFormat::csv, criteria, "Trades");
    EXPECT_TRUE(replies.empty());
    EXPECT_FALSE(exporter->isProcessing());
    EXPECT_FALSE(exporter->isLocked());
    EXPECT_TRUE(exporter->showError());

    accountID = 7;
    // A new command clears the error of the last one. Unlike an export, a print doesn't lock.
    exporter->printReport(criteria, "Trades");
    EXPECT_FALSE(exporter->showError());
    EXPECT_FALSE(exporter->isLocked());
    // A reply without a table is the other way to fail. It shows only after the main queue has
    // run.
    answer(0, nullptr);
    settle();
    EXPECT_TRUE(exporter->showError());
    EXPECT_FALSE(exporter->isProcessing());
    EXPECT_TRUE(printed.empty());
    // The first line comes from the export without an account, the second from the print with the
    // empty reply. Both are compared character by character.
    EXPECT_EQ(console, (std::vector<std::string>{"Errorr, no available report for this request",
                                                 "Erorr, no available report for this request"}));
}

TEST_F(ReportExporterTest, FilesHoldTheReply) {
    // The from date is what later puts the "From:" heading into the HTML.
    criteria.setFromDate(Date(std::chrono::milliseconds(1'766'000'000'000)));
    // A table without rows is no failure: the CSV is still saved and holds just the header line.
    const auto empty = reportExporterTable({"Name", "Qty"}, {});
    exporter->exportReport(ReportExportFormat::csv, criteria, "Trades");
    answer(0, empty);
    settle();
    EXPECT_EQ(reportExporterFile(folder / "report.csv"), *ReportFormatter::utf16Data("Name, Qty\n"));

    exporter->exportReport(ReportExportFormat::html, criteria, "Trades");
    // Index 1, because the records are not cleared between the three exports. Markup in a cell has
    // to come out escaped, as text and not as tags.
    answer(1, reportExporterTable({"Name", "Qty"}, {{{"Name", "<i>x</i>"}, {"Qty", "5"}}}));
    settle();
    const QByteArray html = reportExporterFile(folder / "report.html");
    ASSERT_TRUE(html.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(html.constData() + 2), (html.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("&lt;i&gt;x&lt;/i&gt;")));
    EXPECT_TRUE(text.contains(QStringLiteral("From:")));

    exporter->exportReport(ReportExportFormat::pdf, criteria, "Trades");
    answer(2, reportExporterTable({"Name"}, {{{"Name", "a"}}}));
    settle();
    EXPECT_TRUE(reportExporterFile(folder / "rep.pdf").startsWith("%PDF"));
    // The escape is the single ellipsis character, not three dots. Only the last console line is
    // checked.
    EXPECT_EQ(console.back(), "Successfully created and saved pdf\u2026");
    EXPECT_EQ(proposed, (std::vector<std::string>{"report.csv", "report.html", "rep.pdf"}));
    EXPECT_EQ(requestedAccounts, (std::vector<std::int64_t>{7, 7, 7}));
}

// The from date is set on purpose: an export would print the period, while the formatter handed to
// print must leave it out.
TEST_F(ReportExporterTest, PrintHasNoPeriodAndAClosedPanelShowsNothing) {
    criteria.setFromDate(Date(std::chrono::milliseconds(1'766'000'000'000)));
    exporter->printReport(criteria, "Trades");
    answer(0, reportExporterTable({"A"}, {{{"A", "1"}}}));
    settle();
    // ASSERT, since the next lines read printed[0].
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0]->buildHTML().find("From:"), std::string::npos);
    EXPECT_EQ(printed[0]->reportName(), "Trades");

    exporter->exportReport(ReportExportFormat::html, criteria, "Trades");
    // Drops the fixture's pointer while the completion is still held in replies. Calling it
    // afterwards must be harmless and must not open a file dialog.
    exporter.reset();
    answer(1, reportExporterTable({"A"}, {}));
    settle();
    EXPECT_TRUE(proposed.empty());
}

// The first two saves go to the same path, so the second has to replace the content and not append
// to it. The third names a folder that doesn't exist and must return false.
TEST_F(ReportExporterTest, SavingReplacesAFileAndReportsAFailedWrite) {
    const auto path = QString::fromStdString((folder / "kept.csv").string());
    ASSERT_TRUE(ReportExporter::saveReportFile(path, "older"));
    ASSERT_TRUE(ReportExporter::saveReportFile(path, "old"));
    EXPECT_FALSE(
        ReportExporter::saveReportFile(QString::fromStdString((folder / "none" / "x.csv").string()), "new"));
    EXPECT_EQ(reportExporterFile(folder / "kept.csv"), "old");

    // A disk that takes a few bytes only: a report held in the file's buffer
    // until the commit, and one larger than the buffer, both leave the old file.
    for (const int size : {50, 100'000}) {
        // Starts as true, so a false afterwards can only come from the call. The inner block
        // destroys the limit and the signal object before the checks read the file.
        bool saved = true;
        {
            const test::FileSizeSignalAsTheTerminalSetsIt signal;
            test::FileSizeLimit full(10);
            saved = ReportExporter::saveReportFile(path, QByteArray(size, 'x'));
        }
        EXPECT_FALSE(saved) << size;
        EXPECT_EQ(reportExporterFile(folder / "kept.csv"), "old") << size;
    }
}

} // namespace
} // namespace quantelo
