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
// The writer appends to the document and replaces the file in one step, so a
// reader sees the old or the new whole file; a file that does not parse is
// kept as "Logs.xml.bad" (replacing an older one) and a new document starts.
// The reader runs event by event over the file's bytes and completes exactly
// once, also when the XML stops being well-formed (with the entries completed
// before). Both do disk work and belong on the event log's file queue
// (EventLogFile); a reader object reads once, on one thread.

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

    // ---- Writing
    enum class WriteResult {
        written,
        // The old file did not parse: it was kept aside and a new one holds
        // the entries.
        keptAsideAndWritten,
        failed,
    };
    // Appends one element per entry to the document at `path` (a new one when
    // there is none) and replaces the file. `beforeReplace` runs once the new
    // document is ready, just before it replaces the old one.
    static WriteResult appendEvent(const std::string& path, const Events& items,
                                   const std::function<void()>& beforeReplace = {});

    // ---- Dates and entries
    static std::string dateText(Date date);
    static std::optional<Date> dateFromText(std::string_view text);
    // "eventType" read as a decimal integer: leading white space and a sign
    // taken, digits up to the first other character; no digits gives 0.
    static long long typeNumber(QStringView text);
    // Whether two entries are the same event as the file keeps it: type,
    // title, date to the millisecond, subtitle, information text and rows
    // (keys and values). The event content is not kept, so not compared.
    static bool sameEvent(const EventItem& a, const EventItem& b);

private:
    Events events_;
    std::shared_ptr<EventItem> currentEvent_;
    bool done_ = false;
};

} // namespace quantelo
