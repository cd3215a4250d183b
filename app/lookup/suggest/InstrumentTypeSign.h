#pragma once

#include "protocol/InstrumentEnums.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quantelo {

// The short sign of an instrument type on the suggestion rows: its display
// key and its colour. None for the general, portfolio and unknown types.
struct InstrumentTypeSign {
    const char* shortNameKey;
    QColor color;

    // The localized short name.
    QString text() const;
    static std::optional<InstrumentTypeSign> forInstrumentType(KXInstrumentType type);
};

} // namespace quantelo
