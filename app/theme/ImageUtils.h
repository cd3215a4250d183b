#pragma once

#include "accounts/CloseAccountResponse.h"

#include <QImage>

namespace quantelo {

// The icon of a close-account status; a null image when the application has
// none of that name.
QImage closeAccountStatusImage(CloseAccountStatus status);

} // namespace quantelo
