#pragma once

#include "history/TimeFrameInfo.h"

#include <QAction>

namespace quantelo {

// A menu entry that carries a time frame. Made only with its time frame: it
// has no plain menu-entry constructors. No menu makes one at present.
class TimeFrameSelectorMenuItem : public QAction {
public:
    TimeFrameSelectorMenuItem(TimeFrameInfo timeFrame, QObject* parent);

    TimeFrameInfo timeFrame;
};

} // namespace quantelo
