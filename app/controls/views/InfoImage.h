#pragma once

#include <QImage>

namespace quantelo {

// The information icon of the property rows and entry forms ("icAlortInfo";
// the bundle's push-notice info picture while that one is not shipped),
// loaded on first use and shared. Main thread.
const QImage& sharedInfoImage();

} // namespace quantelo
