/*
 * Checks the HTML, CSV, PDF and UTF-16 output of ReportFormatter against exact strings. Most tests
 * build their report through the fixture, which fixes the owner, the title and the clock so that
 * printed dates can be predicted; the others call make directly to try other titles, a missing
 * owner or null rows. Expected dates are built with the same local-zone helpers as the input
 * dates, so the results don't depend on the machine's time zone. The synchronous builders are
 * tested first, then the queued versions are compared with them, and the last tests lay the HTML
 * out as a PDF and as a painted page.
 */
#include "reports/ReportFormatter.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace quantelo {
namespace {

using Row = ReportFormatter::Row;

// Takes the fields as wall-clock time in the system zone, which is also the zone
// reportFormatterLocalText prints in, so a date made here for 15:00 reads 15:00 again in the
// expected text.
Date reportFormatterDate(int year, int month, int day, int hour) {
    const QDateTime moment(QDate(year, month, day), QTime(hour, 0), QTimeZone::systemTimeZone());
    return Date(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

std::string reportFormatterLocalText(Date date) {
    return QDateTime::fromMSecsSinceEpoch(date.time_since_epoch().count(), QTimeZone::systemTimeZone())
        .toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"))
        .toStdString();
}

// Counts matches that don't overlap, as each search resumes after the whole of the last match:
// "aa" is found twice in "aaaa". The part must not be empty, or the search would never advance.
std::size_t reportFormatterCount(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class ReportFormatterTest : public ::testing::Test {
protected:
    // Runs before each test body, so the Qt application and the string tables' folder are in place
    // before a formatter translates a key or lays out text.
    ReportFormatterTest() {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }

    // The title carries angle brackets on purpose, so every report made here also passes markup
    // characters through the HTML builder. The rows move into a shared const vector, which is the
    // form make takes.
    static std::shared_ptr<ReportFormatter> formatter(std::vector<std::string> headers,
                                                      std::vector<Row> rows) {
        auto made = ReportFormatter::make(
            std::move(headers), std::make_shared<const std::vector<Row>>(std::move(rows)), "Trades <daily>");
        made->setOwner("trader");
        // A fixed "now" of 28 December 2026, 15:00 local time. The title block prints it, and it
        // is also the limit against which a period's end is compared.
        made->setClock([] { return reportFormatterDate(2026, 12, 28, 15); });
        return made;
    }
};

TEST_F(ReportFormatterTest, CellsFollowTheHeadersAndKeysAreTranslatedInCellsOnly) {
    // A value only under the second header; a cell that is a string-table key;
    // the same key as a header.
    const auto report =
        formatter({"Side", "general.marketOperation.buy"},
                  {{{"general.marketOperation.buy", "7"}}, {{"Side", "general.marketOperation.buy"}}});
    const std::string html = report->buildHTML();
    // The first row has no "Side" value, so its first cell is empty and just the two padding
    // spaces remain between the tags. Cells are looked up by header, not by their position in the
    // row.
    EXPECT_NE(
        html.find(
            "<tr class='alternateRow'> <td class='string_cell'>  </td><td class='string_cell'> 7 </td></tr>"),
        std::string::npos);
    EXPECT_NE(html.find("<td class='string_cell'> Buy </td>"), std::string::npos);
    EXPECT_NE(html.find("<th class='header_cell'> general.marketOperation.buy </th>"), std::string::npos);
    // Fields are joined by a comma and a space even when empty: a missing first value gives ", 7"
    // and a missing last one gives "Buy, " with its trailing space. The key stays as it is in the
    // header line but becomes "Buy" in the cell.
    EXPECT_EQ(report->buildCSV(), "Side, general.marketOperation.buy\n, 7\nBuy, \n");
}

TEST_F(ReportFormatterTest, TitleBlockShowsThePeriodItHas) {
    const Date now = reportFormatterDate(2026, 12, 28, 15);
    const Date earlier = reportFormatterDate(2026, 12, 1, 9);
    const Date later = reportFormatterDate(2027, 1, 5, 9);
    const std::string dateLine =
        "Date:&nbsp&nbsp</nobr></td> <td style='width :130; text-align:right; border:0px; "
        "solid #DCDADC;'><nobr>" +
        reportFormatterLocalText(now) + "</nobr>";
    // With no period, the owner's row is followed by a row holding a single blank cell, and the
    // table closes there.
    const std::string noPeriodEnd = "<nobr>trader</nobr></td></tr></tr><tr> <td style='border:0px solid "
                                    "#DCDADC;'><nobr> </nobr></td></table>";
    const std::string fromOnlyEnd =
        "<nobr>" + reportFormatterLocalText(earlier) + "</nobr></td></tr><tr></table>";
    struct Case {
        const char* name;
        std::optional<ReportFormatter::Period> period;
        std::string expected;
        std::vector<std::string> absent;
    };
    // Each case pairs a fragment that must appear with texts that must not. In the last one the
    // end, 5 January 2027, lies after the fixed clock, so "To:" shows 28 December 2026 15:00 and
    // the later date appears nowhere. An end of 1 December is already past and is shown unchanged.
    const std::vector<Case> cases = {
        {"no period", std::nullopt, noPeriodEnd, {"From:", "To:"}},
        {"from only", ReportFormatter::Period{earlier, std::nullopt}, fromOnlyEnd, {"To:"}},
        {"to in the past",
         ReportFormatter::Period{earlier, earlier},
         "To:&nbsp&nbsp</nobr></td> <td style='width :130; text-align:right; border:0px; solid "
         "#DCDADC;'><nobr>" +
             reportFormatterLocalText(earlier) + "</nobr></td></tr></table>",
         {}},
        {"to in the future shows now",
         ReportFormatter::Period{earlier, later},
         "<nobr>To:&nbsp&nbsp</nobr></td> <td style='width :130; text-align:right; border:0px; solid "
         "#DCDADC;'><nobr>" +
             reportFormatterLocalText(now) + "</nobr></td></tr></table>",
         {reportFormatterLocalText(later)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto report = formatter({"A"}, {});
        report->setPeriod(c.period);
        const std::string html = report->buildHTML();
        EXPECT_NE(html.find(dateLine), std::string::npos);
        EXPECT_NE(html.find(c.expected), std::string::npos) << html;
        for (const auto& text : c.absent) {
            EXPECT_EQ(html.find(text), std::string::npos) << text;
        }
    }
}

TEST_F(ReportFormatterTest, DocumentShapeRowsAndEscaping) {
    // Ten equal rows with markup in the cell; the fourth is then replaced by one with a line
    // break, so exactly one newline is expected in the whole document.
    std::vector<Row> rows(10, Row{{"Name", "<b>x</b>"}});
    rows[3] = Row{{"Name", "line\nbreak"}};
    const auto report =
        ReportFormatter::make({"Name", "Q&A"}, std::make_shared<const std::vector<Row>>(rows), "R<script>");
    report->setOwner("o'neil");
    const std::string html = report->buildHTML();
    // rfind from position 0 can match at the very start alone, which makes this a prefix test.
    EXPECT_EQ(html.rfind("<HTML><head><style type='text/css'> body{", 0), 0U);
    // The closing text is 23 characters long, counting its leading space.
    EXPECT_EQ(html.substr(html.size() - 23), " </table></body></HTML>");
    EXPECT_EQ(reportFormatterCount(html, "<tr class='alternateRow'>"), 10U);
    // All ten data rows carry the alternateRow class; the eleventh match is a row with a different
    // class.
    EXPECT_EQ(reportFormatterCount(html, "<tr class="), 11U);
    EXPECT_NE(html.find("<td class='string_cell'> &lt;b&gt;x&lt;/b&gt; </td>"), std::string::npos);
    EXPECT_NE(html.find("<th class='header_cell'> Q&amp;A </th>"), std::string::npos);
    EXPECT_NE(html.find("<h4 style='text-align:center'>R&lt;script&gt; </h4>"), std::string::npos);
    EXPECT_NE(html.find("<nobr>o&#39;neil</nobr>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    // The only line break is the one inside a cell.
    EXPECT_EQ(reportFormatterCount(html, "\n"), 1U);
    EXPECT_NE(html.find("line\nbreak"), std::string::npos);
    // A PNG file starts with a fixed signature, and its base64 form starts with "iVBOR", so this
    // shows that a PNG is embedded in the page itself.
    EXPECT_NE(html.find("<img src='data:image/png;base64,iVBOR"), std::string::npos);
}

TEST_F(ReportFormatterTest, NoOwnerGivesAnEmptyDocument) {
    // No owner is set here, which leaves the HTML empty, while the CSV doesn't need one. Null rows
    // count as no rows, so the header line remains; without headers even its newline goes.
    const auto report = ReportFormatter::make({"A"}, nullptr, "R");
    EXPECT_EQ(report->buildHTML(), "");
    EXPECT_EQ(report->buildCSV(), "A\n");
    EXPECT_EQ(ReportFormatter::make({}, nullptr, "R")->buildCSV(), "");
}

TEST_F(ReportFormatterTest, CSVFieldsAreQuotedAndFormulasNeutralised) {
    // Two rules combine here. A comma, quote, newline or carriage return puts the field in quotes,
    // with inner quotes doubled. A field that could start a formula gets a leading apostrophe,
    // unless it is a signed number: "-12.50" stays as it is and "-1,250.00" is quoted for its
    // comma, but a lone "-" is marked. When both apply, the apostrophe goes inside the quotes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"=1+1", "'=1+1"},
        {"+cmd", "'+cmd"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-12.50", "-12.50"},
        {"+3", "+3"},
        {"-1,250.00", "\"-1,250.00\""},
        {"-", "'-"},
        {"=A1,B1", "\"'=A1,B1\""},
        {"\t=cmd", "'\t=cmd"},
        {"\r=cmd", "\"'\r=cmd\""},
        {"", ""},
    };
    for (const auto& [field, expected] : cases) {
        EXPECT_EQ(ReportFormatter::escapedCSVField(field), expected) << field;
    }
}

TEST_F(ReportFormatterTest, DataIsUTF16WithAByteOrderMark) {
    const auto data = ReportFormatter::utf16Data("A\xC3\xA9");
    ASSERT_TRUE(data);
    // FF FE marks little-endian order, then "A" becomes 41 00 and the two UTF-8 bytes of U+00E9
    // become E9 00: six bytes in all. The length is passed because the data contains zeros, and
    // the literal is split so that "A" isn't read as another hex digit of \xFE.
    EXPECT_EQ(*data, QByteArray("\xFF\xFE"
                                "A\0\xE9\0",
                                6));
    // C3 opens a two-byte UTF-8 sequence that never ends, so the conversion returns no value
    // rather than a replacement character.
    EXPECT_FALSE(ReportFormatter::utf16Data("bad \xC3"));
}

TEST_F(ReportFormatterTest, QueuedWorkCallsBackOffTheCallerInOrder) {
    const auto report = formatter({"A", "B"}, {{{"A", "1"}, {"B", "2"}}});
    std::promise<QByteArray> html;
    std::promise<QByteArray> csv;
    std::promise<std::string> text;
    // Has no lock: the callbacks are expected to run one after another, and the test reads it
    // after all three futures are ready. Each callback records its number before it sets its
    // promise, so the record is complete by then.
    std::vector<int> order;
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> offCaller{true};
    report->makeHTMLData(
        [&](const QByteArray& data) {
            order.push_back(1);
            offCaller = offCaller && std::this_thread::get_id() != caller;
            html.set_value(data);
        },
        {});
    report->makeCSVData(
        [&](const QByteArray& data) {
            order.push_back(2);
            csv.set_value(data);
        },
        {});
    report->makeHTMLString([&](const std::string& value) {
        order.push_back(3);
        text.set_value(value);
    });
    // The callbacks hold references to these locals, so all three results must arrive before the
    // test can go on to leave the scope.
    const QByteArray htmlData = html.get_future().get();
    const QByteArray csvData = csv.get_future().get();
    const std::string htmlText = text.get_future().get();
    EXPECT_TRUE(offCaller);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(htmlData.startsWith("\xFF\xFE<\0H\0"));
    // Both texts were built separately, and the fixed clock gives them the same date, so they can
    // be compared byte for byte.
    EXPECT_EQ(htmlData, *ReportFormatter::utf16Data(htmlText));
    EXPECT_EQ(csvData, *ReportFormatter::utf16Data("A, B\n1, 2\n"));

    // A failing text reaches the failure callback only.
    const auto broken = formatter({"A"}, {{{"A", "bad \xC3"}}});
    std::promise<bool> failed;
    // The promise's value tells which callback ran: true comes from the failure one. The cell ends
    // in a cut-off UTF-8 sequence, which utf16Data rejects.
    broken->makeCSVData([&](const QByteArray&) { failed.set_value(false); }, [&] { failed.set_value(true); });
    EXPECT_TRUE(failed.get_future().get());
}

TEST_F(ReportFormatterTest, PDFIsAnA4DocumentOfTheRows) {
    std::vector<Row> rows;
    for (int i = 0; i < 120; ++i) {
        rows.push_back({{"Name", "row " + std::to_string(i)}});
    }
    const auto report = formatter({"Name"}, rows);
    QString error;
    const auto pdf = report->makePDFData(&error);
    ASSERT_TRUE(pdf) << error.toStdString();
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    // The line ending after "/Type /Page" keeps the "/Type /Pages" tree node out of the count;
    // either kind of line ending is accepted.
    EXPECT_GE(reportFormatterCount(pdf->toStdString(), "/Type /Page\n") +
                  reportFormatterCount(pdf->toStdString(), "/Type /Page\r"),
              1U);
    // Text is looked for in the laid-out document rather than in the PDF's bytes. Row 119 is the
    // last of the 120, so finding it shows that the end wasn't cut off.
    const auto document = report->makeTextDocument();
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("row 119")));
    EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("trader")));
}

TEST_F(ReportFormatterTest, APrintedPageIsReadable) {
    std::vector<Row> rows;
    for (int i = 1; i <= 12; ++i) {
        // The remainders mix the values: odd trades are EUR/USD, and trades 3, 6, 9 and 12 are
        // sells, so both translated sides must appear in the text. Prices run from 1.0841 to
        // 1.0852.
        rows.push_back({{"Trade", "T-" + std::to_string(i)},
                        {"Symbol", i % 2 ? "EUR/USD" : "AAPL"},
                        {"Side", i % 3 ? "general.marketOperation.buy" : "general.marketOperation.sell"},
                        {"Quantity", std::to_string(i * 1000)},
                        {"Price", "1.08" + std::to_string(40 + i)}});
    }
    const auto report = formatter({"Trade", "Symbol", "Side", "Quantity", "Price"}, rows);
    report->setPeriod(
        ReportFormatter::Period{reportFormatterDate(2026, 12, 1, 0), reportFormatterDate(2026, 12, 2, 0)});
    const auto document = report->makeTextDocument();
    // An A4 page at 96 dots per inch.
    QImage page(794, 1123, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so without this fill the count of non-white pixels below
    // would mean nothing.
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read and saved.
        QPainter painter(&page);
        document->setPageSize(QSizeF(page.size()));
        document->drawContents(&painter);
    }
    const QString text = document->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Buy")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sell")));
    EXPECT_FALSE(text.contains(QStringLiteral("general.marketOperation")));
    EXPECT_TRUE(text.contains(QStringLiteral("T-12")));
    // The HTML writes its spaces as "&nbsp" without a semicolon; this checks that the text
    // document still turns them into spaces instead of showing them as letters.
    EXPECT_FALSE(text.contains(QStringLiteral("&nbsp")));
    // Counts pixels that aren't pure white in the top 400 lines, where the title block and first
    // rows fall. That area has 794 x 400 = 317,600 pixels, so the limit of 5000 asks for about 1.6
    // percent, enough to tell a printed page from a nearly blank one.
    int inked = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            inked += page.pixel(x, y) != QColor(Qt::white).rgb() ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 5000);
    // Keeps the page as a picture to look at; the result of the save isn't checked, so a failed
    // write doesn't fail the test.
    page.save(QString::fromStdString((test::artefactFolder("reports") / "report-printed-page.png").string()));
}

} // namespace
} // namespace quantelo
