#pragma once

#include <QImage>
#include <QString>

namespace quantelo {

// The bundle's picture "images/<name>.png"; a null image when there is none.
QImage namedImage(const QString& name);

} // namespace quantelo
