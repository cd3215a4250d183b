#pragma once

// The road from the reports panel's export and print commands to a file or a
// printout. Each command asks the platform for the report anew with a copy of
// the panel's criteria, waits for the whole reply, hands it to a
// ReportFormatter and then offers a file dialog ("report.html",
// "report.csv", "rep.pdf") or prints.
//
// A reply belongs to the command that asked for it: a cancelled command's
// reply, or one overtaken by a later command, is dropped, so the file dialog
// always proposes the format the user asked for last. A command that cannot
// be sent (no main account, no connection) ends at once with the error flag.
//
// Files are written aside and swapped in, so a failed write leaves an earlier
// file whole.
//
// Threads: the commands, the state and the callbacks of the dependencies on
// the main thread; the request's completion may come on any thread and only
// posts to the main queue. Queued work holds the exporter weakly: once the
// panel has dropped it, a late reply shows nothing.

#include "protocol/SearchCriteria.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class ReportFormatter;
class ReportTableMessage;

enum class ReportExportFormat { html = 0, csv = 1, pdf = 2 };

class ReportExporter : public std::enable_shared_from_this<ReportExporter> {
public:
    using Table = std::shared_ptr<const ReportTableMessage>;
    using ReplyCompletion = std::function<void(const Table& table, const std::optional<std::string>& error)>;

    struct Dependencies {
        // The user's main account, nothing when there is none.
        std::function<std::optional<std::int64_t>()> mainAccountID;
        // Sends the request; the completion once, on any thread.
        std::function<void(std::int64_t accountID, const SearchCriteria& criteria,
                           ReplyCompletion completion)>
            requestReport;
        // The login shown as the document's owner.
        std::function<std::optional<std::string>()> ownerLogin;
        // Lets the user pick where to save, proposing the name; the callback
        // with the chosen path, or nothing when the user cancelled.
        std::function<void(const QString& proposedName, std::function<void(std::optional<QString>)> chosen)>
            chooseFile;
        // Prints the formatter's document (the print dialog, then the printer).
        std::function<void(const std::shared_ptr<ReportFormatter>& formatter)> print;
        // A line for the console; standard output when not given.
        std::function<void(const std::string& line)> console;
        // The chosen file could not be written: its path and the system's
        // reason, for the user.
        std::function<void(const QString& path, const QString& reason)> saveRefused;
    };

    static std::shared_ptr<ReportExporter> make(Dependencies dependencies);
    ReportExporter(const ReportExporter&) = delete;
    ReportExporter& operator=(const ReportExporter&) = delete;

    static QString proposedFileName(ReportExportFormat format);

    // Locks the panel and asks for the report under the name.
    void exportReport(ReportExportFormat format, const SearchCriteria& criteria,
                      const std::string& reportName);
    // Asks for the report and prints it; the panel is not locked.
    void printReport(const SearchCriteria& criteria, const std::string& reportName);
    // Stops waiting: the reply of the running command is dropped.
    void cancel();

    bool isProcessing() const { return processing_; }
    bool isLocked() const { return locked_; }
    bool showError() const { return showError_; }
    // The formatter of the latest reply.
    const std::shared_ptr<ReportFormatter>& reportFormatter() const { return formatter_; }
    // Called on the main thread after the state above changed.
    std::function<void()> onStateChanged;

    // Writes the data to the path aside and swaps it in; false on failure,
    // with the system's reason in `reason` when given.
    static bool saveReportFile(const QString& path, const QByteArray& data, QString* reason = nullptr);

private:
    enum class Command { html, csv, pdf, print };

    explicit ReportExporter(Dependencies dependencies);

    void start(Command command, const SearchCriteria& criteria, const std::string& reportName);
    void replyArrived(std::uint64_t generation, Command command, const Table& table,
                      const std::optional<SearchCriteria>& criteria, const std::string& reportName);
    void dataReady(std::uint64_t generation, Command command, const QByteArray& data);
    void failed(std::uint64_t generation, const std::string& line);
    bool isCurrent(std::uint64_t generation) const { return processing_ && generation == generation_; }
    void changed();
    void console(const std::string& line) const;

    Dependencies dependencies_;
    std::uint64_t generation_ = 0;
    bool processing_ = false;
    bool locked_ = false;
    bool showError_ = false;
    std::shared_ptr<ReportFormatter> formatter_;
};

} // namespace quantelo
