#pragma once

#include "tables/engine/model/RowItem.h"

#include <QLocale>

#include <memory>
#include <string>

namespace quantelo {

class ColumnsDictionary;
class KXMessageWrapper;

// The row of one logged protocol message; the message's record is its object.
// Its seven texts are made when first shown (the columns of
// FullLoggingTableAdapter), from the record's masked texts only. Main thread
// only.
class FullLoggingRowItem : public RowItem {
public:
    explicit FullLoggingRowItem(std::shared_ptr<const KXMessageWrapper> wrapper);

    // The row for the record, its cells made for the columns (texts owed).
    static std::shared_ptr<FullLoggingRowItem> make(std::shared_ptr<const KXMessageWrapper> wrapper,
                                                    const ColumnsDictionary& columns);

    const KXMessageWrapper* wrapper() const;
    std::shared_ptr<const KXMessageWrapper> sharedWrapper() const;
    // The record of any message-log row; none otherwise.
    static std::shared_ptr<const KXMessageWrapper> wrapperOf(const RowItem& row);

    // The moment (seconds since 2001-01-01 UTC) in the system zone: hour in
    // the locale's 12- or 24-hour form, minutes, seconds, four digits of
    // fractions, and the day period on a 12-hour clock.
    static std::string timeText(double creationTime, const QLocale& locale = QLocale());
    // The type's case name, " (", the message's own type number (-1 without
    // one), ")".
    static std::string nameText(const KXMessageWrapper& wrapper);
    // host ":" port.
    static std::string serverText(const KXMessageWrapper& wrapper);
    // "Input" for a received message, "Output" for a sent one.
    static std::string directionText(const KXMessageWrapper& wrapper);
    // Whether the locale's time format runs on a 12-hour clock.
    static bool usesTwelveHourClock(const QLocale& locale);
};

} // namespace quantelo
