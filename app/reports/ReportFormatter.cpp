#include "reports/ReportFormatter.h"

#include "controls/views/ImageUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/SerialQueue.h"

#include <QBuffer>
#include <QDateTime>
#include <QPageSize>
#include <QPdfWriter>
#include <QStringDecoder>
#include <QTextDocument>
#include <QTimeZone>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

constexpr std::string_view kReportQueueLabel = "com.report.formatter.background.queue";
constexpr std::string_view kLogoImageName = "loginLogoDark";

constexpr std::string_view kStyle =
    "<style type='text/css'> body{ font-family: Tahoma, Verdana; font-size: 11px;} .table { "
    "font-size: 11px; font-weight: normal; color: #333333; background-color: #F0F0F0; "
    "border-spacing: 1px; border-collapse: collapse; border:1px solid #232323;}   .headerRow{ "
    "font-size: 11px; font-weight: bold; color: #555555; background-color: #C8C8C8; "
    "}.tableCaption { font-size: 11px; font-weight: bold;  padding-top: 5px; padding-left: 0px;  "
    "padding-right: 7px;  padding-bottom: 5px;  text-align:left;  border:0px solid #232323;        "
    "       border-spacing: 0px;} .header_cell{ padding-top: 3px; padding-left: 7px; "
    "padding-right: 7px; padding-bottom: 3px; text-align:center;   border:1px solid #232323;}  "
    ".string_cell{ padding-top: 3px; padding-left: 3px; padding-right: 3px; padding-bottom: 3px; "
    "text-align:left;   border:1px solid #232323;}       .comment_cell{ padding-top: 3px; "
    "padding-left: 0px; padding-right: 3px; padding-bottom: 3px; text-align:left;   border:0px "
    "solid #232323;}    .int_cell{ padding-top: 3px; padding-left: 3px; padding-right: 3px; "
    "padding-bottom: 3px; text-align:right;   border:1px solid #232323;}      .alternateRow{ "
    "background-color: #F5F5F5;}           html, body { scrollbar-3dlight-color:#5A5A5A; "
    "scrollbar-arrow-color:#949494; scrollbar-highlight-color: #5A5A5A; scrollbar-face-color: "
    "#E1E1E1; scrollbar-shadow-color:#5A5A5A; scrollbar-darkshadow-color:#5A5A5A; "
    "scrollbar-track-color: #DCDCDC; }  </style>";

constexpr std::string_view kTitleStart =
    "style='background-color: #F5F5F5;'><table border='1' width='100%' align='center' "
    "class='table' style='font-family : Tahoma !important; font-size:10; border:0px solid "
    "#DCDADC;'><tr height='50px'> <td width='100%' style='border:0px solid #DCDADC;' "
    "colspan='3'>";
constexpr std::string_view kLabelCell =
    " <td style='width :110; text-align:right; border:0px; solid #DCDADC;'><nobr>";
constexpr std::string_view kValueCell =
    "&nbsp&nbsp</nobr></td> <td style='width :130; text-align:right; border:0px; solid "
    "#DCDADC;'><nobr>";
constexpr std::string_view kBlankCell = "<td style='border:0px solid #DCDADC;'><nobr> </nobr></td>";

std::string reportDateText(Date date) {
    const auto dateTime =
        QDateTime::fromMSecsSinceEpoch(date.time_since_epoch().count(), QTimeZone::systemTimeZone());
    return dateTime.toString(QStringLiteral("yyyy.MM.dd' 'HH:mm:ss")).toStdString();
}

// "-12.50", "+3", "1,250.00": a number a spreadsheet reads as such.
bool isPlainNumber(std::string_view text) {
    std::size_t index = 0;
    if (index < text.size() && (text[index] == '-' || text[index] == '+')) {
        ++index;
    }
    bool digits = false;
    bool point = false;
    for (; index < text.size(); ++index) {
        const char c = text[index];
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == ',' && digits && !point) {
            continue;
        } else {
            return false;
        }
    }
    return digits && text.back() != '.' && text.back() != ',';
}

} // namespace

std::shared_ptr<ReportFormatter> ReportFormatter::make(std::vector<std::string> headers, Rows rows,
                                                       std::string reportName) {
    return std::shared_ptr<ReportFormatter>(
        new ReportFormatter(std::move(headers), std::move(rows), std::move(reportName)));
}

ReportFormatter::ReportFormatter(std::vector<std::string> headers, Rows rows, std::string reportName)
    : reportHeaders_(std::move(headers)),
      reportRows_(rows ? std::move(rows) : std::make_shared<const std::vector<Row>>()),
      reportName_(std::move(reportName)), now_(&dateNow),
      reportQueue_(std::make_shared<SerialQueue>(std::string(kReportQueueLabel))) {}

ReportFormatter::~ReportFormatter() = default;

std::string ReportFormatter::escapedHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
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
    return out;
}

std::string ReportFormatter::escapedCSVField(std::string_view text) {
    std::string field;
    // A spreadsheet reads a field starting with one of these as a formula
    // (a tab or a carriage return before one too): an apostrophe keeps it text.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos &&
        !isPlainNumber(text)) {
        field += '\'';
    }
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

std::string ReportFormatter::cellText(const Row& row, const std::string& header) const {
    const auto found = row.find(header);
    if (found == row.end() || found->second.empty()) {
        return {};
    }
    return localized(found->second);
}

std::string ReportFormatter::logoElement() const {
    const QImage logo = namedImage(QString::fromUtf8(kLogoImageName.data(), kLogoImageName.size()));
    if (logo.isNull()) {
        return {};
    }
    const auto base64 = pngBase64String(logo);
    if (!base64) {
        return {};
    }
    return "<img src='data:image/png;base64," + base64->toStdString() + "'>";
}

std::string ReportFormatter::titleBlock(const std::string& owner) const {
    const Date now = now_();
    std::string block(kTitleStart);
    block += logoElement();
    block += "</td></tr><tr> <td style='font-size:12; font-weight: bold; border: 0px; width:100%; "
             "solid #DCDADC;'><nobr> </nobr></td>";
    block += kLabelCell;
    block += "Date:";
    block += kValueCell;
    block += reportDateText(now);
    block += "</nobr></td></tr><tr> ";
    block += kBlankCell;
    block += kLabelCell;
    block += "Owner:";
    block += kValueCell;
    block += escapedHTML(owner);
    block += "</nobr></td></tr></tr><tr> ";
    block += kBlankCell;
    if (period_ && period_->from) {
        block += kLabelCell.substr(1);
        block += "From:";
        block += kValueCell;
        block += reportDateText(*period_->from);
        block += "</nobr></td></tr><tr>";
    }
    if (period_ && period_->to) {
        block += kBlankCell;
        block += kLabelCell;
        block += "To:";
        block += kValueCell;
        block += reportDateText(std::min(*period_->to, now));
        block += "</nobr></td></tr>";
    }
    block += "</table>";
    return block;
}

std::string ReportFormatter::buildHTML() const {
    if (!owner_) {
        return {};
    }
    std::string html = "<HTML><head>";
    html += kStyle;
    html += "</head> <body ";
    html += titleBlock(*owner_);
    html += " <table class ='table'> <caption class='tableCaption'><h4 style='text-align:center'>";
    html += escapedHTML(reportName_);
    html += " </h4></caption> <tr class='headerRow'> ";
    for (const auto& header : reportHeaders_) {
        html += "<th class='header_cell'> ";
        html += escapedHTML(header);
        html += " </th>";
    }
    html += "</tr> ";
    for (const auto& row : *reportRows_) {
        html += "<tr class='alternateRow'> ";
        for (const auto& header : reportHeaders_) {
            html += "<td class='string_cell'> ";
            html += escapedHTML(cellText(row, header));
            html += " </td>";
        }
        html += "</tr>";
    }
    html += " </table></body></HTML>";
    return html;
}

std::string ReportFormatter::buildCSV() const {
    std::string csv;
    if (reportHeaders_.empty()) {
        return csv;
    }
    const auto appendLine = [&](auto&& fieldOf) {
        for (std::size_t column = 0; column < reportHeaders_.size(); ++column) {
            csv += escapedCSVField(fieldOf(reportHeaders_[column]));
            csv += column + 1 < reportHeaders_.size() ? ", " : "\n";
        }
    };
    appendLine([](const std::string& header) { return header; });
    for (const auto& row : *reportRows_) {
        appendLine([&](const std::string& header) { return cellText(row, header); });
    }
    return csv;
}

std::optional<QByteArray> ReportFormatter::utf16Data(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    // The byte-order mark, then every unit little-endian in one pass.
    QByteArray data(2 + decoded.size() * 2, Qt::Uninitialized);
    data[0] = static_cast<char>(0xFF);
    data[1] = static_cast<char>(0xFE);
    qToLittleEndian<char16_t>(decoded.utf16(), decoded.size(), data.data() + 2);
    return data;
}

void ReportFormatter::makeHTMLData(std::function<void(const QByteArray&)> completion,
                                   std::function<void()> failure) {
    reportQueue_->async(
        [weak = weak_from_this(), completion = std::move(completion), failure = std::move(failure)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            const auto data = utf16Data(self->buildHTML());
            if (data && completion) {
                completion(*data);
            } else if (!data && failure) {
                failure();
            }
        });
}

void ReportFormatter::makeHTMLString(std::function<void(const std::string&)> completion) {
    reportQueue_->async([weak = weak_from_this(), completion = std::move(completion)] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const std::string html = self->buildHTML();
        if (completion) {
            completion(html);
        }
    });
}

void ReportFormatter::makeCSVData(std::function<void(const QByteArray&)> completion,
                                  std::function<void()> failure) {
    reportQueue_->async(
        [weak = weak_from_this(), completion = std::move(completion), failure = std::move(failure)] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            const auto data = utf16Data(self->buildCSV());
            if (data && completion) {
                completion(*data);
            } else if (!data && failure) {
                failure();
            }
        });
}

std::unique_ptr<QTextDocument> ReportFormatter::makeTextDocument() const {
    auto document = std::make_unique<QTextDocument>();
    const std::string html = buildHTML();
    // The text document does not decode data addresses itself: the logo is
    // handed to it under the address the markup names.
    const std::string marker = "<img src='";
    if (const auto start = html.find(marker); start != std::string::npos) {
        const auto end = html.find('\'', start + marker.size());
        if (end != std::string::npos) {
            const QImage logo = namedImage(QString::fromUtf8(kLogoImageName.data(), kLogoImageName.size()));
            const auto address = html.substr(start + marker.size(), end - start - marker.size());
            document->addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(address)), logo);
        }
    }
    // Browsers read "&nbsp" without its semicolon; the text document shows it
    // as written.
    QString markup = QString::fromStdString(html);
    markup.replace(QStringLiteral("&nbsp&nbsp"), QStringLiteral("&nbsp;&nbsp;"));
    document->setHtml(markup);
    return document;
}

void ReportFormatter::printTo(QPagedPaintDevice& device) const {
    const auto document = makeTextDocument();
    document->print(&device);
}

std::optional<QByteArray> ReportFormatter::makePDFData(QString* error) const {
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly)) {
        if (error) {
            *error = buffer.errorString();
        }
        return std::nullopt;
    }
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QString::fromStdString(reportName_));
        printTo(writer);
    }
    buffer.close();
    if (!data.startsWith("%PDF")) {
        if (error) {
            *error = QStringLiteral("the PDF writer produced no document");
        }
        return std::nullopt;
    }
    return data;
}

} // namespace quantelo
