#pragma once

#include "workspace/containers/WindowEdge.h"

#include <memory>

namespace quantelo {

class BaseViewController;

// Told by a docking overlay where the user placed a panel.
class ControlViewDelegate {
public:
    virtual ~ControlViewDelegate() = default;

    // Places the panel at the edge; a panel that cannot be placed there is
    // handed back.
    virtual std::unique_ptr<BaseViewController> dockPanel(std::unique_ptr<BaseViewController> panel,
                                                          WindowEdge edge) = 0;
    // The placement is over: the overlay may go.
    virtual void dockingDidFinish() = 0;
};

} // namespace quantelo
