#include "chart/trading/TPToolView.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

TPToolView::~TPToolView() = default;

std::optional<QString> TPToolView::titleText() const {
    return QString::fromStdString(localized("short.order.type.TP"));
}

} // namespace quantelo
