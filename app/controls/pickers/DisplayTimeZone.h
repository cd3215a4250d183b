#pragma once

#include <QTimeZone>

namespace quantelo {

// The zone the application shows its times in (the formatters' global zone);
// the system's zone when that one is unknown.
QTimeZone displayTimeZone();

} // namespace quantelo
