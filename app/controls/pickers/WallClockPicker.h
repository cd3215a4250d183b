#pragma once

#include <QString>

class QDateTimeEdit;

namespace quantelo {

// Makes the picker hold the wall clock of a calendar as a UTC reading, shown
// in `displayFormat`, for any day. Qt keeps a picker whose format shows no day
// to one day counted in the machine's own zone, so off UTC a UTC reading was
// clamped to that day's end: in Tokyo no time before 15:00 could be picked,
// in New York none after 05:00.
void holdWallClockAsUtc(QDateTimeEdit& picker, const QString& displayFormat);

} // namespace quantelo
