/*
 * Turns one logged message into the texts that a table row shows. A row holds its KXMessageWrapper
 * as the object of RowItem, and wrapper, sharedWrapper and wrapperOf give it back typed; the
 * static text functions need no row, just a record, or a time and a locale.
 */
#include "reports/messagelog/FullLoggingRowItem.h"

#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageIDFwd.h"
#include "tables/engine/model/ColumnsDictionary.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quantelo {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kMessageLogReferenceDate = 978307200.0;

} // namespace

FullLoggingRowItem::FullLoggingRowItem(std::shared_ptr<const KXMessageWrapper> wrapper)
    : RowItem(std::move(wrapper)) {}

std::shared_ptr<FullLoggingRowItem> FullLoggingRowItem::make(std::shared_ptr<const KXMessageWrapper> wrapper,
                                                             const ColumnsDictionary& columns) {
    return RowItem::make<FullLoggingRowItem>(&columns, std::move(wrapper));
}

const KXMessageWrapper* FullLoggingRowItem::wrapper() const {
    // The constructor accepts nothing but a KXMessageWrapper, which is what makes this unchecked
    // cast valid.
    return static_cast<const KXMessageWrapper*>(object.get());
}

std::shared_ptr<const KXMessageWrapper> FullLoggingRowItem::sharedWrapper() const {
    return std::static_pointer_cast<const KXMessageWrapper>(object);
}

std::shared_ptr<const KXMessageWrapper> FullLoggingRowItem::wrapperOf(const RowItem& row) {
    const auto* logged = dynamic_cast<const FullLoggingRowItem*>(&row);
    return logged != nullptr ? logged->sharedWrapper() : nullptr;
}

bool FullLoggingRowItem::usesTwelveHourClock(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    // Letters between single quotes are literal text in a Qt format, so an "a" there says nothing
    // of the clock: "h:mm AP" gives true, "HH:mm" false.
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A'))) {
            return true;
        }
    }
    return false;
}

std::string FullLoggingRowItem::timeText(double creationTime, const QLocale& locale) {
    const double since1970 = creationTime + kMessageLogReferenceDate;
    // floor rather than a cast keeps the fraction from going negative before 1970: -0.25 splits
    // into -1 and 0.75, shown as 7500. A creationTime of 0.25 gives 978307200 whole seconds and
    // 2500.
    const double whole = std::floor(since1970);
    int fraction = static_cast<int>(std::floor((since1970 - whole) * 10000.0));
    fraction = std::clamp(fraction, 0, 9999);
    const QDateTime at =
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(whole), QTimeZone::systemTimeZone());
    const bool twelve = usesTwelveHourClock(locale);
    const QTime time = at.time();
    int hour = time.hour();
    if (twelve) {
        // Hour 0 and hour 12 both read 12, and 13 reads 1.
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    const QLatin1Char zero('0');
    QString text = QStringLiteral("%1:%2:%3:%4")
                       .arg(hour)
                       .arg(time.minute(), 2, 10, zero)
                       .arg(time.second(), 2, 10, zero)
                       .arg(fraction, 4, 10, zero);
    if (twelve) {
        // Tested on the 24-hour value, as hour has been folded by now.
        text += QLatin1Char(' ') + (time.hour() < 12 ? locale.amText() : locale.pmText());
    }
    return text.toStdString();
}

std::string FullLoggingRowItem::nameText(const KXMessageWrapper& wrapper) {
    // The name is read from the wrapper's id, the number from the message.
    const int type = wrapper.message() ? wrapper.message()->type() : -1;
    return std::string(toString(wrapper.messageID())) + " (" + std::to_string(type) + ")";
}

std::string FullLoggingRowItem::serverText(const KXMessageWrapper& wrapper) {
    return wrapper.host() + ":" + std::to_string(wrapper.port());
}

std::string FullLoggingRowItem::directionText(const KXMessageWrapper& wrapper) {
    return wrapper.messageDirection() == KXMessageWrapperDirection::input ? "Input" : "Output";
}

} // namespace quantelo
