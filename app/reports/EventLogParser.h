#pragma once

// The event log's file, "Logs.xml" in the logs folder: the root "eventItems"
// holds one "eventItem" per entry, in the order the entries were written, with
// no indentation and every value an attribute. An entry's attributes, in this
// order: "title", "eventType" (the type's number), "date", then
// "eventContent", "subTitle" and "informationText" where the entry has them.
// Its one child is "rows" when it has a row list (an empty one too), holding
// one "eventKeyValue" per row: "key", and "value" where the row has one.
//
// Dates are written in one fixed form, "MM/dd/yyyy, HH:mm:ss.SSS" with Latin
// digits in the formatters' zone, so a change of language or region loses no
// entry; they are read in that form, then in the current locale's form of the
// same fields (files written before the form was fixed).
//
// The writer appends the new entries at the end of the document in place: it
// writes them over the root's end tag, followed by the end tag, in one write,
// so a reader sees every entry written before and at worst a document cut
// after its last whole entry. The first write of a writer (and any write
// after the file changed size behind it) reads the whole file first: a file
// that is not whole (cut, bytes that are not UTF-8, an entry beyond the
// bounds below) is kept under a name of its own ("Logs.xml.bad", then
// "Logs.xml.2.bad"…, never replacing a copy) and the new file holds every
// whole entry read from it, then the new ones.
// The reader runs event by event over the file's bytes and completes exactly
// once, also when the XML stops being well-formed. A document that is not
// well-formed UTF-8 (cut, broken markup, an entity that expands too far,
// bytes that are not UTF-8) is read again entry by entry, each from its
// "<eventItem" to the next on its own and without the document's
// declarations: every entry that reads whole there, after the damage too,
// comes back, and those that do not are left out. One
// element's start tag holds at most kMaximumTagBytes and one entry at most
// kMaximumRows rows: a longer entry is skipped on reading (rows beyond the
// bound are dropped), and the writer cuts what it writes to fit. Both do disk work and
// belong on the event log's file queue (EventLogFile); a reader object reads
// once, on one thread.

#include "foundation/dates/DateUtils.h"

#include <QByteArray>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QXmlStreamAttributes;

namespace quantelo {

class EventItem;

class EventLogParser {
public:
    using Events = std::vector<std::shared_ptr<const EventItem>>;

    static constexpr const char* kFileName = "Logs.xml";
    static constexpr const char* kKeptAsideSuffix = ".bad";
    // The bounds of one entry: the bytes of one element's start tag (its
    // attributes), and the rows it holds.
    static constexpr qsizetype kMaximumTagBytes = 4 << 20;
    static constexpr std::size_t kMaximumRows = 1000;
    // What the writer keeps of one entry's texts (together) and of one row's
    // key and value: longer texts are cut there and end in "…". Escaped, they
    // stay within kMaximumTagBytes.
    static constexpr std::size_t kMaximumTextBytes = 512 << 10;
    // The written form of a date (Latin digits, Gregorian calendar).
    static constexpr const char* kDateFormat = "MM/dd/yyyy, HH:mm:ss.SSS";

    // The file in the logs folder of the data folder; empty without one.
    static std::string eventLogFilePath();

    // ---- Reading
    // Called once, at the end of the document or where the reader stopped,
    // with the entries completed so far in document order.
    std::function<void(Events fileEvents)> doneBlock;

    // Runs the reader over the bytes (once per object).
    void parse(const QByteArray& bytes);
    // The reader's events.
    void startElement(QStringView name, const QXmlStreamAttributes& attributes);
    void endElement(QStringView name);
    void endDocument();
    const Events& events() const { return events_; }

    // The entries of the file at `path`; none when it cannot be read.
    static Events readFile(const std::string& path);
    // The entries of a document and whether it was whole: well-formed UTF-8
    // XML with nothing skipped for its size.
    struct Reading {
        Events events;
        bool whole = true;
    };
    static Reading readDocument(const QByteArray& bytes);

    // ---- Writing
    enum class WriteResult {
        written,
        // The old file was not whole: it was kept aside and a new one holds
        // its whole entries and the new ones.
        keptAsideAndWritten,
        failed,
    };
    // What a writer knows of the file since its own last write: its size,
    // so the next write appends without reading the file again. A new one
    // knows nothing.
    struct KnownFile {
        qint64 size = -1;
    };
    // The file kept aside by a write, and how many of its entries the new
    // file took over.
    struct KeptAside {
        std::string path;
        std::size_t entries = 0;
    };
    // Appends one element per entry to the document at `path` (a new one when
    // there is none). `beforeReplace` runs once the new bytes are ready, just
    // before they reach the file. With `known`, the file is read only when
    // its size is not the one known; `kept` tells a copy kept aside.
    static WriteResult appendEvent(const std::string& path, const Events& items,
                                   const std::function<void()>& beforeReplace = {},
                                   KnownFile* known = nullptr, KeptAside* kept = nullptr);

    // ---- Dates and entries
    static std::string dateText(Date date);
    static std::optional<Date> dateFromText(std::string_view text);
    // "eventType" read as a decimal integer: leading white space and a sign
    // taken, digits up to the first other character; no digits gives 0.
    static long long typeNumber(QStringView text);
    // Whether two entries are the same event as the file keeps it: type,
    // title, date to the millisecond, subtitle, information text and rows
    // (keys and values), each as the writer writes it (the first
    // kMaximumRows rows, the texts cut to their bounds), so an entry read
    // back is the same event as the one written. The event content is not
    // kept, so not compared.
    static bool sameEvent(const EventItem& a, const EventItem& b);

private:
    // appendEvent but for telling what a refused write made good.
    static WriteResult appendEventOnce(const std::string& path, const Events& items,
                                       const std::function<void()>& beforeReplace, KnownFile* known,
                                       KeptAside* kept);
    // Reads the whole document, answering whether it was well-formed to its
    // end.
    bool readWholeDocument(const QByteArray& bytes);
    // Reads each entry on its own, from one "<eventItem" to the next.
    void readEntryByEntry(const QByteArray& bytes);

    Events events_;
    std::shared_ptr<EventItem> currentEvent_;
    bool done_ = false;
    // Nothing was cut, skipped for its size or left malformed.
    bool whole_ = true;
};

} // namespace quantelo
