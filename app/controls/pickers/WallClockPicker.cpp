#include "controls/pickers/WallClockPicker.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QTimeZone>

namespace quantelo {

void holdWallClockAsUtc(QDateTimeEdit& picker, const QString& displayFormat) {
    picker.setTimeSpec(Qt::UTC);
    picker.setDisplayFormat(displayFormat);
    // The pickers' own widest span, in UTC.
    picker.setDateTimeRange(QDateTime(QDate(100, 1, 1), QTime(0, 0), QTimeZone::utc()),
                            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), QTimeZone::utc()));
}

} // namespace quantelo
