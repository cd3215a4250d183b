#include "reports/EventLogParser.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"
#include "platform/AppFolders.h"
#include "platform/FileTroubles.h"
#include "platform/JsonFileStore.h"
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

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// The text cut to at most `limit` bytes on a character's boundary, ending in
// "…" when cut.
std::string boundedText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    static const std::string ellipsis = "\u2026";
    std::size_t end = limit > ellipsis.size() ? limit - ellipsis.size() : 0;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end) + ellipsis;
}

// The texts of an entry as written: together within kMaximumTextBytes, each
// text cut to its share when they do not fit.
struct WrittenTexts {
    std::string title;
    std::optional<std::string> eventContent;
    std::optional<std::string> subTitle;
    std::optional<std::string> informationText;
};

WrittenTexts writtenTexts(const EventItem& item) {
    WrittenTexts texts{item.title, item.eventContent, item.subTitle, item.informationText};
    const auto size = [](const std::optional<std::string>& text) { return text ? text->size() : 0; };
    const std::size_t total =
        texts.title.size() + size(texts.eventContent) + size(texts.subTitle) + size(texts.informationText);
    if (total <= EventLogParser::kMaximumTextBytes) {
        return texts;
    }
    constexpr std::size_t share = EventLogParser::kMaximumTextBytes / 4;
    texts.title = boundedText(texts.title, share);
    for (std::optional<std::string>* text : {&texts.eventContent, &texts.subTitle, &texts.informationText}) {
        if (*text) {
            **text = boundedText(**text, share);
        }
    }
    return texts;
}

void writeEntry(QXmlStreamWriter& writer, const EventItem& item) {
    const WrittenTexts texts = writtenTexts(item);
    writer.writeStartElement(kItemElement.toString());
    writer.writeAttribute(QStringLiteral("title"), eventLogText(texts.title));
    writer.writeAttribute(QStringLiteral("eventType"),
                          QString::number(static_cast<long long>(item.eventType)));
    writer.writeAttribute(QStringLiteral("date"), eventLogText(EventLogParser::dateText(item.date)));
    if (texts.eventContent) {
        writer.writeAttribute(QStringLiteral("eventContent"), eventLogText(*texts.eventContent));
    }
    if (texts.subTitle) {
        writer.writeAttribute(QStringLiteral("subTitle"), eventLogText(*texts.subTitle));
    }
    if (texts.informationText) {
        writer.writeAttribute(QStringLiteral("informationText"), eventLogText(*texts.informationText));
    }
    if (item.rows) {
        writer.writeStartElement(kRowsElement.toString());
        constexpr std::size_t rowShare = EventLogParser::kMaximumTextBytes / 2;
        std::size_t written = 0;
        for (const EventKeyValue& row : *item.rows) {
            if (written++ == EventLogParser::kMaximumRows) {
                break;
            }
            writer.writeStartElement(kRowElement.toString());
            writer.writeAttribute(QStringLiteral("key"), eventLogText(boundedText(row.key, rowShare)));
            if (row.value) {
                writer.writeAttribute(QStringLiteral("value"),
                                      eventLogText(boundedText(*row.value, rowShare)));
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

// The entries' elements alone, to go before the root's end tag.
QByteArray entryBytes(const EventLogParser::Events& items) {
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writeEntries(writer, items);
    return out;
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

// The length of the longest prefix of the bytes that is well-formed UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF are not).
qsizetype validUtf8Length(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    while (at < size) {
        const unsigned char lead = data[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int trailing = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return at;
        }
        if (size - at <= trailing || data[at + 1] < low || data[at + 1] > high) {
            return at;
        }
        for (int next = 2; next <= trailing; ++next) {
            if ((data[at + next] & 0xC0) != 0x80) {
                return at;
            }
        }
        at += trailing + 1;
    }
    return size;
}

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// The bytes with every markup run longer than kMaximumTagBytes (from one '<'
// to the next) replaced by its bare tag: "<name>", "<name/>" or "</name>",
// so that an entry too large to hold reads as one without attributes
// (skipped) and the document around it stays balanced. `changed` tells
// whether anything was replaced.
QByteArray boundedTags(const QByteArray& bytes, bool& changed) {
    const qsizetype size = bytes.size();
    const auto nextOpen = [&bytes, size](qsizetype from) {
        const qsizetype found = bytes.indexOf('<', from);
        return found < 0 ? size : found;
    };
    // Most files have no such run: they are taken as they are.
    changed = false;
    for (qsizetype at = nextOpen(0); at < size && !changed;) {
        const qsizetype next = nextOpen(at + 1);
        changed = next - at > EventLogParser::kMaximumTagBytes;
        at = next;
    }
    if (!changed) {
        return bytes;
    }
    QByteArray out;
    qsizetype copied = 0;
    for (qsizetype at = nextOpen(0); at < size;) {
        const qsizetype next = nextOpen(at + 1);
        if (next - at > EventLogParser::kMaximumTagBytes) {
            out.append(bytes.constData() + copied, at - copied);
            const bool closing = at + 1 < size && bytes[at + 1] == '/';
            const qsizetype nameStart = at + (closing ? 2 : 1);
            qsizetype nameEnd = nameStart;
            while (nameEnd < next && isNameByte(bytes[nameEnd])) {
                ++nameEnd;
            }
            if (nameEnd > nameStart) {
                const qsizetype tagEnd = bytes.lastIndexOf('>', next - 1);
                const bool empty = !closing && tagEnd > at && bytes[tagEnd - 1] == '/';
                out.append(closing ? "</" : "<")
                    .append(bytes.constData() + nameStart, nameEnd - nameStart)
                    .append(empty ? "/>" : ">");
            }
            copied = next;
        }
        at = next;
    }
    out.append(bytes.constData() + copied, size - copied);
    return out;
}

std::optional<QByteArray> readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The offset of the root's end tag when the file's last bytes, `tail` read
// from `tailStart`, end with it (white space after it allowed); none otherwise.
std::optional<qint64> rootEndOffset(const QByteArray& tail, qint64 tailStart) {
    static const QByteArray endTag = QByteArrayLiteral("</eventItems>");
    qsizetype end = tail.size();
    while (end > 0 && (tail[end - 1] == '\n' || tail[end - 1] == '\r' || tail[end - 1] == ' ' ||
                       tail[end - 1] == '\t')) {
        --end;
    }
    if (end < endTag.size() || tail.mid(end - endTag.size(), endTag.size()) != endTag) {
        return std::nullopt;
    }
    return tailStart + end - endTag.size();
}

// One formatter per thread and zone: an append of one entry spares the
// formatters' shared cache.
std::shared_ptr<DateFormatter> fixedDateFormatter() {
    thread_local std::string cachedZone;
    thread_local std::shared_ptr<DateFormatter> cached;
    std::string zone = FormatType::globalTimeZone();
    if (!cached || zone != cachedZone) {
        cached = FormatType::dateFormatter(std::nullopt, std::string(EventLogParser::kDateFormat),
                                           FormatType::Style::none, FormatType::Style::none,
                                           FormatType::posixLocale, zone);
        cachedZone = std::move(zone);
    }
    return cached;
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
    bool bounded = false;
    const QByteArray readable = boundedTags(bytes, bounded);
    const bool utf8 = validUtf8Length(readable) == readable.size();
    // Most files are well-formed: read in one pass.
    if (utf8 && readWholeDocument(readable)) {
        whole_ = whole_ && !bounded;
        endDocument();
        return;
    }
    // Damaged somewhere (cut, malformed, bytes that are not UTF-8): each
    // entry is read on its own, so the whole ones after the damage come back
    // too.
    whole_ = false;
    events_.clear();
    currentEvent_.reset();
    readEntryByEntry(readable);
    endDocument();
}

bool EventLogParser::readWholeDocument(const QByteArray& bytes) {
    QXmlStreamReader reader(bytes);
    bool ended = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError()) {
            return false;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: startElement(reader.name(), reader.attributes()); break;
        case QXmlStreamReader::EndElement: endElement(reader.name()); break;
        case QXmlStreamReader::EndDocument: ended = true; break;
        default: break;
        }
    }
    return ended && !reader.hasError();
}

void EventLogParser::readEntryByEntry(const QByteArray& bytes) {
    static const QByteArray marker = QByteArrayLiteral("<eventItem");
    // Where each entry's start tag begins ("<eventItems" is the root's).
    std::vector<qsizetype> starts;
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        const qsizetype next = at + marker.size();
        const char after = next < bytes.size() ? bytes[next] : '\0';
        if (after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '/' || after == '>') {
            starts.push_back(at);
        }
    }
    for (std::size_t index = 0; index < starts.size(); ++index) {
        const qsizetype from = starts[index];
        const qsizetype to = index + 1 < starts.size() ? starts[index + 1] : bytes.size();
        QByteArray entry = bytes.mid(from, to - from);
        // Bytes that are not UTF-8 end the entry's text there.
        entry.truncate(validUtf8Length(entry));
        // On its own, without the document's declarations: an entity that
        // only they declare is an error, and so its entry is left out.
        QXmlStreamReader reader(entry);
        currentEvent_.reset();
        int depth = 0;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (reader.hasError()) {
                break;
            }
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                startElement(reader.name(), reader.attributes());
            } else if (token == QXmlStreamReader::EndElement) {
                endElement(reader.name());
                if (--depth == 0) {
                    break;
                }
            }
        }
        // An entry that did not end whole is dropped.
        currentEvent_.reset();
    }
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
        if (currentEvent_->rows->size() >= kMaximumRows) {
            whole_ = false;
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
    if (path.empty()) {
        return {};
    }
    const std::optional<QByteArray> bytes = readBytes(QString::fromStdString(path));
    return bytes ? readDocument(*bytes).events : Events{};
}

EventLogParser::Reading EventLogParser::readDocument(const QByteArray& bytes) {
    EventLogParser parser;
    Reading read;
    parser.doneBlock = [&read](Events events) { read.events = std::move(events); };
    parser.parse(bytes);
    read.whole = parser.whole_;
    return read;
}

// ---- Writing

namespace {

// Why a write of the file failed: the system's reason a write that stopped
// part way left in errno (the file's own error string has none then), else
// the file's.
std::string whyNotWritten(const QFileDevice& file, int savedErrno) {
    if (savedErrno != 0) {
        return std::strerror(savedErrno);
    }
    if (file.error() != QFileDevice::NoError) {
        return file.errorString().toStdString();
    }
    return "the write was cut short";
}

// Writes all the bytes; on a failure `savedErrno` holds the system's reason
// (0 when it gave none).
bool writeWhole(QFileDevice& file, const QByteArray& bytes, int& savedErrno) {
    errno = 0;
    if (file.write(bytes) == bytes.size()) {
        return true;
    }
    savedErrno = errno;
    return false;
}

void forget(EventLogParser::KnownFile* known) {
    if (known != nullptr) {
        known->size = -1;
    }
}

// Writes `bytes` over the end of an open file of `size` bytes from `offset`
// on (the root's end tag), cutting what is left beyond them. A write that
// stops part way (a full disk) puts the file back as it was: the bytes it
// wrote over and its old size. Answers whether the bytes were written; why
// not in `reason`.
bool writeOverEnd(QFile& file, qint64 offset, qint64 size, const QByteArray& bytes, std::string& reason) {
    if (!file.seek(offset)) {
        reason = file.errorString().toStdString();
        return false;
    }
    const QByteArray oldEnd = file.read(size - offset);
    const qint64 end = offset + bytes.size();
    int savedErrno = 0;
    if (oldEnd.size() == size - offset && file.seek(offset) && writeWhole(file, bytes, savedErrno) &&
        (file.size() <= end || file.resize(end))) {
        return true;
    }
    reason = whyNotWritten(file, savedErrno);
    // Within its old size the file takes its own bytes back.
    if (!file.seek(offset) || file.write(oldEnd) != oldEnd.size() || !file.resize(size)) {
        std::fprintf(stderr, "Event log: %s could not be put back as it was: %s\n",
                     file.fileName().toLocal8Bit().constData(), file.errorString().toLocal8Bit().constData());
    }
    return false;
}

// Writes the entries over the root's end tag at `offset` of a file of
// `size` bytes, and the end tag after them, in one write.
bool appendInPlace(const QString& path, qint64 offset, qint64 size, const EventLogParser::Events& items,
                   const std::function<void()>& beforeReplace, EventLogParser::KnownFile* known) {
    QByteArray bytes = entryBytes(items);
    bytes.append("</eventItems>\n");
    if (beforeReplace) {
        beforeReplace();
    }
    QFile file(path);
    std::string reason;
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        forget(known);
        reportSaveFailure(path.toStdString(), file.errorString().toStdString());
        return false;
    }
    // Changed since it was read: the next write reads it again.
    if (file.size() != size) {
        forget(known);
        return false;
    }
    if (!writeOverEnd(file, offset, size, bytes, reason)) {
        forget(known);
        reportSaveFailure(path.toStdString(), reason);
        return false;
    }
    if (known != nullptr) {
        known->size = offset + bytes.size();
    }
    return true;
}

// Writes the document into a save file that is still open, flushed: what the
// disk refuses shows here, before anything could be committed. Reports a
// failure.
bool writeSaveFile(QSaveFile& out, const QByteArray& document) {
    int savedErrno = 0;
    if (out.isOpen() && writeWhole(out, document, savedErrno)) {
        // A buffered write meets the disk here.
        errno = 0;
        if (out.flush() && out.error() == QFileDevice::NoError) {
            return true;
        }
        savedErrno = errno;
    }
    reportSaveFailure(out.fileName().toStdString(), whyNotWritten(out, savedErrno));
    out.cancelWriting();
    return false;
}

// The document written whole in place of the file, atomically.
bool replaceFile(const QString& path, const QByteArray& document, const std::function<void()>& beforeReplace,
                 EventLogParser::KnownFile* known) {
    if (beforeReplace) {
        beforeReplace();
    }
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    if (!writeSaveFile(out, document)) {
        forget(known);
        return false;
    }
    if (!out.commit()) {
        reportSaveFailure(path.toStdString(), out.errorString().toStdString());
        forget(known);
        return false;
    }
    if (known != nullptr) {
        known->size = document.size();
    }
    return true;
}

} // namespace

EventLogParser::WriteResult EventLogParser::appendEvent(const std::string& path, const Events& items,
                                                        const std::function<void()>& beforeReplace,
                                                        KnownFile* known, KeptAside* kept) {
    const WriteResult written = appendEventOnce(path, items, beforeReplace, known, kept);
    // The file holds every entry now: a refusal before is made good.
    if (written != WriteResult::failed) {
        reportSaved(path);
    }
    return written;
}

EventLogParser::WriteResult EventLogParser::appendEventOnce(const std::string& path, const Events& items,
                                                            const std::function<void()>& beforeReplace,
                                                            KnownFile* known, KeptAside* kept) {
    if (path.empty()) {
        return WriteResult::failed;
    }
    const QString filePath = QString::fromStdString(path);
    const auto result = [](bool done) { return done ? WriteResult::written : WriteResult::failed; };

    // The file as this writer left it: the entries go at its end unread,
    // through one opening of the file.
    if (known != nullptr && known->size >= 0) {
        QFile file(filePath);
        if (file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) && file.size() == known->size) {
            const qint64 size = known->size;
            const qint64 tailStart = std::max<qint64>(0, size - 64);
            const std::optional<qint64> offset =
                file.seek(tailStart) ? rootEndOffset(file.read(size - tailStart), tailStart) : std::nullopt;
            if (offset && items.empty()) {
                return WriteResult::written;
            }
            if (offset) {
                QByteArray bytes = entryBytes(items);
                bytes.append("</eventItems>\n");
                if (beforeReplace) {
                    beforeReplace();
                }
                std::string reason;
                if (!writeOverEnd(file, *offset, size, bytes, reason)) {
                    forget(known);
                    reportSaveFailure(path, reason);
                    return WriteResult::failed;
                }
                known->size = *offset + bytes.size();
                return WriteResult::written;
            }
        }
    }
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot copy file: cannot create %s\n", folder.toLocal8Bit().constData());
    }

    const FileContent content = readFileContent(path);
    // A file that is there but cannot be read is the user's: set aside, or
    // when it cannot be moved, left alone and not written this run.
    if (content.unreadable &&
        (isHeldUnreadable(path) || setUnreadableFileAside(path, content.error).empty())) {
        forget(known);
        return WriteResult::failed;
    }
    const std::optional<QByteArray> old =
        content.data ? std::optional<QByteArray>(QByteArray::fromStdString(*content.data)) : std::nullopt;
    if (!old || old->trimmed().isEmpty()) {
        return result(replaceFile(filePath, newDocument(items), beforeReplace, known));
    }
    Reading reading = readDocument(*old);
    if (reading.whole) {
        const qsizetype tail = std::min<qsizetype>(64, old->size());
        if (const auto offset = rootEndOffset(old->right(tail), old->size() - tail)) {
            if (items.empty()) {
                if (known != nullptr) {
                    known->size = old->size();
                }
                return WriteResult::written;
            }
            return result(appendInPlace(filePath, *offset, old->size(), items, beforeReplace, known));
        }
        // Well-formed in another shape (an empty root, something after it).
        QByteArray document;
        if (copyWithEntries(*old, items, document)) {
            return result(replaceFile(filePath, document, beforeReplace, known));
        }
    }
    // Not whole: the entries read from it, then the new ones, in a new file;
    // the old one under a name of its own.
    const std::size_t salvaged = reading.events.size();
    Events entries = std::move(reading.events);
    entries.insert(entries.end(), items.begin(), items.end());
    const QByteArray document = newDocument(entries);
    if (beforeReplace) {
        beforeReplace();
    }
    forget(known);
    QSaveFile out(filePath);
    out.open(QIODevice::WriteOnly);
    if (!writeSaveFile(out, document)) {
        return WriteResult::failed;
    }
    const std::string aside = keepFileAside(path);
    if (aside.empty()) {
        std::fprintf(stderr, "Event log: could not keep %s aside\n", filePath.toLocal8Bit().constData());
        out.cancelWriting();
        return WriteResult::failed;
    }
    if (!out.commit()) {
        reportSaveFailure(path, out.errorString().toStdString());
        // The damaged file goes back where it was: nothing is lost.
        QFile::rename(QString::fromStdString(aside), filePath);
        return WriteResult::failed;
    }
    if (known != nullptr) {
        known->size = document.size();
    }
    if (kept != nullptr) {
        kept->path = aside;
        kept->entries = salvaged;
    }
    return WriteResult::keptAsideAndWritten;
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

namespace {

// Whether two texts are the same once cut to `limit` bytes as the writer
// cuts them.
bool sameEntryTextWritten(const std::string& a, const std::string& b, std::size_t limit) {
    if (a.size() <= limit && b.size() <= limit) {
        return a == b;
    }
    return boundedText(a, limit) == boundedText(b, limit);
}

bool sameEntryTextWritten(const std::optional<std::string>& a, const std::optional<std::string>& b,
                          std::size_t limit) {
    return a.has_value() == b.has_value() && (!a || sameEntryTextWritten(*a, *b, limit));
}

bool entryTextsFit(const EventItem& item) {
    const auto size = [](const std::optional<std::string>& text) { return text ? text->size() : 0; };
    return item.title.size() + size(item.eventContent) + size(item.subTitle) + size(item.informationText) <=
           EventLogParser::kMaximumTextBytes;
}

// The title, subtitle and information text as the writer writes them.
bool sameEntryTextsWritten(const EventItem& a, const EventItem& b) {
    if (entryTextsFit(a) && entryTextsFit(b)) {
        return a.title == b.title && a.subTitle == b.subTitle && a.informationText == b.informationText;
    }
    const WrittenTexts first = writtenTexts(a);
    const WrittenTexts second = writtenTexts(b);
    return first.title == second.title && first.subTitle == second.subTitle &&
           first.informationText == second.informationText;
}

} // namespace

bool EventLogParser::sameEvent(const EventItem& a, const EventItem& b) {
    if (a.eventType != b.eventType || a.date != b.date || a.rows.has_value() != b.rows.has_value() ||
        !sameEntryTextsWritten(a, b)) {
        return false;
    }
    if (!a.rows) {
        return true;
    }
    // The rows the writer keeps: the first kMaximumRows, each text cut to
    // its share.
    const std::size_t kept = std::min(a.rows->size(), kMaximumRows);
    if (kept != std::min(b.rows->size(), kMaximumRows)) {
        return false;
    }
    constexpr std::size_t rowShare = kMaximumTextBytes / 2;
    for (std::size_t at = 0; at < kept; ++at) {
        const EventKeyValue& first = (*a.rows)[at];
        const EventKeyValue& second = (*b.rows)[at];
        if (!sameEntryTextWritten(first.key, second.key, rowShare) ||
            !sameEntryTextWritten(first.value, second.value, rowShare)) {
            return false;
        }
    }
    return true;
}

} // namespace quantelo
