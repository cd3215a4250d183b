#include "tables/engine/model/NamedImage.h"

#include "platform/NamedImage.h"

#include <QString>

namespace quantelo {

QImage namedImage(std::string_view name) {
    // The platform's loader keeps each decoded picture for the process.
    return namedImage(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace quantelo
