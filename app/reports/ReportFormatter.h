#pragma once

// One report table received from the platform, turned into what the user
// takes away: an HTML document (text, or UTF-16 data for an HTML file), CSV
// data, a PDF or a printed copy of the rendered document.
//
// The document is one line of markup (no line break outside the texts):
// style, a title block (logo, "Date:", "Owner:", and "From:"/"To:" when a
// period is set), then the table with the report's name as caption, one
// header row and one "alternateRow" row per report row. Cell texts that are
// keys of the string table are shown translated; headers and the name are
// not. Every text from the server (name, owner, headers, cells) is escaped,
// so none becomes markup.
//
// CSV: the header line and one line per row, the fields joined by ", " and
// each line ended by a line feed. A field holding a comma, a quote or a line
// break is quoted (quotes doubled); one starting with "=", "+", "-" or "@"
// that is not a plain number gets a leading "'" so that a spreadsheet reads
// it as text.
//
// Files are UTF-16 with a byte-order mark, little-endian.
//
// Threads: the fields are set on the caller's thread before the first
// request. makeHTMLData, makeHTMLString and makeCSVData build on the
// formatter's own serial queue, one after the other in the order asked, and
// call back there; queued work holds the formatter weakly and does nothing
// once it is gone. The PDF and printing routines use Qt's text document and
// belong on the main thread.

#include "foundation/dates/DateUtils.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;
class QString;
class QTextDocument;

namespace quantelo {

class SerialQueue;

class ReportFormatter : public std::enable_shared_from_this<ReportFormatter> {
public:
    using Row = std::map<std::string, std::string>;
    using Rows = std::shared_ptr<const std::vector<Row>>;

    // The local dates of a report's period, each optional.
    struct Period {
        std::optional<Date> from;
        std::optional<Date> to;
    };

    // A formatter of the headers (in column order) and the rows (read by
    // header text), captioned with the report's name.
    static std::shared_ptr<ReportFormatter> make(std::vector<std::string> headers, Rows rows,
                                                 std::string reportName);
    ~ReportFormatter();
    ReportFormatter(const ReportFormatter&) = delete;
    ReportFormatter& operator=(const ReportFormatter&) = delete;

    const std::string& reportName() const { return reportName_; }

    // The login shown as owner; without one the document is empty.
    void setOwner(std::optional<std::string> login) { owner_ = std::move(login); }
    // The period of the From and To lines; none leaves both out.
    void setPeriod(std::optional<Period> period) { period_ = period; }
    // The clock of the "Date:" line and of the To date's bound (tests).
    void setClock(std::function<Date()> now) { now_ = std::move(now); }

    // The whole document; the empty text without an owner.
    std::string buildHTML() const;
    std::string buildCSV() const;

    // The text as UTF-16 with a byte-order mark; nothing when the text is not
    // valid UTF-8.
    static std::optional<QByteArray> utf16Data(std::string_view text);

    // On the formatter's queue; either callback may be empty.
    void makeHTMLData(std::function<void(const QByteArray&)> completion, std::function<void()> failure);
    void makeHTMLString(std::function<void(const std::string&)> completion);
    void makeCSVData(std::function<void(const QByteArray&)> completion, std::function<void()> failure);

    // The document laid out for pages of the device (the logo registered).
    std::unique_ptr<QTextDocument> makeTextDocument() const;
    // The document as a PDF at A4 width; nothing, with the reason, on failure.
    std::optional<QByteArray> makePDFData(QString* error = nullptr) const;
    // Prints the document on the device (a printer or a PDF writer).
    void printTo(QPagedPaintDevice& device) const;

    // The field escaped for HTML, and for a CSV line.
    static std::string escapedHTML(std::string_view text);
    static std::string escapedCSVField(std::string_view text);

private:
    ReportFormatter(std::vector<std::string> headers, Rows rows, std::string reportName);

    std::string cellText(const Row& row, const std::string& header) const;
    std::string titleBlock(const std::string& owner) const;
    std::string logoElement() const;

    const std::vector<std::string> reportHeaders_;
    const Rows reportRows_;
    const std::string reportName_;
    std::optional<std::string> owner_;
    std::optional<Period> period_;
    std::function<Date()> now_;
    std::shared_ptr<SerialQueue> reportQueue_;
};

} // namespace quantelo
