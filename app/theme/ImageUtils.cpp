/*
 * Maps each close-account status to a named icon.
 */
#include "theme/ImageUtils.h"

#include "platform/NamedImage.h"

namespace quantelo {

QImage closeAccountStatusImage(CloseAccountStatus status) {
    switch (status) {
    case CloseAccountStatus::new_: return namedImage(QStringLiteral("ic_push_info"));
    case CloseAccountStatus::approved: return namedImage(QStringLiteral("ic_push_approved"));
    case CloseAccountStatus::rejected: return namedImage(QStringLiteral("ic_push_rejected"));
    case CloseAccountStatus::cancelled: return namedImage(QStringLiteral("ic_push_cancelled"));
    }
    // Reached only by a value outside the cases above; with no default case, compilers can warn
    // about an unhandled status.
    return {};
}

} // namespace quantelo
