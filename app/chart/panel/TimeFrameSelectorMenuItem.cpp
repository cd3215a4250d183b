/*
 * Builds a menu entry that takes over its time frame by move.
 */
#include "chart/panel/TimeFrameSelectorMenuItem.h"

#include <utility>

namespace quantelo {

TimeFrameSelectorMenuItem::TimeFrameSelectorMenuItem(TimeFrameInfo timeFrame, QObject* parent)
    : QAction(parent), timeFrame(std::move(timeFrame)) {}

} // namespace quantelo
