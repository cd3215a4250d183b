/*
 * Keeps a command with its argument; cancelContext accepts only details stored as a
 * CancelActionContext, so a plain number also gives esc.
 */
#include "chart/core/ChartAction.h"

namespace quantelo {

ChartAction::ChartAction(ChartActionEnum type, QVariant details, bool closeOnClick)
    : type_(type), details_(std::move(details)), closeOnClick_(closeOnClick) {}

CancelActionContext ChartAction::cancelContext() const {
    return detailsAs<CancelActionContext>().value_or(CancelActionContext::esc);
}

} // namespace quantelo
