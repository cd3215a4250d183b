#include "chart/trading/TPToolView.h"

namespace quantelo {

TPToolView::~TPToolView() = default;

} // namespace quantelo
