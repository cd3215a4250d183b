/*
 * Runs one report command at a time, from the request through formatting to a saved file or a
 * print. start gives the command a generation number and asks for the report; replyArrived formats
 * the table, and dataReady offers the file to save. Replies return through the main queue holding
 * the exporter weakly, and a step whose generation is no longer current does nothing. That is how
 * a new command or cancel overrides work under way. The flags are set before changed() tells the
 * listener, which may read them at once.
 */
#include "reports/ReportExporter.h"

#include "messages/ReportMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "reports/ReportFormatter.h"

#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quantelo {

namespace {

constexpr const char* kNoReportForExport = "Errorr, no available report for this request";
constexpr const char* kNoReportForPrint = "Erorr, no available report for this request";
constexpr const char* kCannotSave = "Erorr, can't save";

} // namespace

std::shared_ptr<ReportExporter> ReportExporter::make(Dependencies dependencies) {
    // The exporter must be owned by a shared_ptr: the callbacks use weak_from_this, which would be
    // empty otherwise, and their results would be dropped.
    return std::shared_ptr<ReportExporter>(new ReportExporter(std::move(dependencies)));
}

ReportExporter::ReportExporter(Dependencies dependencies) : dependencies_(std::move(dependencies)) {}

QString ReportExporter::proposedFileName(ReportExportFormat format) {
    switch (format) {
    case ReportExportFormat::html: return QStringLiteral("report.html");
    case ReportExportFormat::csv: return QStringLiteral("report.csv");
    case ReportExportFormat::pdf: return QStringLiteral("rep.pdf");
    }
    return QStringLiteral("report");
}

void ReportExporter::console(const std::string& line) const {
    if (dependencies_.console) {
        dependencies_.console(line);
    } else {
        std::printf("%s\n", line.c_str());
        // Flushed so that the line appears at once even when the output is a pipe or a file and
        // therefore buffered.
        std::fflush(stdout);
    }
}

void ReportExporter::changed() {
    if (onStateChanged) {
        onStateChanged();
    }
}

void ReportExporter::exportReport(ReportExportFormat format, const SearchCriteria& criteria,
                                  const std::string& reportName) {
    const Command command = format == ReportExportFormat::html  ? Command::html
                            : format == ReportExportFormat::csv ? Command::csv
                                                                : Command::pdf;
    start(command, criteria, reportName);
}

void ReportExporter::printReport(const SearchCriteria& criteria, const std::string& reportName) {
    start(Command::print, criteria, reportName);
}

void ReportExporter::start(Command command, const SearchCriteria& criteria, const std::string& reportName) {
    assertOnMainThread();
    // Taking a new number makes the replies of any earlier command stale.
    const std::uint64_t generation = ++generation_;
    processing_ = true;
    // Exports lock until the report arrives; printing only shows as processing.
    locked_ = command != Command::print;
    showError_ = false;
    changed();
    const auto accountID = dependencies_.mainAccountID ? dependencies_.mainAccountID() : std::nullopt;
    // Without an account or a way to ask, the command ends within this call, so the listener hears
    // twice: once busy, once with the error.
    if (!accountID || !dependencies_.requestReport) {
        console(command == Command::print ? kNoReportForPrint : kNoReportForExport);
        processing_ = false;
        locked_ = false;
        showError_ = true;
        changed();
        return;
    }
    // The reply is handled with copies taken now: the panel may change its
    // criteria or report kind while the request is on its way.
    std::optional<SearchCriteria> period;
    // Only HTML and PDF get a period; for CSV and print it stays empty and the formatter is not
    // given one.
    if (command == Command::html || command == Command::pdf) {
        period = criteria;
    }
    dependencies_.requestReport(*accountID, criteria,
                                [weak = weak_from_this(), generation, command, period = std::move(period),
                                 reportName](const Table& table, const std::optional<std::string>&) {
                                    // The reply may come on another thread, so the table is copied
                                    // into a main-queue task, where the generation and flags can
                                    // be read without a lock. The error text that comes with the
                                    // reply is not used.
                                    MainQueue::async([weak, generation, command, period, reportName, table] {
                                        if (const auto self = weak.lock()) {
                                            self->replyArrived(generation, command, table, period,
                                                               reportName);
                                        }
                                    });
                                });
}

void ReportExporter::cancel() {
    assertOnMainThread();
    // The request itself is not stopped; its reply still arrives and is ignored. If the export was
    // number 5, this makes 6 current, and the reply carrying 5 changes nothing.
    ++generation_;
    processing_ = false;
    locked_ = false;
    changed();
}

void ReportExporter::replyArrived(std::uint64_t generation, Command command, const Table& table,
                                  const std::optional<SearchCriteria>& criteria,
                                  const std::string& reportName) {
    if (!isCurrent(generation)) {
        return;
    }
    // Only a missing table means that there is no report; one without rows is still formatted.
    if (!table) {
        console(command == Command::print ? kNoReportForPrint : kNoReportForExport);
        processing_ = false;
        locked_ = false;
        showError_ = true;
        changed();
        return;
    }
    formatter_ = ReportFormatter::make(table->headerRow, table->mutableRows, reportName);
    formatter_->setOwner(dependencies_.ownerLogin ? dependencies_.ownerLogin() : std::nullopt);
    if (criteria) {
        formatter_->setPeriod(ReportFormatter::Period{criteria->fromDateLocal(), criteria->toDateLocal()});
    }
    // The lock ends once the report is here, while processing_ stays set until the data is ready
    // or the command fails.
    locked_ = false;
    changed();

    // The generation travels along here too, so cancelling during formatting also discards the
    // finished data.
    const auto post = [weak = weak_from_this(), generation, command](const QByteArray& data) {
        MainQueue::async([weak, generation, command, data] {
            if (const auto self = weak.lock()) {
                self->dataReady(generation, command, data);
            }
        });
    };
    // A text that cannot be encoded ends the command with the error flag.
    const auto failure = [weak = weak_from_this(), generation](std::string line) {
        return [weak, generation, line = std::move(line)] {
            MainQueue::async([weak, generation, line] {
                if (const auto self = weak.lock()) {
                    self->failed(generation, line);
                }
            });
        };
    };
    // HTML and CSV answer through the callbacks, whereas the PDF is made within this call and is
    // passed on or refused directly.
    switch (command) {
    case Command::html: formatter_->makeHTMLData(post, failure("html saving error")); break;
    case Command::csv: formatter_->makeCSVData(post, failure("csv saving error")); break;
    case Command::pdf: {
        QString error;
        const auto pdf = formatter_->makePDFData(&error);
        if (!pdf) {
            this->failed(generation, "Could not create pdf: " + error.toStdString());
            return;
        }
        dataReady(generation, command, *pdf);
        break;
    }
    case Command::print: {
        // Processing ends before the print function is called, so the panel is not shown as busy
        // for as long as that call lasts.
        processing_ = false;
        changed();
        if (dependencies_.print) {
            dependencies_.print(formatter_);
        }
        break;
    }
    }
}

void ReportExporter::failed(std::uint64_t generation, const std::string& line) {
    if (!isCurrent(generation)) {
        return;
    }
    // locked_ needs no reset here: replyArrived cleared it before any formatting that could fail.
    console(line);
    processing_ = false;
    showError_ = true;
    changed();
}

void ReportExporter::dataReady(std::uint64_t generation, Command command, const QByteArray& data) {
    if (!isCurrent(generation)) {
        return;
    }
    // The work counts as finished before the user picks a file. Without a chooser the data is
    // dropped and no error is shown.
    processing_ = false;
    changed();
    if (!dependencies_.chooseFile) {
        return;
    }
    const ReportExportFormat format = command == Command::html  ? ReportExportFormat::html
                                      : command == Command::csv ? ReportExportFormat::csv
                                                                : ReportExportFormat::pdf;
    dependencies_.chooseFile(proposedFileName(format),
                             [weak = weak_from_this(), format, data](std::optional<QString> path) {
                                 // The generation is not checked from here on: a command started
                                 // or cancelled while the chooser is open does not stop this save,
                                 // which uses its own copy of the data. No path, or an empty one,
                                 // means that nothing is written or reported.
                                 const auto self = weak.lock();
                                 if (!self || !path || path->isEmpty()) {
                                     return;
                                 }
                                 QString reason;
                                 const bool saved = saveReportFile(*path, data, &reason);
                                 // The report was there: the user is told the
                                 // file and why it was refused, not that no
                                 // report is available.
                                 if (!saved && self->dependencies_.saveRefused) {
                                     self->dependencies_.saveRefused(*path, reason);
                                 }
                                 if (format == ReportExportFormat::pdf) {
                                     self->console(saved ? "Successfully created and saved pdf\u2026"
                                                         : "Could not _save_ pdf: " + path->toStdString());
                                 } else if (!saved) {
                                     self->console(kCannotSave);
                                 }
                             });
}

bool ReportExporter::saveReportFile(const QString& path, const QByteArray& data, QString* reason) {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // save leaves an existing file as it was.
    QSaveFile file(path);
    // The system's words for the call that failed; the file's own where the
    // system said nothing.
    const auto refused = [&file, reason](int error) {
        if (reason != nullptr) {
            *reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
        }
        return false;
    };
    // Cleared so that a code left by some earlier call is not reported as the reason. With errno
    // still 0 after a failure, the file's own error text is used.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        return refused(errno);
    }
    // A write may only fill the file's buffer: a disk that refuses the bytes
    // says so at the flush, which must come before the commit.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        // Called for the reason alone, and before cancelWriting, so that the error is taken while
        // it is still that of the failed write. The commit after a cancel discards the temporary
        // file.
        refused(errno);
        file.cancelWriting();
        file.commit();
        return false;
    }
    // refused always answers false, so the result is true only when the commit succeeded, and the
    // reason is filled only when it did not.
    return file.commit() || refused(errno);
}

} // namespace quantelo
