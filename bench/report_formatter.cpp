// A report of 20,000 rows and 12 columns, with a server text to escape in
// every row: (1) the HTML document, (2) the CSV text, each made on the
// formatter's queue off the main thread and timed from the request to its
// completion. Against a hand-written std::string append of the same markup,
// cell look-ups and escaping on a thread of its own.

#include "BenchRatios.h"

#include "foundation/locale/LanguageSwitch.h"
#include "reports/ReportFormatter.h"

#include <QApplication>

#include <QtEndian>

#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// With four kinds of cell repeating across twelve columns, each kind appears three times in a row.
// That makes 60,000 cells with angle brackets and quotes to escape.
constexpr int kReportFormatterRows = 20000;
constexpr int kReportFormatterColumns = 12;

// QApplication keeps references to argc and argv for its whole life, so both are static, as are
// the strings they point to. The count of 3 leaves out the closing nullptr. The offscreen platform
// needs no display. The application is never deleted, so its destructor does not run at exit.
QApplication& reportBenchApplication() {
    static int argc = 3;
    static char name[] = "bench_report_formatter";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct BenchReport {
    BenchReport() {
        // Every benchmark here reaches its data through this constructor, so the Qt application
        // exists before the first formatter is made.
        reportBenchApplication();
        for (int column = 0; column < kReportFormatterColumns; ++column) {
            headers.push_back("column " + std::to_string(column));
        }
        auto table = std::make_shared<std::vector<ReportFormatter::Row>>();
        table->reserve(kReportFormatterRows);
        for (int row = 0; row < kReportFormatterRows; ++row) {
            ReportFormatter::Row cells;
            for (int column = 0; column < kReportFormatterColumns; ++column) {
                std::string text;
                // Row 5 gives "100005", "EUR/USD", "-5.50" and Fill <5> at "1.0841", partly. The
                // third tests the signed number that must not be taken for a formula, the last
                // needs escaping in both HTML and CSV.
                switch (column % 4) {
                case 0: text = std::to_string(100000 + row); break;
                case 1: text = "EUR/USD"; break;
                case 2:
                    text = "-";
                    text += std::to_string(row % 97);
                    text += ".50";
                    break;
                default:
                    text = "Fill <";
                    text += std::to_string(row);
                    text += "> at \"1.0841\", partly";
                    break;
                }
                cells.emplace(headers[static_cast<std::size_t>(column)], std::move(text));
            }
            table->push_back(std::move(cells));
        }
        rows = table;
    }

    // Each call makes a new formatter over the same shared rows. The benchmarks call it inside the
    // timed loop, so its construction is measured but the building of the table is not.
    std::shared_ptr<ReportFormatter> formatter() const {
        auto made = ReportFormatter::make(headers, rows, "Trades Report");
        made->setOwner(std::string("demo"));
        return made;
    }

    std::vector<std::string> headers;
    ReportFormatter::Rows rows;
};

// Built on the first call and then shared. The benchmarks call this ahead of their loops, which
// keeps the building out of the measured time.
const BenchReport& benchReport() {
    static const BenchReport report;
    return report;
}

// The cell as the document shows it: empty, or the text (translated when a
// string key).
std::string anchorCell(const ReportFormatter::Row& row, const std::string& header) {
    // A missing cell and an empty one both end as an empty string, so localized() is not called
    // with an empty key.
    const auto found = row.find(header);
    return found == row.end() || found->second.empty() ? std::string() : localized(found->second);
}

// One pass over the source text, so the ampersand of an entity just written is not escaped again:
// "Fill <5>" becomes "Fill &lt;5&gt;".
void anchorEscapeHTML(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
}

// Accepts an optional sign, digits and at most one dot, with at least one digit. So "-5.50"
// passes, while "-", "1.2.3" and "1e5" do not.
bool anchorPlainNumber(const std::string& text) {
    std::size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    bool dot = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9') {
            digits = true;
        } else if (text[at] == '.' && !dot) {
            dot = true;
        } else {
            return false;
        }
    }
    return digits;
}

void anchorEscapeCSV(std::string& out, const std::string& text) {
    // A spreadsheet may read a text with one of these first characters as a formula. Plain numbers
    // are exempt, so "-5.50" stays a number while "-A1" gets an apostrophe in front.
    const bool formula = !text.empty() &&
                         (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@') &&
                         !anchorPlainNumber(text);
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos;
    // The quote opens before the apostrophe is written, so the apostrophe lies inside the field.
    // Inner quotes are doubled: "1.0841" within a quoted field is written as ""1.0841"".
    if (quoted) {
        out += '"';
    }
    if (formula) {
        out += '\'';
    }
    for (const char c : text) {
        out += c;
        if (quoted && c == '"') {
            out += '"';
        }
    }
    if (quoted) {
        out += '"';
    }
}

std::string anchorHTML(const BenchReport& report) {
    std::string html = "<HTML><head><style></style></head> <body > <table class ='table'> <caption "
                       "class='tableCaption'><h4 style='text-align:center'>Trades Report </h4></caption> <tr "
                       "class='headerRow'> ";
    for (const auto& header : report.headers) {
        html += "<th class='header_cell'> ";
        anchorEscapeHTML(html, header);
        html += " </th>";
    }
    html += "</tr> ";
    for (const auto& row : *report.rows) {
        html += "<tr class='alternateRow'> ";
        // Cells follow the order of the headers, not that of the row's own container. A row that
        // lacks a cell still writes an empty one, which keeps the later columns in place.
        for (const auto& header : report.headers) {
            html += "<td class='string_cell'> ";
            anchorEscapeHTML(html, anchorCell(row, header));
            html += " </td>";
        }
        html += "</tr>";
    }
    html += " </table></body></HTML>";
    return html;
}

std::string anchorCSV(const BenchReport& report) {
    std::string csv;
    for (std::size_t column = 0; column < report.headers.size(); ++column) {
        anchorEscapeCSV(csv, report.headers[column]);
        // A comma and a space stand between columns and a line feed after the last, so no line
        // ends in a separator.
        csv += column + 1 < report.headers.size() ? ", " : "\n";
    }
    for (const auto& row : *report.rows) {
        for (std::size_t column = 0; column < report.headers.size(); ++column) {
            anchorEscapeCSV(csv, anchorCell(row, report.headers[column]));
            csv += column + 1 < report.headers.size() ? ", " : "\n";
        }
    }
    return csv;
}

void BM_ReportHTML(benchmark::State& state) {
    const BenchReport& report = benchReport();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto formatter = report.formatter();
        std::promise<std::size_t> done;
        formatter->makeHTMLString([&done](const std::string& html) { done.set_value(html.size()); });
        // The wait blocks this thread until the callback has set the size, so the completion must
        // not depend on this thread being free to run it.
        size = done.get_future().get();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
// The work runs on another thread, whose time the CPU clock of this one would miss, so real time
// is measured.
BENCHMARK(BM_ReportHTML)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportHTMLAnchor(benchmark::State& state) {
    const BenchReport& report = benchReport();
    std::size_t size = 0;
    for (auto _ : state) {
        // Starting and joining a thread in each pass sets the cost of a hand-over against the
        // formatter's queue. The join also makes the plain write to size visible here.
        std::thread([&report, &size] { size = anchorHTML(report).size(); }).join();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ReportHTMLAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportCSV(benchmark::State& state) {
    const BenchReport& report = benchReport();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto formatter = report.formatter();
        std::promise<std::size_t> done;
        // Exactly one of the two callbacks may run, as a second set_value() would throw. The
        // failure callback sets 0, which ends the wait and shows up in the bytes counter.
        formatter->makeCSVData([&done](const QByteArray& data) { done.set_value(data.size()); },
                               [&done] { done.set_value(0); });
        size = done.get_future().get();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ReportCSV)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportCSVAnchor(benchmark::State& state) {
    const BenchReport& report = benchReport();
    std::size_t size = 0;
    for (auto _ : state) {
        std::thread([&report, &size] {
            // The same text as UTF-16 with its byte-order mark.
            const std::u16string wide = QString::fromStdString(anchorCSV(report)).toStdU16String();
            // The units copied in bulk, little-endian.
            std::string data(2 + wide.size() * 2, '\0');
            data[0] = '\xFF';
            data[1] = '\xFE';
            // The count is in units, not bytes, and the target starts after the mark.
            qToLittleEndian<char16_t>(wide.data(), static_cast<qsizetype>(wide.size()), data.data() + 2);
            size = data.size();
        }).join();
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ReportCSVAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Each pair names the measured benchmark first and its anchor second. UseRealTime() adds
// "/real_time" to the reported names, so the suffix has to be part of the text here.
const std::vector<bench::RatioPair> kReportFormatterRatios = {
    {"BM_ReportHTML/real_time", "BM_ReportHTMLAnchor/real_time"},
    {"BM_ReportCSV/real_time", "BM_ReportCSVAnchor/real_time"},
};

} // namespace quantelo

QUANTELO_BENCH_MAIN_WITH_RATIOS(quantelo::kReportFormatterRatios)
