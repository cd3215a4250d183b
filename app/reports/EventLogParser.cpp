#include "reports/EventLogParser.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"
#include "platform/AppFolders.h"
#include "protocol/EventType.h"
#include "services/EventItem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QTimeZone>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <chrono>
#include <cstdio>
#include <limits>
#include <utility>

namespace quantelo {

namespace {

const QString kTitleAttribute = QStringLiteral("title");
const QString kTypeAttribute = QStringLiteral("eventType");
const QString kDateAttribute = QStringLiteral("date");
const QString kSubTitleAttribute = QStringLiteral("subTitle");
const QString kInformationAttribute = QStringLiteral("informationText");
const QString kKeyAttribute = QStringLiteral("key");
const QString kValueAttribute = QStringLiteral("value");

constexpr QStringView kRootElement = u"eventItems";
constexpr QStringView kItemElement = u"eventItem";
constexpr QStringView kRowsElement = u"rows";
constexpr QStringView kRowElement = u"eventKeyValue";

QString eventLogText(const std::string& text) { return QString::fromStdString(text); }

std::optional<std::string> attribute(const QXmlStreamAttributes& attributes, const QString& name) {
    if (!attributes.hasAttribute(name)) {
        return std::nullopt;
    }
    return attributes.value(name).toString().toStdString();
}

void writeEntry(QXmlStreamWriter& writer, const EventItem& item) {
    writer.writeStartElement(kItemElement.toString());
    writer.writeAttribute(QStringLiteral("title"), eventLogText(item.title));
    writer.writeAttribute(QStringLiteral("eventType"),
                          QString::number(static_cast<long long>(item.eventType)));
    writer.writeAttribute(QStringLiteral("date"), eventLogText(EventLogParser::dateText(item.date)));
    if (item.eventContent) {
        writer.writeAttribute(QStringLiteral("eventContent"), eventLogText(*item.eventContent));
    }
    if (item.subTitle) {
        writer.writeAttribute(QStringLiteral("subTitle"), eventLogText(*item.subTitle));
    }
    if (item.informationText) {
        writer.writeAttribute(QStringLiteral("informationText"), eventLogText(*item.informationText));
    }
    if (item.rows) {
        writer.writeStartElement(kRowsElement.toString());
        for (const EventKeyValue& row : *item.rows) {
            writer.writeStartElement(kRowElement.toString());
            writer.writeAttribute(QStringLiteral("key"), eventLogText(row.key));
            if (row.value) {
                writer.writeAttribute(QStringLiteral("value"), eventLogText(*row.value));
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void writeEntries(QXmlStreamWriter& writer, const EventLogParser::Events& items) {
    for (const auto& item : items) {
        if (item) {
            writeEntry(writer, *item);
        }
    }
}

// The old document with the entries appended as the root's last children;
// false when it is not well-formed or has no root.
bool copyWithEntries(const QByteArray& old, const EventLogParser::Events& items, QByteArray& out) {
    QXmlStreamReader reader(old);
    QXmlStreamWriter writer(&out);
    int depth = 0;
    bool appended = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError()) {
            return false;
        }
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 1) {
                writeEntries(writer, items);
                appended = true;
            }
            --depth;
        }
        writer.writeCurrentToken(reader);
    }
    return appended && !reader.hasError();
}

QByteArray newDocument(const EventLogParser::Events& items) {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    writer.writeStartElement(kRootElement.toString());
    writeEntries(writer, items);
    writer.writeEndElement();
    writer.writeEndDocument();
    return out;
}

// The broken file kept beside the new one, in place of an older copy.
void keepAside(const QString& path) {
    const QString aside = path + QString::fromLatin1(EventLogParser::kKeptAsideSuffix);
    QFile::remove(aside);
    if (!QFile::rename(path, aside)) {
        std::fprintf(stderr, "Event log: could not keep %s aside\n", path.toLocal8Bit().constData());
    }
}

std::shared_ptr<DateFormatter> fixedDateFormatter() {
    return FormatType::dateFormatter(std::nullopt, std::string(EventLogParser::kDateFormat),
                                     FormatType::Style::none, FormatType::Style::none,
                                     FormatType::posixLocale, FormatType::globalTimeZone());
}

// The written form read directly: "MM/dd/yyyy, HH:mm:ss.SSS" with Latin
// digits, in the formatters' zone. Reading thousands of entries per load,
// this spares the general formatter; anything else is left to it.
std::optional<Date> fixedFormDate(std::string_view text) {
    if (text.size() != 24 || text[2] != '/' || text[5] != '/' || text[10] != ',' || text[11] != ' ' ||
        text[14] != ':' || text[17] != ':' || text[20] != '.') {
        return std::nullopt;
    }
    bool digits = true;
    const auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t end = at + count; at < end; ++at) {
            digits = digits && text[at] >= '0' && text[at] <= '9';
            value = value * 10 + (text[at] - '0');
        }
        return value;
    };
    const int month = number(0, 2);
    const int day = number(3, 2);
    const int year = number(6, 4);
    const int hour = number(12, 2);
    const int minute = number(15, 2);
    const int second = number(18, 2);
    const int millisecond = number(21, 3);
    if (!digits || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const std::chrono::year_month_day civil{std::chrono::year(year),
                                            std::chrono::month(static_cast<unsigned>(month)),
                                            std::chrono::day(static_cast<unsigned>(day))};
    if (!civil.ok()) {
        return std::nullopt;
    }
    const std::string zone = FormatType::globalTimeZone();
    if (zone == "UTC" || zone == "GMT" || zone == "Etc/UTC") {
        return Date(std::chrono::sys_days(civil)) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
               std::chrono::seconds(second) + std::chrono::milliseconds(millisecond);
    }
    // One zone object per thread and zone: building one reads the zone data.
    thread_local std::string cachedZoneID;
    thread_local QTimeZone cachedZone;
    if (cachedZoneID != zone) {
        cachedZone = QTimeZone(QByteArray::fromStdString(zone));
        cachedZoneID = zone;
    }
    if (!cachedZone.isValid()) {
        return std::nullopt;
    }
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute, second, millisecond), cachedZone);
    // A time the zone skips (a clock change) is left to the formatter.
    if (!moment.isValid() || moment.time() != QTime(hour, minute, second, millisecond)) {
        return std::nullopt;
    }
    return dateFromMilliseconds(moment.toMSecsSinceEpoch());
}

std::shared_ptr<DateFormatter> localeDateFormatter() {
    return FormatType::dateFormatter(FormatType::DateFormat::yyyyMMddHHmmssSSS, std::nullopt,
                                     FormatType::Style::none, FormatType::Style::none,
                                     FormatType::currentLocale(), FormatType::globalTimeZone());
}

} // namespace

std::string EventLogParser::eventLogFilePath() {
    const std::string folder = logsFolder();
    return folder.empty() ? std::string() : folder + kFileName;
}

// ---- Reading

void EventLogParser::parse(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError()) {
            break;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: startElement(reader.name(), reader.attributes()); break;
        case QXmlStreamReader::EndElement: endElement(reader.name()); break;
        case QXmlStreamReader::EndDocument: endDocument(); break;
        default: break;
        }
    }
    // Stopped by malformed XML (or bytes with no document at all): the
    // entries completed before; one left open is dropped.
    endDocument();
}

void EventLogParser::startElement(QStringView name, const QXmlStreamAttributes& attributes) {
    if (name == kItemElement) {
        const auto title = attribute(attributes, kTitleAttribute);
        const auto dateString = attribute(attributes, kDateAttribute);
        if (!title || !attributes.hasAttribute(kTypeAttribute) || !dateString) {
            return;
        }
        const long long type = typeNumber(attributes.value(kTypeAttribute));
        const std::optional<Date> date = dateFromText(*dateString);
        if (!date) {
            return;
        }
        const std::optional<EventType> eventType = fromRaw<EventType>(static_cast<std::int64_t>(type));
        if (!eventType) {
            return;
        }
        EventItem::Fields fields;
        fields.eventType = *eventType;
        fields.title = *title;
        fields.subTitle = attribute(attributes, kSubTitleAttribute);
        fields.informationText = attribute(attributes, kInformationAttribute);
        fields.date = *date;
        currentEvent_ = std::make_shared<EventItem>(std::move(fields));
    } else if (name == kRowsElement) {
        if (currentEvent_) {
            currentEvent_->rows = std::vector<EventKeyValue>();
        }
    } else if (name == kRowElement) {
        auto key = attribute(attributes, kKeyAttribute);
        if (!key || !currentEvent_ || !currentEvent_->rows) {
            return;
        }
        currentEvent_->rows->push_back(eventRow(std::move(*key), attribute(attributes, kValueAttribute)));
    }
}

void EventLogParser::endElement(QStringView name) {
    if (name == kItemElement && currentEvent_) {
        events_.push_back(std::move(currentEvent_));
        currentEvent_.reset();
    }
}

void EventLogParser::endDocument() {
    if (std::exchange(done_, true)) {
        return;
    }
    currentEvent_.reset();
    if (doneBlock) {
        doneBlock(events_);
    }
}

EventLogParser::Events EventLogParser::readFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    EventLogParser parser;
    Events read;
    parser.doneBlock = [&read](Events events) { read = std::move(events); };
    parser.parse(bytes);
    return read;
}

// ---- Writing

EventLogParser::WriteResult EventLogParser::appendEvent(const std::string& path, const Events& items,
                                                        const std::function<void()>& beforeReplace) {
    if (path.empty()) {
        return WriteResult::failed;
    }
    const QString filePath = QString::fromStdString(path);
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot copy file: cannot create %s\n", folder.toLocal8Bit().constData());
    }
    QByteArray document;
    bool keptAside = false;
    QFile existing(filePath);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray old = existing.readAll();
        existing.close();
        if (!copyWithEntries(old, items, document)) {
            keepAside(filePath);
            keptAside = true;
            document = newDocument(items);
        }
    } else {
        document = newDocument(items);
    }
    if (beforeReplace) {
        beforeReplace();
    }
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly) || out.write(document) != document.size() || !out.commit()) {
        return WriteResult::failed;
    }
    return keptAside ? WriteResult::keptAsideAndWritten : WriteResult::written;
}

// ---- Dates and entries

std::string EventLogParser::dateText(Date date) { return fixedDateFormatter()->string(date); }

std::optional<Date> EventLogParser::dateFromText(std::string_view text) {
    if (auto date = fixedFormDate(text)) {
        return date;
    }
    if (auto date = fixedDateFormatter()->date(text)) {
        return date;
    }
    return localeDateFormatter()->date(text);
}

long long EventLogParser::typeNumber(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && text[at].isSpace()) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    long long value = 0;
    constexpr long long limit = std::numeric_limits<long long>::max() / 10;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        if (value >= limit) {
            // Far outside every type: saturated, and skipped as one.
            return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
        }
        value = value * 10 + (text[at].unicode() - u'0');
    }
    return negative ? -value : value;
}

bool EventLogParser::sameEvent(const EventItem& a, const EventItem& b) {
    if (a.eventType != b.eventType || a.date != b.date || a.title != b.title || a.subTitle != b.subTitle ||
        a.informationText != b.informationText || a.rows.has_value() != b.rows.has_value()) {
        return false;
    }
    if (!a.rows) {
        return true;
    }
    if (a.rows->size() != b.rows->size()) {
        return false;
    }
    for (std::size_t at = 0; at < a.rows->size(); ++at) {
        if ((*a.rows)[at].key != (*b.rows)[at].key || (*a.rows)[at].value != (*b.rows)[at].value) {
            return false;
        }
    }
    return true;
}

} // namespace quantelo
