#include "controls/pickers/DisplayTimeZone.h"

#include "foundation/dates/FormatType.h"

namespace quantelo {

QTimeZone displayTimeZone() {
    const QTimeZone zone(QByteArray::fromStdString(FormatType::globalTimeZone()));
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

} // namespace quantelo
