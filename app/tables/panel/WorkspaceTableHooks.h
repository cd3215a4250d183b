#pragma once

#include "tables/engine/model/TablePanelHooks.h"

namespace quantelo {

// The workspace's answers to the table engine: a panel's header height above
// its table and the panels' quote subscriptions. Main thread.
class WorkspaceTableHooks final : public TablePanelHooks {
public:
    double headerHeightAbove(const QuickTableDelegate* delegate) const override;
    bool quotesFollowed(const SymbolID& symbolID) const override;

    // Installs the workspace's hooks unless some are installed already.
    static void installOnce();
};

} // namespace quantelo
