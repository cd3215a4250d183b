#pragma once

#include <QColor>

namespace quantelo {

// The colour with percent / 100 added to red, green and blue, each at most 1
// (and at least 0, the least a colour can hold); the alpha stays. A negative
// percent darkens.
QColor lighter(const QColor& color, double percent);
// lighter(color, -percent).
QColor darker(const QColor& color, double percent);

} // namespace quantelo
